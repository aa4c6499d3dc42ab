// The care-record lists' statement (a care record joined with its item, place and kind), and the
// resident's name that the record forms show.
#pragma once
#include "store/CaseCorrection.h" // CaseRecordSelect

#include <QString>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

// Bytes of the item and place texts (CASEBETU.CASENAIYOU, RISKPLACE.RISKPLACE).
constexpr int ItemTextBytes = 20;
constexpr int PlaceTextBytes = 20;

// Opens q, a look-up of a typed text whose parameters are set, when the text fits its column of
// columnBytes bytes. A longer text can match no row (the engine would refuse it with "string right
// truncation"): q then stays closed, which reads as no row found (eof).
void OpenLookup(platform::db::Query& q, const QString& text, int columnBytes);

// NAME of the resident with that code; "" when there is none.
QString ResidentName(const Files& files, int nameCode);

} // namespace store
