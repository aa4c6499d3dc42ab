/*
 * Builds the era-formatted date texts that care-insurance expiries are stored and compared as,
 * then opens the expiry lists and reads or writes one resident's expiry. The pattern and bound
 * functions give texts that are matched or compared against WEL_END_DATE. StoredTextLess orders
 * texts by their Shift-JIS bytes, as the header says the database does, so ExpiryNearnessOf's
 * classification against the first days of the next three months agrees with the lists. Each list
 * opener closes the query, sets its SQL, opens it and fetches every row.
 */
#include "store/Expiry.h"

#include "store/Files.h"
#include "platform/db/Database.h"
#include "platform/calendar/Era.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"

namespace store {

using platform::calendar::formatEra;

// Later months are formatted from their first day, so the era is the one in force on that day;
// month 0 uses today itself.
QString ExpiryMonthPattern(const QDate& today, int monthsAhead) {
    if (monthsAhead == 0)
        return formatEra(today, "ggee年mm月") + "__日";
    const QDate first(today.year(), today.month(), 1);
    return formatEra(first.addMonths(monthsAhead), "ggee年mm月") + "__日";
}

// Today's month with day "01"; e.g. any December day gives that year's 12月01日 in today's era.
QString ExpiredBound(const QDate& today) {
    return formatEra(today, "ggee年mm月") + "01日";
}

// monthsAhead 1 gives the first of next month, 2 the month after; eraDateText picks the era of
// that first day.
QString ExpiryBound(const QDate& today, int monthsAhead) {
    const QDate first(today.year(), today.month(), 1);
    return platform::calendar::eraDateText(first.addMonths(monthsAhead));
}

bool StoredTextLess(const QString& a, const QString& b) {
    // Texts read from the database always have their bytes; anything else compares as Unicode.
    if (!platform::db::cp932Representable(a) || !platform::db::cp932Representable(b))
        return a < b;
    return platform::db::toCp932(a) < platform::db::toCp932(b);
}

// The nearest bound is tested first. With today in December, a January text is not below January 1
// but is below February 1, so it is NextMonth.
ExpiryNearness ExpiryNearnessOf(const QString& text, const QDate& today) {
    if (StoredTextLess(text, ExpiryBound(today, 1)))
        return ExpiryNearness::Due;
    if (StoredTextLess(text, ExpiryBound(today, 2)))
        return ExpiryNearness::NextMonth;
    if (StoredTextLess(text, ExpiryBound(today, 3)))
        return ExpiryNearness::MonthAfterNext;
    return ExpiryNearness::Later;
}

void OpenHomeExpiryByDate(platform::db::Query& query) {
    query.close();
    query.setSql(" select NAME_CODE,NAME,FURIGANA,WEL_END_DATE,KAIGODO from NAME  inner join JYOHOU    on "
                 "NAME.NAME_CODE      = JYOHOU.NAME_CODE  inner join YOUKAIGO  on JYOHOU.KAOGODO_CODE = "
                 "YOUKAIGO.KAIGODO_CODE  where INTOKUYO = 1 and  NAMEYN = 1  order by WEL_END_DATE ");
    query.open();
    query.fetchAll();
}

void OpenHomeExpiryByName(platform::db::Query& query) {
    query.close();
    query.setSql(" select NAME_CODE,NAME,FURIGANA,WEL_END_DATE,KAIGODO from NAME  inner join JYOHOU    on "
                 "NAME.NAME_CODE      = JYOHOU.NAME_CODE  inner join YOUKAIGO  on JYOHOU.KAOGODO_CODE = "
                 "YOUKAIGO.KAIGODO_CODE  where INTOKUYO = 1 and  NAMEYN = 1  order by FURIGANA  ");
    query.open();
    query.fetchAll();
}

// There is no order by, so rows come in the database's order.
void OpenExpiryList(platform::db::Query& query, const QString& pattern) {
    query.close();
    query.setSql(" select * from NAME where (( NAMEYN = 1 )  and ( WEL_END_DATE like :parPattern )) ");
    query.paramByName("parPattern").setString(pattern);
    query.open();
    query.fetchAll();
}

void OpenExpiredList(platform::db::Query& query, const QString& bound) {
    query.close();
    query.setSql(" select * from NAME where (( NAMEYN = 1 )  and ( WEL_END_DATE < :parBound )) "
                 " order by WEL_END_DATE  ");
    query.paramByName("parBound").setString(bound);
    query.open();
    query.fetchAll();
}

// Reads the current row's KAIGONO too, which the NAME lists carry through their select *.
QString ExpiryLine(const platform::db::Query& query) {
    return query.fieldByName("WEL_END_DATE").asString() + "  :  " + query.fieldByName("KAIGONO").asString() +
           "  :  " + query.fieldByName("NAME").asString();
}

QStringList CareLevelNames(const Files& files) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(" select * from YOUKAIGO order by KAIGODO_CODE ");
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.fieldByName("KAIGODO").asString();
    return names;
}

// found reflects only the NAME row; with no joined JYOHOU and YOUKAIGO row, levelCode stays -1 and
// levelName empty.
ExpiryOfResident ReadExpiry(const Files& files, int nameCode) {
    ExpiryOfResident r;
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(" select * from NAME where NAME_CODE = :parNAME_CODE ");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.open();
    if (!q.eof()) {
        r.found = true;
        r.endDate = q.fieldByName("WEL_END_DATE").asString();
        r.name = q.fieldByName("NAME").asString();
        r.kaigoNo = q.fieldByName("KAIGONO").asString();
    }
    q.close();
    q.setSql(" select * from JYOHOU   inner join YOUKAIGO on JYOHOU.KAOGODO_CODE = YOUKAIGO.KAIGODO_CODE "
             " where NAME_CODE = :parNAME_CODE ");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.open();
    if (!q.eof()) {
        r.levelCode = q.fieldByName("KAOGODO_CODE").asInteger();
        r.levelName = q.fieldByName("KAIGODO").asString();
    }
    return r;
}

void WriteExpiry(const Files& files, int nameCode, const QString& endDate, int levelCode) {
    platform::db::Query q(files.name.db, files.name.tr);
    // Both updates run in the resident file's transaction, so committing it stores the date and
    // the level together; each statement binds its own parameters.
    q.setSql(" update NAME set WEL_END_DATE = :ParDate  where NAME_CODE = :parCode ");
    q.paramByName("ParDate").setString(endDate);
    q.paramByName("parCode").setInteger(nameCode);
    q.execSql();
    q.setSql(" update JYOHOU set KAOGODO_CODE = :parKAOGODO_CODE  where NAME_CODE = :parCode ");
    q.paramByName("parKAOGODO_CODE").setInteger(levelCode);
    q.paramByName("parCode").setInteger(nameCode);
    q.execSql();
}

} // namespace store
