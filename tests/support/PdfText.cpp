/*
 * Runs the pdftotext tool on a PDF and returns either its plain text or, with -bbox, each word's
 * page and box. Both go through runPdftotext, which treats a 30-second timeout and a non-zero exit
 * alike as no output.
 */
#include "tests/support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace testsupport {

namespace {

// Returns the tool's output, or nullopt when it does not run or fails.
std::optional<QString> runPdftotext(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& path, PdfLayout layout) {
    QStringList args{path, QStringLiteral("-")};
    if (layout == PdfLayout::Kept)
        args.prepend(QStringLiteral("-layout"));
    // "-layout" is put before the path and the "-" that sends the text to standard output.
    return runPdftotext(args).value_or(QStringLiteral("<pdftotext failed>"));
}

std::vector<PdfWord> pdfWords(const QString& path) {
    const auto html = runPdftotext({QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!html)
        return {};
    // The alternation matches either the start of a page element or a whole word element; a page
    // start has no captures, so an empty first capture marks a new page.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // pdftotext measures in points (1/72 inch), so an xMin of 72 becomes 25.4 mm.
    constexpr double mmPerPoint = 25.4 / 72;
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(*html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).isEmpty()) {
            // The first page start sets page to 1, so words are numbered from 1.
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // Undoes the HTML escapes in a word; "&amp;" is replaced last, so "&amp;lt;" comes out as
        // "&lt;" and not "<".
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({page, text, QRectF(topLeft * mmPerPoint, bottomRight * mmPerPoint)});
    }
    return words;
}

} // namespace testsupport
