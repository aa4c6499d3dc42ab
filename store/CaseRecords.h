// The care-record lists' statement (a care record joined with its item, place and kind), the
// resident's name that the record forms show, and Dravol's deletion and move of single records.
#pragma once
#include "store/CaseCorrection.h" // CaseRecordSelect

#include <QString>
#include <optional>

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

// Opens the resident's records in q, the highest number first; for the deletion of single records.
void OpenRecordsByNumber(platform::db::Query& q, int nameCode);
// Deletes the record caseNo of the resident nameCode in q's transaction (the caller commits).
void DeleteCareRecord(platform::db::Query& q, int nameCode, int caseNo);
// Opens the resident's records in q, the latest day first; for moving a record to another resident.
void OpenRecordsByDay(platform::db::Query& q, int nameCode);
// Gives the record caseNo, written by staff (none: written without a staff name), to the resident
// toNameCode in q's transaction; returns the rows changed (the caller commits).
int MoveCareRecord(platform::db::Query& q, int caseNo, const std::optional<QString>& staff, int toNameCode);

// NAME of the resident with that code; "" when there is none.
QString ResidentName(const Files& files, int nameCode);
// The same, read through q (on NAMEDATA.FDB), which is left closed.
QString ResidentName(platform::db::Query& q, int nameCode);

} // namespace store
