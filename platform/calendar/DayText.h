// Days and times as staff type them: year/month/day with "/" whatever the machine's locale, and
// hours and minutes with ":".
#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace platform::calendar {

// "2005/1/5", "05/1/5" (this century), "1/5" (this year); nullopt when it is no valid date.
std::optional<QDate> parseDayText(const QString& text);
// "18:30", "9:5", "7", "18:30:00": the "hh:mm" text; nullopt when it is no valid time.
std::optional<QString> parseTimeText(const QString& text);

} // namespace platform::calendar
