/*
 * Checks typed text against the byte lengths of the columns it will go into, before anything is
 * written. FirstOverlong groups texts by upper-cased table and reads each table's lengths from the
 * catalogue once, through TextColumnBytes. It measures each non-empty text in CP932 bytes and
 * reports the first one that is too long as a TextTooLong carrying the field, the limit and the
 * list position. RefuseOverlong throws that report.
 */
#include "store/TextLimits.h"

#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "store/Files.h"

namespace store {

TextTooLong::TextTooLong(const QString& f, int b, std::size_t i)
    : std::invalid_argument(TextTooLongMessage(f, b).toStdString()), field(f), bytes(b), index(i) {}

QHash<QString, int> TextColumnBytes(const File& file, const QString& table) {
    platform::db::Query m(file.db, file.tr);
    m.setSql("select rf.RDB$FIELD_NAME, f.RDB$FIELD_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on "
             "f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :parTABLE "
             "and f.RDB$FIELD_TYPE in (14, 37)");
    // Table names are matched upper-cased, and names read back are trimmed, so a lookup by the
    // bare upper-case column name finds them.
    m.paramByName("parTABLE").setString(table.toUpper());
    QHash<QString, int> bytes;
    for (m.open(); !m.eof(); m.next())
        bytes.insert(m.field(0).asString().trimmed(), m.field(1).asInteger());
    m.close();
    return bytes;
}

// A limit of 41 bytes reads as 20 full-width characters (41 / 2, rounded down) or 41 half-width
// ones.
QString TextTooLongMessage(const QString& field, int bytes) {
    return QStringLiteral("「%1」が長すぎます。全角%2文字（半角%3文字）以内で入力してください。")
        .arg(field)
        .arg(bytes / 2)
        .arg(bytes);
}

std::optional<TextTooLong> FirstOverlong(const File& file, const std::vector<TypedText>& texts) {
    QHash<QString, QHash<QString, int>> tables;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TypedText& t = texts[i];
        if (t.text.isEmpty())
            continue;
        const QString table = t.table.toUpper();
        auto columns = tables.find(table);
        if (columns == tables.end())
            columns = tables.insert(table, TextColumnBytes(file, table));
        // A column missing from the map, such as a blob, gives 0 and is not checked. The index i
        // still counts skipped empty texts, so it is the position in the full list.
        const int bytes = columns->value(t.column.toUpper(), 0);
        if (bytes > 0 && platform::db::cp932Length(t.text) > bytes)
            return TextTooLong(t.field, bytes, i);
    }
    return std::nullopt;
}

void RefuseOverlong(const File& file, const std::vector<TypedText>& texts) {
    if (std::optional<TextTooLong> e = FirstOverlong(file, texts))
        throw *e;
}

} // namespace store
