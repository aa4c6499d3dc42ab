#include "platform/calendar/Era.h"

#include "platform/calendar/Clock.h"

#include <QRegularExpression>

namespace platform::calendar {

const std::vector<Era>& eras() {
    static const std::vector<Era> list = {
        {QStringLiteral("明治"), QDate(1868, 1, 1)},   {QStringLiteral("大正"), QDate(1912, 7, 30)},
        {QStringLiteral("昭和"), QDate(1926, 12, 25)}, {QStringLiteral("平成"), QDate(1989, 1, 8)},
        {QStringLiteral("令和"), QDate(2019, 5, 1)},
    };
    return list;
}

std::optional<Era> eraOf(const QDate& day) {
    if (!day.isValid())
        return std::nullopt;
    const auto& list = eras();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (day >= it->first)
            return *it;
    return std::nullopt;
}

int eraYear(const QDate& day) {
    const auto era = eraOf(day);
    return era ? day.year() - era->first.year() + 1 : 0;
}

QString formatEra(const QDate& day, const QString& pattern) {
    const auto era = eraOf(day);
    if (!era)
        return {};
    const int year = day.year() - era->first.year() + 1;
    const auto twoDigits = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString out;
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
            out += run <= 2 ? twoDigits(day.year() % 100) : QString::number(day.year());
            break;
        case 'm':
            out += run == 1 ? QString::number(day.month()) : twoDigits(day.month());
            break;
        case 'd':
            out += run == 1 ? QString::number(day.day()) : twoDigits(day.day());
            break;
        default:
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

std::optional<QDate> parseEraDate(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\S+?)\\s*([0-9]{1,3})年([0-9]{1,2})月([0-9]{1,2})日\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1);
    const int year = m.captured(2).toInt();
    if (year < 1)
        return std::nullopt;
    for (const Era& era : eras()) {
        if (era.name != name)
            continue;
        const QDate d(era.first.year() + year - 1, m.captured(3).toInt(), m.captured(4).toInt());
        if (!d.isValid())
            return std::nullopt;
        return d;
    }
    return std::nullopt;
}

QString todayEraName() {
    const auto era = eraOf(today());
    return era ? era->name : QString();
}

int todayEraYear() {
    return eraYear(today());
}

} // namespace platform::calendar
