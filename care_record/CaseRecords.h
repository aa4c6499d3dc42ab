// The care-record lists' statement (a care record joined with its item, place and kind), and the
// resident's name that the record forms show.
#pragma once
#include <QString>

namespace platform::db {
class Query;
}

namespace tolvek {

class TDataM;

// " select * from CASEDATA inner join CASEBETU ... inner join CASE_RISK ... ", to be followed by
// a where clause. The columns the joined tables repeat are numbered by the database layer: CASE_RISK
// is the record's kind code, CASE_RISK1 the item's kind and CASE_RISK2 the kind's name.
// A record whose item, place or kind has no row is not listed.
QString CaseRecordSelect();

// Bytes of the item and place texts (CASEBETU.CASENAIYOU, RISKPLACE.RISKPLACE).
constexpr int ItemTextBytes = 20;
constexpr int PlaceTextBytes = 20;

// Opens q, a look-up of a typed text whose parameters are set, when the text fits its column of
// columnBytes bytes. A longer text can match no row (the engine would refuse it with "string right
// truncation"): q then stays closed, which reads as no row found (eof).
void OpenLookup(platform::db::Query& q, const QString& text, int columnBytes);

// NAME of the resident with that code; "" when there is none.
QString ResidentName(TDataM& dm, int nameCode);

} // namespace tolvek
