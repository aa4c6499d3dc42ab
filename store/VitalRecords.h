// Vital signs (KANGODATA): the lists of the vital, record and handover screens (one resident's rows,
// the latest or a seven-day window, or every resident's rows of a period), one row by its number or by
// its care record, the input's insert and the correction.
#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

// Days as they are stored and compared.
QString VitalDayText(const QDate& day);

// Number of the resident's vital rows.
int CountVitals(const Files& files, int nameCode);
// The resident's rows, oldest first, without the skip oldest ones (so the latest total - skip).
void OpenVitalsSkip(platform::db::Query& q, int nameCode, int skip);
// The resident's rows of the seven days ending at last, oldest first.
void OpenVitalsWeek(platform::db::Query& q, int nameCode, const QDate& last);
// Every resident's rows from first to last: by resident, newest day first (the opening list), or
// each resident's days oldest first (a chosen period); within a day by time.
void OpenVitalsOfAll(platform::db::Query& q, const QDate& first, const QDate& last, bool newestDayFirst);
// One row by KANGONO.
void OpenVital(platform::db::Query& q, int kangoNo);
// The rows written with the care record whose KANREN is kanren (V_KANREN).
void OpenLinkedVital(platform::db::Query& q, int kanren);

// The resident's rows, newest day and time first: the record list's, and the care-record input's,
// which puts the latest entered first among rows of one time.
void OpenResidentVitalsNewestFirst(platform::db::Query& q, int nameCode);
void OpenInputVitals(platform::db::Query& q, int nameCode);
// Every resident's rows from first to last (both included): by resident in descending code order,
// then by day and number, newest first or oldest first.
void OpenHandoverVitals(platform::db::Query& q, const QDate& first, const QDate& last, bool newestFirst);

// The values of a row that the input and the correction store; an empty optional is NULL.
struct VitalValues {
    QString day;  // "yyyy/mm/dd"
    QString time; // "hh:mm" or "--:--"
    std::optional<double> temperature;
    std::optional<int> upper;
    std::optional<int> lower;
    std::optional<int> pulse;
    QString remark;
    bool attention = false; // CHECK_1 "y", else "n"
};

// What a body can show, in the units the rows hold; far inside what the columns could take.
struct VitalRange {
    const char* caption;
    double low, high;
    int decimals;
};
inline constexpr VitalRange TemperatureRange{"体温", 30.0, 45.0, 1};
inline constexpr VitalRange PressureRange{"血圧", 20, 300, 0};
inline constexpr VitalRange PulseRange{"脈拍", 10, 300, 0};
// The message for the first value outside its range; empty when every value may be stored. The
// insert and the update throw it rather than store such a row.
QString ImplausibleVital(const VitalValues& v);

// A new row as the care-record input stores it.
struct NewVital : VitalValues {
    int nameCode = 0;
    QString staffName;
    int link = 0; // V_KANREN: the KANREN of its care record; 0 for a row written alone
};
// Inserts the row through q, in q's transaction, with KANGONO taken as the highest + 1 there (tried
// again with the next number on a clash); returns the KANGONO stored. The caller commits.
int InsertVital(platform::db::Query& q, const NewVital& v);

// What the correction stores.
struct VitalCorrection : VitalValues {
    int no = 0;
};

// Runs the update on q (inside the caller's write pattern).
void UpdateVital(platform::db::Query& q, const VitalCorrection& c);

} // namespace store
