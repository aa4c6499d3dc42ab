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

int insertSerialised(Transaction& tr, const NumberColumn& column, const std::function<void(int number)>& insert,
                     int attempts) {
    for (int conflicts = 0;;) {
        const qint64 highest = highestNumber(tr, {column});
        if (highest > 0) {
            try {
                Query lock(column.db, &tr);
                lock.setSql(QStringLiteral("select %1 from %2 where %1 = :number with lock").arg(column.column, column.table));
                lock.paramByName(QStringLiteral("number")).setInteger(highest);
                lock.open();
                lock.fetchAll(); // each fetched row is locked
                lock.close();
            } catch (const DbError& e) {
                // The engine reports a conflict both when the other workstation committed while this one
                // waited (its number is then the new highest: read again) and when the wait timed out
                // with the lock still held (the highest is unchanged: the other is still storing).
                if (!e.hasCode(isc_update_conflict) || ++conflicts >= attempts ||
                    highestNumber(tr, {column}) == highest)
                    throw;
                continue;
            }
            // Another workstation committed a higher number before the lock was taken: each such
            // round follows a number stored, so this ends.
            if (highestNumber(tr, {column}) != highest)
                continue;
        }
        const int number = static_cast<int>(highest + 1);
        insert(number);
        return number;
    }
}

} // namespace platform::db
