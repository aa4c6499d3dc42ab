// A store query closed and given its next statement: the start of most reads and writes.
#pragma once
#include "platform/db/Query.h"

#include <QString>
#include <QVariantMap>

namespace store {

inline void Reopen(platform::db::Query& q, const QString& sql) {
    q.close();
    q.setSql(sql);
}

// The current row as column name to value, NULL as an invalid QVariant; blobs of text (the byte blobs
// of JYOHOU2 too) as text.
inline QVariantMap RowValues(const platform::db::Query& q) {
    QVariantMap row;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const platform::db::Field f = q.field(i);
        if (f.isNull())
            row.insert(f.name(), QVariant());
        else if (f.type() == platform::db::FieldType::ByteBlob || f.type() == platform::db::FieldType::TextBlob)
            row.insert(f.name(), f.asString());
        else
            row.insert(f.name(), f.value());
    }
    return row;
}

} // namespace store
