// Layer-internal: the client library's handles as owning classes, the status-vector check and the
// descriptor areas. Nothing outside platform/db includes this.
#pragma once
#include <QByteArray>
#include <QString>
#include <ibase.h>
#include <vector>

namespace platform::db::engine {

// Status vector of one call.
struct Status {
    ISC_STATUS sv[ISC_STATUS_LENGTH] = {};
    bool failed() const { return sv[0] == 1 && sv[1] != 0; }
    ISC_STATUS code() const { return sv[1]; }
};

// Throws DbError with every message line of the status vector, its SQL code, its engine code
// and the statement. `secret` (a password) is blanked out of the lines should the engine echo it.
[[noreturn]] void raise(const Status& st, const QString& statement, const QString& secret = {});
inline void check(const Status& st, const QString& statement) {
    if (st.failed())
        raise(st, statement);
}

// Owning handles: each releases its engine object in its destructor, errors there ignored (there
// is nobody left to tell). Move-only.
template <typename H, void (*Release)(H&)> class Handle {
public:
    Handle() = default;
    ~Handle() { reset(); }
    Handle(Handle&& o) noexcept : h_(o.h_) { o.h_ = 0; }
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = 0;
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    H* ptr() { return &h_; }
    H get() const { return h_; }
    explicit operator bool() const { return h_ != 0; }
    void reset() {
        if (h_)
            Release(h_);
        h_ = 0;
    }
    void release() { h_ = 0; } // the engine has already freed it (commit, detach)

private:
    H h_ = 0;
};

void releaseDb(isc_db_handle& h);
void releaseTr(isc_tr_handle& h); // rolls back: an owner that wants a commit commits first
void releaseStmt(isc_stmt_handle& h);
void releaseBlob(isc_blob_handle& h); // cancels a blob still being written, closes one being read

using DbHandle = Handle<isc_db_handle, releaseDb>;
using TrHandle = Handle<isc_tr_handle, releaseTr>;
using StmtHandle = Handle<isc_stmt_handle, releaseStmt>;
using BlobHandle = Handle<isc_blob_handle, releaseBlob>;

// An XSQLDA with room for n columns.
class Sqlda {
public:
    explicit Sqlda(int n = 1) { resize(n); }
    void resize(int n);
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(storage_.data()); }
    const XSQLDA* get() const { return reinterpret_cast<const XSQLDA*>(storage_.data()); }
    XSQLDA* operator->() { return get(); }
    XSQLVAR& operator[](int i) { return get()->sqlvar[i]; }
    int count() const { return get()->sqld; }
    int capacity() const { return get()->sqln; }

private:
    std::vector<ISC_INT64> storage_; // 8-aligned
};

// The CP932 bytes of a statement's text (at most 64 KiB); DbError naming `shown` otherwise.
QByteArray statementBytes(const QString& text, const QString& shown);

// Reads a little-endian integer of an info buffer.
inline long infoInt(const char* p, short len) {
    return isc_vax_integer(p, len);
}

// The integer of a one-item info answer ("item, length, value"); fallback when the answer is not
// about that item.
inline long infoItem(const char* buf, char item, long fallback) {
    if (buf[0] != item)
        return fallback;
    return infoInt(buf + 3, static_cast<short>(infoInt(buf + 1, 2)));
}

// Blob contents into `out` (its buffer reused), read in segments of up to 64 KiB.
void readBlob(isc_db_handle* db, isc_tr_handle* tr, const ISC_QUAD& id, const QString& statement,
              QByteArray& out);
ISC_QUAD writeBlob(isc_db_handle* db, isc_tr_handle* tr, const QByteArray& bytes, const QString& statement);

// Day numbers: the engine counts days from 1858-11-17 and time in 1/10000 s.
constexpr qint64 kJulianOfEngineDay0 = 2400001;

} // namespace platform::db::engine
