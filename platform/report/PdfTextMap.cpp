/*
 * Rewrites the ToUnicode ranges of a PDF so that glyphs a CJK font shares between a radical and an
 * ideograph read back as the ideograph. radicalsOf maps each radical to the first ideograph with
 * the same glyph in a font, cached per family, bold and italic. repairToUnicode merges those maps
 * for every text font on the pages and overwrites four-digit hex codes in the bytes in place;
 * repairToUnicodeFile does the same on a file.
 */
#include "platform/report/PdfTextMap.h"
#include "platform/report/Report.h"
#include <QFile>
#include <QHash>
#include <QRawFont>
#include <set>
#include <tuple>

namespace platform::report {

namespace {

constexpr char32_t kRadicalsFirst = 0x2E80; // CJK Radicals Supplement, Kangxi Radicals
constexpr char32_t kRadicalsLast = 0x2FDF;
constexpr char32_t kIdeographsFirst = 0x3400; // Extension A, then the unified ideographs

using CodeMap = QHash<ushort, ushort>;

// Radical → the ideograph drawn with the same glyph in this font.
const CodeMap& radicalsOf(const Font& font) {
    static QHash<QString, CodeMap> cache;
    // The key holds family, bold and italic only; size and underline are not part of it.
    const QString key =
        font.family + QLatin1String(font.bold ? "|b" : "|") + QLatin1String(font.italic ? "i" : "");
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;

    CodeMap map;
    const QRawFont raw = QRawFont::fromFont(font.toQFont());
    if (raw.isValid()) {
        QString radicals;
        for (char32_t c = kRadicalsFirst; c <= kRadicalsLast; ++c)
            radicals += QChar(char16_t(c));
        QString ideographs;
        // Surrogate code units are skipped: they are no characters on their own.
        for (char32_t c = kIdeographsFirst; c <= 0xFFFF; ++c)
            if (c < 0xD800 || c > 0xDFFF)
                ideographs += QChar(char16_t(c));
        const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
        const QList<quint32> ideographGlyphs = raw.glyphIndexesForString(ideographs);
        QHash<quint32, ushort> firstOfGlyph;
        // Walking upward keeps the lowest code point for each glyph; glyph 0, meaning the font has
        // no glyph, is never mapped.
        for (qsizetype i = 0; i < ideographGlyphs.size() && i < ideographs.size(); ++i)
            if (ideographGlyphs[i] != 0 && !firstOfGlyph.contains(ideographGlyphs[i]))
                firstOfGlyph.insert(ideographGlyphs[i], ideographs[i].unicode());
        for (qsizetype i = 0; i < radicalGlyphs.size() && i < radicals.size(); ++i)
            if (auto f = firstOfGlyph.constFind(radicalGlyphs[i]);
                radicalGlyphs[i] != 0 && f != firstOfGlyph.cend())
                map.insert(radicals[i].unicode(), *f);
    }
    // A font that cannot be loaded caches an empty map too, so it is not tried again.
    return *cache.insert(key, map);
}

int hexValue(const QByteArray& pdf, qsizetype at) {
    bool ok = false;
    const int v = pdf.mid(at, 4).toInt(&ok, 16);
    return ok ? v : -1;
}

} // namespace

bool repairToUnicode(QByteArray& pdf, const Pages& pages) {
    CodeMap map;
    // Each family, bold and italic combination is looked up once; a later map overwrites an
    // earlier entry for the same radical.
    std::set<std::tuple<QString, bool, bool>> seen;
    for (const Page& page : pages)
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text &&
                seen.insert({item.font.family, item.font.bold, item.font.italic}).second)
                for (auto [from, to] : radicalsOf(item.font).asKeyValueRange())
                    map.insert(from, to);
    if (map.isEmpty())
        return false;

    static const QByteArray begin("beginbfrange\n");
    static const QByteArray end("endbfrange");
    bool replaced = false;
    qsizetype pos = 0;
    while ((pos = pdf.indexOf(begin, pos)) >= 0) {
        const qsizetype stop = pdf.indexOf(end, pos);
        if (stop < 0)
            return replaced;
        for (qsizetype line = pos + begin.size(); line < stop;) {
            qsizetype lineEnd = pdf.indexOf('\n', line);
            if (lineEnd < 0 || lineEnd > stop)
                lineEnd = stop;
            // "<from> <to> <code>" for one glyph or a run, "<from> <to> [<code> ...]" for a list.
            std::vector<qsizetype> codes;
            // Collects the offset of each four-digit hex code on the line: a '<' with a '>' five
            // bytes later.
            for (qsizetype i = line; i + 5 < lineEnd + 1; ++i)
                if (pdf[i] == '<' && pdf[i + 5] == '>')
                    codes.push_back(i + 1);
            const bool list = pdf.indexOf('[', line) >= 0 && pdf.indexOf('[', line) < lineEnd;
            // Only a single-glyph line (equal from and to) or an explicit list is patched; in a
            // run the destination code starts a sequence, and changing it would shift every
            // following glyph.
            if (codes.size() >= 3 && (list || hexValue(pdf, codes[0]) == hexValue(pdf, codes[1]))) {
                for (std::size_t k = 2; k < codes.size(); ++k) {
                    const int code = hexValue(pdf, codes[k]);
                    if (code < 0)
                        continue;
                    if (auto f = map.constFind(ushort(code)); f != map.cend()) {
                        // The new code is four upper-case hex digits, as long as the old one, so
                        // no other offset in the file moves; 0x5C71 is written "5C71".
                        pdf.replace(codes[k], 4, QByteArray::number(*f, 16).toUpper().rightJustified(4, '0'));
                        replaced = true;
                    }
                }
            }
            line = lineEnd + 1;
        }
        pos = stop;
    }
    return replaced;
}

void repairToUnicodeFile(const QString& path, const Pages& pages) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw ReportError(QStringLiteral("PDFファイルを読めません: ") + path);
    QByteArray pdf = file.readAll();
    // Nothing is written back when no code changed.
    if (!repairToUnicode(pdf, pages))
        return;
    // The repaired bytes are exactly as long as the file, so writing from the start replaces it
    // whole without truncating.
    if (!file.seek(0) || file.write(pdf) != pdf.size())
        throw ReportError(QStringLiteral("PDFファイルを書き込めません: ") + path);
}

} // namespace platform::report
