#include "store/CaseRecords.h"

#include "store/Files.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"

namespace store {

void OpenLookup(platform::db::Query& q, const QString& text, int columnBytes) {
    q.close();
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
    q.setSql(" delete from CASEDATA         where NAMECODE = :parN_CODE  and   CASECT   = :parC_CODE ");
    q.paramByName("parN_CODE").setInteger(nameCode);
    q.paramByName("parC_CODE").setInteger(caseNo);
    q.execSql();
}

void OpenRecordsByDay(platform::db::Query& q, int nameCode) {
    q.close();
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
    return q.rowsAffected();
}

QString ResidentName(const Files& files, int nameCode) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql("select * from NAME where NAME_CODE = :parCODE");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    return q.eof() ? QString() : q.fieldByName("NAME").asString();
}

QString ResidentName(platform::db::Query& q, int nameCode) {
    q.close();
    q.setSql(" select NAME from NAME where NAME_CODE = :parCODE ");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    const QString name = q.eof() ? QString() : q.field(0).asString();
    q.close();
    return name;
}

} // namespace store
