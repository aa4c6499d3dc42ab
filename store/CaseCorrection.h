// The care-record correction's reads and write: the joined record statement, one record with its
// item, place and kind, the managers who approve a correction, and the update of one record's texts,
// marks, day and responsible person.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

// " select * from CASEDATA inner join CASEBETU ... inner join CASE_RISK ... ", to be followed by
// a where clause. The columns the joined tables repeat are numbered by the database layer: CASE_RISK
// is the record's kind code, CASE_RISK1 the item's kind and CASE_RISK2 the kind's name.
// A record whose item, place or kind has no row is not listed.
QString CaseRecordSelect();

struct CaseCorrection {
    int caseNo = 0;
    int nameCode = 0;
    bool caseImportant = false;    // CASEJYUUYOU "y"/"n"
    bool shijiImportant = false;   // YNCSHIJI "y"/"n"
    QString manager;               // MNEGER_NAME
    std::optional<QString> day;    // DAY_STRING, only where the form corrects the day
    std::optional<QString> kiroku; // CASEKIROKU, only when the text was edited
    std::optional<QString> shiji;  // CSAESHIJI, only when the instruction was edited
};

// Runs the update of the record caseNo of resident nameCode in q (its SQL is replaced); the caller
// commits. Returns the rows changed.
int UpdateCareRecord(platform::db::Query& q, const CaseCorrection& c);

// One care record as the correction shows it.
struct CareRecordRow {
    int caseNo = 0;   // CASECT
    int nameCode = 0; // NAMECODE
    QString day;      // DAY_STRING
    QString time;     // TIME_STRING
    QString kindName; // CASE_RISK.CASE_RISK
    QString item;     // CASEBETU.CASENAIYOU
    QString place;    // RISKPLACE.RISKPLACE
    QString staff;    // STAFF_NAME
    QString kiroku;   // CASEKIROKU as stored
    QString shiji;    // CSAESHIJI as stored
    bool caseImportant = false;
    bool shijiImportant = false;
};

// The record caseNo, read in q (its SQL is replaced). None when there is no such record or its item,
// place or kind has no row.
std::optional<CareRecordRow> ReadCareRecord(platform::db::Query& q, int caseNo);
// The nearest listed record below (direction < 0) or above (direction > 0) the number caseNo: the
// numbers have gaps where records were deleted. None at either end.
std::optional<CareRecordRow> ReadNeighbourCareRecord(platform::db::Query& q, int caseNo, int direction);

// The managers' names (SYOKUIN with SYOKUINYN = 2) in code order.
QStringList ManagerNames(const Files& files);

} // namespace store
