/*
 * Both helpers build a Query on the given database and pass it to prepare, which sets the SQL and
 * binds each named parameter. execSql then commits, and scalarSql reads the first field of the
 * first row.
 */
#include "tests/support/Sql.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace testsupport {

namespace {
void prepare(platform::db::Query& q, const QString& sql, SqlParams params) {
    q.setSql(sql);
    for (const auto& [name, value] : params)
        q.paramByName(name).setValue(value);
}
} // namespace

void execSql(platform::db::Database& db, const QString& sql, SqlParams params) {
    platform::db::Query q(&db);
    prepare(q, sql, params);
    q.execSql();
    // Committing with retaining keeps the default transaction open for the statements that follow.
    db.defaultTransaction()->commitRetaining();
}

QVariant scalarSql(platform::db::Database& db, const QString& sql, SqlParams params) {
    platform::db::Query q(&db);
    prepare(q, sql, params);
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

} // namespace testsupport
