// What a database file holds: the programs create a few tables and columns at run time and ask the
// catalogue first, so that only a missing table counts as missing (not an unreachable database).
#pragma once
#include <QString>

namespace store {

struct File;

// Table and column names as the engine keeps them (upper case).
bool TableExists(const File& file, const QString& table);
bool ColumnExists(const File& file, const QString& table, const QString& column);

} // namespace store
