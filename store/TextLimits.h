// Typed text goes into CHAR and VARCHAR columns whose length the engine enforces only with its
// truncation error and the statement: every write of typed text is checked against the column's
// length from the catalogue first (Shift-JIS bytes, as the database counts them), with a message
// naming the field and its limit. Text blobs have no limit.
#pragma once
#include <QHash>
#include <QString>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

namespace store {

struct File;

// One typed text and the column it goes into.
struct TypedText {
    QString field; // as the form labels it
    QString table;
    QString column;
    QString text;
};

struct TextTooLong : std::invalid_argument {
    TextTooLong(const QString& field, int bytes, std::size_t index = 0);
    QString field;
    int bytes;
    std::size_t index; // the text's place in the list checked
};

// The lengths in bytes of a table's CHAR and VARCHAR columns, by column name (upper case); other
// columns (blobs, numbers) are not listed.
QHash<QString, int> TextColumnBytes(const File& file, const QString& table);

// "「field」が長すぎます。全角N文字（半角M文字）以内で入力してください。"
QString TextTooLongMessage(const QString& field, int bytes);

// The first text longer than its column, if any; the catalogue is read once per table named.
std::optional<TextTooLong> FirstOverlong(const File& file, const std::vector<TypedText>& texts);
// Throws that TextTooLong, before anything is written.
void RefuseOverlong(const File& file, const std::vector<TypedText>& texts);

} // namespace store
