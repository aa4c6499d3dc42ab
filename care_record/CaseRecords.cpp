/*
 * Guards text look-ups against texts too long for their column, measured in CP932 bytes, and reads
 * a resident's NAME by code through the name database and transaction.
 */
#include "care_record/CaseRecords.h"

#include "care_record/TDataM.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"

namespace tolvek {

void OpenLookup(platform::db::Query& q, const QString& text, int columnBytes) {
    // Closed first, so a too-long text leaves no earlier result showing.
    q.close();
    if (platform::db::cp932Length(text) <= columnBytes)
        q.open();
}

QString ResidentName(TDataM& dm, int nameCode) {
    platform::db::Query q(&dm.IBDB1_Name, &dm.IBTr1);
    q.setSql("select * from NAME where NAME_CODE = :parCODE");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    return q.eof() ? QString() : q.fieldByName("NAME").asString();
}

} // namespace tolvek
