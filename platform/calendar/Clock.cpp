/*
 * Keeps one function-local pinned moment; now() returns it while it is valid, and the system clock
 * otherwise.
 */
#include "Clock.h"

namespace platform::calendar {

namespace {
QDateTime& pinned() {
    static QDateTime value;
    return value;
}
} // namespace

QDateTime now() {
    return pinned().isValid() ? pinned() : QDateTime::currentDateTime();
}
QDate today() {
    return now().date();
}
void setNow(const QDateTime& fixed) {
    pinned() = fixed;
}

} // namespace platform::calendar
