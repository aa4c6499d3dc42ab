// The start and the end that the programs share: Qt's own texts in Japanese, SIGTERM and SIGINT as a
// normal close, and the close of the databases once the message loop has returned.
#pragma once
#include <functional>

namespace platform::ui {

// Call once, right after the QApplication exists.
void startProgram();

// After the message loop returned rc: closeDatabases (pending work committed, connections closed)
// runs guarded, an error shown by the default handler. The program's exit code: rc, or 1 when the
// close failed after a clean run.
int endProgram(int rc, const std::function<void()>& closeDatabases);

} // namespace platform::ui
