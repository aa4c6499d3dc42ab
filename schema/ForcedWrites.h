// Whether the engine writes a database file's pages through to the disk at once (forced writes).
// Building a file with them off takes a second instead of many; the finished file gets them back.
#pragma once
#include <QString>

namespace schema {

// Attaches to the file (no other attachment open) with the forced-writes option and detaches;
// the setting stays in the file's header. Throws platform::db::DbError with the engine's text.
void setForcedWrites(const QString& path, bool on);

} // namespace schema
