// The care-record lists' statement (a care record joined with its item, place and kind), and the
// resident's name that the record forms show.
#pragma once
#include <QString>

namespace tolvek {

class TDataM;

// " select * from CASEDATA inner join CASEBETU ... inner join CASE_RISK ... ", to be followed by
// a where clause. The columns the joined tables repeat are numbered by the database layer: CASE_RISK
// is the record's kind code, CASE_RISK1 the item's kind and CASE_RISK2 the kind's name.
// A record whose item, place or kind has no row is not listed.
QString CaseRecordSelect();

// NAME of the resident with that code; "" when there is none.
QString ResidentName(TDataM& dm, int nameCode);

} // namespace tolvek
