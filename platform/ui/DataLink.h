// The tie between a widget and a dataset (a query's buffered rows): which row is current, the text
// of a field, and look-up lists that turn a key into a display text. Every data-aware widget uses it.
#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace platform::db {
class Field;
class Query;
}

namespace platform::ui {

class DataLookupList;

// The text a widget shows for a value: "" for NULL, numbers in their shortest decimal form (36.5, 37),
// or with `decimals` digits after the point when given, dates "yyyy/MM/dd" (with " hh:mm:ss" for a
// timestamp), byte blobs decoded from Shift-JIS.
QString dataDisplayText(const QVariant& value, int decimals = -1);
// A column's value as shown: a scaled NUMERIC keeps its digits after the point (36.0 beside 36.5).
QString dataFieldText(const db::Field& field);
// Stored text (lines ended by CR LF) as the widgets hold it (lines ended by LF).
QString storedLinesToText(const QString& stored);
// Stored text on one line, each line break a blank (a grid cell, a single-line print field).
QString storedLinesToOneLine(const QString& stored);
// The shown text of one buffered cell; "" when the query is closed or the row or column does not exist.
QString dataCellText(const db::Query* query, int row0, int column);
// The value of one buffered cell; invalid when the query is closed or the row or column does not exist.
QVariant dataCellValue(const db::Query* query, int row0, int column);
// Rows buffered by an open query; 0 when none is given or it is closed.
int dataRowCount(const db::Query* query);
// The 0-based current row of an open, non-empty query; -1 otherwise.
int dataCurrentRow(const db::Query* query);

// A read that a view makes on its own while it paints, measures or lays out its cells (a text blob
// read as its row comes into view, a colour rule that reads a field): Qt cannot unwind through that
// code, so no error may leave it. The error is shown once the event loop runs again, through
// showException; while one waits to be shown or is shown, later ones are only logged, so a lost
// connection met by every visible cell is told once. told: the view's own flag, set by the first
// error it reports; a view that has told one only logs the next until it clears the flag (when its
// rows are read anew), so a rule that fails on every repaint opens no box after box.
void reportViewReadError(std::exception_ptr error, bool* told = nullptr);
// Runs fn for a view: its value, or fallback when it raised (reported as above).
template <class T, class Fn> T readForView(Fn&& fn, T fallback, bool* told = nullptr) {
    try {
        return std::forward<Fn>(fn)();
    } catch (const std::exception&) {
        reportViewReadError(std::current_exception(), told);
        return fallback;
    }
}

// What a widget does when its query opens, closes (or is destroyed) and moves.
struct DatasetHandlers {
    std::function<void()> opened;
    std::function<void()> closed;   // also when the query is destroyed
    std::function<void()> scrolled; // may be left empty
};

// A widget's connections to one query, replaced whole when the widget turns to another query.
class DatasetWatch {
public:
    DatasetWatch() = default;
    DatasetWatch(const DatasetWatch&) = delete;
    DatasetWatch& operator=(const DatasetWatch&) = delete;
    ~DatasetWatch() { stop(); }

    // context: the receiver; its destruction ends the connections too.
    void watch(db::Query* query, QObject* context, DatasetHandlers handlers);
    void stop();

private:
    std::vector<QMetaObject::Connection> connections_;
};

// Follows one field of a query's current row. Emits changed() whenever what it reads may differ:
// the query opened, closed, moved or was destroyed, or the query or field was replaced.
class DataLink : public QObject {
    Q_OBJECT
public:
    explicit DataLink(QObject* parent = nullptr);

    void bind(db::Query* query, const QString& field); // both at once, one changed()
    void setQuery(db::Query* query);
    db::Query* query() const;
    void setField(const QString& name); // case-insensitive; a field the query lacks reads as empty
    // The field holds a key; text() is the list's text for it (a name by its code).
    void setLookup(const DataLookupList* lookup);

    bool active() const;    // the query is open
    int currentRow() const; // 0-based; -1 when there is no query, it is closed or empty
    int fieldIndex() const; // of field() in the open query; -1 when absent
    QVariant value() const; // the field of the current row; invalid when there is none
    QString text() const;   // dataDisplayText(value()), or the look-up list's text for it

signals:
    void changed();

private:
    void connectQuery(db::Query* query);

    QPointer<db::Query> query_;
    QString field_;
    QPointer<const DataLookupList> lookup_;
    DatasetWatch watch_;
    QMetaObject::Connection lookupConnection_;
};

// Key to text, read from a list query's rows (a resident's name by NAME_CODE, a group's name by
// GPNO). Re-read whenever the list query opens; empty while it is closed. The first row of a key wins.
class DataLookupList : public QObject {
    Q_OBJECT
public:
    explicit DataLookupList(QObject* parent = nullptr);
    DataLookupList(db::Query* list, const QString& keyField, const QString& resultField,
                   QObject* parent = nullptr);

    // Fetches every row of the list query when it is open (and each time it opens later).
    void setList(db::Query* list, const QString& keyField, const QString& resultField);

    QString text(const QVariant& key) const; // "" when no row holds the key (or the key is NULL)
    int indexOf(const QVariant& key) const;  // row of the key; -1 when none
    int count() const;
    QVariant keyAt(int row0) const;
    QString textAt(int row0) const;

signals:
    void changed(); // the rows were re-read or dropped

private:
    void reload();

    QPointer<db::Query> list_;
    QString keyField_;
    QString resultField_;
    std::vector<QVariant> keys_;
    std::vector<QString> texts_;
    QHash<QString, int> index_; // key's text to its first row
    DatasetWatch watch_;
};

} // namespace platform::ui
