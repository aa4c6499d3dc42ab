// The rule by which all three programs name their database files from the first line of "Tolvek.INI".
#pragma once
#include <QString>
#include <utility>
#include <vector>

#include "platform/db/Error.h"

namespace platform::db {
class Database;
}

namespace store {

// The first line of "Tolvek.INI" in the current directory; the current directory + "/Tolvek.FDB" when
// the file exists but cannot be read; empty when there is no such file.
QString ReadBasePath();

// The line with its first "TOLVEK.FDB" (any case) replaced by fileName. The rest of the line keeps its
// case: file names are case-sensitive here.
QString DatabaseNameFor(const QString& basePath, const QString& fileName);

// Reads the base path and names each database of the program, in the order given. A database whose
// name cannot be set (it is connected) keeps its old name. Returns the base path.
QString SetDatabasePaths(const std::vector<std::pair<platform::db::Database*, QString>>& databases);

// Why the databases could not be opened at start: a line for the user (what is wrong, what to do) and
// the engine's text for the details. Empty when all are open.
struct StartProblem {
    QString text;
    QString details;
    bool isEmpty() const { return text.isEmpty(); }
};

// The line for the user on why the database named databaseName could not be opened: what is wrong
// and what to do. A file the program may not write is named, with its folder.
QString ConnectionAdvice(const platform::db::DbError& e, const QString& databaseName);

// Connects the program's databases at start, in order. Empty when all are open; else about the first
// that is not: no "Tolvek.INI", or the database layer's line on what is wrong, the engine's text in the
// details. The connection password never appears in it.
StartProblem OpenDatabasesAtStart(const QString& basePath, const std::vector<platform::db::Database*>& databases);

} // namespace store
