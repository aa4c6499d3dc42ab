// SIGTERM and SIGINT (logout, shutdown, Ctrl+C) end a program like a normal close.
#pragma once

namespace platform::ui {

// Call once in main() after the application object exists. On SIGTERM or SIGINT every event loop
// is left (open modal forms included), so main() goes on as after closing its main form: forms are
// freed and the data module commits and closes its connections. The database client's own handlers,
// which would shut its engine down under the running program, are replaced again after each attach.
void endOnTerminationSignals();

} // namespace platform::ui
