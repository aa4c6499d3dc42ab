/*
 * Writes and reads a resident's basic information across the NAME, JYOHOU, JYOHOU2, FZIP and PHOTO
 * tables of the resident database, all keyed by the same resident code. An insert takes a fresh
 * code from insertNumbered over every column where a resident code may still appear, then writes
 * the five rows inside one callback. An update locks the resident, then runs four or five updates
 * on one reused query, and each update must hit a row. Record maps are bound to parameters by
 * column name through setRowParams and setValue. The remaining functions read master lists, doctor
 * and care-manager rows and phrase tables for the entry form.
 */
#include "store/BasicInfo.h"

#include "store/Catalogue.h"
#include "store/BlankText.h"
#include "store/Files.h"
#include "store/Reading.h"
#include "store/Residents.h"
#include "store/Statement.h"
#include "platform/db/Database.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"

namespace store {

namespace {

// clang-format off
const char* const kNameInsert =
    "insert into NAME                          (NAME_CODE    , NAME        , FURIGANA ,   SEX_ST       , DATESTRING  , KAIGONO  ,   WEL_END_DATE , HOKENSYA    , BATDATE ,    INTOKUYO     , INSHORT     , INDAYS   ,   OUTKAIGO     , OUTKANGO    ,              PHOTO_CODE   , NAMEYN      , GROUP_NO ,   TOKUYO_IN   ,                            SUB_GP1      , SUB_GP2     , SUB_GP3  ,   SUB_GP4      , SUB_GP5  )                 values                                   (:parCode_NO  , :parNameDAT , :parFuri    , :parSEX      , :parDATEST  , :parKaiNo   , :parWEL_END  , :parHOKENSYA, :parBATDATE , :parInTok    , :parInSho   , :parInDay   , :parOutKa    , :parOutKn   ,               :parPhotoCo  , 1           , 0           , :parTOKUYO_IN,                            0            , 0           , 0           , 0            , 0     )                    ";
// Every JYOHOU parameter is its column name with the par prefix, except KOUSHIN_DAY, whose
// parameter is parKOSHIN_DAY; setRowParams maps that one column by name.
const char* const kJyohouInsert =
    " insert into JYOHOU                                     (Name_Code       , KMAN_CODE      , KEAOTHER        ,   DC_CODE         ,DCOTHER         , F_ZIP_CODE      ,   KAOGODO_CODE    ,BOKE_CODE       , BOKEUGOKI       ,   BOKENINCHI      ,BOKEOTHER       , ME_CODE         ,   MEOTHER         ,MIMI_CODE       , MIMIOTHER       ,   KOTOBA_CODE     ,KOTOBAOTHER     , HAI_CODE        ,   HAIOTHER        ,IDI_CODE        , IDOOTHER        ,   IJYO_CODE       ,IJYOOTHER       , MESHI_CODE      ,   MESHIOTHER      ,KOME_CODE       , KOMEOTHER       ,   OKAZU_CODE      ,OKAZUOTHER      , FURO_CODE       ,   FUROOTHER       ,KANSEN_CODE     , KANSENOTHER     ,   MAHI_CODE       ,MAHIOTHER       , KETUATU         ,   TAION           ,KAIGOOTHER      , STARTDAY        ,   TAIKIDAY        ,HOKEN           , NENKIN          ,   KOUSHIN_DAY  )                                        values                                                 (:parName_Code   , :parKMAN_CODE  , :parKEAOTHER    ,   :parDC_CODE     , :parDCOTHER    , :parF_ZIP_CODE  ,   :parKAOGODO_CODE, :parBOKE_CODE  , :parBOKEUGOKI   ,   :parBOKENINCHI  , :parBOKEOTHER  , :parME_CODE     ,   :parMEOTHER     , :parMIMI_CODE  , :parMIMIOTHER   ,   :parKOTOBA_CODE , :parKOTOBAOTHER, :parHAI_CODE    ,   :parHAIOTHER    , :parIDI_CODE   , :parIDOOTHER    ,   :parIJYO_CODE   , :parIJYOOTHER  , :parMESHI_CODE  ,   :parMESHIOTHER  , :parKOME_CODE  , :parKOMEOTHER   ,   :parOKAZU_CODE  , :parOKAZUOTHER , :parFURO_CODE   ,   :parFUROOTHER   , :parKANSEN_CODE, :parKANSENOTHER ,   :parMAHI_CODE   , :parMAHIOTHER  , :parKETUATU     ,   :parTAION       , :parKAIGOOTHER , :parSTARTDAY    ,   :parTAIKIDAY    , :parHOKEN      , :parNENKIN      ,   :parKOSHIN_DAY )                                     ";
// F_ZIP_CODE is not taken from the record: callers skip it in setRowParams and bind it to the
// resident code, so the FZIP row shares the resident's code.
const char* const kFzipInsert =
    " insert into FZIP                                     (F1NAME   , F1ZIPNO , F1ZIP1      , F1ZIP2 ,           F1TEL1   , F1TEL2  , F1OTHER     ,                    F2NAME   , F2ZIPNO , F2ZIP1      , F2ZIP2 ,           F2TEL1   , F2TEL2  , F2OTHER     ,                    F1TUZUKI , F2TUZUKI, F_ZIP_CODE)                      values                                               (:parF1NAME  , :parF1ZIPNO , :parF1ZIP1    , :parF1ZIP2 , :parF1TEL1  , :parF1TEL2  , :parF1OTHER   ,              :parF2NAME  , :parF2ZIPNO , :parF2ZIP1    , :parF2ZIP2 , :parF2TEL1  , :parF2TEL2  , :parF2OTHER   ,              :parF1TUZUKI, :parF2TUZUKI, :parF_ZIP_CODE )            ";
// PHOTO holds only the code and the image bytes, so both are bound directly rather than through
// setRowParams.
const char* const kPhotoInsert =
    " insert into PHOTO ( PHOTO_CODE   , PHOTO)  values( :parPHOTO_CODE  , :parPHOTO)      ";
// The update writes the same fixed values as the insert (NAMEYN 1, GROUP_NO and SUB_GP1 to SUB_GP5
// all 0), so saving a correction resets any group assignment made since the resident was stored.
const char* const kNameUpdate =
    " update NAME  set                                             NAME         = :parNameDAT  , FURIGANA     = :parFuri     ,  SEX_ST       = :parSEX      , DATESTRING   = :parDATEST   ,  KAIGONO      = :parKaiNo    , WEL_END_DATE = :parWEL_END  ,  HOKENSYA     = :parHOKENSYA , BATDATE      = :parBATDATE  ,  INTOKUYO     = :parInTok    , INSHORT      = :parInSho    ,  INDAYS       = :parInDay    , OUTKAIGO     = :parOutKa    ,  OUTKANGO     = :parOutKn    , PHOTO_CODE   = :parPhotoCo  ,  TOKUYO_IN    = :parTOKUYO_IN,                               NAMEYN       = 1            , GROUP_NO     = 0            ,  SUB_GP1      = 0            , SUB_GP2      = 0            ,  SUB_GP3      = 0            , SUB_GP4      = 0            ,  SUB_GP5      = 0                                             where NAME_CODE     = :parCode_NO                           ";
// F_ZIP_CODE is set here as well, so the caller rebinds it to the resident code and a JYOHOU row
// ends up pointing at the FZIP row of its own resident.
const char* const kJyohouUpdate =
    "  update JYOHOU  set                                                     KMAN_CODE    = :parKMAN_CODE    ,  KEAOTHER     = :parKEAOTHER     ,   DC_CODE      = :parDC_CODE      ,  DCOTHER      = :parDCOTHER      ,   F_ZIP_CODE   = :parF_ZIP_CODE   ,  KAOGODO_CODE = :parKAOGODO_CODE ,   BOKE_CODE    = :parBOKE_CODE    ,  BOKEUGOKI    = :parBOKEUGOKI    ,   BOKENINCHI   = :parBOKENINCHI   ,  BOKEOTHER    = :parBOKEOTHER    ,   ME_CODE      = :parME_CODE      ,  MEOTHER      = :parMEOTHER      ,   MIMI_CODE    = :parMIMI_CODE    ,  MIMIOTHER    = :parMIMIOTHER    ,   KOTOBA_CODE  = :parKOTOBA_CODE  ,  KOTOBAOTHER  = :parKOTOBAOTHER  ,   HAI_CODE     = :parHAI_CODE     ,  HAIOTHER     = :parHAIOTHER     ,   IDI_CODE     = :parIDI_CODE     ,  IDOOTHER     = :parIDOOTHER     ,   IJYO_CODE    = :parIJYO_CODE    ,  IJYOOTHER    = :parIJYOOTHER    ,   MESHI_CODE   = :parMESHI_CODE   ,  MESHIOTHER   = :parMESHIOTHER   ,   KOME_CODE    = :parKOME_CODE    ,  KOMEOTHER    = :parKOMEOTHER    ,   OKAZU_CODE   = :parOKAZU_CODE   ,  OKAZUOTHER   = :parOKAZUOTHER   ,   FURO_CODE    = :parFURO_CODE    ,  FUROOTHER    = :parFUROOTHER    ,   KANSEN_CODE  = :parKANSEN_CODE  ,  KANSENOTHER  = :parKANSENOTHER  ,   MAHI_CODE    = :parMAHI_CODE    ,  MAHIOTHER    = :parMAHIOTHER    ,   KETUATU      = :parKETUATU      ,  TAION        = :parTAION        ,   KAIGOOTHER   = :parKAIGOOTHER   ,  STARTDAY     = :parSTARTDAY     ,   TAIKIDAY     = :parTAIKIDAY     ,  HOKEN        = :parHOKEN        ,   NENKIN       = :parNENKIN       ,  KOUSHIN_DAY  = :parKOSHIN_DAY       where Name_Code  = :parName_Code                                     ";
// The key parameter is parName_code with a lower-case c; setRowParams compares names
// case-insensitively, so row keys still reach these parameters.
const char* const kJyohou2Update =
    " update JYOHOU2  set                                                      NOWLIVE       = :parNOWLIVE       , TAKASA        = :parTAKASA        ,  OMOSA         = :parOMOSA         , BYOKI_NOW     = :parBYOKI_NOW     ,  BYOKI_OLD     = :parBYOKI_OLD     , MEDICAL_NOW   = :parMEDICAL_NOW   ,  ARERUGI_CODE  = :parARERUGI_CODE  , ARERUGI_OTHER = :parARERUGI_OTHER ,  BENPI_CODE    = :parBENPI_CODE    , BENPI_OTHER   = :parBENPI_OTHER   ,  HIFU_CODE     = :parHIFU_CODE     , HIFU_OTHER    = :parHIFU_OTHER    ,  SUIMIN_CODE   = :parSUIMIN_CODE   , SUIMIN_OTHER  = :parSUIMIN_OTHER  ,  ENGE_CODE     = :parENGE_CODE     , ENGE_OTHER    = :parENGE_OTHER    ,  IREBA_CODE    = :parIREBA_CODE    , IREBA_OTHER   = :parIREBA_OTHER   ,  JYOKUSOU_CODE = :parJYOKUSOU_CODE , JYOKUSOU_OTHER= :parJYOKUSOU_OTHER,  SEISHINN_CODE = :parSEISHINN_CODE , SEISHIN_OTHER = :parSEISHIN_OTHER ,  KUCH_CODE     = :parKUCH_CODE     , KUCHI_OTHER   = :parKUCHI_OTHER   ,  SEIKATU       = :parSEIKATU       , IRYOU         = :parIRYOU         ,  SONOTA        = :parSONOTA                                               where Name_code = :parName_code                                         ";
const char* const kFzipUpdate =
    "  update FZIP  set                                    F1NAME   = :parF1NAME  , F1ZIPNO  = :parF1ZIPNO ,   F1ZIP1   = :parF1ZIP1  , F1ZIP2   = :parF1ZIP2  ,   F1TEL1   = :parF1TEL1  , F1TEL2   = :parF1TEL2  ,   F1OTHER  = :parF1OTHER , F2NAME   = :parF2NAME  ,   F2ZIPNO  = :parF2ZIPNO , F2ZIP1   = :parF2ZIP1  ,   F2ZIP2   = :parF2ZIP2  , F2TEL1   = :parF2TEL1  ,   F2TEL2   = :parF2TEL2  , F2OTHER  = :parF2OTHER ,   F1TUZUKI = :parF1TUZUKI, F2TUZUKI = :parF2TUZUKI    where F_ZIP_CODE = :parF_ZIP_CODE                 ";
const char* const kPhotoUpdate =
    " update PHOTO set PHOTO = :parPHOTO  where  PHOTO_CODE = :parPHOTO_CODE ";
// Seven of these columns (NOWLIVE, BYOKI_NOW, BYOKI_OLD, MEDICAL_NOW, SEIKATU, IRYOU, SONOTA) are
// memo columns in isMemoColumn and bind as blob text.
const char* const kJyohou2Insert =
    " insert into JYOHOU2  \t                            (Name_code    , NOWLIVE       , TAKASA         ,   OMOSA        , BYOKI_NOW     , BYOKI_OLD      ,   MEDICAL_NOW  , ARERUGI_CODE  , ARERUGI_OTHER  ,   BENPI_CODE   , BENPI_OTHER   , HIFU_CODE      ,   HIFU_OTHER   , SUIMIN_CODE   , SUIMIN_OTHER   ,   ENGE_CODE    , ENGE_OTHER    , IREBA_CODE     ,   IREBA_OTHER  , JYOKUSOU_CODE , JYOKUSOU_OTHER ,   SEISHINN_CODE,SEISHIN_OTHER  , \t                 KUCH_CODE    ,KUCHI_OTHER    , SEIKATU        ,   IRYOU        ,SONOTA                 )           values \t                                                 (:parName_code    ,:parNOWLIVE      ,:parTAKASA        ,  :parOMOSA        ,:parBYOKI_NOW    ,:parBYOKI_OLD     ,  :parMEDICAL_NOW  ,:parARERUGI_CODE ,:parARERUGI_OTHER ,  :parBENPI_CODE   ,:parBENPI_OTHER  ,:parHIFU_CODE     ,  :parHIFU_OTHER   ,:parSUIMIN_CODE  ,:parSUIMIN_OTHER  ,  :parENGE_CODE    ,:parENGE_OTHER   ,:parIREBA_CODE    ,  :parIREBA_OTHER  ,:parJYOKUSOU_CODE,:parJYOKUSOU_OTHER,  :parSEISHINN_CODE,:parSEISHIN_OTHER,                     :parKUCH_CODE    ,:parKUCHI_OTHER  ,:parSEIKATU       ,  :parIRYOU        ,:parSONOTA) \t                        ";
// clang-format on

// NAME's parameters are named apart from their columns.
const std::pair<const char*, const char*> kNameParams[] = {
    {"NAME", "parNameDAT"},        {"FURIGANA", "parFuri"},  {"SEX_ST", "parSEX"},
    {"DATESTRING", "parDATEST"},   {"KAIGONO", "parKaiNo"},  {"WEL_END_DATE", "parWEL_END"},
    {"HOKENSYA", "parHOKENSYA"},   {"INTOKUYO", "parInTok"}, {"INSHORT", "parInSho"},
    {"INDAYS", "parInDay"},        {"OUTKAIGO", "parOutKa"}, {"OUTKANGO", "parOutKn"},
    {"TOKUYO_IN", "parTOKUYO_IN"},
};

// Memo columns: their text goes in as a blob of Shift-JIS bytes.
bool isMemoColumn(const QString& column) {
    // The list is built once. The match is exact and case-sensitive, so record keys must be the
    // upper-case column names, as BasicInfoRecord requires.
    static const QStringList memos = {"NOWLIVE", "BYOKI_NOW", "BYOKI_OLD", "MEDICAL_NOW", "SEIKATU",
                                      "IRYOU",   "SONOTA",    "F1OTHER",   "F2OTHER"};
    return memos.contains(column);
}

// An invalid or null QVariant clears the parameter, so the column is written as NULL. A memo
// column binds the variant's string form through setBlobText, and any other column binds the
// variant unchanged.
void setValue(platform::db::Query& q, const QString& param, const QString& column, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        q.paramByName(param).clear();
    else if (isMemoColumn(column))
        q.paramByName(param).setBlobText(v.toString());
    else
        q.paramByName(param).setValue(v);
}

// Sets "par" + column for every column of the row that the statement names.
void setRowParams(platform::db::Query& q, const QVariantMap& row, const QString& skipColumn = {}) {
    // Parameter names are read once from the statement. A row key whose par-prefixed form matches
    // none of them is dropped, so a loaded row can carry more columns than the statement sets.
    const QStringList names = q.paramNames();
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        // The key column is skipped because the caller binds that parameter itself with the target
        // code after this call.
        if (it.key() == skipColumn)
            continue;
        // For example, key DC_CODE gives parDC_CODE, and key KOUSHIN_DAY gives parKOSHIN_DAY, the
        // spelling used in both JYOHOU statements.
        const QString param = it.key() == "KOUSHIN_DAY" ? QStringLiteral("parKOSHIN_DAY") : "par" + it.key();
        // The loop does not stop at the first match, so each parameter whose name equals the key
        // apart from case is set.
        for (const QString& n : names)
            if (n.compare(param, Qt::CaseInsensitive) == 0)
                setValue(q, n, it.key(), it.value());
    }
}

// NAME columns are bound from the kNameParams table, not by prefix. The code then fills both the
// key and PHOTO_CODE, so a resident's photo row shares the resident's code. BATDATE is not in the
// table and is always written as the fixed text "--/--/--".
void setNameParams(platform::db::Query& q, const BasicInfoRecord& r, int code) {
    for (const auto& [column, param] : kNameParams) {
        // A column missing from r.name yields an invalid QVariant, which setValue writes as NULL.
        QVariant v = r.name.value(column);
        // A reading outside the stored form would hide the resident from every picker.
        if (v.isValid() && !v.isNull() && column == QLatin1String("FURIGANA"))
            v = StoredReading(v.toString());
        setValue(q, param, column, v);
    }
    q.paramByName("parCode_NO").setInteger(code);
    q.paramByName("parPhotoCo").setInteger(code);
    q.paramByName("parBATDATE").setString("--/--/--");
}

// Only closes the query and loads the SQL; callers bind parameters and execute afterwards. Closing
// first lets one Query run several statements in turn, as UpdateBasicInfo does.
void run(platform::db::Query& q, const char* sql) {
    q.close();
    q.setSql(QString::fromUtf8(sql));
}

// Executes an update and insists that it found its row.
void executeUpdate(platform::db::Query& q, const QString& table) {
    q.execSql();
    // A count below 1 means the WHERE clause found no row, for example a JYOHOU row that was never
    // written. The throw stops the remaining updates before they run.
    if (q.rowsAffected() < 1)
        throw BasicInfoRowMissing(table);
}

// Lists every column where a resident code may still be in use. highestNumber and insertNumbered
// pick a code above all of them. The first six entries are read in the resident database's
// transaction, the case-data entries in files.caseData.tr, and DELL_NAME in files.archive.tr.
std::vector<platform::db::NumberColumn> nameCodeColumns(const Files& files) {
    std::vector<platform::db::NumberColumn> columns = {
        {files.name.db, "NAME", "NAME_CODE"},
        // Rows a resident left behind in the other four tables would clash after the NAME row of the
        // same attempt was written: their codes are never offered.
        {files.name.db, "JYOHOU", "NAME_CODE"},
        {files.name.db, "JYOHOU2", "NAME_CODE"},
        {files.name.db, "FZIP", "F_ZIP_CODE"},
        {files.name.db, "PHOTO", "PHOTO_CODE"},
        // A note written for a resident while another workstation deleted it must never pass to the
        // next new resident.
        {files.name.db, "RYUIJIKOU", "NAME_CODE"},
        {files.caseData.db, "CASEDATA", "NAMECODE", files.caseData.tr},
        {files.caseData.db, "KANGODATA", "NAMECODE", files.caseData.tr},
        {files.caseData.db, "HAISETU_DATA", "NAME_CODE", files.caseData.tr},
    };
    // The insurance program creates HOKENDATA on its first start.
    if (TableExists(files.name, "HOKENDATA"))
        columns.push_back({files.name.db, "HOKENDATA", "X_NAME_CODE"});
    // A completely deleted resident's code is never given again: the archive would hold two people under
    // it. Read after NAME: a deletion has prepared its archive part before NAME's part commits, so a
    // code gone from NAME is in the archive by then (the read waits for the deletion's commit).
    if (files.archive.db)
        columns.push_back({files.archive.db, "DELL_NAME", "NAME_CODE", files.archive.tr});
    return columns;
}

// Reads only the first row and returns whether there was one. On a miss, into is left untouched,
// so a fresh map stays empty. When photo is given, only the PHOTO column's bytes are taken and
// into is not written.
bool selectRow(const Files& files, const char* sql, int code, QVariantMap& into, QByteArray* photo = nullptr) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(QString::fromUtf8(sql));
    q.paramByName("parCODE").setInteger(code);
    q.open();
    if (q.eof())
        return false;
    if (photo)
        *photo = q.fieldByName("PHOTO").asBytes();
    else
        into = RowValues(q);
    return true;
}

// The three column names choose which fields become the code and the two texts of each row, in the
// statement's order.
std::vector<PairedItem> pairedList(const Files& files, const char* sql, const char* code, const char* first,
                                   const char* second) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(QString::fromUtf8(sql));
    q.open();
    std::vector<PairedItem> items;
    for (; !q.eof(); q.next())
        items.push_back({q.fieldByName(code).asInteger(), q.fieldByName(first).asString(),
                         q.fieldByName(second).asString()});
    return items;
}

// Returns an empty map when the code has no row, which is how a resident without a doctor or care
// manager reads back.
QVariantMap rowByCode(const Files& files, const char* sql, int code) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(QString::fromUtf8(sql));
    q.paramByName("parCODE").setInteger(code);
    q.open();
    return q.eof() ? QVariantMap() : RowValues(q);
}

} // namespace

namespace {
// What staff call each table's part of the basic information.
QString partOf(const QString& table) {
    // Any table other than the four named here falls through to the last label, the one
    // UpdateBasicInfo's PHOTO update produces.
    if (table == "NAME")
        return QStringLiteral("基本情報");
    if (table == "JYOHOU")
        return QStringLiteral("生活情報・身体情報");
    if (table == "JYOHOU2")
        return QStringLiteral("健康情報");
    if (table == "FZIP")
        return QStringLiteral("家族情報");
    return QStringLiteral("写真");
}
} // namespace

// The message names the part through partOf, while table keeps the raw table name for callers that
// need to tell which update failed.
BasicInfoRowMissing::BasicInfoRowMissing(const QString& t)
    : std::runtime_error(QString("この利用者の%1のデータがデータベースにないため、訂正を保存できませんでした。"
                                 "何も保存されていません。管理者に連絡して、データを確かめてもらってください。")
                             .arg(partOf(t))
                             .toStdString()),
      table(t) {}

int PeekNextNameCode(const Files& files) {
    // Highest code over all listed columns, plus one. For example, NAME at most 40, CASEDATA at
    // most 45 and DELL_NAME at most 52 give 53. The value is read in the resident database's
    // transaction and is only a preview for the form.
    return int(platform::db::highestNumber(*files.name.tr, nameCodeColumns(files))) + 1;
}

// A blank name is refused before any query is built. All five queries share the resident database
// and its transaction.
int InsertBasicInfo(const Files& files, const BasicInfoRecord& r) {
    RefuseBlank(r.name.value("NAME").toString());
    platform::db::Query name(files.name.db, files.name.tr), jyohou(files.name.db, files.name.tr),
        jyohou2(files.name.db, files.name.tr), fzip(files.name.db, files.name.tr), photo(files.name.db, files.name.tr);
    // insertNumbered hands the lambda a candidate code and returns the code it settles on. Each
    // statement is loaded again with run inside the lambda, so a repeated call starts from fresh
    // SQL with the new code bound.
    return platform::db::insertNumbered(*files.name.tr, nameCodeColumns(files), [&](int code) {
        run(name, kNameInsert);
        setNameParams(name, r, code);
        name.execSql(); // a clash on the key stops here, before the other rows

        run(jyohou, kJyohouInsert);
        setRowParams(jyohou, r.jyohou, "NAME_CODE");
        // The resident code also serves as the JYOHOU row's FZIP link, matching the FZIP row
        // written below under the same code.
        jyohou.paramByName("parName_Code").setInteger(code);
        jyohou.paramByName("parF_ZIP_CODE").setInteger(code);
        jyohou.execSql();

        run(jyohou2, kJyohou2Insert);
        setRowParams(jyohou2, r.jyohou2, "NAME_CODE");
        jyohou2.paramByName("parName_code").setInteger(code);
        jyohou2.execSql();

        run(fzip, kFzipInsert);
        setRowParams(fzip, r.fzip, "F_ZIP_CODE");
        fzip.paramByName("parF_ZIP_CODE").setInteger(code);
        fzip.execSql();

        run(photo, kPhotoInsert);
        photo.paramByName("parPHOTO_CODE").setInteger(code);
        // The photo bytes are bound as they are in the record, with no conversion.
        photo.paramByName("parPHOTO").setBytes(r.photo);
        photo.execSql();
    });
}

// Steps run in a fixed order: blank check, lock, then NAME, JYOHOU, JYOHOU2, FZIP and, only when
// withPhoto is set, PHOTO. When withPhoto is false, the PHOTO row is neither written nor checked
// for existence.
void UpdateBasicInfo(const Files& files, int code, const BasicInfoRecord& r, bool withPhoto) {
    RefuseBlank(r.name.value("NAME").toString());
    LockResident(files.name.db, files.name.tr, code); // deleted meanwhile: said so, nothing stored
    platform::db::Query q(files.name.db, files.name.tr);
    run(q, kNameUpdate);
    setNameParams(q, r, code);
    // NAME goes first, so a missing NAME row throws before any other table is touched.
    executeUpdate(q, "NAME");

    run(q, kJyohouUpdate);
    setRowParams(q, r.jyohou, "NAME_CODE");
    q.paramByName("parName_Code").setInteger(code);
    // Rebinding F_ZIP_CODE to the resident code overrides whatever link the loaded JYOHOU row
    // carried.
    q.paramByName("parF_ZIP_CODE").setInteger(code);
    executeUpdate(q, "JYOHOU");

    run(q, kJyohou2Update);
    setRowParams(q, r.jyohou2, "NAME_CODE");
    q.paramByName("parName_code").setInteger(code);
    executeUpdate(q, "JYOHOU2");

    run(q, kFzipUpdate);
    setRowParams(q, r.fzip, "F_ZIP_CODE");
    q.paramByName("parF_ZIP_CODE").setInteger(code);
    executeUpdate(q, "FZIP");

    if (withPhoto) {
        run(q, kPhotoUpdate);
        q.paramByName("parPHOTO_CODE").setInteger(code);
        q.paramByName("parPHOTO").setBytes(r.photo);
        executeUpdate(q, "PHOTO");
    }
}

// Each table is read by its own query. A has-flag records whether the row exists, and its map
// stays empty otherwise. PHOTO fills r.photo, and the unused map only satisfies selectRow's
// signature.
BasicInfoRecord LoadBasicInfoRecord(const Files& files, int code) {
    BasicInfoRecord r;
    r.hasFzip = selectRow(files, "select * from FZIP where F_ZIP_CODE = :parCODE", code, r.fzip);
    r.hasJyohou = selectRow(files, "select * from JYOHOU where  NAME_CODE = :parCODE ", code, r.jyohou);
    r.hasJyohou2 = selectRow(files, "select * from JYOHOU2 where  NAME_CODE = :parCODE  ", code, r.jyohou2);
    r.hasName = selectRow(files, "select * from NAME where NAME_CODE = :parCODE", code, r.name);
    QVariantMap unused;
    r.hasPhoto = selectRow(files, " SELECT * FROM PHOTO WHERE PHOTO_CODE =:parCODE ", code, unused, &r.photo);
    return r;
}

// Fields are read by position, so each master table must hold the code in its first column and the
// text in its second.
std::vector<CodedItem> LookupItems(const Files& files, const QString& table, const QString& orderColumn) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql(" select * from " + table + " order by " + orderColumn);
    q.open();
    std::vector<CodedItem> items;
    for (; !q.eof(); q.next())
        items.push_back({q.field(0).asInteger(), q.field(1).asString()});
    return items;
}

std::vector<PairedItem> ActiveDoctors(const Files& files) {
    return pairedList(files, " select * from DOCTOR where DCYN = 1 order by DC_CODE ", "DC_CODE", "DCNAME",
                      "HOSPNAME");
}

std::vector<PairedItem> ActiveCareManagers(const Files& files) {
    return pairedList(files, " select * from KEAMANE where KMANYN = 1 order by KMAN_CODE ", "KMAN_CODE",
                      "KMANJIGYONAME", "KMANNAME");
}

// Unlike ActiveDoctors, this read does not filter on DCYN, so a resident's doctor who is no longer
// active still loads.
QVariantMap DoctorRow(const Files& files, int code) {
    return rowByCode(files, " select * from DOCTOR  where DC_CODE = :parCODE", code);
}

// Likewise, KMANYN is not checked here, so an inactive care manager's row is still returned.
QVariantMap CareManagerRow(const Files& files, int code) {
    return rowByCode(files, " select * from KEAMANE  where KMAN_CODE =     :parCODE", code);
}

// Reads from files.ini, not the resident database, and takes the phrase text from the second
// column by position.
QStringList PhraseItems(const Files& files, const QString& table) {
    platform::db::Query q(files.ini.db, files.ini.tr);
    q.setSql(" select * from " + table + " order by INI_NO");
    q.open();
    QStringList items;
    for (; !q.eof(); q.next())
        items << q.field(1).asString();
    return items;
}

} // namespace store
