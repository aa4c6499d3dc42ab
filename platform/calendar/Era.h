// The Japanese era calendar: era names and years of a day, the era date texts ("平成21年03月31日")
// that the programs store, and their conversion back to a day.
#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace platform::calendar {

struct Era {
    QString name; // "令和"
    QDate first;  // first day of the era
};

// 明治, 大正, 昭和, 平成, 令和, oldest first.
const std::vector<Era>& eras();

// The era a day falls in; nullopt for an invalid day or one before 明治.
std::optional<Era> eraOf(const QDate& day);
// The era year of a day (1 in the era's first year); 0 when the day has no era.
int eraYear(const QDate& day);

// Formats a day with the patterns the programs use:
//   "g" first letter of the era name, "gg"/"ggg" era name,
//   "e" era year unpadded, "ee"/"eee" era year with two digits ("01" in the first year),
//   "yyyy" year, "yy" two-digit year, "mm"/"m" month, "dd"/"d" day; anything else is copied.
// An empty text for a day with no era.
QString formatEra(const QDate& day, const QString& pattern);
// "yyyy/mm/dd", the short day text of the programs.
QString shortDate(const QDate& day);
// The era date text "ggee年mm月dd日" that the programs store.
QString eraDateText(const QDate& day);

// Era name, year, "年", month, "月", day, "日", with or without leading zeros. A year past its era's
// end still converts (平成35年 is 2023) so that stored texts stay readable; a month or day that does
// not exist, an unknown era or any other text gives nullopt.
std::optional<QDate> parseEraDate(const QString& text);

// Today's era name and era year, through the clock that tests pin.
QString todayEraName();
int todayEraYear();

} // namespace platform::calendar
