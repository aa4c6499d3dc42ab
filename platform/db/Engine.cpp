/*
 * Bridges the engine's C client calls and the program's types. raise turns a failed status vector
 * into a DbError that carries readable lines, the engine codes and the system error number.
 * statementBytes encodes statement text and checks its length. The release functions end handles
 * while ignoring their own errors. readBlob and writeBlob move blob contents in segments of at
 * most kSegment bytes, checking each call.
 */
#include "platform/db/Engine.h"

#include "platform/db/Error.h"
#include "platform/db/Text.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstring>

namespace platform::db::engine {

// Each interpreted line is decoded from CP932, and the secret is masked. For example, with secret
// 1234, "port 1234" becomes "port ****" while "/data/12345" keeps its digits.
void raise(const Status& st, const QString& statement, const QString& secret) {
    QStringList lines;
    char buf[1024];
    const ISC_STATUS* p = st.sv;
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        QString line = fromCp932(buf, static_cast<qsizetype>(std::strlen(buf)));
        // Only a whole word: a path or port that merely contains the same digits stays as it is.
        if (!secret.isEmpty())
            line.replace(QRegularExpression(QStringLiteral("(?<![0-9A-Za-z])%1(?![0-9A-Za-z])")
                                                .arg(QRegularExpression::escape(secret))),
                         QStringLiteral("****"));
        lines << line;
    }
    // The engine codes and the system's error number, for callers that tell causes apart.
    std::vector<long> codes;
    int osError = 0;
    // Each vector entry is a kind followed by its argument. An isc_arg_cstring carries a length
    // and a pointer, so its argument takes two slots.
    for (const ISC_STATUS* a = st.sv; *a != isc_arg_end;) {
        const ISC_STATUS kind = *a++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(*a));
        else if (kind == isc_arg_unix)
            osError = static_cast<int>(*a);
        a += kind == isc_arg_cstring ? 2 : 1;
    }
    // st.sv[1] is the first error code of the vector.
    throw DbError(lines, isc_sqlcode(st.sv), st.sv[1], statement, std::move(codes), osError);
}

QByteArray statementBytes(const QString& text, const QString& shown) {
    QByteArray bytes;
    try {
        bytes = toCp932(text);
    } catch (const DbError& e) {
        // A text that cannot be encoded is reported under shown rather than text.
        throw DbError(e.messages(), 0, 0, shown);
    }
    // The limit applies to the encoded bytes, not to the characters of text.
    if (bytes.size() > 65535)
        throw DbError({QStringLiteral("SQL 文が長すぎます (%1 バイト)").arg(bytes.size())}, 0, 0, shown);
    return bytes;
}

void releaseDb(isc_db_handle& h) {
    // The status is local and never checked, so a failure here raises nothing.
    Status st;
    isc_detach_database(st.sv, &h);
}

void releaseTr(isc_tr_handle& h) {
    Status st;
    isc_rollback_transaction(st.sv, &h);
}

void releaseStmt(isc_stmt_handle& h) {
    Status st;
    isc_dsql_free_statement(st.sv, &h, DSQL_drop);
}

void releaseBlob(isc_blob_handle& h) {
    Status st;
    isc_cancel_blob(st.sv, &h);
}

void Sqlda::resize(int n) {
    n = std::max(n, 1);
    // The size is rounded up to whole ISC_INT64 units. An XSQLDA_LENGTH of 100 bytes, for
    // instance, takes 13 units (104 bytes). A count of 0 still gets one variable.
    storage_.assign((XSQLDA_LENGTH(n) + sizeof(ISC_INT64) - 1) / sizeof(ISC_INT64), 0);
    get()->version = SQLDA_VERSION1;
    get()->sqln = static_cast<ISC_SHORT>(n);
}

namespace {
constexpr unsigned short kSegment = 65535; // the most one segment call moves
}

void readBlob(isc_db_handle* db, isc_tr_handle* tr, const ISC_QUAD& id, const QString& statement,
              QByteArray& out) {
    Status st;
    BlobHandle blob;
    ISC_QUAD quad = id;
    isc_open_blob2(st.sv, db, tr, blob.ptr(), &quad, 0, nullptr);
    check(st, statement);
    // Segments go straight into out's spare room; resize keeps the capacity of earlier blobs.
    qsizetype size = 0;
    for (;;) {
        // The array grows by a full segment before each call, so isc_get_segment always has
        // kSegment bytes of room at out.data() + size.
        out.resize(size + kSegment);
        unsigned short got = 0;
        const ISC_STATUS r = isc_get_segment(st.sv, blob.ptr(), &got, kSegment, out.data() + size);
        if (r == 0 || r == isc_segment) // isc_segment: a part of a longer segment, more follows
            size += got;
        else if (r == isc_segstr_eof)
            break;
        else
            raise(st, statement);
    }
    out.resize(size);
    isc_close_blob(st.sv, blob.ptr());
    check(st, statement);
    // This is reached only after the close succeeded. Every earlier failure throws while blob
    // still holds the handle.
    blob.release();
}

ISC_QUAD writeBlob(isc_db_handle* db, isc_tr_handle* tr, const QByteArray& bytes, const QString& statement) {
    Status st;
    BlobHandle blob;
    ISC_QUAD id{};
    isc_create_blob2(st.sv, db, tr, blob.ptr(), &id, 0, nullptr);
    check(st, statement);
    // For example, 150000 bytes go as 65535, 65535 and 18930. An empty array writes no segment and
    // leaves an empty blob.
    for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
        const auto n = static_cast<unsigned short>(std::min<qsizetype>(kSegment, bytes.size() - at));
        isc_put_segment(st.sv, blob.ptr(), n, bytes.constData() + at);
        check(st, statement);
    }
    isc_close_blob(st.sv, blob.ptr());
    check(st, statement);
    blob.release();
    return id;
}

} // namespace platform::db::engine
