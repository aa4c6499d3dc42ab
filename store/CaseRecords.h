// Care records (CASEDATA) with their items (CASEBETU) and places (RISKPLACE): the lists of the record
// screens, the look-ups and the insert of the care-record input, the sign-offs, and the resident's
// name that the record forms show, and Dravol's deletion and move of single records.
#pragma once
#include "store/CaseCorrection.h" // CaseRecordSelect

#include <QDate>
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
// The same, read through q (on NAMEDATA.FDB) in Dravol's record screens' statement; q is left closed.
QString RecordResidentName(platform::db::Query& q, int nameCode);
// The same, read through q in the care-record input's own statement; q stays open.
QString ResidentName(platform::db::Query& q, int nameCode);

// The items of one kind, opened in q; caseRisk is CASEBETU.CASE_RISK (1 care items, 0 risk items).
// The input lists them by code, the record list's filter in the order read.
void OpenCaseItemsByCode(platform::db::Query& q, int caseRisk);
void OpenCaseItems(platform::db::Query& q, int caseRisk);
// Every place by code, opened in q.
void OpenPlacesByCode(platform::db::Query& q);

// CASENAIYOUID of a typed item of one kind (the input's and the record list's statement) and
// RISKPLACEID of a typed place, read through q with OpenLookup; 0 when there is none. q is closed.
int CaseItemCode(platform::db::Query& q, const QString& item, int caseRisk);
int ListedCaseItemCode(platform::db::Query& q, const QString& item, int caseRisk);
int PlaceCode(platform::db::Query& q, const QString& place);

// The joined lists, each opened in q (its statement replaced).
// The care-record input's list of the resident: newest day first, then the latest record first.
void OpenInputCareRecords(platform::db::Query& q, int nameCode);
// The record list of the resident in the same order, only the records of itemId when given; with
// first > 0 only the first that many ("select first"), as the print takes them.
void OpenResidentCareRecords(platform::db::Query& q, int nameCode, std::optional<int> itemId, int first = 0);
// One record by CASECT.
void OpenCareRecord(platform::db::Query& q, int caseNo);
// Every resident's records with a day from first to last (both included), only group's when given;
// by resident in descending code order, then by day and record, newest first or oldest first.
void OpenHandoverRecords(platform::db::Query& q, const QDate& first, const QDate& last,
                         std::optional<int> group, bool newestFirst);

// A new care record as the input stores it; the instruction, the sign-offs and the manager start
// empty or "n".
struct NewCareRecord {
    int nameCode = 0;
    int writer = 0; // SYOKUIN_CODE; 0 when the writer was not found
    QString text;   // CASEKIROKU, lines ended by CR LF
    int item = 0;   // CASENAIYOIID
    bool important = false;
    int group = 0;
    int kind = 0; // CASE_RISK: 0 care record, 1 risk record
    int place = 0;
    QString day;  // "yyyy/mm/dd"
    QString time; // "hh:mm" or "--:--"
    QString staffName;
};
// Inserts the record through q, in q's transaction, with KANREN taken as the highest + 1 there (tried
// again with the next number on a clash); returns the KANREN stored. The caller commits.
int InsertCareRecord(platform::db::Query& q, const NewCareRecord& r);

// The value a sign-off writes into its column: "OK" for CHECK_1 and CHECK_2 (the managers), "y" for
// CHECK_10 to CHECK_60 (the departments); "" for a name that is not a sign-off column.
QString SignedValue(const QString& column);
// Writes the sign-off of column into the record caseNo of resident nameCode through q; any other
// column is a logic error. The caller commits.
void SignOffCareRecord(platform::db::Query& q, int caseNo, int nameCode, const QString& column);

} // namespace store
