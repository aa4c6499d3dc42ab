#include "store/CaseCorrection.h"

#include "platform/db/Query.h"

namespace store {

QString CaseRecordSelect() {
    return " select * from CASEDATA                                                  inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID   inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  ";
}

int UpdateCareRecord(platform::db::Query& q, const CaseCorrection& c) {
    // Only an edited text is written back: an unchanged one keeps its stored bytes.
    QString sql = " update CASEDATA set ";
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
    if (c.day)
        q.paramByName("parDAY").setString(*c.day);
    if (c.kiroku)
        q.paramByName("parkiroku").setBlobText(*c.kiroku);
    if (c.shiji)
        q.paramByName("parshiji").setBlobText(*c.shiji);
    q.execSql();
    return q.rowsAffected();
}

} // namespace store
