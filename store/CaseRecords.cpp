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

QString ResidentName(const Files& files, int nameCode) {
    platform::db::Query q(files.name.db, files.name.tr);
    q.setSql("select * from NAME where NAME_CODE = :parCODE");
    q.paramByName("parCODE").setInteger(nameCode);
    q.open();
    return q.eof() ? QString() : q.fieldByName("NAME").asString();
}

} // namespace store
