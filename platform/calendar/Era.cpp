/*
 * Holds the era table and converts between days and era texts. eraOf searches the table, and
 * formatEra renders a day through a small run-based pattern language. splitEraDate parses texts by
 * year arithmetic alone, while the typed variants add a check against the era's first and last
 * days and append the allowed range to the caller's message. storedForm gives the zero-padded
 * stored form that the normalize functions return.
 */
#include "platform/calendar/Era.h"

#include "platform/calendar/Clock.h"

#include <QRegularExpression>
#include <tuple>

namespace platform::calendar {

const std::vector<Era>& eras() {
    // 明治 and 大正 ended with an emperor's death during the day that the next era began on; 昭和
    // ended on the day before 平成, and 平成 on the day before 令和.
    static const std::vector<Era> list = {
        {QStringLiteral("明治"), QDate(1868, 1, 1), QDate(1912, 7, 30)},
        {QStringLiteral("大正"), QDate(1912, 7, 30), QDate(1926, 12, 25)},
        {QStringLiteral("昭和"), QDate(1926, 12, 25), QDate(1989, 1, 7)},
        {QStringLiteral("平成"), QDate(1989, 1, 8), QDate(2019, 4, 30)},
        {QStringLiteral("令和"), QDate(2019, 5, 1), QDate()},
    };
    return list;
}

std::optional<Era> eraNamed(const QString& name) {
    for (const Era& e : eras())
        if (e.name == name)
            return e;
    return std::nullopt;
}

QDate eraLastDay(const Era& era) {
    const auto named = eraNamed(era.name);
    return named ? named->last : QDate();
}

std::optional<Era> eraOf(const QDate& day) {
    if (!day.isValid())
        return std::nullopt;
    const auto& list = eras();
    // Searching newest first is what gives a changeover day to the newer era: that era's first day
    // matches before the older era is reached.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (day >= it->first)
            return *it;
    return std::nullopt;
}

int eraYear(const QDate& day) {
    const auto era = eraOf(day);
    // Counts calendar years from the era's first year: 1989-01-08 gives 1989 - 1989 + 1 = 1, and
    // 2019-12-31 gives 2019 - 2019 + 1 = 1.
    return era ? day.year() - era->first.year() + 1 : 0;
}

QString formatEra(const QDate& day, const QString& pattern) {
    const auto era = eraOf(day);
    if (!era)
        return {};
    const int year = day.year() - era->first.year() + 1;
    const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString out;
    // Each pass consumes a run of equal characters, so "ggee" is read as "gg" then "ee". A run
    // longer than the patterns list behaves like the longer form, for example "ggg" like "gg".
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        switch (c.unicode()) {
        case 'g':
            out += run == 1 ? era->name.left(1) : era->name;
            break;
        case 'e':
            out += run == 1 ? QString::number(year) : twoDigits(year);
            break;
        case 'y':
            // One or two 'y' print the last two digits (2009 gives "09"). Three or more print the
            // full year.
            out += run <= 2 ? twoDigits(day.year() % 100) : QString::number(day.year());
            break;
        case 'm':
            out += run == 1 ? QString::number(day.month()) : twoDigits(day.month());
            break;
        case 'd':
            out += run == 1 ? QString::number(day.day()) : twoDigits(day.day());
            break;
        default:
            // Characters with no meaning, such as 年, are copied as the whole run.
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString shortDate(const QDate& day) {
    return day.isValid() ? day.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString eraDateText(const QDate& day) {
    return formatEra(day, QStringLiteral("ggee年mm月dd日"));
}

std::optional<EraDateParts> splitEraDate(const QString& text) {
    // The lazy name group takes the shortest non-space prefix before the digits, so optional
    // spaces may separate the era name from its year. Years have at most three digits, and months
    // and days at most two.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\S+?)\\s*([0-9]{1,3})年([0-9]{1,2})月([0-9]{1,2})日\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1);
    const int year = m.captured(2).toInt();
    // A year of 0 would fall in the calendar year before the era began.
    if (year < 1)
        return std::nullopt;
    const auto era = eraNamed(name);
    if (!era)
        return std::nullopt;
    const int month = m.captured(3).toInt(), day = m.captured(4).toInt();
    // QDate refuses impossible days, such as 2月30日 or 2月29日 in a non-leap year, so these reach
    // nullopt here.
    const QDate d(era->first.year() + year - 1, month, day);
    if (!d.isValid())
        return std::nullopt;
    return EraDateParts{name, year, month, day, d};
}

std::optional<QDate> parseEraDate(const QString& text) {
    const auto parts = splitEraDate(text);
    return parts ? std::optional<QDate>(parts->date) : std::nullopt;
}

namespace {

// "大正元年7月30日": the day as staff write it in its own era.
QString eraDayText(const Era& era, const QDate& day) {
    // The first year is written 元 and the numbers are left unpadded, unlike the stored form.
    const int year = day.year() - era.first.year() + 1;
    return QStringLiteral("%1%2年%3月%4日")
        .arg(era.name, year == 1 ? QStringLiteral("元") : QString::number(year))
        .arg(day.month())
        .arg(day.day());
}

QString storedForm(const EraDateParts& p) {
    // The width of 2 is a minimum: a three-digit era year keeps all its digits.
    return QStringLiteral("%1%2年%3月%4日")
        .arg(p.era)
        .arg(p.year, 2, 10, QLatin1Char('0'))
        .arg(p.month, 2, 10, QLatin1Char('0'))
        .arg(p.day, 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> normalizeEraDate(const QString& text) {
    const auto p = splitEraDate(text);
    return p ? std::optional<QString>(storedForm(*p)) : std::nullopt;
}

std::optional<EraDateParts> splitTypedEraDate(const QString& text, QString& message, const QString& stored) {
    auto parts = splitEraDate(text);
    if (!parts)
        return std::nullopt;
    // Compared by the numbers as written, not by date. "平成1年1月8日" typed over a stored
    // "平成01年01月08日" counts as unchanged and passes, whatever the range check would say.
    if (const auto old = splitEraDate(stored);
        old && std::tie(old->era, old->year, old->month, old->day) ==
                   std::tie(parts->era, parts->year, parts->month, parts->day))
        return parts;
    // Always found here, since splitEraDate returned parts only after finding this era.
    if (const auto era = eraNamed(parts->era)) {
        const QDate last = era->last;
        // 令和's last day is invalid, so only its first day bounds it. 令和1年4月30日 is 2019-04-30,
        // which is before 2019-05-01, so it is refused.
        if (parts->date >= era->first && (!last.isValid() || parts->date <= last))
            return parts;
        const QString range =
            last.isValid() ? QStringLiteral("%1の日付は%2から%3までです")
                                 .arg(era->name, eraDayText(*era, era->first), eraDayText(*era, last))
                           : QStringLiteral("%1の日付は%2からです").arg(era->name, eraDayText(*era, era->first));
        // Appended as its own line, so a message the caller already holds is kept.
        message = message.isEmpty() ? range : message + QLatin1Char('\n') + range;
    }
    return std::nullopt;
}

std::optional<QDate> parseTypedEraDate(const QString& text, QString& message, const QString& stored) {
    const auto parts = splitTypedEraDate(text, message, stored);
    return parts ? std::optional<QDate>(parts->date) : std::nullopt;
}

std::optional<QString> normalizeTypedEraDate(const QString& text, QString& message, const QString& stored) {
    const auto parts = splitTypedEraDate(text, message, stored);
    return parts ? std::optional<QString>(storedForm(*parts)) : std::nullopt;
}

QString todayEraName() {
    const auto era = eraOf(today());
    return era ? era->name : QString();
}

int todayEraYear() {
    return eraYear(today());
}

} // namespace platform::calendar
