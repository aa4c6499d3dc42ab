/*
 * Reads and changes residents (NAME) and their related rows across the name, log, care-data and
 * archive files. Most readers take a caller's Query, close it, set fixed SQL and open it through
 * openAll, OpenStatement or openAllFor (which binds parCODE). Writes build their own Query on the
 * name file's transaction and leave the commit to the caller. DeleteResidentCompletely instead
 * runs its own transaction over four files: it rereads the resident, copies every row into the
 * DELL_ tables through FieldCopy bindings, then deletes and commits. EnsureNameColumns and
 * ConvertFullWidthReadings commit or roll back, retaining, on the name transaction themselves.
 */
#include "store/Residents.h"

#include "store/BlankText.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"
#include "store/Catalogue.h"
#include "store/Files.h"
#include "store/Reading.h"
#include "store/Statement.h"

#include <span>
#include <stdexcept>
#include <vector>

namespace store {

using platform::db::Query;

namespace {

// Fetches every row after open. OpenStatement stops after open.
void openAll(Query& q, const QString& sql) {
    q.close();
    q.setSql(sql);
    q.open();
    q.fetchAll();
}

void OpenStatement(Query& q, const QString& sql) {
    q.close();
    q.setSql(sql);
    q.open();
}

// Every statement passed here names its single parameter parCODE.
void openAllFor(Query& q, const QString& sql, int nameCode) {
    q.close();
    q.setSql(sql);
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    q.fetchAll();
}

} // namespace

// A service of 0 to 4 selects one flag column. Any other value, such as -1 or 5, lists residents
// with any of the five flags set.
void OpenResidentsOfService(Query& q, int service, bool withHidden) {
    // The filter lines come from this fixed list; nothing typed goes into the statement.
    static const char* const services[] = {" ( INTOKUYO = 1 )", " ( INSHORT  = 1 )", " ( INDAYS   = 1 )",
                                           " ( OUTKAIGO = 1 )", " ( OUTKANGO = 1 )"};
    q.close();
    q.clearSql();
    q.addSql(" select * from NAME  where  ");
    if (service >= 0 && service < 5) {
        q.addSql(services[service]);
    } else {
        q.addSql("   (( INTOKUYO = 1 ) ");
        q.addSql(" or ( INSHORT  = 1 ) ");
        q.addSql(" or ( INDAYS   = 1 ) ");
        q.addSql(" or ( OUTKAIGO = 1 ) ");
        q.addSql(" or ( OUTKANGO = 1 ))");
    }
    // Without withHidden, only NAMEYN = 1 rows are listed. With it, the NAMEYN value is not looked
    // at.
    if (!withHidden)
        q.addSql("   and( NAMEYN   = 1 )");
    q.addSql(" order by FURIGANA ");
    q.open();
    q.fetchAll();
}

void OpenResidentGroups(Query& q) {
    // The left join keeps a resident whose GROUP_NO matches no group, with GPNO and GP_NAME NULL.
    openAll(q, " select NAME.NAME_CODE, NAME.NAME, NAME.GROUP_NO, GROUP_NO.GPNO, GROUP_NO.GP_NAME from NAME "
               "left join GROUP_NO on NAME.GROUP_NO = GROUP_NO.GPNO  where NAMEYN = 1 order by FURIGANA ");
}

void OpenGroupList(Query& q) {
    openAll(q, " select * from GROUP_NO order by GPNO ");
}

void OpenDeletionList(Query& q) {
    // There is no NAMEYN condition, so hidden residents are listed too, ordered by name rather
    // than by reading.
    openAll(q, " select NAME_CODE,NAME,NAMEYN from NAME order by NAME");
}

void OpenResidentRow(Query& q, int nameCode) {
    openAllFor(q, "select * from NAME where NAME_CODE = :parCODE", nameCode);
}

void OpenResidentChangeLog(Query& q, int nameCode) {
    openAllFor(q, "select * from LOG_DATA where NAME_CODE = :parCODE", nameCode);
}

// Every join is a left join, so a record whose code finds no master row is still returned, with
// that master's fields NULL.
QString ResidentCareRecordsSql() {
    return " select * from CASEDATA                                                  "
           "left join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   "
           "left join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID   "
           "left join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  "
           "where NAMECODE = :parCODE                                              ";
}

void OpenResidentCareRecords(Query& q, int nameCode) {
    openAllFor(q, ResidentCareRecordsSql(), nameCode);
}

// Each code column of JYOHOU is left-joined to its master table. ArchiveResidentInfo takes the
// masters' texts from this query by field name.
QString ResidentInfoSql() {
    return "select * from JYOHOU                                                "
           "left join  YOUKAIGO on JYOHOU.KAOGODO_CODE = YOUKAIGO.KAIGODO_CODE "
           "left join  CHIHOU   on JYOHOU.BOKE_CODE    = CHIHOU.CHIHOU_CODE    "
           "left join  ME       on JYOHOU.ME_CODE      = ME.ME_CODE            "
           "left join  MIMI     on JYOHOU.MIMI_CODE    = MIMI.MIMI_CODE        "
           "left join  KOTOBA   on JYOHOU.KOTOBA_CODE  = KOTOBA.KOTOBA_CODE    "
           "left join  HAISETU  on JYOHOU.HAI_CODE     = HAISETU.HAI_CODE      "
           "left join  IDO      on JYOHOU.IDI_CODE     = IDO.IDO_CODE          "
           "left join  IJYO     on JYOHOU.IJYO_CODE    = IJYO.IJYO_CODE        "
           "left join  MESHI    on JYOHOU.MESHI_CODE   = MESHI.MESHI_CODE      "
           "left join  KOME     on JYOHOU.KOME_CODE    = KOME.KOME_CODE        "
           "left join  OKAZU    on JYOHOU.OKAZU_CODE   = OKAZU.OKAZU_CODE      "
           "left join  FURO     on JYOHOU.FURO_CODE    = FURO.FURO_CODE        "
           "left join  KANSEN   on JYOHOU.KANSEN_CODE  = KANSEN.KANSEN_CODE    "
           "left join  MAHI     on JYOHOU.MAHI_CODE    = MAHI.MAHI_CODE        "
           "left join  NENKIN   on JYOHOU.NENKIN       = NENKIN.NENKIN         "
           "left join  HOKEN    on JYOHOU.HOKEN        = HOKEN.HOKEN           "
           "where  NAME_CODE = :parCODE                                          ";
}

void OpenResidentInfo(Query& q, int nameCode) {
    openAllFor(q, ResidentInfoSql(), nameCode);
}

// Like ResidentInfoSql but for JYOHOU2 and its masters. The two are kept as separate queries and
// joined only through InfoColumn.source.
QString ResidentInfo2Sql() {
    return "select * from JYOHOU2                                                      "
           "left join  ARERUGI   on  JYOHOU2.ARERUGI_CODE   =  ARERUGI.ARERUGI_CODE   "
           "left join  BENPI     on  JYOHOU2.BENPI_CODE     =  BENPI.BENPI_CODE       "
           "left join  ENGE      on  JYOHOU2.ENGE_CODE      =  ENGE.ENGE_CODE         "
           "left join  HIFU      on  JYOHOU2.HIFU_CODE      =  HIFU.HIFU_CODE         "
           "left join  IREBA     on  JYOHOU2.IREBA_CODE     =  IREBA.IREBA_CODE       "
           "left join  JYOKUSOU  on  JYOHOU2.JYOKUSOU_CODE  =  JYOKUSOU.JYOKUSOU_CODE "
           "left join  KUCH      on  JYOHOU2.KUCH_CODE      =  KUCH.KUCH_CODE         "
           "left join  SEISHINN  on  JYOHOU2.SEISHINN_CODE  =  SEISHINN.SEISHINN_CODE "
           "left join  SUIMIN    on  JYOHOU2.SUIMIN_CODE    =  SUIMIN.SUIMIN_CODE     "
           "where  NAME_CODE = :parCODE                                                ";
}

void OpenResidentInfo2(Query& q, int nameCode) {
    openAllFor(q, ResidentInfo2Sql(), nameCode);
}

// count(*) always yields one row, so field(0) is read without an eof check. A resident without log
// rows gives 0.
int CountResidentChangeLog(Query& q, int nameCode) {
    openAllFor(q, "select count(*) from LOG_DATA where NAME_CODE = :parCODE", nameCode);
    const int count = q.field(0).asInteger();
    q.close();
    return count;
}

int CountResidentCareRecords(Query& q, int nameCode) {
    openAllFor(q, "select count(*) from CASEDATA where NAMECODE = :parCODE", nameCode);
    const int count = q.field(0).asInteger();
    q.close();
    return count;
}

namespace {

// A parameter that takes, row by row, the value of one field: its stored bytes unchanged (the texts
// and the text blobs, and the byte blobs of JYOHOU2, all hold Shift-JIS text), or NULL. Bound once
// per statement, so that a statement run for every row is prepared once and looks nothing up again.
struct FieldCopy {
    // Set through paramByName once, in bindField, and reused for every row copied.
    platform::db::Param* param;
    // Read at its current row each time copyFields runs, so the caller moves it between calls.
    const Query* from;
    // The index from fieldIndex, looked up once so that each row reads by position.
    int field;
};

// A field the source statement lacks throws at once, naming the field and the statement, rather
// than leaving the parameter unset.
FieldCopy bindField(Query& to, const QString& param, const Query& from, const QString& field) {
    const int index = from.fieldIndex(field);
    if (index < 0)
        throw platform::db::UsageError(QStringLiteral("no field %1 in: %2").arg(field, from.sql()));
    return {&to.paramByName(param), &from, index};
}

// Copies the source's current row into the bound parameters. A NULL field clears its parameter so
// NULL stays NULL, and anything else goes over as its raw bytes.
void copyFields(const std::vector<FieldCopy>& copies) {
    for (const FieldCopy& c : copies) {
        const platform::db::Field f = c.from->field(c.field);
        if (f.isNull())
            c.param->clear();
        else
            c.param->setBytes(f.asBytes());
    }
}

// name must stand on the resident's row. With no row, nothing is written to DELL_NAME.
void ArchiveResidentName(Query& name, Query& move) {
    if (name.eof())
        return;
    move.setSql(" insert into DELL_NAME              "
                " (NAME_CODE      , NAME            ,"
                "  FURIGANA       , KAIGONO         ,"
                "  HOKENSYA       , DATESTRING      ,"
                "  BATDATE        , WEL_END_DATE    ,"
                "  SEX_ST )                          "
                " values                             "
                " (:parNAME_CODE  , :parNAME        ,"
                "  :parFURIGANA   , :parKAIGONO     ,"
                "  :parHOKENSYA   , :parDATESTRING  ,"
                "  :parBATDATE    , :parWEL_END_DATE,"
                "  :parSEX_ST     )                  ");
    // The code is set as an integer on its own, outside the byte copies.
    move.paramByName("parNAME_CODE").setInteger(name.fieldByName("NAME_CODE").asInteger());
    std::vector<FieldCopy> copies;
    for (const char* column :
         {"NAME", "FURIGANA", "KAIGONO", "HOKENSYA", "DATESTRING", "BATDATE", "WEL_END_DATE", "SEX_ST"})
        copies.push_back(bindField(move, QStringLiteral("par") + column, name, column));
    copyFields(copies);
    move.execSql();
}

void ArchiveChangeLog(Query& log, Query& move) {
    // An empty log writes no statement to the archive.
    if (log.isEmpty())
        return;
    move.setSql(" insert into DELL_LOG_DATA   ( NAME_CODE  , NAME     ,     DATESTRING , KOUMOKU  ,     "
                "OLD_DATA   , NEW_DATA ,     OLD_MEMO   , NEW_MEMO )    values                     ( "
                ":parNAME_CODE  , :parNAME    ,    :parDATESTRING , :parKOUMOKU ,    :parOLD_DATA   , "
                ":parNEW_DATA,    :parOLD_MEMO   , :parNEW_MEMO )");
    // The code parameter and field index are found once, before the loop, like the FieldCopy list.
    platform::db::Param& code = move.paramByName("parNAME_CODE");
    const int codeField = log.fieldIndex("NAME_CODE");
    std::vector<FieldCopy> copies;
    for (const char* column : {"NAME", "DATESTRING", "KOUMOKU", "OLD_DATA", "NEW_DATA", "OLD_MEMO", "NEW_MEMO"})
        copies.push_back(bindField(move, QStringLiteral("par") + column, log, column));
    // first() rewinds the fully fetched log, and one DELL_LOG_DATA row is inserted for each
    // LOG_DATA row.
    for (log.first(); !log.eof(); log.next()) {
        code.setInteger(log.field(codeField).asInteger());
        copyFields(copies);
        move.execSql();
    }
}

void ArchiveCareRecords(Query& cases, Query& move, const QString& shownName) {
    // Several parameters take a differently named field of the joined query. For example,
    // parPLACE_CODE takes RISKPLACE and parCASENAIYOIID takes CASENAIYOU, not the stored codes.
    static const std::pair<const char*, const char*> fields[] = {
        {"parDAY_STRING", "DAY_STRING"},   {"parTIME_STRING", "TIME_STRING"}, {"parSTAFF_NAME", "STAFF_NAME"},
        {"parCASE_RISK", "CASE_RISK2"},    {"parCASENAIYOIID", "CASENAIYOU"}, {"parPLACE_CODE", "RISKPLACE"},
        {"parCASEJYUUYOU", "CASEJYUUYOU"}, {"parMNEGER_NAME", "MNEGER_NAME"}, {"parYNCSHIJI", "YNCSHIJI"},
        {"parCHECK_1", "CHECK_1"},         {"parCHECK_2", "CHECK_2"},         {"parCASEKIROKU", "CASEKIROKU"},
        {"parCSAESHIJI", "CSAESHIJI"},
    };
    if (cases.isEmpty())
        return;
    move.setSql(
        " insert into DELL_CASEDATA              ( NAME_CODE       , NAME           , CASECT ,     "
        "DAY_STRING      , TIME_STRING    ,     STAFF_NAME      , CASE_RISK      ,     CASENAIYOIID    "
        ", PLACE_CODE     ,     CASEKIROKU      , CASEJYUUYOU    ,     MNEGER_NAME     , CSAESHIJI     "
        " ,     YNCSHIJI        ,  CHECK_1       , CHECK_2 )  values                                ( "
        ":parNAME_CODE   , :parNAME        , :parCASECT ,    :parDAY_STRING  , :parTIME_STRING ,    "
        ":parSTAFF_NAME  , :parCASE_RISK   ,    :parCASENAIYOIID, :parPLACE_CODE  ,    :parCASEKIROKU  , "
        ":parCASEJYUUYOU ,    :parMNEGER_NAME , :parCSAESHIJI   ,    :parYNCSHIJI    , :parCHECK_1     , "
        ":parCHECK_2 )");
    // NAME is the shown name passed in, the same for every record, and is not read from CASEDATA.
    move.paramByName("parNAME").setString(shownName);
    platform::db::Param& code = move.paramByName("parNAME_CODE");
    platform::db::Param& number = move.paramByName("parCASECT");
    const int codeField = cases.fieldIndex("NAMECODE");
    const int numberField = cases.fieldIndex("CASECT");
    std::vector<FieldCopy> copies;
    for (const auto& [param, field] : fields)
        copies.push_back(bindField(move, param, cases, field));
    // One insert per record. CASECT is copied so each archived record keeps its number.
    for (cases.first(); !cases.eof(); cases.next()) {
        code.setInteger(cases.field(codeField).asInteger());
        number.setInteger(cases.field(numberField).asInteger());
        copyFields(copies);
        move.execSql();
    }
}

// DELL_JYOHOU's columns and where each comes from: the JYOHOU query (1) or the JYOHOU2 query (2),
// and the field (a master's text for a code column).
struct InfoColumn {
    const char* column;
    // In ArchiveResidentInfo, 1 reads from the JYOHOU query and any other value reads from the
    // JYOHOU2 query.
    int source;
    const char* field;
};
// The order here sets the column order of the insert. A field missing from its query makes
// bindField throw before anything is written.
const InfoColumn InfoTexts[] = {
    {"BOKE_CODE", 1, "BOKE"},         {"BOKEUGOKI", 1, "BOKEUGOKI"},
    {"BOKENINCHI", 1, "BOKENINCHI"},  {"BOKEOTHER", 1, "BOKEOTHER"},
    {"ME_CODE", 1, "MIERU"},          {"MEOTHER", 1, "MEOTHER"},
    {"MIMI_CODE", 1, "MIMI"},         {"MIMIOTHER", 1, "MIMIOTHER"},
    {"KOTOBA_CODE", 1, "KOTOBA"},     {"KOTOBAOTHER", 1, "KOTOBAOTHER"},
    {"HAI_CODE", 1, "HAI"},           {"HAIOTHER", 1, "HAIOTHER"},
    {"IDI_CODE", 1, "IDO"},           {"IDOOTHER", 1, "IDOOTHER"},
    {"IJYO_CODE", 1, "IJYO"},         {"IJYOOTHER", 1, "IJYOOTHER"},
    {"MESHI_CODE", 1, "MESHI"},       {"MESHIOTHER", 1, "MESHIOTHER"},
    {"KOME_CODE", 1, "KOME"},         {"KOMEOTHER", 1, "KOMEOTHER"},
    {"OKAZU_CODE", 1, "OKAZU"},       {"OKAZUOTHER", 1, "OKAZUOTHER"},
    {"FURO_CODE", 1, "FURO"},         {"FUROOTHER", 1, "FUROOTHER"},
    {"KANSEN_CODE", 1, "KANSEN"},     {"KANSENOTHER", 1, "KANSENOTHER"},
    {"MAHI_CODE", 1, "MAHI"},         {"MAHIOTHER", 1, "MAHIOTHER"},
    {"KETUATU", 1, "KETUATU"},        {"TAION", 1, "TAION"},
    {"TAKASA", 2, "TAKASA"},          {"OMOSA", 2, "OMOSA"},
    {"ARERUGI_CODE", 2, "ARERUGI"},   {"ARERUGI_OTHER", 2, "ARERUGI_OTHER"},
    {"BENPI_CODE", 2, "BENPI"},       {"BENPI_OTHER", 2, "BENPI_OTHER"},
    {"HIFU_CODE", 2, "HIFU"},         {"HIFU_OTHER", 2, "HIFU_OTHER"},
    {"SUIMIN_CODE", 2, "SUIMIN"},     {"SUIMIN_OTHER", 2, "SUIMIN_OTHER"},
    {"ENGE_CODE", 2, "ENGE"},         {"ENGE_OTHER", 2, "ENGE_OTHER"},
    {"IREBA_CODE", 2, "IREBA"},       {"IREBA_OTHER", 2, "IREBA_OTHER"},
    {"JYOKUSOU_CODE", 2, "JYOKUSOU"}, {"JYOKUSOU_OTHER", 2, "JYOKUSOU_OTHER"},
    {"SEISHINN_CODE", 2, "SEISHINN"}, {"SEISHIN_OTHER", 2, "SEISHIN_OTHER"},
    {"KUCH_CODE", 2, "KUCH"},         {"KUCHI_OTHER", 2, "KUCHI_OTHER"},
};
// Memo columns, which follow all of InfoTexts in the insert.
const InfoColumn InfoMemos[] = {
    {"KAIGOOTHER", 1, "KAIGOOTHER"}, {"NOWLIVE", 2, "NOWLIVE"},         {"BYOKI_NOW", 2, "BYOKI_NOW"},
    {"BYOKI_OLD", 2, "BYOKI_OLD"},   {"MEDICAL_NOW", 2, "MEDICAL_NOW"}, {"SEIKATU", 2, "SEIKATU"},
    {"IRYOU", 2, "IRYOU"},           {"SONOTA", 2, "SONOTA"},
};

// The insert names every column of both lists. A parameter whose source row is missing is never
// bound, so that column is not given a value here.
void ArchiveResidentInfo(Query& info, Query& info2, Query& move, const QString& shownName,
                         const QString& delDay) {
    // The statement from the fixed column list above: NAME_CODE, NAME, DEL_DAY, the texts, the memos.
    QStringList columns{"NAME_CODE", "NAME", "DEL_DAY"};
    for (const InfoColumn& c : InfoTexts)
        columns << c.column;
    for (const InfoColumn& c : InfoMemos)
        columns << c.column;
    QStringList params;
    for (const QString& c : columns)
        params << ":par" + c;
    move.setSql(" insert into DELL_JYOHOU ( " + columns.join(", ") + " ) values ( " + params.join(", ") +
                " )");

    // NAME_CODE comes from the JYOHOU row, or is 0 when the resident has none.
    move.paramByName("parNAME_CODE").setInteger(info.eof() ? 0 : info.fieldByName("NAME_CODE").asInteger());
    move.paramByName("parNAME").setString(shownName);
    move.paramByName("parDEL_DAY").setString(delDay);
    std::vector<FieldCopy> copies;
    for (const auto list : {std::span<const InfoColumn>(InfoTexts), std::span<const InfoColumn>(InfoMemos)})
        for (const InfoColumn& c : list) {
            const Query& from = c.source == 1 ? info : info2;
            if (!from.eof()) // a resident without the row: the columns stay NULL
                copies.push_back(bindField(move, QStringLiteral("par") + c.column, from, c.field));
        }
    copyFields(copies);
    // One DELL_JYOHOU row is written even when both info queries are empty.
    move.execSql();
}

// The same query is given each delete in turn, and setSql replaces its statement every time.
void deleteRows(Query& q, const QString& sql, int nameCode) {
    q.setSql(sql);
    q.paramByName("parCODE").setInteger(nameCode);
    q.execSql();
}

} // namespace

ResidentDeleted::ResidentDeleted()
    : std::runtime_error("この利用者は他の端末で削除されました。入力は保存されていません。") {}

ResidentAlreadyDeleted::ResidentAlreadyDeleted()
    : std::runtime_error("この利用者は他の端末で既に削除されています。") {}

ResidentNotAsChosen::ResidentNotAsChosen()
    : std::runtime_error("この利用者は選択した後に他の端末で削除または変更されています。何も削除されていません。"
                         "利用者名を選択し直してください。") {}

// Locks the resident's row for tr. Only a concurrent-update error is retried. Example: attempts 1
// to 9 failing that way loop again, but a failure on attempt 10, or any other error, is rethrown.
// ResidentDeleted is not a DbError, so a missing row leaves the loop at once.
void LockResident(platform::db::Database* db, platform::db::Transaction* tr, int nameCode) {
    for (int attempt = 1;; ++attempt) {
        try {
            Query q(db, tr);
            q.setSql("select NAME_CODE from NAME where NAME_CODE = :parCODE with lock");
            q.paramByName("parCODE").setInteger(nameCode);
            q.open();
            if (q.eof())
                throw ResidentDeleted();
            return;
        } catch (const platform::db::DbError& e) {
            if (attempt >= 10 || !platform::db::isConcurrentUpdate(e))
                throw;
        }
    }
}

void DeleteResidentCompletely(const Files& files, int nameCode, const QVariantMap& chosen, const QString& shownName,
                              const QString& delDay) {
    // One snapshot over the four files: the archive reads and the deletes see the same rows, a row
    // another workstation holds fails the whole deletion at once, and two-phase commit makes the
    // four files change together. Destroyed without a commit, it rolls back.
    platform::db::Transaction tr;
    // All four databases join one transaction, so the reads, archive inserts and deletes share its
    // snapshot.
    for (platform::db::Database* db : {files.name.db, files.log.db, files.caseData.db, files.archive.db})
        tr.addDatabase(db);
    tr.setParams({"concurrency", "nowait"});
    tr.setDefaultAction(platform::db::EndAction::Rollback);

    Query name(files.name.db, &tr);
    Query info(files.name.db, &tr);
    Query info2(files.name.db, &tr);
    Query log(files.log.db, &tr);
    Query cases(files.caseData.db, &tr);
    // move writes to the archive file. The other five queries read the name, log and case files.
    Query move(files.archive.db, &tr);

    // The rows the deletion screen showed, read again in this snapshot.
    OpenResidentRow(name, nameCode);
    if (name.eof())
        throw ResidentAlreadyDeleted();
    // The code alone does not name the resident shown: deleted and given to someone else meanwhile, or
    // changed, the row is not the one the user chose.
    if (RowValues(name) != chosen)
        throw ResidentNotAsChosen();
    // These are read only after the row is confirmed, so a refused deletion stops before them.
    OpenResidentChangeLog(log, nameCode);
    OpenResidentCareRecords(cases, nameCode);
    OpenResidentInfo(info, nameCode);
    OpenResidentInfo2(info2, nameCode);

    // Every archive insert runs before any delete, while the queries still stand on the rows they
    // read.
    ArchiveResidentName(name, move);
    ArchiveChangeLog(log, move);
    ArchiveCareRecords(cases, move, shownName);
    ArchiveResidentInfo(info, info2, move, shownName, delDay);

    // FZIP and PHOTO are keyed by F_ZIP_CODE and PHOTO_CODE, which are matched against the same
    // resident code.
    Query del(files.name.db, &tr);
    for (const char* sql :
         {"delete from NAME where NAME_CODE = :parCODE", "delete from JYOHOU where NAME_CODE = :parCODE",
          "delete from JYOHOU2 where NAME_CODE = :parCODE", "delete from FZIP where F_ZIP_CODE = :parCODE",
          "delete from PHOTO where PHOTO_CODE = :parCODE",
          "delete from RYUIJIKOU where NAME_CODE = :parCODE"})
        deleteRows(del, sql, nameCode);
    // The log and case queries, their rows already copied, now run their own files' deletes.
    deleteRows(log, "delete from LOG_DATA where NAME_CODE = :parCODE", nameCode);
    deleteRows(cases, "delete from CASEDATA where NAMECODE = :parCODE", nameCode);
    // Only here do the archive rows and the deletes in all four files take effect.
    tr.commit();
}

// There is no lock and no existence check here, so an unknown code changes no row.
void SetResidentShown(const Files& files, int nameCode, int nameYn, const QString& batDate) {
    Query q(files.name.db, files.name.tr);
    q.setSql("update NAME                   set NAMEYN      = :parYN  ,      BATDATE     = :parDATE   where "
             "NAME_CODE = :parCODE  ");
    q.paramByName("parYN").setInteger(nameYn);
    q.paramByName("parDATE").setString(batDate);
    q.paramByName("parCODE").setInteger(nameCode);
    q.execSql();
}

void SetResidentGroup(const Files& files, int nameCode, int groupNo) {
    Query q(files.name.db, files.name.tr);
    q.setSql(" update NAME  set                 GROUP_NO        = :parGROUP_NO   where NAME_CODE = "
             ":parNAME_CODE ");
    q.paramByName("parGROUP_NO").setInteger(groupNo);
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.execSql();
}

// Numbered like AddStaff: insertNumbered picks the GPNO and the callback inserts with it. The
// caller commits.
int AddGroup(const Files& files, const QString& groupName) {
    RefuseBlank(groupName);
    Query q(files.name.db, files.name.tr);
    return platform::db::insertNumbered(*files.name.tr, {{files.name.db, "GROUP_NO", "GPNO"}},
                                        [&](int number) {
                                            q.setSql(" insert into GROUP_NO       (GPNO     , GP_NAME     )  "
                                                     "values                     (:parGPNO , "
                                                     ":parGP_NAME ) ");
                                            q.paramByName("parGPNO").setInteger(number);
                                            q.paramByName("parGP_NAME").setString(groupName);
                                            q.execSql();
                                        });
}

void RenameGroup(const Files& files, int groupNo, const QString& groupName) {
    RefuseBlank(groupName);
    Query q(files.name.db, files.name.tr);
    q.setSql(" update GROUP_NO  set   GP_NAME = :parGP_NAME  where GPNO = :parGPNO ");
    q.paramByName("parGP_NAME").setString(groupName);
    q.paramByName("parGPNO").setInteger(groupNo);
    q.execSql();
}

// Opened without fetching all rows and in no set order.
void OpenResidentNames(Query& q) {
    OpenStatement(q, "select NAME_CODE, NAME from NAME");
}

int ResidentGroupNo(Query& q, int nameCode) {
    // Closed before and after, so the caller's query can be reused. An unknown resident gives
    // group 0.
    q.close();
    q.setSql("select GROUP_NO from NAME where NAME_CODE = :ParNAME_NO");
    q.paramByName("ParNAME_NO").setInteger(nameCode);
    q.open();
    const int group = q.eof() ? 0 : q.fieldByName("GROUP_NO").asInteger();
    q.close();
    return group;
}

void OpenGroups(Query& q) {
    OpenStatement(q, "select * from GROUP_NO");
}

void OpenNoteGroups(Query& q) {
    OpenStatement(q, " select * from GROUP_NO ");
}

void OpenExcretionGroups(Query& q) {
    OpenStatement(q, " select * from GROUP_NO");
}

// Adds NYUSYO_DAY and TOKUYO_IN to NAME where a probe select on the column fails. If the alter
// fails, the error is rethrown only when ColumnExists still finds no column, so another program
// adding it at the same moment is not an error.
void EnsureNameColumns(const File& name) {
    for (const char* column : {"NYUSYO_DAY", "TOKUYO_IN"}) {
        Query q(name.db, name.tr);
        try {
            // The column name comes from the fixed pair above.
            q.setSql(QString(" select %1 from NAME ").arg(column));
            q.open();
            q.close();
            continue;
        } catch (const std::exception&) {
            // whatever the cause: the addition below reports a real failure
        }
        try {
            q.setSql(QString(" alter table NAME add %1 VARCHAR(30)").arg(column));
            q.execSql();
            // Committed at once, retaining, so the name transaction stays open for the program.
            name.tr->commitRetaining();
        } catch (const std::exception&) {
            // Undoes the failed alter and nothing else, keeping the transaction open.
            name.tr->rollbackRetaining();
            if (!ColumnExists(name, "NAME", column))
                throw;
        }
    }
}

// Finds NAME rows whose reading holds full-width kana or the ideographic space and turns each into
// the stored form with StoredReading. Each row is updated only if it still holds the reading read.
// Returns how many rows were set.
int ConvertFullWidthReadings(const File& name) {
    // Full-width kana and the ideographic space: what the old input method never stored.
    const auto fullWidth = [](const QString& text) {
        for (QChar c : text)
            if (c.unicode() == 0x3000 || (c.unicode() >= 0x3041 && c.unicode() <= 0x30FE))
                return true;
        return false;
    };
    std::vector<std::pair<int, QString>> found;
    {
        Query q(name.db, name.tr);
        // Only readings that sort before the kana rows' first letter: the ones no picker lists.
        q.close();
        q.setSql(" select NAME_CODE, FURIGANA from NAME where FURIGANA < :parFIRST ");
        q.paramByName("parFIRST").setString(QStringLiteral("ｱ"));
        q.open();
        q.fetchAll();
        for (q.first(); !q.eof(); q.next()) {
            const QString reading = q.fieldByName("FURIGANA").asString();
            if (fullWidth(reading))
                found.emplace_back(q.fieldByName("NAME_CODE").asInteger(), reading);
        }
    }
    if (found.empty())
        return 0;
    int set = 0;
    try {
        Query update(name.db, name.tr);
        // The FURIGANA = :parOLD test sets nothing when the reading changed after it was read.
        // rowsAffected is then 0 and the row is not counted.
        update.setSql(" update NAME set FURIGANA = :parNEW where NAME_CODE = :parCODE and FURIGANA = :parOLD ");
        for (const auto& [code, reading] : found) {
            QString stored;
            try {
                stored = StoredReading(reading);
            } catch (const ReadingRefused&) {
                continue; // not a reading this can mend; the entry form asks for a new one
            }
            update.paramByName("parNEW").setString(stored);
            update.paramByName("parCODE").setInteger(code);
            update.paramByName("parOLD").setString(reading);
            try {
                update.execSql();
            } catch (const platform::db::DbError& e) {
                // Another program starting at the same time sets the same readings: a row it holds
                // or set meanwhile is its to set. The failed statement alone is undone.
                if (!platform::db::isLockConflict(e))
                    throw;
                continue;
            }
            // Counts rows actually changed, so a reading another program already set adds nothing.
            set += update.rowsAffected() > 0 ? 1 : 0;
        }
        // One commit covers all the updates. Any other failure rolls back every update made here
        // and rethrows.
        name.tr->commitRetaining();
    } catch (...) {
        name.tr->rollbackRetaining();
        throw;
    }
    return set;
}

void OpenPickerResidents(Query& q, const PickerFilter& f) {
    // A row is listed when any one of its five service flags equals the filter's value for that
    // flag, and only shown residents (NAMEYN = 1) are included.
    QString sql =
        "select *  from NAME  where                                  ((InTokuyo  = :ParInTok )  or  (InShort   = :ParInSho ) or  (InDays     = :ParInDay )  or  (OutKaigo  = :ParOutKa ) or  (OutKango   = :ParOutKn )) and (NAMEYN    = 1         ) ";
    // Without bounds every reading: one stored before readings were checked (kanji, letters) is in
    // no kana row, and the resident is reached here to correct it.
    const bool bounded = !f.kanaFrom.isEmpty() || !f.kanaTo.isEmpty();
    // Both bounds are added and bound together whenever either is set.
    if (bounded)
        sql += " and ((FURIGANA >= :parF_1   )  and (FURIGANA <= :parF_2    ))   ";
    // The group is a number of the picker's own list, never typed text.
    if (f.group != 0)
        sql += " and (GROUP_NO = " + QString::number(f.group) + " ) ";
    // Ordered by reading in every case, bounded or not.
    sql += " order by FURIGANA ";
    q.close();
    q.setSql(sql);
    if (bounded) {
        q.paramByName("parF_1").setString(f.kanaFrom);
        q.paramByName("parF_2").setString(f.kanaTo);
    }
    q.paramByName("ParInTok").setInteger(f.inTokuyo);
    q.paramByName("ParInSho").setInteger(f.inShort);
    q.paramByName("ParInDay").setInteger(f.inDays);
    q.paramByName("ParOutKa").setInteger(f.outKaigo);
    q.paramByName("ParOutKn").setInteger(f.outKango);
    q.open();
    q.fetchAll();
}

QStringList InsurerList(const Files& files) {
    Query q(files.name.db, files.name.tr);
    // Distinct insurers of shown residents, in the order the database returns them.
    q.setSql("select distinct HOKENSYA from NAME where NAMEYN = 1");
    QStringList insurers;
    // Read row by row without fetchAll.
    for (q.open(); !q.eof(); q.next())
        insurers << q.field(0).asString();
    return insurers;
}

ResidentInsurer ReadResidentInsurer(const Files& files, int nameCode) {
    Query q(files.name.db, files.name.tr);
    q.setSql("select * from NAME where NAME_CODE = :parCODE");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    // With no row, the default ResidentInsurer (not found) comes back. A hidden resident is found
    // like any other.
    if (q.eof())
        return {};
    return {true, q.fieldByName("NAME").asString(), q.fieldByName("HOKENSYA").asString()};
}

void WriteInsurer(const Files& files, int nameCode, const QString& hokensya) {
    LockResident(files.name.db, files.name.tr, nameCode); // deleted meanwhile: said, nothing stored
    Query q(files.name.db, files.name.tr);
    q.setSql(" update NAME set HOKENSYA = :parHOKEN where NAME_CODE = :parCODE");
    q.paramByName("parHOKEN").setString(hokensya);
    q.paramByName("parCODE").setInteger(nameCode);
    q.execSql();
}

void OpenResidentsWithoutAdmission(Query& q) {
    // Home residents still shown who have no admission date yet, in reading order.
    openAll(q, " select * from NAME  where (TOKUYO_IN is Null)  and INTOKUYO = 1  and NAMEYN   = 1  order by FURIGANA ");
}

void WriteAdmissionDate(const Files& files, int nameCode, const QString& tokuyoIn) {
    LockResident(files.name.db, files.name.tr, nameCode); // deleted meanwhile: said, nothing stored
    Query q(files.name.db, files.name.tr);
    q.setSql(" update NAME set  TOKUYO_IN = :parTOKUYO_IN  where NAME_CODE = :parNAME_CODE ");
    q.paramByName("parTOKUYO_IN").setString(tokuyoIn);
    q.paramByName("parNAME_CODE").setInteger(nameCode);
    q.execSql();
}

namespace {

// clang-format off
// By group: all, women, men.
const char* const kCareAndBirthSql[] = {
    " select KAOGODO_CODE,DATESTRING from NAME  inner join JYOHOU on NAME.NAME_CODE = JYOHOU.NAME_CODE  where INTOKUYO = 1 and  NAMEYN = 1 ",
    " select KAOGODO_CODE,DATESTRING from NAME  inner join JYOHOU on NAME.NAME_CODE = JYOHOU.NAME_CODE  where INTOKUYO = 1 and  NAMEYN = 1 and SEX_ST = \"女性\"",
    " select KAOGODO_CODE,DATESTRING from NAME  inner join JYOHOU on NAME.NAME_CODE = JYOHOU.NAME_CODE  where INTOKUYO = 1 and  NAMEYN = 1 and SEX_ST = \"男性\"",
};
// Women, then men.
const char* const kAdmissionSql[] = {
    " select TOKUYO_IN from NAME  where  INTOKUYO = 1  and    NAMEYN   = 1  and not(TOKUYO_IN is null)  and SEX_ST = \"女性\"  ",
    " select TOKUYO_IN from NAME  where  INTOKUYO = 1  and    NAMEYN   = 1  and not(TOKUYO_IN is null)  and SEX_ST = \"男性\"  ",
};
// clang-format on

} // namespace

std::vector<CareAndBirth> HomeResidentsCareAndBirth(const Files& files, FigureGroup group) {
    Query q(files.name.db, files.name.tr);
    // The enum's value indexes kCareAndBirthSql directly, so the array's order (all, women, men)
    // has to follow FigureGroup's values.
    q.setSql(kCareAndBirthSql[static_cast<int>(group)]);
    std::vector<CareAndBirth> rows;
    for (q.open(); !q.eof(); q.next()) {
        CareAndBirth r;
        // A NULL care level leaves careLevel as CareAndBirth holds it by default.
        if (!q.field(0).isNull())
            r.careLevel = q.field(0).asInteger();
        r.birth = q.field(1).asString();
        rows.push_back(r);
    }
    return rows;
}

QStringList AdmissionDates(const Files& files, FigureGroup group) {
    // All is refused because the admission dates are read separately for women and for men.
    if (group == FigureGroup::All)
        throw std::logic_error("入所日は女性と男性で別に読みます");
    Query q(files.name.db, files.name.tr);
    // With All excluded, any group other than Women reads the men's dates.
    q.setSql(kAdmissionSql[group == FigureGroup::Women ? 0 : 1]);
    QStringList dates;
    for (q.open(); !q.eof(); q.next())
        dates << q.field(0).asString();
    return dates;
}

} // namespace store
