// Small readers over a database file for the schema tests.
#pragma once
#include "platform/db/Query.h"
#include "schema/Connection.h"
#include <QStringList>
#include <QVariant>
#include <vector>

namespace schematest {

// Every row of a select, each column as its text (NULL as "<null>").
inline std::vector<QStringList> rows(schema::Connection& c, const QString& sql) {
    platform::db::Query q(&c.db(), &c.tr());
    q.setSql(sql);
    q.open();
    std::vector<QStringList> out;
    for (; !q.eof(); q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString().trimmed());
        out.push_back(row);
    }
    return out;
}

// The first column of the first row as an integer (a count, a maximum).
inline int scalar(schema::Connection& c, const QString& sql) {
    platform::db::Query q(&c.db(), &c.tr());
    q.setSql(sql);
    q.open();
    return q.field(0).asInteger();
}

// The first column of every row.
inline QStringList column(schema::Connection& c, const QString& sql) {
    QStringList out;
    for (const QStringList& row : rows(c, sql))
        out << row.first();
    return out;
}

} // namespace schematest
