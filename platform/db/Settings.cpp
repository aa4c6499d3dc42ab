/*
 * Reads the connection user and password from environment variables, with built-in fallbacks.
 */
#include "platform/db/Settings.h"

#include <QtGlobal>

namespace platform::db {

ConnectionSettings connectionSettings() {
    ConnectionSettings s;
    // A variable that is set but empty gives an empty value, not the fallback.
    s.user = qEnvironmentVariable("TOLVEK_DB_USER", QStringLiteral("tav"));
    s.password = qEnvironmentVariable("TOLVEK_DB_PASSWORD", QStringLiteral("9371"));
    return s;
}

} // namespace platform::db
