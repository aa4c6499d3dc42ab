// A store query closed and given its next statement: the start of most reads and writes.
#pragma once
#include "platform/db/Query.h"

#include <QString>

namespace store {

inline void Reopen(platform::db::Query& q, const QString& sql) {
    q.close();
    q.setSql(sql);
}

} // namespace store
