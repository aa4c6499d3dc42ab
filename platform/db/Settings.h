// Connection user and password: a setting, never written into a form or shown in a message.
#pragma once
#include <QString>

namespace platform::db {

struct ConnectionSettings {
    QString user;
    QString password;
};

// Environment variables TOLVEK_DB_USER and TOLVEK_DB_PASSWORD; defaults "tav" and "9371".
ConnectionSettings connectionSettings();

} // namespace platform::db
