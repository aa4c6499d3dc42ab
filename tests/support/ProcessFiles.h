// Waiting on another process of the test by what it has open, not by time: a program started by a
// test is "up" once it holds its database file (its signal handlers are installed before it opens
// its files), however slowly a loaded machine starts it.
#pragma once
#include <QString>

namespace testsupport {

// True once the process holds the file open; false when the process ends or ms pass first.
bool waitUntilFileOpen(qint64 pid, const QString& file, int ms = 120000);

} // namespace testsupport
