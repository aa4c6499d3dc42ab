// Input helpers of the forms: combo boxes that take typed text and are filled from a query column,
// and memo text in its stored form (lines joined by CR LF).
#pragma once
#include <QString>

class QComboBox;
class QPlainTextEdit;

namespace platform::db {
class Query;
}

namespace platform::ui {

// Editable: the user picks an item or types any text; typed text is not added to the list.
void setupTypedTextCombo(QComboBox* box);
// Replaces the items with the field of every row of the query, in the query's order, and leaves
// nothing selected (an editable box's text emptied). Opens the query when it is closed; reads the
// rows without moving the current row. No change signal is sent while filling. Returns the count.
// A field the query lacks is a UsageError.
int fillComboFromQuery(QComboBox* box, db::Query& query, const QString& field);

// The memo's text as the control holds it: its lines joined by CR LF, no line break added at the end
// (the care records).
QString memoLinesJoined(const QPlainTextEdit* memo);
// A memo's text as the programs store memos: each line followed by CR LF, so a non-empty text ends with
// CR LF; "" for an empty text. A final line break of the text ends its last line, it is no line of its
// own: a loaded memo stored again stays the same.
QString linesEnded(const QString& text);
QString memoLinesEnded(const QPlainTextEdit* memo);
// Shows stored text (CR LF or LF line ends) in the memo, as its whole text.
void setMemoStoredText(QPlainTextEdit* memo, const QString& stored);
// Appends an item to the memo's present text, followed by a line break: a text that does not end with
// a line break goes on in its last line.
void memoAppend(QPlainTextEdit* memo, const QString& item);
// Adds a line after the last one, as the memo's line list does: an empty memo gets the line and a line
// break; text that ends with a line break gets the line and a line break; other text gets a line
// break and the line.
void memoAddLine(QPlainTextEdit* memo, const QString& line);

} // namespace platform::ui
