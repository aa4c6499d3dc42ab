// The insurance program's certificate records (HOKENDATA, one per resident) and the names of the
// burden-limit stages (GENMEN_WARIAI): the tables made at run time when missing, the certificate
// form's reads of the resident, its saving and the removal of a registration.
#pragma once
#include <QString>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

// ---- the tables, made by the insurance program when missing -------------------------------------

// The creation text of HOKENDATA: its 31 columns, each after its blanks and a TAB.
QString CertificateTableSql();

// Each step commits its own work in the resident database's transaction (a table can be used only
// once its creation is committed); on an error it rolls back what it began and raises.
//
// Creates HOKENDATA, with a unique index on X_NAME_CODE (one row per resident), when the catalogue
// lacks it; true when this call created it. A table another workstation created meanwhile counts as
// found.
bool EnsureCertificateTable(const Files& files);
// Adds Z_YN when HOKENDATA lacks it. Rows without a value (stored before the column existed, or left
// so by an addition whose fill-in failed) are registered (1). Nothing when HOKENDATA is missing.
void EnsureRegisteredColumn(const Files& files);
// Creates GENMEN_WARIAI with its four stages when the catalogue lacks it; true when created now. The
// rows are written only into a table created here; should they fail, the table is dropped again so
// that the next check makes both.
bool EnsureReductionStages(const Files& files);

// ---- the certificate form -----------------------------------------------------------------------

// The resident's NAME row as the form's header shows it.
struct ResidentHeader {
    bool found = false;
    QString name;
    QString furigana;
    QString kaigoNo;
    QString hokensya;
    QString welEndDate;
};
ResidentHeader ReadResidentHeader(const Files& files, int nameCode);

// The care-level names (YOUKAIGO.KAIGODO) by KAIGODO_CODE.
std::map<int, QString> CareLevelNamesByCode(const Files& files);
// JYOHOU.KAOGODO_CODE of the resident; 0 when there is no row or no value.
int ResidentCareLevel(const Files& files, int nameCode);

// A HOKENDATA row as it is stored: every column by name, in the table's order, as text; NULL as
// nullopt. What a save compares with the row stored at that moment.
using StoredCertificateRow = std::vector<std::pair<QString, std::optional<QString>>>;

// One HOKENDATA row. Texts: empty for NULL (and written as NULL when empty); the optional integers
// are NULL when empty.
struct Certificate {
    int nameCode = 0;
    QString nameData;  // X_NAME_DATA: written by the first save only
    QString nameFuri;  // X_NAME_FURI: the same
    QString kaigoNo;   // X_KAIGO_NO: the same
    QString kaigoEnd;  // X_KAIGO_END
    int kaigodo = 0;   // X_KAIGODO
    bool gendo = false; // X_K_GENDO: section A
    std::optional<int> dankai;
    QString dEDay;
    bool genmen = false; // X_K_GENMEN: section B
    std::optional<int> gWariai;
    QString gSDay;
    QString gEDay;
    bool fGenmen = false; // X_K_F_GENMEN: section C
    QString fNo;
    std::optional<int> fWariai;
    QString fSDay;
    QString fEDay;
    std::optional<int> hogo;
    QString iryouEDay;
    QString iGEDay;
    QString sEDay;
    std::optional<int> hokan;
    QString henkyaku;
    std::optional<int> tantou;
    QString tantoName;
    QString memo; // X_MEMODATA as stored (lines ended by CR LF)
    int zYn = 1;  // read only: a save never changes it
    StoredCertificateRow stored; // the whole row as read; empty for one the form made
};

// The resident's row, registered or removed alike; nullopt when there is none.
std::optional<Certificate> ReadCertificate(const Files& files, int nameCode);

// A first certificate from a form that found none, while another workstation has stored one since.
class CertificateSavedElsewhere : public std::runtime_error {
public:
    CertificateSavedElsewhere();
};

// A certificate that another workstation changed in any way after the form read it.
class CertificateChangedElsewhere : public std::runtime_error {
public:
    CertificateChangedElsewhere();
};

enum class SaveKind { Inserted, Updated };
// Saves the resident's certificate in the resident database's transaction: the saves of one resident
// are serialised first (the resident's NAME row is locked; ResidentDeleted when it is gone, nothing
// written), then the row there is locked and updated or, when there is none, one is inserted.
// loaded is the row the form showed (nullopt: it found none). Nothing is written over what the form
// never showed: a row stored since a form that found none opened (CertificateSavedElsewhere), or a
// row whose stored columns differ in any way, NULLs included, from loaded
// (CertificateChangedElsewhere). The update leaves X_NAME_DATA, X_NAME_FURI, X_KAIGO_NO and Z_YN as
// they are. The caller commits.
SaveKind SaveCertificate(const Files& files, const Certificate& c, const std::optional<StoredCertificateRow>& loaded);

// True when HOKENDATA holds a row of the resident (registered or removed).
bool CertificateRecordExists(const Files& files, int nameCode);
// Z_YN 0 on the resident's certificate and NAMEYN 0 on the resident; the caller commits both together.
void RemoveRegistration(const Files& files, int nameCode);

// ---- the overview and its full report ----------------------------------------------------------

// The overview's filters: every registered certificate (Z_YN 1) of a shown resident whose care level
// has a YOUKAIGO row, or those of them that hold one kind of certificate.
enum class OverviewFilter {
    All,     // 全データ
    Gendo,   // burden limit (X_K_GENDO)
    Genmen,  // reduction and exemption (X_K_GENMEN)
    Keigen,  // social-welfare reduction (X_K_F_WARIAI above 0)
    Kouki,   // late-stage elderly limit certificate (X_I_G_E_DAY given)
    Syougai, // severely disabled (X_S_E_DAY given)
};
// Opens the filter's rows in q (HOKENDATA, NAME and YOUKAIGO columns) by reading and fetches them all.
void OpenOverview(platform::db::Query& q, OverviewFilter filter);
// The burden-limit stage names (GENMEN_WARIAI.GENMEN) by G_CODE.
std::map<int, QString> ReductionStageNames(const Files& files);

// ---- the expiry lists of the other certificates ---------------------------------------------------

enum class OtherCertificate {
    Gendo,  // burden limit: its stage (GENMEN) and X_K_D_E_DAY; rows without a stage row are left out
    Genmen, // reduction and exemption: X_K_G_WARIAI and X_K_G_E_DAY
    Keigen, // social-welfare reduction: X_K_F_WARIAI and X_K_F_E_DAY
};
enum class ListOrder { ByName, ByDate };
// Opens the certificates of that kind of shown residents, registered or removed alike, by reading or
// by expiry, in q and fetches them all.
void OpenOtherCertificateList(platform::db::Query& q, OtherCertificate certificate, ListOrder order);

// ---- the residents of the home without a certificate row ------------------------------------------

// Opens in q the shown residents of the home (INTOKUYO 1) that HOKENDATA holds no row of (registered
// or removed), by reading, and fetches them all.
void OpenUnregisteredResidents(platform::db::Query& q);

} // namespace store
