/*
 * Runs the care-record statements of the record screens: a resident's records in several orders,
 * look-ups of typed items and places, the numbered insert, the sign-offs, and the deletion and
 * move of single records. Most functions take the caller's query, replace its statement, bind the
 * parameters and open or execute it, leaving the commit to the caller. Typed-text look-ups go
 * through OpenLookup, which leaves the query closed when the text is too long for its column, and
 * LookedUpCode, which reads the code and closes the query. The joined lists start from
 * CaseRecordSelect, so a record with no matching item, place or kind row is left out of them.
 */
#include "store/CaseRecords.h"

#include "store/Files.h"
#include "store/Statement.h"
#include "platform/db/Database.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"

#include <QStringList>
#include <stdexcept>

namespace store {

using platform::db::Query;

namespace {

// The statement as the care-record input has always sent it, blanks included.
// clang-format off
const QString CaseInsertSql = QStringLiteral(
    " insert into CASEDATA                                    (\t\t          NAMECODE\t   , SYOKUIN_CODE\t,              CASEKIROKU\t, CASENAIYOIID ,                             CASEJYUUYOU, SHIJI_CODE\t ,                             CSAESHIJI\t, YNCSHIJI\t   , GP_NO        ,              KANREN\t\t  , CASE_RISK\t   , PLACE_CODE\t  ,              CHECK_1\t  , CHECK_2\t     , TIME_STRING\t,              CHECK_10\t  , CHECK_20\t   , CHECK_30\t    ,              CHECK_40\t  , CHECK_50\t   ,  CHECK_60\t  ,              DAY_STRING\t,STAFF_NAME\t   , MNEGER_NAME)               values                                                  (                  :parNAMECODE     , :parSYOKUIN_CODE,   :parCASEKIROKU , :parCASENAIYOIID ,                     :parCASEJYUUYOU, :parSHIJI_CODE   ,                     :parCSAESHIJI  , :parYNCSHIJI     , :parGP_NO,          :parKANREN     , :parCASE_RISK    , :parPLACE_CODE  ,   :parCHECK_1    , :parCHECK_2      , :parTIME_STRING ,   :parCHECK_10   , :parCHECK_20     , :parCHECK_30    ,   :parCHECK_40   , :parCHECK_50     , :parCHECK_60    ,   :parDAY_STRING , :parSTAFF_NAME   , :parMNEGER_NAME) ");
// clang-format on

QString DayText(const QDate& day) {
    // Year, month and day are zero-padded, so these texts sort and compare in the same order as
    // the dates; OpenHandoverRecords relies on this for its day range.
    return day.toString("yyyy/MM/dd");
}

// The code in field of the look-up's row; 0 without one. q is closed afterwards.
int LookedUpCode(Query& q, const QString& text, int columnBytes, const char* field) {
    // A query left closed reads as eof, so a text too long for its column gives code 0, just like
    // a text with no row.
    OpenLookup(q, text, columnBytes);
    const int code = q.eof() ? 0 : q.fieldByName(field).asInteger();
    q.close();
    return code;
}

// The only column names SignOffCareRecord will put into its statement text.
const QStringList SignOffColumns{"CHECK_1",  "CHECK_2",  "CHECK_10", "CHECK_20",
                                 "CHECK_30", "CHECK_40", "CHECK_50", "CHECK_60"};

} // namespace

void OpenLookup(Query& q, const QString& text, int columnBytes) {
    q.close();
    // The length is counted in cp932 bytes, where a full-width character takes two: ten of them
    // make 20 bytes and still fit a 20-byte column, while eleven do not.
    if (platform::db::cp932Length(text) <= columnBytes)
        q.open();
}

void OpenRecordsByNumber(platform::db::Query& q, int nameCode) {
    q.close();
    q.setSql(" select * from CASEDATA where NAMECODE = :parCODE order by CASECT desc ");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
}

void DeleteCareRecord(platform::db::Query& q, int nameCode, int caseNo) {
    q.close();
    // The resident and the number must both match, so a number that belongs to another resident
    // deletes nothing.
    q.setSql(" delete from CASEDATA         where NAMECODE = :parN_CODE  and   CASECT   = :parC_CODE ");
    q.paramByName("parN_CODE").setInteger(nameCode);
    q.paramByName("parC_CODE").setInteger(caseNo);
    q.execSql();
}

void OpenRecordsByDay(platform::db::Query& q, int nameCode) {
    q.close();
    // DAY_STRING is ordered as text, which follows day order for days stored as zero-padded
    // "yyyy/MM/dd".
    q.setSql("select * From CASEDATA where NAMECODE = :parCODE order by DAY_STRING desc");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
}

int MoveCareRecord(platform::db::Query& q, int caseNo, const std::optional<QString>& staff, int toNameCode) {
    q.close();
    // Every value a parameter: a staff name may hold quotes. A record written without a staff name is
    // matched as such; "= ''" would never find it.
    // clang-format off
    if (!staff)
        q.setSql(" update CASEDATA set NAMECODE = :parNAMECODE where CASECT    = :parCASECT  and  STAFF_NAME is null");
    else
        q.setSql(" update CASEDATA set NAMECODE = :parNAMECODE where CASECT    = :parCASECT  and  STAFF_NAME = :parSTAFF");
    // clang-format on
    q.paramByName("parNAMECODE").setInteger(toNameCode);
    q.paramByName("parCASECT").setInteger(caseNo);
    if (staff)
        q.paramByName("parSTAFF").setString(*staff);
    q.execSql();
    // When the record's staff name differs from staff, nothing is changed and 0 comes back, so the
    // caller can tell that nothing was moved.
    return q.rowsAffected();
}

QString ResidentName(const Files& files, int nameCode) {
    Query q(files.name.db, files.name.tr);
    q.setSql("select * from NAME where NAME_CODE = :parCODE");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    // Reads NAME by field name from a select of every column; a code with no resident gives an
    // empty string.
    return q.eof() ? QString() : q.fieldByName("NAME").asString();
}

QString ResidentName(platform::db::Query& q, int nameCode) {
    q.close();
    q.setSql(" select NAME from NAME where NAME_CODE = :parCODE ");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    // Read by position because the statement selects NAME alone; closing afterwards leaves no
    // cursor open on q.
    const QString name = q.eof() ? QString() : q.field(0).asString();
    q.close();
    return name;
}

QString InputResidentName(Query& q, int nameCode) {
    Reopen(q, "select NAME from NAME where NAME_CODE = :parCODE_NO ");
    q.paramByName("parCODE_NO").setInteger(nameCode);
    q.open();
    // Unlike the overload above, q stays open on the resident's row after the name is read.
    return q.eof() ? QString() : q.fieldByName("NAME").asString();
}

void OpenCaseItemsByCode(Query& q, int caseRisk) {
    Reopen(q, " select * from CASEBETU      where CASE_RISK = :parCorR  order by CASENAIYOUID      ");
    q.paramByName("parCorR").setInteger(caseRisk);
    q.open();
}

void OpenCaseItems(Query& q, int caseRisk) {
    // The same rows as OpenCaseItemsByCode, but with no order by, so they come in whatever order
    // the database returns them.
    Reopen(q, "select *  from CASEBETU where CASE_RISK = :parC_R");
    q.paramByName("parC_R").setInteger(caseRisk);
    q.open();
}

void OpenPlacesByCode(Query& q) {
    Reopen(q, "select * from RISKPLACE order by RISKPLACEID");
    q.open();
}

int CaseItemCode(Query& q, const QString& item, int caseRisk) {
    Reopen(q, " select * from CASEBETU            where CASENAIYOU = :parNaiyo      and   CASE_RISK  = "
              ":parCASE_RISK ");
    q.paramByName("parNaiyo").setString(item);
    q.paramByName("parCASE_RISK").setInteger(caseRisk);
    // The parameters are bound first; LookedUpCode then opens q only when the item fits in
    // ItemTextBytes.
    return LookedUpCode(q, item, ItemTextBytes, "CASENAIYOUID");
}

int ListedCaseItemCode(Query& q, const QString& item, int caseRisk) {
    Reopen(q,
           " select *  from CASEBETU        where CASENAIYOU = :parNAIYOU  and   CASE_RISK  = :parC_R    ");
    q.paramByName("parNAIYOU").setString(item);
    q.paramByName("parC_R").setInteger(caseRisk);
    return LookedUpCode(q, item, ItemTextBytes, "CASENAIYOUID");
}

int PlaceCode(Query& q, const QString& place) {
    Reopen(q, " select * from RISKPLACE     where RISKPLACE = :parBasyo");
    q.paramByName("parBasyo").setString(place);
    // A place matches on its whole text; a place too long for PlaceTextBytes, or one with no row,
    // gives 0.
    return LookedUpCode(q, place, PlaceTextBytes, "RISKPLACEID");
}

void OpenInputCareRecords(Query& q, int nameCode) {
    // Records of the same day come with the highest CASECT first.
    Reopen(q, CaseRecordSelect() + "where NAMECODE = :parCODE order by DAY_STRING desc ,CASECT desc        ");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
}

void OpenCareRecordList(Query& q, int nameCode, std::optional<int> itemId, int first) {
    // The statements as the record list has always sent them, blanks included.
    QString sql =
        first > 0
            ? " select first " + QString::number(first) + " * from CASEDATA                  " +
                  " inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID  " +
                  " inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID  " +
                  " inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID " +
                  " where NAMECODE = :parCODE                                              "
            : CaseRecordSelect() + "where NAMECODE = :parCODE                                              ";
    // Both branches end on the NAMECODE where clause, so the item filter and the order are added
    // the same way; first is written with QString::number, so only its digits go into the
    // statement text.
    if (itemId)
        sql += " and CASENAIYOIID = :parID ";
    sql += " order by DAY_STRING desc , CASECT desc       ";
    Reopen(q, sql);
    q.paramByName("parCODE").setInteger(nameCode);
    if (itemId)
        q.paramByName("parID").setInteger(*itemId);
    q.open();
}

void OpenCareRecord(Query& q, int caseNo) {
    // clang-format off
    Reopen(q, " select  * from CASEDATA                   inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID   inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  where CASECT = :parCASECT                      ");
    // clang-format on
    q.paramByName("parCASECT").setInteger(caseNo);
    q.open();
}

void OpenHandoverRecords(Query& q, const QDate& first, const QDate& last, std::optional<int> group,
                         bool newestFirst) {
    QString sql =
        CaseRecordSelect() + "where (DAY_STRING  <= :ParDay1) and (DAY_STRING  >= :ParDay2)          ";
    if (group)
        sql += " and (GP_NO = :ParGPNO) ";
    // Both orders group the records by resident in descending NAMECODE; newestFirst only reverses
    // the day and record order within each resident.
    sql += newestFirst ? "  ORDER BY NAMECODE DESC , DAY_STRING DESC, CASECT DESC"
                       : "  ORDER BY NAMECODE DESC , DAY_STRING     , CASECT     ";
    Reopen(q, sql);
    // The upper bound ParDay1 takes last and the lower bound ParDay2 takes first, so both days are
    // included; when first falls after last, no record matches.
    q.paramByName("ParDay1").setString(DayText(last));
    q.paramByName("ParDay2").setString(DayText(first));
    if (group)
        q.paramByName("ParGPNO").setInteger(*group);
    q.open();
}

int InsertCareRecord(Query& q, const NewCareRecord& r) {
    // KANREN links the vital rows to this record.
    return platform::db::insertNumbered(
        *q.transaction(), {{q.database(), "CASEDATA", "KANREN"}}, [&](int kanren) {
            // The callback can run again with the next number after a clash, so each run reopens
            // the statement and binds every parameter from scratch.
            Reopen(q, CaseInsertSql);
            auto p = [&q](const char* name) -> platform::db::Param& { return q.paramByName(name); };
            p("parNAMECODE").setInteger(r.nameCode);
            p("parSYOKUIN_CODE").setInteger(r.writer);
            p("parCASEKIROKU").setBlobText(r.text);
            p("parCASENAIYOIID").setInteger(r.item);
            p("parCASEJYUUYOU").setString(r.important ? "y" : "n");
            p("parSHIJI_CODE").setInteger(0);
            p("parCSAESHIJI").setBlobText(QString());
            p("parYNCSHIJI").setString("n");
            p("parGP_NO").setInteger(r.group);
            p("parKANREN").setInteger(kanren);
            p("parCASE_RISK").setInteger(r.kind);
            p("parPLACE_CODE").setInteger(r.place);
            p("parCHECK_1").setString(QString());
            p("parCHECK_2").setString(QString());
            p("parTIME_STRING").setString(r.time);
            for (const char* check :
                 {"parCHECK_10", "parCHECK_20", "parCHECK_30", "parCHECK_40", "parCHECK_50", "parCHECK_60"})
                p(check).setString("n");
            p("parDAY_STRING").setString(r.day);
            p("parSTAFF_NAME").setString(r.staffName);
            p("parMNEGER_NAME").setString(QString());
            q.execSql();
        });
}

QString SignedValue(const QString& column) {
    if (!SignOffColumns.contains(column))
        return {};
    // CHECK_1 gives "OK" and CHECK_30 gives "y"; a name such as NAMECODE gives "" because the list
    // does not hold it.
    return column == "CHECK_1" || column == "CHECK_2" ? QStringLiteral("OK") : QStringLiteral("y");
}

void SignOffCareRecord(Query& q, int caseNo, int nameCode, const QString& column) {
    // The column name goes into the statement text: only the eight sign-off columns.
    const QString value = SignedValue(column);
    // An empty value means the column is not one of the eight, so nothing reaches the statement
    // text below.
    if (value.isEmpty())
        throw std::logic_error("確認欄の列名が正しくありません: " + column.toStdString());
    // This is the only place a name is joined into the SQL text: the check above limits it to
    // SignOffColumns, and the value itself is bound as a parameter.
    Reopen(q, " update CASEDATA  set            " + column + " = :par_CHK    " +
                  " where  CASECT     = :parCASE_NO " + " and    NAMECODE   = :parNAMECODE");
    q.paramByName("parCASE_NO").setInteger(caseNo);
    q.paramByName("parNAMECODE").setInteger(nameCode);
    q.paramByName("par_CHK").setString(value);
    q.execSql();
}

} // namespace store
