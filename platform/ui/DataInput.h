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

// The memo's text as stored: its lines joined by CR LF, no line break added at the end.
QString memoLinesJoined(const QPlainTextEdit* memo);
// Shows stored text (CR LF or LF line ends) in the memo.
void setMemoStoredText(QPlainTextEdit* memo, const QString& stored);
// Adds a line after the last one, as the memo's line list does: an empty memo gets the line and a line
// break; text that ends with a line break gets the line and a line break; other text gets a line
// break and the line.
void memoAddLine(QPlainTextEdit* memo, const QString& line);

} // namespace platform::ui
