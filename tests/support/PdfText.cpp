#include "tests/support/PdfText.h"

#include <QProcess>
#include <QStringList>

namespace testsupport {

QString pdfText(const QString& path, PdfLayout layout) {
    QStringList args{path, QStringLiteral("-")};
    if (layout == PdfLayout::Kept)
        args.prepend(QStringLiteral("-layout"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport
