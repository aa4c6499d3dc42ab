/*
 * Polls /proc every 50 ms until another process has the given file among its open descriptors, the
 * process has gone, or the time runs out.
 */
#include "tests/support/ProcessFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace testsupport {

namespace {

enum class Holds { Yes, No, Gone };

Holds holds(qint64 pid, const QString& file) {
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    if (!fds.exists())
        return Holds::Gone;
    // Descriptor links point at resolved paths, so the file is compared by its canonical path.
    const QString wanted = QFileInfo(file).canonicalFilePath();
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == wanted)
            return Holds::Yes;
    return Holds::No;
}

} // namespace

bool waitUntilFileOpen(qint64 pid, const QString& file, int ms) {
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired(); QThread::msleep(50)) {
        switch (holds(pid, file)) {
        case Holds::Yes:
            return true;
        // A process whose descriptor folder is gone has ended, so waiting longer cannot help.
        case Holds::Gone:
            return false;
        case Holds::No:
            break;
        }
    }
    return false;
}

} // namespace testsupport
