/*
 * Reads typed day and time texts with fixed regular expressions. An omitted year, or an omitted
 * century, is filled from the clock that tests pin, and QDate or QTime reject values that cannot
 * exist.
 */
#include "platform/calendar/DayText.h"

#include "platform/calendar/Clock.h"

#include <QRegularExpression>
#include <QTime>

namespace platform::calendar {

std::optional<QDate> parseDayText(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:(\\d{1,4})/)?(\\d{1,2})/(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate now = today();
    int year = now.year();
    if (m.capturedLength(1) > 0) {
        year = m.captured(1).toInt();
        // A one- or two-digit year takes today's century: "05" in 2024 gives 5 + 2000 = 2005.
        // Three or four digits stand as typed.
        if (m.capturedLength(1) <= 2)
            year += now.year() / 100 * 100;
    }
    const QDate d(year, m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid() || year < 1)
        return std::nullopt;
    return d;
}

std::optional<QString> parseTimeText(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Minute and second groups that are absent capture empty text, which toInt() reads as 0, so
    // "7" gives 07:00. Seconds are validated but dropped by the format.
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t.toString(QStringLiteral("hh:mm"));
}

} // namespace platform::calendar
