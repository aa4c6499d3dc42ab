// Care-insurance expiry: the month patterns of the expiry lists (in the era of each month, so that the
// lists keep working after a change of era), the lists' reads and the correction's writes.
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

// The LIKE pattern of the expiries in the month `monthsAhead` months after today's ("令和08年12月__日"):
// this month in today's era and era year, later months in their own era.
QString ExpiryMonthPattern(const QDate& today, int monthsAhead);
// The first day of today's month as stored ("令和08年12月01日"): every expiry text below it, compared
// as the database compares texts, has expired (also those of an earlier era).
QString ExpiredBound(const QDate& today);

// The first day of the month `monthsAhead` months after today's, as stored in its own era
// ("令和09年01月01日"): the bounds of the expiry colours.
QString ExpiryBound(const QDate& today, int monthsAhead);
// a before b as the database compares texts: by their Shift-JIS bytes (平成 before 令和).
bool StoredTextLess(const QString& a, const QString& b);
// How near an expiry text is, by the first days of the next three months: before next month (this
// month, already past, or an empty text), next month, the month after, or later.
enum class ExpiryNearness { Due, NextMonth, MonthAfterNext, Later };
ExpiryNearness ExpiryNearnessOf(const QString& text, const QDate& today);

// The shown residents of the home (INTOKUYO 1) whose care level has a YOUKAIGO row, with NAME_CODE,
// NAME, FURIGANA, WEL_END_DATE and KAIGODO, by WEL_END_DATE or by reading; opened in query, fetched.
void OpenHomeExpiryByDate(platform::db::Query& query);
void OpenHomeExpiryByName(platform::db::Query& query);

// Opens the shown residents whose WEL_END_DATE matches the pattern, in the database's order.
void OpenExpiryList(platform::db::Query& query, const QString& pattern);
// Opens the shown residents whose WEL_END_DATE is below the bound, by WEL_END_DATE.
void OpenExpiredList(platform::db::Query& query, const QString& bound);
// A list line of the current row: WEL_END_DATE, KAIGONO and NAME.
QString ExpiryLine(const platform::db::Query& query);

// The care-level texts (YOUKAIGO.KAIGODO by KAIGODO_CODE); an item's position is its code.
QStringList CareLevelNames(const Files& files);

struct ExpiryOfResident {
    bool found = false;
    QString name;
    QString kaigoNo;
    QString endDate;    // WEL_END_DATE as stored
    int levelCode = -1; // JYOHOU.KAOGODO_CODE with a matching YOUKAIGO row; -1 when none
    QString levelName;  // its KAIGODO
};
ExpiryOfResident ReadExpiry(const Files& files, int nameCode);

// NAME.WEL_END_DATE and JYOHOU.KAOGODO_CODE of one resident, in IBTr1_Name (the caller commits).
void WriteExpiry(const Files& files, int nameCode, const QString& endDate, int levelCode);

} // namespace store
