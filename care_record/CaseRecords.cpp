#include "care_record/CaseRecords.h"

namespace tolvek {

QString CaseRecordSelect() {
    return " select "
           "* from CASEDATA                                                  inner join CASEBETU  on "
           "CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   inner join RISKPLACE on CASEDATA.PLACE_CODE   = "
           "RISKPLACE.RISKPLACEID   inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  ";
}

} // namespace tolvek
