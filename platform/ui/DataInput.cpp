/*
 * Fills and reads form inputs: an editable combo box that accepts any typed text and is filled
 * from one field of a query's rows, and memo text converted between the control's LF lines and the
 * stored CR LF form. fillComboFromQuery opens a closed query, checks the field, then reads each
 * row by its index through dataCellText. linesEnded and setMemoStoredText both pass through
 * storedLinesToText, so CR LF, a lone CR or LF all become LF before CR LF is written back.
 */
#include "platform/ui/DataInput.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataLink.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace platform::ui {

void setupTypedTextCombo(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
}

int fillComboFromQuery(QComboBox* box, db::Query& query, const QString& field) {
    if (!query.isOpen())
        query.open();
    const int column = query.fieldIndex(field);
    // The field is checked before clear(), so a missing field throws with the box's items
    // untouched.
    if (column < 0)
        throw db::UsageError(QStringLiteral("the query has no field %1").arg(field));
    query.fetchAll();
    // The blocker lasts until the function returns, so clear, the adds and the index reset send no
    // signals, and signals come back even if reading a cell throws.
    const QSignalBlocker block(box);
    box->clear();
    const int rows = query.recordCount();
    for (int r = 0; r < rows; ++r)
        box->addItem(dataCellText(&query, r, column));
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
    return rows;
}

QString memoLinesJoined(const QPlainTextEdit* memo) {
    QString text = memo->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString linesEnded(const QString& text) {
    if (text.isEmpty())
        return {};
    QString lines = storedLinesToText(text);
    // Example: "a\nb\n" is chopped to "a\nb", becomes "a\r\nb" and returns "a\r\nb\r\n"; "a\nb"
    // returns the same, so a final break is never doubled.
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines + QStringLiteral("\r\n");
}

QString memoLinesEnded(const QPlainTextEdit* memo) {
    return linesEnded(memo->toPlainText());
}

void setMemoStoredText(QPlainTextEdit* memo, const QString& stored) {
    memo->setPlainText(storedLinesToText(stored));
}

void memoAppend(QPlainTextEdit* memo, const QString& item) {
    memo->setPlainText(memo->toPlainText() + item + QLatin1Char('\n'));
}

void memoAddLine(QPlainTextEdit* memo, const QString& line) {
    const QString text = memo->toPlainText();
    // Example: "a" with "b" gives "a\nb", while "a\n" with "b" gives "a\nb\n".
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        memo->setPlainText(text + line + QLatin1Char('\n'));
    else
        memo->setPlainText(text + QLatin1Char('\n') + line);
}

} // namespace platform::ui
