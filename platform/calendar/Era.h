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
    QDate last;   // last day of the era; invalid for the era of today
};

// 明治, 大正, 昭和, 平成, 令和, oldest first. 明治 starts on 1868-01-01, as the old platform's calendar
// had it, so that 明治元年 is the whole year 1868. Where an era changed during a day (1912-07-30,
// 1926-12-25) that day is the last of the old era and the first of the new one.
const std::vector<Era>& eras();
// The era of that name ("令和"); nullopt for a name that is none.
std::optional<Era> eraNamed(const QString& name);
// The last day of an era; invalid for the era of today.
QDate eraLastDay(const Era& era);

// The era a day falls in (the newer one on a day that two eras share); nullopt for an invalid day or
// one before 明治.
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

// An era date text taken apart as written: the era it names and its numbers (valid as for
// parseEraDate), so that a text can be shown and written back in its own era.
struct EraDateParts {
    QString era;
    int year = 0, month = 0, day = 0;
    QDate date;
};
std::optional<EraDateParts> splitEraDate(const QString& text);
// Dates as staff type them are held to the era they name: read as parseEraDate reads them, and the
// day must lie from the era's first to its last day (大正20年 or 令和1年4月30日 are refused). Stored
// texts are read with the lenient functions above, so that none becomes unreadable; and a form that
// shows a stored date passes it as stored: the same era, year, month and day as that text are taken
// as they stand, so that a record corrected elsewhere writes its old date back unchanged.
// On a refusal for the era's range, the range ("大正の日付は大正元年7月30日から大正15年12月25日まで
// です") is added to message as a line of its own; a text that is no date leaves message as it was,
// so that the caller's own message is shown either way.
std::optional<EraDateParts> splitTypedEraDate(const QString& text, QString& message,
                                              const QString& stored = {});
std::optional<QDate> parseTypedEraDate(const QString& text, QString& message, const QString& stored = {});
// The typed text in the stored form (as normalizeEraDate), checked as splitTypedEraDate checks it.
std::optional<QString> normalizeTypedEraDate(const QString& text, QString& message,
                                             const QString& stored = {});

// The text in the stored form "ggee年mm月dd日" in the era it names ("平成35年1月1日" gives
// "平成35年01月01日"); nullopt when parseEraDate rejects it.
std::optional<QString> normalizeEraDate(const QString& text);

// Today's era name and era year, through the clock that tests pin.
QString todayEraName();
int todayEraYear();

} // namespace platform::calendar
