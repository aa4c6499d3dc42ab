/*
 * Reads and writes the vital-sign rows of KANGODATA. Each Open function closes the caller's query,
 * sets a fixed statement, binds its parameters and opens it, leaving the caller to walk the rows.
 * Days are bound as zero-padded text from VitalDayText, so ranges and order rest on string
 * comparison. InsertVital and UpdateVital first refuse values outside the body ranges through
 * ImplausibleVital, then bind each optional measurement only when it is present. The insert takes
 * its KANGONO from insertNumbered in the query's transaction and leaves the commit to the caller.
 */
#include "store/VitalRecords.h"

#include "store/Files.h"
#include "store/Statement.h"
#include "platform/db/Database.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace store {

namespace {

// The statement as the care-record input has always sent it, blanks included.
// clang-format off
const QString VitalInsertSql = QStringLiteral(
    " insert into KANGODATA                       (KANGONO\t\t, NAMECODE\t   , STAFF_NAME\t,   DAY_STRING\t, TIME_STRING  ,                TAION\t      , KETUATU\t     ,                KETUATU_L   , MYAKUHAKU    ,                KANGODATA\t  , CHECK_1\t     , CHECK_2\t  ,   V_KANREN       )                            values                                      ( :parKANGONO    , :parNAMECODE    , :parSTAFF_NAME,    :parDAY_STRING , :parTIME_STRING ,                    :parTAION      , :parKETUATU     ,                    :parKETUATU_L  , :parMYAKUHAKU   ,                    :parKANGODATA  , :parCHECK_1     , :parCHECK_2   ,    :parV_KANREN   )                                   ");
// clang-format on

} // namespace

// Zero-padded, so text order is day order: "2024/05/09" sorts before "2024/05/20", which the range
// filters and ORDER BY clauses rely on.
QString VitalDayText(const QDate& day) {
    return day.toString("yyyy/MM/dd");
}

int CountVitals(const Files& files, int nameCode) {
    platform::db::Query q(files.caseData.db, files.caseData.tr);
    q.setSql(" select count(*) from KANGODATA  where NAMECODE = :parNAMECODE  ");
    q.paramByName("parNAMECODE").setInteger(nameCode);
    q.open();
    // count(*) yields one row; the eof check gives 0 if none comes back.
    const int total = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    return total;
}

void OpenVitalsSkip(platform::db::Query& q, int nameCode, int skip) {
    // A skip of zero or less runs without SKIP. With 30 rows, a skip of 20 returns the 10 newest,
    // still oldest first.
    if (skip <= 0) {
        Reopen(q, " select * from KANGODATA            where NAMECODE = :parNAMECODE      order by "
                  "DAY_STRING  ,TIME_STRING ");
    } else {
        Reopen(q, " select Skip :parSkip * from KANGODATA   where NAMECODE = :parNAMECODE           order "
                  "by DAY_STRING  ,TIME_STRING      ");
        q.paramByName("parSkip").setInteger(skip);
    }
    q.paramByName("parNAMECODE").setInteger(nameCode);
    q.open();
}

void OpenVitalsWeek(platform::db::Query& q, int nameCode, const QDate& last) {
    Reopen(q, " select  * from KANGODATA             where NAMECODE     = :parNAMECODE    and   "
              "(DAY_STRING  <= :ParDay1)      and   (DAY_STRING  >= :ParDay2)      order by DAY_STRING  "
              ",TIME_STRING   ");
    q.paramByName("parNAMECODE").setInteger(nameCode);
    q.paramByName("ParDay1").setString(VitalDayText(last));
    // Six days back plus last itself makes seven: last 2024/05/20 gives 2024/05/14 to 2024/05/20,
    // both ends included.
    q.paramByName("ParDay2").setString(VitalDayText(last.addDays(-6)));
    q.open();
}

void OpenVitalsOfAll(platform::db::Query& q, const QDate& first, const QDate& last, bool newestDayFirst) {
    if (newestDayFirst)
        Reopen(q, " select * from KANGODATA                       where (DAY_STRING  <= :ParDay1)        "
                  "       and   (DAY_STRING  >= :ParDay2)               order by NAMECODE , DAY_STRING "
                  "desc  ,TIME_STRING ");
    else
        Reopen(q, " select  * from KANGODATA             where (DAY_STRING  <= :ParDay1)      and   "
                  "(DAY_STRING  >= :ParDay2)      order by NAMECODE , DAY_STRING  ,TIME_STRING   ");
    // ParDay1 is the upper bound and ParDay2 the lower, so if first is after last no rows match.
    q.paramByName("ParDay1").setString(VitalDayText(last));
    q.paramByName("ParDay2").setString(VitalDayText(first));
    q.open();
}

void OpenVital(platform::db::Query& q, int kangoNo) {
    Reopen(q, " select * from KANGODATA where KANGONO = :parKANGONO ");
    q.paramByName("parKANGONO").setInteger(kangoNo);
    q.open();
}

void OpenLinkedVital(platform::db::Query& q, int kanren) {
    Reopen(q, " select * from KANGODATA        where V_KANREN = :parV_KANREN ");
    q.paramByName("parV_KANREN").setInteger(kanren);
    q.open();
}

void OpenResidentVitalsNewestFirst(platform::db::Query& q, int nameCode) {
    Reopen(q,
           " select * from KANGODATA                      where NAMECODE = :parNAME_CODE               order "
           "by DAY_STRING desc , TIME_STRING desc ");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.open();
}

// KANGONO breaks ties within one day and time, so among rows of one time the highest number comes
// first.
void OpenInputVitals(platform::db::Query& q, int nameCode) {
    Reopen(
        q,
        " select * from KANGODATA where NAMECODE = :parCODE_2         order by DAY_STRING desc ,TIME_STRING "
        "desc , KANGONO desc  ");
    q.paramByName("parCODE_2").setInteger(nameCode);
    q.open();
}

// Both orders sort residents by descending NAMECODE, then only by day and KANGONO, so TIME_STRING
// plays no part in the order.
void OpenHandoverVitals(platform::db::Query& q, const QDate& first, const QDate& last, bool newestFirst) {
    Reopen(q, QString(
                  " select * from KANGODATA            where (DAY_STRING  <= :ParDay1)      and (DAY_STRING  "
                  ">= :ParDay2)   ") +
                  (newestFirst ? "  ORDER BY NAMECODE DESC , DAY_STRING DESC, KANGONO DESC"
                               : "  ORDER BY NAMECODE DESC , DAY_STRING     , KANGONO     "));
    q.paramByName("ParDay1").setString(VitalDayText(last));
    q.paramByName("ParDay2").setString(VitalDayText(first));
    q.open();
}

QString ImplausibleVital(const VitalValues& v) {
    // An absent value, or one within the bounds (both inclusive), passes. A temperature of 45.3
    // gives the caption with 30.0 and 45.0, each printed with the range's one decimal.
    const auto outside = [](const VitalRange& r, const auto& value) -> QString {
        if (!value || (*value >= r.low && *value <= r.high))
            return {};
        return QStringLiteral("%1は%2～%3の範囲で入力してください")
            .arg(QString::fromUtf8(r.caption), QString::number(r.low, 'f', r.decimals),
                 QString::number(r.high, 'f', r.decimals));
    };
    // All four checks run, then the first non-empty message wins in the order temperature, upper,
    // lower, pulse. Both pressures share one caption, so the message does not say which pressure
    // was outside.
    for (const QString& m : {outside(TemperatureRange, v.temperature), outside(PressureRange, v.upper),
                             outside(PressureRange, v.lower), outside(PulseRange, v.pulse)})
        if (!m.isEmpty())
            return m;
    return {};
}

namespace {
void RefuseImplausible(const VitalValues& v) {
    // The message reaches the exception as UTF-8 bytes through toStdString.
    if (const QString m = ImplausibleVital(v); !m.isEmpty())
        throw std::invalid_argument(m.toStdString());
}
} // namespace

int InsertVital(platform::db::Query& q, const NewVital& v) {
    // Checked before numbering, so an implausible row takes no number and runs no statement.
    RefuseImplausible(v);
    return platform::db::insertNumbered(
        *q.transaction(), {{q.database(), "KANGODATA", "KANGONO"}}, [&](int kangono) {
            Reopen(q, VitalInsertSql);
            auto p = [&q](const char* name) -> platform::db::Param& { return q.paramByName(name); };
            p("parKANGONO").setInteger(kangono);
            p("parNAMECODE").setInteger(v.nameCode);
            p("parSTAFF_NAME").setString(v.staffName);
            p("parDAY_STRING").setString(v.day);
            p("parTIME_STRING").setString(v.time);
            // An empty measurement stays NULL.
            if (v.temperature)
                p("parTAION").setDouble(*v.temperature);
            if (v.upper)
                p("parKETUATU").setInteger(*v.upper);
            if (v.lower)
                p("parKETUATU_L").setInteger(*v.lower);
            if (v.pulse)
                p("parMYAKUHAKU").setInteger(*v.pulse);
            p("parKANGODATA").setString(v.remark);
            p("parCHECK_1").setString(v.attention ? "y" : "n");
            // CHECK_2 always starts as "n"; UpdateVital leaves it untouched.
            p("parCHECK_2").setString("n");
            p("parV_KANREN").setInteger(v.link);
            q.execSql();
        });
}

void UpdateVital(platform::db::Query& q, const VitalCorrection& c) {
    // The correction changes only day, time, measurements, remark and CHECK_1; NAMECODE,
    // STAFF_NAME, CHECK_2 and V_KANREN keep their stored values.
    RefuseImplausible(c);
    Reopen(q, " update KANGODATA set            DAY_STRING\t= :parDAY_STRING  , TIME_STRING = "
              ":parTIME_STRING , TAION\t      = :parTAION       , KETUATU\t    = :parKETUATU     , "
              "KETUATU_L   = :parKETUATU_L   , MYAKUHAKU   = :parMYAKUHAKU   , KANGODATA\t  = "
              ":parKANGODATA   , CHECK_1\t    = :parCHECK_1       where KANGONO = :parNO         ");
    q.paramByName("parNO").setInteger(c.no);
    q.paramByName("parDAY_STRING").setString(c.day);
    // An absent measurement leaves its parameter unbound, the empty-optional case that the struct
    // treats as NULL.
    if (c.temperature)
        q.paramByName("parTAION").setDouble(*c.temperature);
    const auto integer = [&q](const char* name, const std::optional<int>& v) {
        if (v)
            q.paramByName(name).setInteger(*v);
    };
    integer("parKETUATU", c.upper);
    integer("parKETUATU_L", c.lower);
    integer("parMYAKUHAKU", c.pulse);
    q.paramByName("parKANGODATA").setString(c.remark);
    q.paramByName("parCHECK_1").setString(c.attention ? "y" : "n");
    // Parameters are bound by name, so the order of these calls does not matter to the statement.
    q.paramByName("parTIME_STRING").setString(c.time);
    q.execSql();
}

} // namespace store
