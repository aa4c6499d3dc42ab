/*
 * Forwards to the Firebird client's shutdown call, giving an application-stopped reason.
 */
#include "platform/db/Shutdown.h"

#include <ibase.h>

namespace platform::db {

void shutdownEngine() {
    fb_shutdown(0, fb_shutrsn_app_stopped);
}

} // namespace platform::db
