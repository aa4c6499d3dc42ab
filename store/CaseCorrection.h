// What Tolvek's and Dravol's care-record corrections share: the joined record statement and the
// update of one record's texts, marks and responsible person.
#pragma once
#include <QString>
#include <optional>

namespace platform::db {
class Query;
}

namespace store {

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

} // namespace store
