// A statement with named parameters and, for a select, its buffered result: the dataset that grids
// and data-aware controls follow.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::db {

class Database;
class Transaction;

enum class FieldType {
    Integer,
    BigInt,
    Numeric,
    Double,
    String,
    Date,
    Time,
    Timestamp,
    TextBlob,
    ByteBlob,
    Other
};

// One column of the current row. Text comes back as Unicode, byte blobs as the stored bytes.
class Field {
public:
    QString name() const; // the column's alias as the engine names it (upper case)
    FieldType type() const;
    int scale() const; // for Numeric: digits after the point (1 for NUMERIC(9,1))
    bool isNull() const;
    int asInteger() const; // NULL reads as 0; a text that is not a number is a DbError
    qint64 asInt64() const;
    double asDouble() const;  // NUMERIC(9,1) as 36.5
    QString asString() const; // NULL reads as ""; numbers as their decimal text; dates "yyyy/mm/dd hh:mm:ss"
    QByteArray asBytes() const; // a blob's bytes; a string's CP932 bytes
    QDateTime asDateTime() const;
    QVariant value() const; // invalid QVariant for NULL

    Field(const class Query* q, int index) : q_(q), index_(index) {}

private:
    const class Query* q_;
    int index_;
};

// A parameter value; one that is never set is NULL.
class Param {
public:
    void clear(); // NULL
    void setInteger(qint64 v);
    void setDouble(double v);
    void setString(const QString& v); // DbError if CP932 cannot hold it
    void setDateTime(const QDateTime& v);
    void setBytes(const QByteArray& v); // for byte blobs (stored unchanged)
    void setBlobText(const QString& v); // for text blobs (converted to CP932)
    void setValue(const QVariant& v);   // by the variant's type; invalid = NULL

    // Layer-internal.
    enum class Kind { Null, Int, Double, String, DateTime, Bytes };
    Kind kind = Kind::Null;
    qint64 i = 0;
    double dbl = 0;
    QByteArray bytes; // CP932 text or raw bytes
    QDateTime dt;
    QString paramName;
};

using Bookmark = int; // a row's position in the buffer; stays valid until the query is closed

class RecordMark;

// Whether a statement only reads (its first word, past blanks, comments and opening parentheses, is
// SELECT or WITH), so that it may run again on a link made anew: the layer's one rule for it.
bool isReadStatement(const QString& sql);

class Query : public QObject {
    Q_OBJECT
public:
    Query(Database* db, Transaction* tr = nullptr, QObject* parent = nullptr); // tr: db's default
    ~Query() override;

    Database* database() const;
    Transaction* transaction() const;
    void setDatabase(Database* db);
    void setTransaction(Transaction* tr);

    // SQL text, as the forms build it: cleared, lines added, or set whole. Changing it closes the query
    // and drops its prepared statement, and every parameter is NULL again. A statement run once per
    // row is set once: open or execSql again with new parameter values runs the prepared statement
    // again (parameters keep their values between runs: set or clear each one per row).
    void clearSql();
    void addSql(const QString& line);
    void setSql(const QString& text);
    QString sql() const; // the lines joined with "\n"

    // Named parameters (":par", ":ParInTok"), case-insensitive; names inside quoted literals are text.
    Param& paramByName(const QString& name); // UsageError for a name the SQL does not hold
    QStringList paramNames() const;
    int paramCount() const;

    void open();    // a select: opens and stands on the first row;
                    // nothing when already open
    void execSql(); // any statement; a select is opened and fetched whole
    void close();
    bool isOpen() const;
    int rowsAffected() const; // of the last execSql (insert, update, delete)

    // Navigation over the buffered rows; fetched from the engine as needed.
    bool eof() const;
    bool bof() const;
    void first();
    void next();
    void prior();
    void last();
    int recNo() const; // 1-based position of the current row, 0 when empty
    void moveTo(int recNo);
    void fetchAll();
    int recordCount() const; // rows fetched so far (all of them after fetchAll)

    // Blobs read from the engine so far by every query of the process: each read is an open, reads
    // and a close, round trips on a server. For diagnostics and tests of the readers.
    static quint64 blobReads();
    // Statements prepared so far by every query of the process (each a round trip on a server).
    static quint64 statementsPrepared();
    bool isEmpty() const;
    Bookmark bookmark() const;
    void gotoBookmark(Bookmark b); // UsageError when the row no longer exists
    RecordMark recordMark() const; // of the current row; null when closed or empty
    // Stands on the row that mark names (reading the table's keys and fetching rows as needed) and
    // returns true; false, staying where it is, when the list no longer holds it.
    bool moveToRecord(const RecordMark& mark);
    // A list read anew after a save: on mark's record, or, where the list no longer holds it, on its row
    // position (the last row when the list became shorter). Nothing for a null mark or an empty list.
    void returnTo(const RecordMark& mark);

    int fieldCount() const;
    Field field(int index) const;                 // by position, 0-based
    Field fieldByName(const QString& name) const; // case-insensitive; UsageError if none
    int fieldIndex(const QString& name) const;    // -1 if none
    QStringList fieldNames() const;
    // Value of a buffered row without moving the current row (grids read every visible row).
    QVariant valueAt(int row0, int column) const;

    struct Impl;
    Impl* impl() const { return d.get(); }

signals:
    void afterOpen();
    void afterClose();
    void afterScroll(); // the current row changed (also after open)

private:
    friend class Field;
    std::unique_ptr<Impl> d;
};

// A row of a list, found again once the list is read anew, when rows added or deleted before it have
// moved it: the row holding every value it held (its blobs aside), else, after a save (moveToRecord,
// returnTo), the one row with its key (a primary or unique key of the list's table, when the list
// holds it), the record the save edited.
class RecordMark {
public:
    bool isNull() const { return row_ < 0; }
    int row() const { return row_; } // 0-based: where it stood

private:
    friend class Query;
    friend struct Query::Impl;
    int row_ = -1;
    std::vector<std::pair<QString, QVariant>> values_; // by column name
};

// A list that a lost link closed is read again at the next action and stands on the record it stood on:
// the row holding every value it held. Where no row does, the record is gone (a row with its key alone
// but other values counts as gone too) and the list stands on its first row; this is called once every
// list is read, so that the user interface can say so (it may raise to stop the action that met the lost
// link). A list read again empty stands on nothing and is not told. One handler for the process; returns
// the one it replaces.
using ListMovedHandler = std::function<void(const Query& list)>;
ListMovedHandler setListMovedHandler(ListMovedHandler handler);

} // namespace platform::db
