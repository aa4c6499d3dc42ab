// The vital-sign list's reads and its one write: rows of KANGODATA for one resident (the latest rows
// or a seven-day window) or for every resident of a period, one row by its number, and the correction.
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

// What the correction stores; an empty optional is NULL.
struct VitalCorrection {
    int no = 0;
    QString day;  // "yyyy/mm/dd"
    QString time; // "hh:mm" or "--:--"
    std::optional<double> temperature;
    std::optional<int> upper;
    std::optional<int> lower;
    std::optional<int> pulse;
    QString remark;
    bool attention = false; // CHECK_1 "y", else "n"
};

// Runs the update on q (inside the caller's write pattern).
void UpdateVital(platform::db::Query& q, const VitalCorrection& c);

} // namespace store
