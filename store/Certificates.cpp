/*
 * Keeps the insurance certificate table and its stage-name table in the resident database. The
 * Ensure steps create missing tables and columns, each in its own committed step; the form's reads
 * and saves then run in the same transaction, and none of them commits. A save locks the resident,
 * rereads the stored row with a lock and compares it, column by column as text, with the row the
 * form read. Only an unchanged row is updated and only an absent one inserted. Insert and update
 * share one parameter setter; the list queries are fixed SQL texts picked by enum position and
 * fetched whole.
 */
#include "store/Certificates.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"
#include "store/Catalogue.h"
#include "store/Files.h"
#include "store/Residents.h"

#include <QStringList>
#include <exception>
#include <stdexcept>
#include <string>

namespace store {

using platform::db::Query;

namespace {

// CertificateTableSql turns each entry into that many spaces, the name, a TAB and the definition;
// e.g. {24, "X_NAME_CODE", "INTEGER"} gives 24 spaces, then X_NAME_CODE, a TAB and INTEGER.
struct ColumnDefinition {
    int blanks;
    const char* name;
    const char* definition;
};

// Column, the text after its TAB and the blanks before it, in stored order.
const ColumnDefinition kCertificateColumns[] = {
    {24, "X_NAME_CODE", "INTEGER"},
    {28, "X_NAME_DATA", "VARCHAR(40)"},
    {24, "X_NAME_FURI", "VARCHAR(40)"},
    {24, "X_KAIGO_NO", "VARCHAR(15)"},
    {26, "X_KAIGO_END", "VARCHAR(20)"},
    {24, "X_KAIGODO", "INTEGER"},
    {30, "X_K_GENDO", "INTEGER default \"0\""},
    {18, "X_K_D_S_DAY", "VARCHAR(20)"},
    {24, "X_K_D_E_DAY", "VARCHAR(20)"},
    {24, "X_K_DANKAI", "INTEGER"},
    {30, "X_K_GENMEN", "INTEGER default \"0\""},
    {18, "X_K_G_WARIAI", "INTEGER"},
    {28, "X_K_G_S_DAY", "VARCHAR(20)"},
    {24, "X_K_G_E_DAY", "VARCHAR(20)"},
    {24, "X_K_F_GENMEN", "INTEGER default \"0\""},
    {16, "X_K_F_NO", "VARCHAR(15)"},
    {28, "X_K_F_WARIAI", "INTEGER"},
    {28, "X_K_F_S_DAY", "VARCHAR(20)"},
    {24, "X_K_F_E_DAY", "VARCHAR(20)"},
    {24, "X_HOGO", "INTEGER"},
    {34, "X_IRYOU_NO", "INTEGER default \"0\""},
    {18, "X_IRYOU_E_DAY", "VARCHAR(20)"},
    {22, "X_I_GENMEN", "INTEGER default \"0\""},
    {18, "X_I_G_E_DAY", "VARCHAR(20)"},
    {24, "X_SYOUGAI", "INTEGER default \"0\""},
    {18, "X_S_E_DAY", "VARCHAR(20)"},
    {26, "X_HOKAN", "INTEGER default \"0\""},
    {20, "X_HENKYAKU", "VARCHAR(20)"},
    {26, "X_TANTOU", "INTEGER"},
    {32, "X_TANTO_NAME", "VARCHAR(20)"},
    {24, "X_MEMODATA", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
};

// One row per resident: two workstations saving a resident's first certificate cannot both insert.
const char* const kCertificateIndexSql = "CREATE UNIQUE INDEX HOKENDATA_X_NAME_CODE ON HOKENDATA (X_NAME_CODE)";

// clang-format off
const char* const kInsertSql = " insert into HOKENDATA  (X_NAME_CODE  ,X_NAME_DATA ,X_KAIGO_NO     , X_KAIGO_END ,   X_KAIGODO    ,X_K_GENDO   ,X_K_DANKAI     ,   X_K_D_E_DAY ,   X_K_GENMEN   ,X_K_G_WARIAI ,X_K_G_S_DAY   ,   X_K_G_E_DAY  ,X_K_F_GENMEN ,X_K_F_NO      ,   X_K_F_WARIAI ,X_K_F_S_DAY  ,X_K_F_E_DAY   ,   X_HOGO       ,X_IRYOU_NO   ,X_IRYOU_E_DAY ,   X_I_GENMEN   ,X_I_G_E_DAY  ,X_SYOUGAI     ,   X_S_E_DAY    ,X_HOKAN      ,X_HENKYAKU    ,   X_TANTOU     ,X_MEMODATA   ,X_NAME_FURI   ,X_TANTO_NAME)  values  (:parX_NAME_CODE  ,:parX_NAME_DATA  ,:parX_KAIGO_NO   , :parX_KAIGO_END ,  :parX_KAIGODO    ,:parX_K_GENDO    ,:parX_K_DANKAI   ,  :parX_K_D_E_DAY,   :parX_K_GENMEN   ,:parX_K_G_WARIAI ,:parX_K_G_S_DAY  ,  :parX_K_G_E_DAY  ,:parX_K_F_GENMEN ,:parX_K_F_NO     ,  :parX_K_F_WARIAI ,:parX_K_F_S_DAY  ,:parX_K_F_E_DAY  ,  :parX_HOGO       ,:parX_IRYOU_NO   ,:parX_IRYOU_E_DAY,  :parX_I_GENMEN   ,:parX_I_G_E_DAY  ,:parX_SYOUGAI    ,  :parX_S_E_DAY    ,:parX_HOKAN      ,:parX_HENKYAKU   ,  :parX_TANTOU     ,:parX_MEMODATA   ,:parX_NAME_FURI  ,:parX_TANTO_NAME)";
// Its parameter names are those of the insert, so setSharedValues fills either statement; the
// caller binds parX_NAME_CODE separately as the key of the where clause.
const char* const kUpdateSql = " update HOKENDATA set  X_K_GENDO    = :parX_K_GENDO    , X_KAIGODO    = :parX_KAIGODO    , X_KAIGO_END  = :parX_KAIGO_END  , X_K_DANKAI   = :parX_K_DANKAI   , X_K_D_E_DAY  = :parX_K_D_E_DAY  , X_K_GENMEN   = :parX_K_GENMEN   , X_K_G_WARIAI = :parX_K_G_WARIAI , X_K_G_S_DAY  = :parX_K_G_S_DAY  , X_K_G_E_DAY  = :parX_K_G_E_DAY  , X_K_F_GENMEN = :parX_K_F_GENMEN , X_K_F_NO     = :parX_K_F_NO     , X_K_F_WARIAI = :parX_K_F_WARIAI , X_K_F_S_DAY  = :parX_K_F_S_DAY  , X_K_F_E_DAY  = :parX_K_F_E_DAY  , X_HOGO       = :parX_HOGO       , X_IRYOU_NO   = :parX_IRYOU_NO   , X_IRYOU_E_DAY= :parX_IRYOU_E_DAY, X_I_GENMEN   = :parX_I_GENMEN   , X_I_G_E_DAY  = :parX_I_G_E_DAY  , X_SYOUGAI    = :parX_SYOUGAI    , X_S_E_DAY    = :parX_S_E_DAY    , X_HOKAN      = :parX_HOKAN      , X_HENKYAKU   = :parX_HENKYAKU   , X_TANTOU     = :parX_TANTOU     , X_TANTO_NAME = :parX_TANTO_NAME , X_MEMODATA   = :parX_MEMODATA     where                             X_NAME_CODE  = :parX_NAME_CODE   ";
// clang-format on

// A step of the check: its work and its commit, or a rollback and the error.
template <class Fn> void committed(const Files& files, Fn&& work) {
    try {
        work();
        // commitRetaining makes the step's work permanent yet keeps files.name.tr open, so later
        // queries on the same transaction object keep working.
        files.name.tr->commitRetaining();
    } catch (...) {
        // Every exception type is caught so that the partial step is undone first; the caller then
        // receives the original exception unchanged.
        files.name.tr->rollbackRetaining();
        throw;
    }
}

// One statement in the resident database's transaction.
void execute(const Files& files, const QString& sql) {
    // Runs sql through execSql with no parameters; nothing it returns is read.
    Query q(files.name.db, files.name.tr);
    q.setSql(sql);
    q.execSql();
}

// Creates a table in its own commit; false when the creation failed because another workstation
// created the table first (its error is then no error).
bool createTable(const Files& files, const QString& table, const QStringList& statements) {
    try {
        // All statements run in one committed step: for HOKENDATA the table and its unique index
        // commit together or roll back together.
        committed(files, [&] {
            for (const QString& sql : statements)
                execute(files, sql);
        });
    } catch (const std::exception&) {
        // Checked after the rollback: if the table now exists, another workstation made it, and
        // false says this call created nothing. Any other failure is rethrown; only std::exception
        // is caught here.
        if (TableExists(files.name, table))
            return false;
        throw;
    }
    return true;
}

// An empty text is bound as NULL, so no empty string is ever stored through this helper.
void setText(Query& q, const char* param, const QString& text) {
    if (text.isEmpty())
        q.paramByName(param).clear();
    else
        q.paramByName(param).setString(text);
}

// nullopt is bound as NULL, so a blank integer field is not stored as 0.
void setInteger(Query& q, const char* param, const std::optional<int>& value) {
    if (value)
        q.paramByName(param).setInteger(*value);
    else
        q.paramByName(param).clear();
}

// Keeps NULL apart from 0, so a field left blank that is read back and saved again stays NULL
// through setInteger.
std::optional<int> optionalInteger(const Query& q, const char* column) {
    const platform::db::Field f = q.fieldByName(column);
    return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
}

// The 26 values that insert and update share.
void setSharedValues(Query& q, const Certificate& c) {
    // The three flags are stored as 1 or 0, never NULL; ReadCertificate treats only 1 as true.
    q.paramByName("parX_K_GENDO").setInteger(c.gendo ? 1 : 0);
    q.paramByName("parX_KAIGODO").setInteger(c.kaigodo);
    setText(q, "parX_KAIGO_END", c.kaigoEnd);
    setInteger(q, "parX_K_DANKAI", c.dankai);
    setText(q, "parX_K_D_E_DAY", c.dEDay);
    q.paramByName("parX_K_GENMEN").setInteger(c.genmen ? 1 : 0);
    setInteger(q, "parX_K_G_WARIAI", c.gWariai);
    setText(q, "parX_K_G_S_DAY", c.gSDay);
    setText(q, "parX_K_G_E_DAY", c.gEDay);
    q.paramByName("parX_K_F_GENMEN").setInteger(c.fGenmen ? 1 : 0);
    setText(q, "parX_K_F_NO", c.fNo);
    setInteger(q, "parX_K_F_WARIAI", c.fWariai);
    setText(q, "parX_K_F_S_DAY", c.fSDay);
    setText(q, "parX_K_F_E_DAY", c.fEDay);
    setInteger(q, "parX_HOGO", c.hogo);
    // X_IRYOU_NO, X_I_GENMEN and X_SYOUGAI are bound to NULL on every insert and update, since
    // Certificate has no member for them.
    q.paramByName("parX_IRYOU_NO").clear();
    setText(q, "parX_IRYOU_E_DAY", c.iryouEDay);
    q.paramByName("parX_I_GENMEN").clear();
    setText(q, "parX_I_G_E_DAY", c.iGEDay);
    q.paramByName("parX_SYOUGAI").clear();
    setText(q, "parX_S_E_DAY", c.sEDay);
    setInteger(q, "parX_HOKAN", c.hokan);
    setText(q, "parX_HENKYAKU", c.henkyaku);
    setInteger(q, "parX_TANTOU", c.tantou);
    setText(q, "parX_TANTO_NAME", c.tantoName);
    // The memo goes in as blob text; an empty memo is bound as NULL, like the other texts.
    if (c.memo.isEmpty())
        q.paramByName("parX_MEMODATA").clear();
    else
        q.paramByName("parX_MEMODATA").setBlobText(c.memo);
}

// Every column of the current row, as text, in the table's order; a NULL as nullopt.
StoredCertificateRow storedRow(const Query& q) {
    StoredCertificateRow row;
    // Reads by position up to fieldCount, so every column the table has, Z_YN included when
    // present, takes part in the comparison a save makes.
    for (int i = 0; i < q.fieldCount(); ++i) {
        const platform::db::Field f = q.field(i);
        row.emplace_back(f.name(), f.isNull() ? std::nullopt : std::optional<QString>(f.asString()));
    }
    return row;
}

// Opens the resident's certificate row in q, locked until the transaction ends when lock; false when
// there is none.
bool openCertificateRow(Query& q, int nameCode, bool lock) {
    // The base text ends in a blank so that the lock clause can be appended to it; e.g. with lock
    // the text ends in ":parX_NAME_CODE with lock", and without it the row is read with no lock.
    q.setSql(QStringLiteral(" select * from HOKENDATA  where X_NAME_CODE = :parX_NAME_CODE ") +
             (lock ? QStringLiteral("with lock") : QString()));
    q.paramByName("parX_NAME_CODE").setInteger(nameCode);
    q.open();
    // eof right after open means no row carries the code.
    return !q.eof();
}

// The resident's row as stored now, locked in the save's transaction until it ends; nullopt when
// there is none.
std::optional<StoredCertificateRow> lockedCertificateRow(const Files& files, int nameCode) {
    Query q(files.name.db, files.name.tr);
    if (!openCertificateRow(q, nameCode, true))
        return std::nullopt;
    return storedRow(q);
}

} // namespace

// Joins the definitions with commas inside the CREATE TABLE text; Z_YN is not among them and comes
// only from EnsureRegisteredColumn.
QString CertificateTableSql() {
    QStringList definitions;
    for (const ColumnDefinition& c : kCertificateColumns)
        definitions << QString(c.blanks, u' ') + QString::fromLatin1(c.name) + u'\t' + QString::fromLatin1(c.definition);
    return " CREATE TABLE HOKENDATA   (" + definitions.join(u',') + " )";
}

bool EnsureCertificateTable(const Files& files) {
    // A table already in the catalogue returns false at once; the index is not checked then.
    if (TableExists(files.name, "HOKENDATA"))
        return false;
    return createTable(files, "HOKENDATA", {CertificateTableSql(), kCertificateIndexSql});
}

void EnsureRegisteredColumn(const Files& files) {
    // Returns without work when HOKENDATA is absent, so a call made before EnsureCertificateTable
    // does nothing.
    if (!TableExists(files.name, "HOKENDATA"))
        return;
    if (!ColumnExists(files.name, "HOKENDATA", "Z_YN"))
        committed(files, [&] { execute(files, " alter table HOKENDATA add Z_YN INTEGER default \"1\""); });
    // The column's default reaches new rows only: the rows stored before it read NULL, which no list
    // shows. Nothing stores NULL there since, so every NULL is such a row.
    Query q(files.name.db, files.name.tr);
    // Counting first means the update, and its commit, happen only when some row is NULL; a run
    // after a failed fill-in finds those rows again.
    q.setSql("select count(*) from HOKENDATA where Z_YN is null");
    q.open();
    const bool unset = q.field(0).asInteger() > 0;
    // Closed before the same query is reused for the update inside the committed step.
    q.close();
    if (unset)
        committed(files, [&] {
            q.setSql("update HOKENDATA set Z_YN = 1 where Z_YN is null");
            q.execSql();
        });
}

bool EnsureReductionStages(const Files& files) {
    if (TableExists(files.name, "GENMEN_WARIAI"))
        return false;
    // false here means another workstation created the table between the check and the creation;
    // its rows are then left to that workstation, and none are written here.
    if (!createTable(files, "GENMEN_WARIAI", {" CREATE TABLE GENMEN_WARIAI ( G_CODE\tINTEGER , GENMEN\tVARCHAR(12))"}))
        return false;
    try {
        committed(files, [&] {
            Query q(files.name.db, files.name.tr);
            q.setSql(" insert into GENMEN_WARIAI ( G_CODE , GENMEN  )  values ( :parG_CODE , :parGENMEN) ");
            const char16_t* const names[] = {u"第四段階", u"第三段階", u"第二段階", u"第一段階"};
            // Code 0 takes the first name in the array and code 3 the last; each pass binds code
            // and names[code] and executes the same insert.
            for (int code = 0; code < 4; ++code) {
                q.paramByName("parG_CODE").setInteger(code);
                q.paramByName("parGENMEN").setString(QString::fromUtf16(names[code]));
                q.execSql();
            }
        });
    } catch (const std::exception& rows) {
        // Never a table without its stages: the next check makes both again.
        try {
            // The drop is its own committed step. If it fails too, one runtime_error carries both
            // messages, the insert's first, in place of the original exception.
            committed(files, [&] { execute(files, "DROP TABLE GENMEN_WARIAI"); });
        } catch (const std::exception& drop) {
            throw std::runtime_error(std::string(rows.what()) + "\n" + drop.what());
        }
        // After a successful drop, the original insert error is rethrown.
        throw;
    }
    return true;
}

ResidentHeader ReadResidentHeader(const Files& files, int nameCode) {
    ResidentHeader h;
    Query q(files.name.db, files.name.tr);
    q.setSql(" select * From NAME where NAME_CODE = :parNAME_CODE ");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.open();
    // No NAME row: found stays false and every text stays empty.
    if (q.eof())
        return h;
    h.found = true;
    h.name = q.fieldByName("NAME").asString();
    h.furigana = q.fieldByName("FURIGANA").asString();
    h.kaigoNo = q.fieldByName("KAIGONO").asString();
    h.hokensya = q.fieldByName("HOKENSYA").asString();
    h.welEndDate = q.fieldByName("WEL_END_DATE").asString();
    return h;
}

std::map<int, QString> CareLevelNamesByCode(const Files& files) {
    std::map<int, QString> names;
    Query q(files.name.db, files.name.tr);
    q.setSql(" select * From YOUKAIGO  ");
    q.open();
    for (; !q.eof(); q.next())
        names[q.fieldByName("KAIGODO_CODE").asInteger()] = q.fieldByName("KAIGODO").asString();
    return names;
}

int ResidentCareLevel(const Files& files, int nameCode) {
    Query q(files.name.db, files.name.tr);
    q.setSql(" select * From JYOHOU where NAME_CODE = :parNAME_CODE ");
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.open();
    // 0 when JYOHOU holds no row for the resident.
    return q.eof() ? 0 : q.fieldByName("KAOGODO_CODE").asInteger();
}

std::optional<Certificate> ReadCertificate(const Files& files, int nameCode) {
    Query q(files.name.db, files.name.tr);
    // Read without a lock; the row is locked only when a save rereads it.
    if (!openCertificateRow(q, nameCode, false))
        return std::nullopt;
    auto text = [&](const char* column) { return q.fieldByName(column).asString(); };
    auto integer = [&](const char* column) { return q.fieldByName(column).asInteger(); };
    Certificate c;
    c.nameCode = integer("X_NAME_CODE");
    c.nameData = text("X_NAME_DATA");
    c.nameFuri = text("X_NAME_FURI");
    c.kaigoNo = text("X_KAIGO_NO");
    c.kaigoEnd = text("X_KAIGO_END");
    c.kaigodo = integer("X_KAIGODO");
    // Only the stored value 1 counts as set; 0 or any other value reads as false.
    c.gendo = integer("X_K_GENDO") == 1;
    c.dankai = optionalInteger(q, "X_K_DANKAI");
    c.dEDay = text("X_K_D_E_DAY");
    c.genmen = integer("X_K_GENMEN") == 1;
    c.gWariai = optionalInteger(q, "X_K_G_WARIAI");
    c.gSDay = text("X_K_G_S_DAY");
    c.gEDay = text("X_K_G_E_DAY");
    c.fGenmen = integer("X_K_F_GENMEN") == 1;
    c.fNo = text("X_K_F_NO");
    c.fWariai = optionalInteger(q, "X_K_F_WARIAI");
    c.fSDay = text("X_K_F_S_DAY");
    c.fEDay = text("X_K_F_E_DAY");
    c.hogo = optionalInteger(q, "X_HOGO");
    c.iryouEDay = text("X_IRYOU_E_DAY");
    c.iGEDay = text("X_I_G_E_DAY");
    c.sEDay = text("X_S_E_DAY");
    c.hokan = optionalInteger(q, "X_HOKAN");
    c.henkyaku = text("X_HENKYAKU");
    c.tantou = optionalInteger(q, "X_TANTOU");
    c.tantoName = text("X_TANTO_NAME");
    c.memo = text("X_MEMODATA");
    // Read only when the column exists; otherwise zYn keeps its default of 1.
    if (q.fieldIndex("Z_YN") >= 0)
        c.zYn = integer("Z_YN");
    // The whole row as read, for SaveCertificate to compare with the row stored at save time.
    c.stored = storedRow(q);
    return c;
}

// The fixed message says the input was not saved and asks the user to close the screen and reopen
// the certificate.
CertificateSavedElsewhere::CertificateSavedElsewhere()
    : std::runtime_error("この利用者の保険証は、この画面を開いた後に他の端末で保存されました。入力は保存されていません。"
                         "画面を閉じて、保険証を開き直してください。") {}

CertificateChangedElsewhere::CertificateChangedElsewhere()
    : std::runtime_error("この利用者の保険証は、この画面を開いた後に他の端末で変更されました。入力は保存されていません。"
                         "画面を閉じて、保険証を開き直してください。") {}

SaveKind SaveCertificate(const Files& files, const Certificate& c, const std::optional<StoredCertificateRow>& loaded) {
    // A second workstation saving the same resident waits here until the first has committed, and
    // then finds the row the first stored; a resident deleted meanwhile gets no certificate.
    LockResident(files.name.db, files.name.tr, c.nameCode);
    // The cases: a row now but none loaded raises CertificateSavedElsewhere; a loaded row that is
    // now missing or differs raises CertificateChangedElsewhere; no row now and none loaded
    // inserts; equal rows update.
    const std::optional<StoredCertificateRow> now = lockedCertificateRow(files, c.nameCode);
    if (now && !loaded)
        throw CertificateSavedElsewhere();
    // Compares optionals of vectors, so name, text and position of each column must all match; a
    // column added since the form read the row also counts as a change.
    if (loaded && now != loaded)
        throw CertificateChangedElsewhere();
    Query q(files.name.db, files.name.tr);
    // The row was locked by lockedCertificateRow in this transaction, so no other save can change
    // it before this transaction ends.
    if (now) {
        q.setSql(kUpdateSql);
        setSharedValues(q, c);
        q.paramByName("parX_NAME_CODE").setInteger(c.nameCode);
        q.execSql();
        return SaveKind::Updated;
    }
    // Besides the shared values, the insert binds the key and the three identity texts; Z_YN is
    // not in its column list, so a new row takes whatever default the table gives that column.
    q.setSql(kInsertSql);
    setSharedValues(q, c);
    q.paramByName("parX_NAME_CODE").setInteger(c.nameCode);
    setText(q, "parX_NAME_DATA", c.nameData);
    setText(q, "parX_NAME_FURI", c.nameFuri);
    setText(q, "parX_KAIGO_NO", c.kaigoNo);
    q.execSql();
    return SaveKind::Inserted;
}

bool CertificateRecordExists(const Files& files, int nameCode) {
    Query q(files.name.db, files.name.tr);
    q.setSql(" select count(*) from HOKENDATA where X_NAME_CODE = :parCODE");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    return q.field(0).asInteger() > 0;
}

void RemoveRegistration(const Files& files, int nameCode) {
    // Both updates run in the same transaction through one query, each with its own parameter
    // names; a code with no row in either table updates nothing.
    Query q(files.name.db, files.name.tr);
    q.setSql(" update HOKENDATA set Z_YN = :parFLG1  where X_NAME_CODE = :parCode1        ");
    q.paramByName("parFLG1").setInteger(0);
    q.paramByName("parCode1").setInteger(nameCode);
    q.execSql();
    q.setSql(" update NAME set NAMEYN = :parFLG2   where NAME_CODE = :parCode2        ");
    q.paramByName("parFLG2").setInteger(0);
    q.paramByName("parCode2").setInteger(nameCode);
    q.execSql();
}

namespace {

// clang-format off
const char* const kOverviewSql[] = {
    // All
    " select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  inner join YOUKAIGO on HOKENDATA.X_KAIGODO   = YOUKAIGO.KAIGODO_CODE  where Z_YN = 1 and NAMEYN = 1    order by X_NAME_FURI ",
    // Gendo
    " select * from HOKENDATA                                                     inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE               inner join YOUKAIGO on HOKENDATA.X_KAIGODO   = YOUKAIGO.KAIGODO_CODE        where X_K_GENDO  > 0 and NAMEYN = 1   and Z_YN = 1 and NAMEYN = 1     order by X_NAME_FURI  ",
    // Genmen
    " select * from HOKENDATA                                                     inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE               inner join YOUKAIGO on HOKENDATA.X_KAIGODO   = YOUKAIGO.KAIGODO_CODE        where X_K_GENMEN  > 0 and NAMEYN = 1  and Z_YN = 1  and NAMEYN = 1    order by X_NAME_FURI                                                       ",
    // Keigen
    " select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  inner join YOUKAIGO on HOKENDATA.X_KAIGODO   = YOUKAIGO.KAIGODO_CODE  where  X_K_F_WARIAI  > 0 and NAMEYN = 1  and Z_YN = 1 and NAMEYN = 1   order by X_NAME_FURI   ",
    // Kouki
    " select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  inner join YOUKAIGO on HOKENDATA.X_KAIGODO   = YOUKAIGO.KAIGODO_CODE  where NAMEYN = 1 and not(X_I_G_E_DAY is null)  and Z_YN = 1  and NAMEYN = 1   order by X_NAME_FURI ",
    // Syougai
    " select * from HOKENDATA  inner join NAME on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  inner join YOUKAIGO on HOKENDATA.X_KAIGODO   = YOUKAIGO.KAIGODO_CODE  where  NAMEYN = 1  and not(X_S_E_DAY is null)  and Z_YN = 1  and NAMEYN = 1   order by X_NAME_FURI ",
};

// By certificate, then by order (name, date).
const char* const kOtherCertificateSql[3][2] = {
    {" select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  inner join GENMEN_WARIAI on HOKENDATA.X_K_DANKAI   = GENMEN_WARIAI.G_CODE  where NAMEYN = 1 and X_K_GENDO =1  order by X_NAME_FURI ",
     " select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  inner join GENMEN_WARIAI on HOKENDATA.X_K_DANKAI   = GENMEN_WARIAI.G_CODE  where NAMEYN = 1 and X_K_GENDO =1  order by X_K_D_E_DAY "},
    {" select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  where NAMEYN = 1 and X_K_GENMEN =1  order by X_NAME_FURI ",
     " select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  where NAMEYN = 1 and X_K_GENMEN =1  order by X_K_G_E_DAY "},
    {" select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  where NAMEYN = 1 and X_K_F_GENMEN =1  order by X_NAME_FURI ",
     " select * from HOKENDATA  inner join NAME     on HOKENDATA.X_NAME_CODE = NAME.NAME_CODE  where NAMEYN = 1 and X_K_F_GENMEN =1  order by X_K_F_E_DAY "},
};
// clang-format on

void openWhole(Query& q, const QString& sql) {
    // Closes any earlier result first, since q is reused across calls, then fetches every row so
    // that the caller holds the whole result.
    q.close();
    q.setSql(sql);
    q.open();
    q.fetchAll();
}

} // namespace

void OpenOverview(Query& q, OverviewFilter filter) {
    // The array is indexed by the enum's value, so its entries must stay in the enum's order, All
    // at 0 through Syougai at 5. The inner join on YOUKAIGO leaves out certificates whose care
    // level has no row there.
    openWhole(q, kOverviewSql[static_cast<int>(filter)]);
}

std::map<int, QString> ReductionStageNames(const Files& files) {
    std::map<int, QString> names;
    Query q(files.name.db, files.name.tr);
    q.setSql(" select G_CODE , GENMEN from GENMEN_WARIAI ");
    for (q.open(); !q.eof(); q.next()) {
        // A row with a NULL G_CODE has no key and is skipped.
        if (!q.field(0).isNull())
            names.emplace(q.field(0).asInteger(), q.field(1).asString()); // the first row of a code counts
    }
    return names;
}

void OpenOtherCertificateList(Query& q, OtherCertificate certificate, ListOrder order) {
    // certificate picks the row of the array (Gendo 0, Genmen 1, Keigen 2), and ByName picks its
    // first text, any other order its second; e.g. Keigen by date is ordered by X_K_F_E_DAY. These
    // texts test NAMEYN but not Z_YN.
    openWhole(q, kOtherCertificateSql[static_cast<int>(certificate)][order == ListOrder::ByName ? 0 : 1]);
}

void OpenUnregisteredResidents(Query& q) {
    // "not exists" rather than a list of every certificate's code: the engine refuses a list of more
    // than 1,500 values, and a row without a code would break the list's text.
    openWhole(q, " select * from NAME  where INTOKUYO = 1  and   NAMEYN   = 1  and not exists ( select X_NAME_CODE "
                 "from HOKENDATA where HOKENDATA.X_NAME_CODE = NAME.NAME_CODE )  order by FURIGANA  ");
}

} // namespace store
