// Statements the test fixtures run around the forms: seeding rows and reading results back.
#pragma once
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace platform::db {
class Database;
}

namespace testsupport {

using SqlParams = std::initializer_list<std::pair<const char*, QVariant>>;

// Runs a statement on the database and commits it (retaining its default transaction).
void execSql(platform::db::Database& db, const QString& sql, SqlParams params = {});
// The first field of the first row; invalid when there is no row.
QVariant scalarSql(platform::db::Database& db, const QString& sql, SqlParams params = {});

} // namespace testsupport
