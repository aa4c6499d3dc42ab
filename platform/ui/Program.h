// How every program starts and ends: Qt's own texts in Japanese, the application's title, the end on
// SIGTERM or SIGINT, one report of a database that cannot be opened, and the normal close.
#pragma once
#include <QString>
#include <functional>

namespace platform::ui {

// Called once in main(), right after the QApplication exists (Tolvek: once its splash shows). The title
// is the application's name only, no display name: windows keep the captions their forms give them,
// and message boxes take the title as their caption. SIGTERM and SIGINT then end the program like a
// normal close.
void startProgram(const QString& title);

// A database that could not be opened at start: problem (the data module's text: what is wrong, what to
// do) is shown once with the engine's text in its details, and the program ends with the exit code
// returned, since it cannot work without its files.
int endAtStart(const QString& problem, const QString& details = QString());

// The normal close after the event loop returned loopResult, also after SIGTERM or SIGINT:
// closeConnections commits pending work and detaches. Its error is shown (what failed; every save was
// confirmed when it was made, so it stays stored) and makes the exit code non-zero. Returns the
// program's exit code.
int endProgram(int loopResult, const std::function<void()>& closeConnections);

} // namespace platform::ui
