/*
 * Answers catalogue questions with a count query in the file's own transaction: a name counts as
 * present when the engine's relation tables hold at least one row that matches it exactly, as
 * stored.
 */
#include "store/Catalogue.h"

#include "platform/db/Query.h"
#include "store/Files.h"

namespace store {

bool TableExists(const File& file, const QString& table) {
    platform::db::Query q(file.db, file.tr);
    q.setSql("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :t");
    q.paramByName("t").setString(table);
    q.open();
    return q.field(0).asInteger() > 0;
}

bool ColumnExists(const File& file, const QString& table, const QString& column) {
    platform::db::Query q(file.db, file.tr);
    // Both names must match, so a column of that name in another table does not count.
    q.setSql("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :t and RDB$FIELD_NAME = :c");
    q.paramByName("t").setString(table);
    q.paramByName("c").setString(column);
    q.open();
    return q.field(0).asInteger() > 0;
}

} // namespace store
