#include "FullDisk.h"
#include "PageCut.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <ibase.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The names of the files on the full disk, or nullptr. Every list set stays (the engine's threads may
// still read an earlier one), so that a write never meets a list being changed.
std::vector<std::unique_ptr<const std::vector<std::string>>> lists;
std::atomic<const std::vector<std::string>*> fullFiles{nullptr};
std::atomic<void (*)()> beforePageWrite{nullptr};
QByteArrayList fullFromNextCommit;

// A commit cut at a kind of page: armed by the next commit-retaining, hit by the first such write.
struct Cut {
    std::string fileName;
    int kind = 0;
};
std::vector<std::unique_ptr<const Cut>> cuts; // kept as the lists above
Cut cutNext;
std::atomic<const Cut*> armedCut{nullptr};
std::atomic<bool> cutHit{false};
std::atomic<bool> cutMet{false}; // the last armed cut met its page, whenever room was made since

// Where the test process tells its own server's copy of the full disk what to refuse.
QString controlFile() {
    return QDir::temp().filePath(QStringLiteral("care-full-disk-%1").arg(::getpid()));
}

void tellServer(const Cut* cut) {
    if (!cut) {
        QFile::remove(controlFile());
        return;
    }
    QSaveFile f(controlFile());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QByteArray::fromStdString(cut->fileName) + ' ' + QByteArray::number(cut->kind) + '\n');
        f.commit();
    }
}

bool refused(int fd, const void* page, std::size_t n) {
    if (void (*fn)() = beforePageWrite.load())
        fn();
    const std::vector<std::string>* const names = fullFiles;
    const Cut* const cut = armedCut;
    if (!names && !cut)
        return false;
    const std::string path = testsupport::pagecut::pathOf(fd);
    if (cut && testsupport::pagecut::names(path, cut->fileName) &&
        (cutHit || testsupport::pagecut::isKind(cut->kind, page, n))) {
        cutHit = true;
        cutMet = true;
        errno = ENOSPC;
        return true;
    }
    if (names)
        for (const std::string& name : *names)
            if (testsupport::pagecut::names(path, name)) {
                errno = ENOSPC;
                return true;
            }
    return false;
}

} // namespace

void testsupport::setFullDisk(const QByteArrayList& fileNames) {
    fullFiles = nullptr;
    if (armedCut.exchange(nullptr))
        tellServer(nullptr);
    cutNext = {};
    cutHit = false;
    if (fileNames.isEmpty())
        return;
    auto names = std::make_unique<std::vector<std::string>>();
    for (const QByteArray& name : fileNames)
        names->push_back(name.toStdString());
    lists.push_back(std::move(names));
    fullFiles = lists.back().get();
}

void testsupport::setFullDisk(const QByteArray& fileName) {
    setFullDisk(fileName.isEmpty() ? QByteArrayList() : QByteArrayList{fileName});
}

bool testsupport::fullDisk() {
    return fullFiles.load() != nullptr;
}

void testsupport::setBeforePageWrite(void (*fn)()) {
    beforePageWrite = fn;
}

void testsupport::setFullDiskFromNextCommit(const QByteArray& fileName) {
    setFullDiskFromNextCommit(QByteArrayList{fileName});
}

void testsupport::setFullDiskFromNextCommit(const QByteArrayList& fileNames) {
    fullFromNextCommit = fileNames;
}

void testsupport::cutNextCommitAt(const QByteArray& fileName, PageKind kind) {
    cutNext = {fileName.toStdString(), static_cast<int>(kind)};
}

bool testsupport::cutMade() {
    return cutMet;
}

QStringList testsupport::serverEnvironment() {
    return {QStringLiteral("LD_PRELOAD=%1").arg(CARE_SERVER_FULL_DISK),
            QStringLiteral("CARE_FULL_DISK_CONTROL=%1").arg(controlFile())};
}

// The database layer's commit-retaining: the executable's own definition comes before the client
// library's.
extern "C" ISC_STATUS ISC_EXPORT isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* tr) {
    using Commit = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const auto real = reinterpret_cast<Commit>(dlsym(RTLD_NEXT, "isc_commit_retaining"));
    if (!fullFromNextCommit.isEmpty())
        testsupport::setFullDisk(std::exchange(fullFromNextCommit, QByteArrayList()));
    if (!cutNext.fileName.empty()) {
        cuts.push_back(std::make_unique<const Cut>(std::exchange(cutNext, {})));
        cutHit = false;
        cutMet = false;
        armedCut = cuts.back().get();
        tellServer(armedCut);
    }
    return real(status, tr);
}

CARE_PAGE_WRITES_REFUSED_BY(refused)
