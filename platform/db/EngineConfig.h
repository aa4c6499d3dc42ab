// The embedded engine's configuration shared by every program on this PC: Classic server mode, in
// which several processes open the same database file at once and coordinate through the engine's
// lock table. The engine's default (Super) lets one process hold a file.
#pragma once
#include <QString>

namespace platform::db {

// Points the client library at the engine's root folder for these programs, made or brought up to
// date first: "care-record-firebird" in the user's runtime folder (XDG_RUNTIME_DIR), else in the
// user's cache folder, else "care-record-firebird-<uid>" in the temporary folder. It holds a
// firebird.conf with "ServerMode = Classic" and links to the Firebird package's own root files
// (messages, plugins, character sets). FIREBIRD names the folder, and FIREBIRD_LOCK is cleared so
// that every process uses the engine's own lock folder of this PC: two Classic engines with
// different lock folders would both open a file without seeing each other's locks.
// Runs once per process, before the layer's first call into the client library. Returns the folder;
// empty when none could be made, and the engine keeps its defaults (one process per file).
QString useSharedEngineConfig();

} // namespace platform::db
