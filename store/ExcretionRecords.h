// The excretion records' reads and writes: the managed residents, one resident's day (insert or
// update), the three-day bowel check, the month print and the management flag.
#pragma once
#include "store/ListedResident.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

// One HAISETU_DATA row as the input form shows it.
struct ExcretionDay {
    QString urinePattern;           // NYO_OUT: 24 characters, "O" = urinated in that hour
    std::optional<int> urineAmount; // NYO_RYOU (ml)
    QString bowelPattern;           // BEN_OUT: 24 characters, "1" to "5" = movement and amount
    std::optional<int> stoolAmount; // BEN_RYOU (g)
    QString remark;                 // OTHER, lines ended by CR LF; "" for NULL
};

// The shown residents under excretion management, in reading order; group 0 stands for all groups.
std::vector<ListedResident> ManagedResidents(const Files& files, int group);

// Rows stored for the resident and day (0 or 1: the pair is unique).
int CountExcretionDays(const Files& files, int nameCode, const QString& day);
// The stored row of the resident and day; nullopt when there is none.
std::optional<ExcretionDay> ReadExcretionDay(const Files& files, int nameCode, const QString& day);

// What a save stored: the day as it is now, and the entries of another workstation that this save
// replaced (one line each, e.g. "午前10時の排便: 3"; empty when nothing clashed).
struct ExcretionSave {
    ExcretionDay stored;
    QStringList replaced;
};

// Stores the day in IBTr2, merged hour by hour with what another workstation saved meanwhile: base is
// the day as this form loaded it (blank patterns for a new day), values the form's input. The stored
// row is read again under lock; an hour (an amount, the remark) changed only there keeps its entry,
// one changed only here takes the input, and one changed on both takes the input and is listed in
// replaced. Inserts or updates as the row is stored; a clash on the key or a concurrent update reads
// again and merges again. Run it inside the write guard of IBTr2; it does not commit.
ExcretionSave WriteExcretionDay(const Files& files, int nameCode, const QString& name, const QString& day,
                                const ExcretionDay& base, const ExcretionDay& values);

// BEN_OUT of the resident's rows from firstDay to lastDay (both included), newest first; an invalid
// QVariant for NULL.
std::vector<QVariant> BowelPatternsBetween(const Files& files, int nameCode, const QString& firstDay,
                                           const QString& lastDay);

// The resident's rows of two months, newest first; the months are LIKE patterns ("2009/03/__").
void OpenExcretionMonths(platform::db::Query& q, int nameCode, const QString& thisMonth,
                         const QString& previousMonth);

// Every resident of the group in reading order, hidden ones included; group 0: all residents.
void OpenExcretionRegister(platform::db::Query& q, int group);
// The managed residents whose GROUP_NO is the group (also for 0), in reading order.
void OpenExcretionSheetResidents(platform::db::Query& q, int group);
// Sets HAISET_YN to "N" when it is "Y", else to "Y", in the resident file's transaction; the caller
// commits.
void SwitchExcretionFlag(const Files& files, int nameCode, const QString& currentFlag);

} // namespace store
