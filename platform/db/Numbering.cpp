#include "platform/db/Numbering.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <ibase.h>

namespace platform::db {

qint64 highestNumber(Transaction& tr, const std::vector<NumberColumn>& columns) {
    qint64 highest = 0;
    for (const NumberColumn& c : columns) {
        Query q(c.db, c.tr ? c.tr : &tr);
        q.setSql(QStringLiteral("select max(%1) from %2").arg(c.column, c.table));
        q.open();
        if (!q.eof() && !q.field(0).isNull())
            highest = std::max(highest, q.field(0).asInt64());
        q.close();
    }
    return highest;
}

bool isDuplicateKey(const DbError& e) {
    return e.engineCode() == isc_unique_key_violation || e.engineCode() == isc_no_dup;
}

int insertNumbered(Transaction& tr, const std::vector<NumberColumn>& columns,
                   const std::function<void(int number)>& insert, int attempts) {
    qint64 floor = 0; // never offer a number that already clashed in this call
    for (int attempt = 1;; ++attempt) {
        const qint64 number = std::max(highestNumber(tr, columns), floor) + 1;
        try {
            insert(static_cast<int>(number));
            return static_cast<int>(number);
        } catch (const DbError& e) {
            if (!isDuplicateKey(e) || attempt >= attempts)
                throw;
            floor = number;
        }
    }
}

} // namespace platform::db
