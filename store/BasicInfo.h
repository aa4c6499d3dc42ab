// Reads and writes of a resident's basic information: NAME, JYOHOU, JYOHOU2, FZIP and PHOTO of the
// resident database, the lookup masters, doctors, care managers and the phrase tables that the
// entry form offers.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>
#include <vector>

namespace store {

struct Files;

// One resident's rows, column name (upper case) to value. A column that is missing or holds an
// invalid QVariant is NULL. Memo columns hold their text with CR LF line ends.
struct BasicInfoRecord {
    QVariantMap name, jyohou, jyohou2, fzip;
    QByteArray photo; // the JPEG bytes of PHOTO, stored unchanged
    bool hasName = false, hasJyohou = false, hasJyohou2 = false, hasFzip = false, hasPhoto = false;
};

// A correction whose update found no row: the click stores nothing.
class BasicInfoRowMissing : public std::runtime_error {
public:
    explicit BasicInfoRowMissing(const QString& table);
    QString table;
};

// The code a new resident would get now: above every code still used in NAME (and the resident's
// other four tables), RYUIJIKOU, CASEDATA, KANGODATA, HAISETU_DATA, HOKENDATA and, when files has the
// archive (DELL_LOG.FDB), every completely deleted resident's code in DELL_NAME (shown while the form is
// open; taken again when storing).
int PeekNextNameCode(const Files& files);

// Inserts the five rows of a new resident under the next free code (taken in IBTr1, retried on a
// key clash) and returns that code. Not committed: the caller commits the click.
int InsertBasicInfo(const Files& files, const BasicInfoRecord& r);

// Updates the rows of the resident `code` (PHOTO only when withPhoto), setting the resident visible
// and in no group again, with the NAME row locked first (ResidentDeleted when it is gone).
// BasicInfoRowMissing when an update touches no row. Not committed.
void UpdateBasicInfo(const Files& files, int code, const BasicInfoRecord& r, bool withPhoto);

// The resident's five rows; a table without a row gives an empty map.
BasicInfoRecord LoadBasicInfoRecord(const Files& files, int code);

// A master row: its code (first column) and text (second column).
struct CodedItem {
    int code = 0;
    QString text;
};
// " select * from TABLE order by COLUMN " of a lookup master; table and column come from the form's
// fixed list.
std::vector<CodedItem> LookupItems(const Files& files, const QString& table, const QString& orderColumn);

struct PairedItem {
    int code = 0;
    QString first, second; // doctor and hospital, or office and care manager
};
std::vector<PairedItem> ActiveDoctors(const Files& files);      // DCYN = 1, by DC_CODE
std::vector<PairedItem> ActiveCareManagers(const Files& files); // KMANYN = 1, by KMAN_CODE
// The DOCTOR or KEAMANE row of a code; empty when there is none.
QVariantMap DoctorRow(const Files& files, int code);
QVariantMap CareManagerRow(const Files& files, int code);

// The phrases of a QZ_* table of TOLVEKINI.FDB, in INI_NO order (table from the form's fixed list).
QStringList PhraseItems(const Files& files, const QString& table);

} // namespace store
