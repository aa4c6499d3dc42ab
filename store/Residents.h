// Statements on residents (NAME) and groups (GROUP_NO): the lists that name them, the columns added
// at start, hiding and showing, groups, and the complete deletion with its archive copy in DELL_LOG.FDB.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>
#include <stdexcept>

namespace platform::db {
class Database;
class Query;
class Transaction;
}

namespace store {

struct File;
struct Files;

// A write for a resident whose NAME row is gone: another workstation deleted the resident.
class ResidentDeleted : public std::runtime_error {
public:
    ResidentDeleted();
};

// Locks the resident's NAME row in tr until tr ends: writes for one resident then run one after
// another, and a deletion cannot pass a write that is under way. A row changed by another
// workstation while this one waited is read again. Throws ResidentDeleted when the row is gone.
void LockResident(platform::db::Database* db, platform::db::Transaction* tr, int nameCode);

// Every resident's NAME_CODE and NAME, hidden ones included, opened in q: the source of the lists'
// resident look-ups.
void OpenResidentNames(platform::db::Query& q);
// What the resident picker filters by: each service flag must equal its value (1 chosen, 2 matches no
// resident), the reading lies between the kana bounds (both empty: any reading, none too), and group 0
// is every group.
struct PickerFilter {
    QString kanaFrom;
    QString kanaTo;
    int inTokuyo = 1;
    int inShort = 2;
    int inDays = 2;
    int outKaigo = 2;
    int outKango = 2;
    int group = 0;
};
// The shown residents of the picker's filter in reading order, opened in q with every row fetched.
void OpenPickerResidents(platform::db::Query& q, const PickerFilter& f);

// GROUP_NO of the resident; 0 when there is none. q is closed.
int ResidentGroupNo(platform::db::Query& q, int nameCode);

// Every group (GPNO, GP_NAME) in the order read, opened in q. The screens send the same read in
// their own texts: the handover list, the notes list, the excretion screens.
void OpenGroups(platform::db::Query& q);
void OpenNoteGroups(platform::db::Query& q);
void OpenExcretionGroups(platform::db::Query& q);

// NAME.NYUSYO_DAY and NAME.TOKUYO_IN, which the setup makes in new files: each program's start adds
// them to an older resident database that lacks them. A column whose read fails counts as missing and
// is added in its own commit; an addition that fails because another workstation added the column
// meanwhile is no error. Any other failure rolls back what it began and raises.
void EnsureNameColumns(const File& name);

// Readings stored in full-width kana before readings were converted on storing hide their residents
// from every picker's kana rows: each is set to its stored form (StoredReading) and committed. A
// reading that does not convert, or that another workstation changed meanwhile, is left as it is; a
// row that another program holds (converting it at its own start) or changed while this one waited is
// left to that program, without an error. Returns how many were set here.
int ConvertFullWidthReadings(const File& name);

// Each Open... closes q, opens its statement in q and fetches every row; the caller reads the rows.

// The residents whose service flag is set: service 0 INTOKUYO, 1 INSHORT, 2 INDAYS, 3 OUTKAIGO,
// 4 OUTKANGO, any other value any of them; the hidden ones too when withHidden; in reading order.
void OpenResidentsOfService(platform::db::Query& q, int service, bool withHidden);
// The shown residents in reading order, each with its GROUP_NO and, when that group has a row, its
// GPNO and GP_NAME (NULL otherwise).
void OpenResidentGroups(platform::db::Query& q);
// Every group by number, group 0 first.
void OpenGroupList(platform::db::Query& q);

// What the complete deletion shows of the resident nameCode before it deletes it. Every resident by
// name with NAME_CODE, NAME and NAMEYN, the hidden ones too:
void OpenDeletionList(platform::db::Query& q);
void OpenResidentRow(platform::db::Query& q, int nameCode);       // NAME
void OpenResidentChangeLog(platform::db::Query& q, int nameCode); // LOG_DATA
// CASEDATA with CASEBETU, RISKPLACE and CASE_RISK: CASE_RISK is the record's kind code, CASE_RISK1
// the item's kind, CASE_RISK2 the kind's text. Left joins here and below: a row whose code has no
// master row is listed (and archived) with an empty master text.
void OpenResidentCareRecords(platform::db::Query& q, int nameCode);
// JYOHOU with its 16 masters; JYOHOU2 with its 9.
void OpenResidentInfo(platform::db::Query& q, int nameCode);
void OpenResidentInfo2(platform::db::Query& q, int nameCode);
// The complete deletion's joined reads, as they are sent (also to the benchmark's bare side).
QString ResidentCareRecordsSql();
QString ResidentInfoSql();
QString ResidentInfo2Sql();
// The numbers of LOG_DATA and CASEDATA rows of the resident; q is closed again.
int CountResidentChangeLog(platform::db::Query& q, int nameCode);
int CountResidentCareRecords(platform::db::Query& q, int nameCode);

// The resident is gone already (another workstation deleted it first): nothing is archived.
class ResidentAlreadyDeleted : public std::runtime_error {
public:
    ResidentAlreadyDeleted();
};

// The resident's NAME row holds other values than when it was chosen: another workstation changed it,
// or deleted the resident and the code now names someone else. Nothing is archived or deleted.
class ResidentNotAsChosen : public std::runtime_error {
public:
    ResidentNotAsChosen();
};

// Archives the resident (NAME, LOG_DATA, CASEDATA, JYOHOU and JYOHOU2 with the masters' texts) into
// DELL_LOG.FDB and deletes NAME, JYOHOU, JYOHOU2, FZIP, PHOTO, RYUIJIKOU, LOG_DATA and CASEDATA rows
// of the resident, all in one transaction over the four files: either everything commits or nothing
// does (DbError with the engine's text). The rows archived are read inside that transaction, from
// one snapshot, so that what is deleted is exactly what is archived. chosen is the NAME row as read
// when the resident was chosen (RowValues of OpenResidentRow); shownName and delDay are written as the
// archive's NAME and DEL_DAY. ResidentAlreadyDeleted when the resident has no NAME row,
// ResidentNotAsChosen when the row holds other values than chosen: nothing is stored then.
void DeleteResidentCompletely(const Files& files, int nameCode, const QVariantMap& chosen, const QString& shownName,
                              const QString& delDay);

// NAME.NAMEYN and BATDATE of one resident, in IBTr1_Name (the caller commits).
void SetResidentShown(const Files& files, int nameCode, int nameYn, const QString& batDate);
// NAME.GROUP_NO of one resident, in IBTr1_Name (the caller commits).
void SetResidentGroup(const Files& files, int nameCode, int groupNo);
// A new GROUP_NO row numbered highest GPNO + 1 inside IBTr1_Name; returns the number (the caller
// commits).
int AddGroup(const Files& files, const QString& groupName);
// GP_NAME of one group, in IBTr1_Name (the caller commits).
void RenameGroup(const Files& files, int groupNo, const QString& groupName);

// ---- the insurance program's upkeep of residents of the home -------------------------------------

// Every distinct insurer (HOKENSYA) of the shown residents, in the database's order; NULL as "".
QStringList InsurerList(const Files& files);
struct ResidentInsurer {
    bool found = false;
    QString name;
    QString hokensya;
};
ResidentInsurer ReadResidentInsurer(const Files& files, int nameCode);
// NAME.HOKENSYA of one resident, in the resident database's transaction (the caller commits);
// ResidentDeleted, nothing written, when the resident is gone.
void WriteInsurer(const Files& files, int nameCode, const QString& hokensya);

// Opens in q the shown residents of the home without an admission date (TOKUYO_IN), by reading.
void OpenResidentsWithoutAdmission(platform::db::Query& q);
// NAME.TOKUYO_IN of one resident (the caller commits); ResidentDeleted, nothing written, when the
// resident is gone.
void WriteAdmissionDate(const Files& files, int nameCode, const QString& tokuyoIn);

// The facility figures count the shown residents of the home: all of them, or the women ("女性") or
// the men ("男性") only.
enum class FigureGroup { All, Women, Men };
struct CareAndBirth {
    std::optional<int> careLevel; // JYOHOU.KAOGODO_CODE
    QString birth;                // DATESTRING as typed
};
// The care level and birth date of each resident of the group that has a JYOHOU row.
std::vector<CareAndBirth> HomeResidentsCareAndBirth(const Files& files, FigureGroup group);
// The admission dates (TOKUYO_IN) of the women or the men of the home that have one.
QStringList AdmissionDates(const Files& files, FigureGroup group);

} // namespace store
