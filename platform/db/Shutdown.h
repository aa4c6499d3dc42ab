// Ends the Firebird client's work before the process exits.
#pragma once

namespace platform::db {

// Stops the client library and the embedded engine: detaches what is still attached and ends their
// threads. Call it last (after every Database is gone), before returning from main: threads still
// running while the process exits can be caught half-way by an exit-time check (LeakSanitizer's).
void shutdownEngine();

} // namespace platform::db
