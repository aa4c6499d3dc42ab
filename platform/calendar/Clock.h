// The one clock of the programs: "today" and "now", which tests can pin.
#pragma once
#include <QDate>
#include <QDateTime>

namespace platform::calendar {

QDateTime now();
QDate today();
// Pins the clock to a fixed moment (tests); an invalid QDateTime returns to the system clock.
void setNow(const QDateTime& fixed);

} // namespace platform::calendar
