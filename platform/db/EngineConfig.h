// The embedded engine's configuration shared by every program on this PC: Classic server mode, in
// which several processes open the same database file at once and coordinate through the engine's
// lock table. The engine's default (Super) lets one process hold a file.
#pragma once
#include <QString>

namespace platform::db {

// The engine's root folder for these programs: "care-record-firebird" in the user's runtime folder
// (XDG_RUNTIME_DIR), else in the user's cache folder. It holds a firebird.conf with
// "ServerMode = Classic" and links to the Firebird package's own root files (messages, plugins,
// character sets).
QString engineConfigFolder();

// Makes that folder and points the client library at it: FIREBIRD names it, and FIREBIRD_LOCK is
// cleared, so that every process uses the engine's own lock folder of this PC (two Classic engines
// with different lock folders would both open a file without seeing each other's locks). Runs
// once per process, before the layer's first call into the client library. When the folder cannot
// be made the engine keeps its defaults (one process per file) and a warning is logged. Returns
// whether the shared configuration is in use.
bool useSharedEngineConfig();

} // namespace platform::db
