/*
 * Reads one care record, or its nearest listed neighbour, for the correction screen, writes the
 * corrected fields back, and lists the managers who approve a correction. The reads add a where
 * clause to CaseRecordSelect and pass the open query to CurrentRow, which turns its first row into
 * a CareRecordRow. The update builds its set list from the fields the correction carries. Every
 * function that takes a query closes it and replaces its statement first, so one query can serve
 * all of them in turn.
 */
#include "store/CaseCorrection.h"

#include "store/Files.h"
#include "platform/db/Query.h"

namespace store {

QString CaseRecordSelect() {
    return " select * from CASEDATA                                                  inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID   inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  ";
}

int UpdateCareRecord(platform::db::Query& q, const CaseCorrection& c) {
    // Only an edited text is written back: an unchanged one keeps its stored bytes.
    QString sql = " update CASEDATA set ";
    // Each optional assignment ends with a comma and MNEGER_NAME always comes last without one, so
    // any mix of edited fields still makes a valid set list.
    if (c.kiroku)
        sql += " CASEKIROKU = :parkiroku ,";
    if (c.shiji)
        sql += " CSAESHIJI  = :parshiji  ,";
    sql += " CASEJYUUYOU  = :par_chk1  ,";
    sql += " YNCSHIJI     = :par_chk2  ,";
    if (c.day)
        sql += " DAY_STRING   = :parDAY    ,";
    sql += " MNEGER_NAME  = :par_shiji  ";
    sql += " where CASECT = :parCase_No ";
    sql += " and NAMECODE = :parNAMECODE";

    q.close();
    q.setSql(sql);
    q.paramByName("parCase_No").setInteger(c.caseNo);
    q.paramByName("par_chk1").setString(c.caseImportant ? "y" : "n");
    q.paramByName("par_chk2").setString(c.shijiImportant ? "y" : "n");
    q.paramByName("par_shiji").setString(c.manager);
    q.paramByName("parNAMECODE").setInteger(c.nameCode);
    // Bound under the same conditions as the clauses above, so each parameter named here is one
    // the statement contains.
    if (c.day)
        q.paramByName("parDAY").setString(*c.day);
    if (c.kiroku)
        q.paramByName("parkiroku").setBlobText(*c.kiroku);
    if (c.shiji)
        q.paramByName("parshiji").setBlobText(*c.shiji);
    q.execSql();
    return q.rowsAffected();
}

namespace {

// Only the query's current row is read, which right after open is the first, so the caller's where
// and order decide which record comes back.
std::optional<CareRecordRow> CurrentRow(platform::db::Query& q) {
    if (q.eof())
        return std::nullopt;
    auto text = [&q](const char* field) { return q.fieldByName(field).asString(); };
    CareRecordRow r;
    r.caseNo = q.fieldByName("CASECT").asInteger();
    r.nameCode = q.fieldByName("NAMECODE").asInteger();
    r.day = text("DAY_STRING");
    r.time = text("TIME_STRING");
    r.kindName = text("CASE_RISK2");
    r.item = text("CASENAIYOU");
    r.place = text("RISKPLACE");
    r.staff = text("STAFF_NAME");
    r.kiroku = text("CASEKIROKU");
    r.shiji = text("CSAESHIJI");
    r.caseImportant = text("CASEJYUUYOU") == "y";
    r.shijiImportant = text("YNCSHIJI") == "y";
    return r;
}

} // namespace

std::optional<CareRecordRow> ReadCareRecord(platform::db::Query& q, int caseNo) {
    q.close();
    q.setSql(CaseRecordSelect() + "where CASECT = :parCASECT  ");
    q.paramByName("parCASECT").setInteger(caseNo);
    q.open();
    return CurrentRow(q);
}

std::optional<CareRecordRow> ReadNeighbourCareRecord(platform::db::Query& q, int caseNo, int direction) {
    q.close();
    // With records 7, 9 and 12, caseNo 10 gives 9 below, since the descending order puts the
    // nearest first, and 12 above; direction 0 takes the upward branch.
    q.setSql(CaseRecordSelect() + (direction < 0 ? "where CASECT < :parCASECT order by CASECT desc"
                                                 : "where CASECT > :parCASECT order by CASECT"));
    q.paramByName("parCASECT").setInteger(caseNo);
    q.open();
    return CurrentRow(q);
}

QStringList ManagerNames(const Files& files) {
    platform::db::Query q(files.staff.db, files.staff.tr);
    // Uses its own query in the staff file's transaction; with no manager the list comes back
    // empty.
    q.setSql(" select SYOKUINNAME from SYOKUIN            where SYOKUINYN = 2 order by SYOKUIN_CODE ");
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.fieldByName("SYOKUINNAME").asString();
    return names;
}

} // namespace store
