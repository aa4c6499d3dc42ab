// The rows a report walks: a database query (the usual case), or rows a program provides itself.
#pragma once
#include <QString>
#include <QVariant>
#include <memory>

namespace platform::db {
class Query;
}

namespace platform::report {

class RowSource {
public:
    virtual ~RowSource();
    virtual bool isEmpty() const = 0; // a closed query has no rows
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
    virtual bool eof() const = 0;
    // A current row can be read (a query past its end still stands on its last row).
    virtual bool hasRow() const = 0;
    // The current row, to be put back after the report has walked the rows.
    virtual int position() const = 0;
    virtual void restore(int position) = 0;
    // The current row's field, when hasRow(): its value (invalid for NULL) and its text. A field the
    // source does not have is an error (a mistake in the layout).
    virtual QVariant value(const QString& field) const = 0;
    virtual QString text(const QString& field) const = 0;
};

// Reads a query as it stands (it may belong to another form); the report restores its current row.
std::unique_ptr<RowSource> queryRows(platform::db::Query* query);

} // namespace platform::report
