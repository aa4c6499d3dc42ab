/*
 * Wraps the Firebird C API in small owning types for the benchmarks. A BareDb attaches one file, a
 * BareTr starts one transaction over several BareDb handles, and a BareStmt is prepared on a
 * connection and run in a transaction it holds by reference, so both must outlive it. Fetched
 * columns land in one row buffer owned by the statement. Parameters point into per-parameter slots
 * or into bytes the caller keeps. Each checked call is followed by ok(), which prints the engine's
 * messages and throws Fail.
 */
#include "bench/Bare.h"

#include "platform/db/Settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace bench {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// An error shows as 1 in the first element and nonzero in the second. fb_interpret advances p one
// message at a time, so every message is printed under the step's name before Fail is thrown.
void ok(const ISC_STATUS* sv, const char* what) {
    if (sv[0] != 1 || !sv[1])
        return;
    char line[512];
    const ISC_STATUS* p = sv;
    while (fb_interpret(line, sizeof line, &p) > 0)
        std::fprintf(stderr, "%s: %s\n", what, line);
    throw Fail{what};
}

Decoder::Decoder() : h_(iconv_open("UTF-16LE", "CP932")) {}

Decoder::~Decoder() {
    iconv_close(h_);
}

// Pure-ASCII input becomes a Latin-1 copy without iconv. Otherwise each CP932 character of one or
// two bytes becomes one UTF-16 unit, so n units (2n bytes) hold any result, and the string is cut
// to the units written: two double-byte characters in 4 bytes leave 2 units.
QString Decoder::operator()(const char* p, size_t n) {
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    if (i == n)
        return QString::fromLatin1(p, static_cast<qsizetype>(n));
    QString out(static_cast<qsizetype>(n), Qt::Uninitialized);
    char* in = const_cast<char*>(p);
    char* o = reinterpret_cast<char*>(out.data());
    size_t inLeft = n, outLeft = n * 2;
    iconv(h_, &in, &inLeft, &o, &outLeft);
    out.truncate((o - reinterpret_cast<char*>(out.data())) / 2);
    return out;
}

// --- connections and transactions -------------------------------------------------------------

BareDb::BareDb(const QString& file) {
    // The parameter block is a version byte, then items of tag, one length byte and the value: a
    // five-byte user name adds tag, 5 and the five bytes. With character set NONE the engine
    // passes text bytes untranslated.
    const platform::db::ConnectionSettings cs = platform::db::connectionSettings();
    std::vector<char> dpb{isc_dpb_version1};
    for (const auto& [item, value] : {std::pair{isc_dpb_user_name, cs.user.toLatin1()},
                                      std::pair{isc_dpb_password, cs.password.toLatin1()},
                                      std::pair{isc_dpb_lc_ctype, QByteArray("NONE")}}) {
        dpb.push_back(static_cast<char>(item));
        dpb.push_back(static_cast<char>(value.size()));
        dpb.insert(dpb.end(), value.begin(), value.end());
    }
    ISC_STATUS sv[20];
    const QByteArray path = file.toLocal8Bit();
    // A failed attach throws from the constructor, so no destructor runs for it.
    isc_attach_database(sv, 0, path.constData(), &h, static_cast<short>(dpb.size()), dpb.data());
    ok(sv, "attach");
}

BareDb::~BareDb() {
    ISC_STATUS sv[20];
    isc_detach_database(sv, &h);
}

BareTr::BareTr(std::initializer_list<BareDb*> dbs, std::vector<char> tpb) {
    // An empty parameter block means a writable read-committed transaction with record versions
    // that does not wait on locks.
    if (tpb.empty())
        tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
    struct Teb { // the transaction existence block isc_start_multiple reads, one per connection
        isc_db_handle* db;
        int length;
        const char* tpb;
    };
    // Every connection's entry points at the same tpb bytes, which live for the whole call.
    std::vector<Teb> teb;
    for (BareDb* db : dbs)
        teb.push_back({&db->h, static_cast<int>(tpb.size()), tpb.data()});
    ISC_STATUS sv[20];
    isc_start_multiple(sv, &h, static_cast<short>(teb.size()), teb.data());
    ok(sv, "start transaction");
}

BareTr::~BareTr() {
    // A successful commit clears h, so only a transaction never committed, or whose commit failed,
    // is rolled back here.
    if (h) {
        ISC_STATUS sv[20];
        isc_rollback_transaction(sv, &h);
    }
}

void BareTr::commit() {
    ISC_STATUS sv[20];
    isc_commit_transaction(sv, &h);
    ok(sv, "commit");
}

QByteArray readBlob(BareDb& db, BareTr& tr, const ISC_QUAD& id) {
    ISC_STATUS sv[20];
    isc_blob_handle bh = 0;
    ISC_QUAD quad = id;
    isc_open_blob2(sv, &db.h, &tr.h, &bh, &quad, 0, nullptr);
    ok(sv, "open blob");
    QByteArray bytes;
    char segment[16384];
    for (;;) {
        unsigned short got = 0;
        // 0 is a whole segment and isc_segment is a part of one longer than the 16 KiB buffer;
        // both append what was read. Any other result, the blob's end included, stops the loop.
        const ISC_STATUS r = isc_get_segment(sv, &bh, &got, sizeof segment, segment);
        if (r != 0 && r != isc_segment)
            break;
        bytes.append(segment, got);
    }
    isc_close_blob(sv, &bh);
    ok(sv, "close blob");
    return bytes;
}

ISC_QUAD writeBlob(BareDb& db, BareTr& tr, const QByteArray& bytes) {
    ISC_STATUS sv[20];
    isc_blob_handle bh = 0;
    ISC_QUAD id{};
    isc_create_blob2(sv, &db.h, &tr.h, &bh, &id, 0, nullptr);
    ok(sv, "create blob");
    for (qsizetype at = 0; at < bytes.size(); at += 32768) {
        // Segments are at most 32768 bytes so each length fits the unsigned short the call takes:
        // 70000 bytes go as 32768, 32768 and 4464.
        const auto n = static_cast<unsigned short>(std::min<qsizetype>(32768, bytes.size() - at));
        isc_put_segment(sv, &bh, n, bytes.constData() + at);
        ok(sv, "write blob");
    }
    isc_close_blob(sv, &bh);
    ok(sv, "close blob");
    return id;
}

// --- statements -------------------------------------------------------------------------------

namespace {

// Refills buf with a zeroed descriptor for n variables, at least one. The result points into buf,
// so an earlier pointer into it is stale afterwards.
XSQLDA* sqlda(std::vector<char>& buf, int n) {
    buf.assign(XSQLDA_LENGTH(std::max(n, 1)), 0);
    auto* da = reinterpret_cast<XSQLDA*>(buf.data());
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<short>(std::max(n, 1));
    return da;
}

// A VARCHAR takes its length plus the two-byte prefix, anything else at least 8, rounded up to 8
// so each column starts 8-aligned within the buffer: VARCHAR(30) takes 32, VARCHAR(31) 40, a
// SMALLINT 8.
int storage(const XSQLVAR& v) {
    const int n = (v.sqltype & ~1) == SQL_VARYING ? v.sqllen + 2 : std::max<int>(v.sqllen, 8);
    return (n + 7) & ~7;
}

} // namespace

BareStmt::BareStmt(BareDb& db, BareTr& tr, const char* sql) : tr_(tr) {
    ISC_STATUS sv[20];
    isc_dsql_allocate_statement(sv, &db.h, &st_);
    ok(sv, "allocate");
    // Prepared in dialect 1 with room for 32 columns. If there are more, the descriptor is rebuilt
    // at full size and described again, and out_ must be reassigned because sqlda() replaced its
    // buffer.
    out_ = sqlda(outBuf_, 32);
    isc_dsql_prepare(sv, &tr.h, &st_, 0, sql, 1, out_);
    ok(sv, "prepare");
    if (out_->sqld > out_->sqln) {
        const int n = out_->sqld;
        out_ = sqlda(outBuf_, n);
        isc_dsql_describe(sv, &st_, SQLDA_VERSION1, out_);
        ok(sv, "describe");
    }
    in_ = sqlda(inBuf_, 32);
    isc_dsql_describe_bind(sv, &st_, SQLDA_VERSION1, in_);
    ok(sv, "describe parameters");
    if (in_->sqld > in_->sqln) {
        const int n = in_->sqld;
        in_ = sqlda(inBuf_, n);
        isc_dsql_describe_bind(sv, &st_, SQLDA_VERSION1, in_);
        ok(sv, "describe parameters");
    }
    // params_ is never resized after this, which keeps the slot addresses in sqldata and sqlind
    // valid; every parameter starts NULL.
    params_.assign(in_->sqld, {});
    for (int k = 0; k < in_->sqld; ++k)
        setNull(k);

    const char items[] = {isc_info_sql_stmt_type};
    char info[16] = {};
    isc_dsql_sql_info(sv, &st_, sizeof items, items, sizeof info, info);
    ok(sv, "statement type");
    const auto length = static_cast<short>(isc_vax_integer(info + 1, 2));
    // The reply is the item byte, a two-byte little-endian length, then the value. Only a select
    // sets open_ in execute().
    select_ = info[0] == isc_info_sql_stmt_type && isc_vax_integer(info + 3, length) == isc_info_sql_stmt_select;

    int size = 0;
    for (int i = 0; i < out_->sqld; ++i)
        size += storage(out_->sqlvar[i]);
    // Sized once, so the sqldata pointers set below stay valid. Each fetch overwrites the buffer.
    rowData_.assign(size, 0);
    rowNull_.assign(out_->sqld, 0);
    std::set<QByteArray> taken;
    for (int i = 0, at = 0; i < out_->sqld; ++i) {
        XSQLVAR& v = out_->sqlvar[i];
        v.sqldata = rowData_.data() + at;
        v.sqlind = &rowNull_[i];
        at += storage(v);
        const QByteArray base(v.aliasname, v.aliasname_length);
        QByteArray unique = base;
        // A repeated alias gets a running suffix, skipping taken names: a second CASE_RISK becomes
        // CASE_RISK1, a third CASE_RISK2.
        for (int k = 1; taken.count(unique); ++k)
            unique = base + QByteArray::number(k);
        taken.insert(unique);
        names_.push_back(unique);
    }
}

BareStmt::~BareStmt() {
    ISC_STATUS sv[20];
    isc_dsql_free_statement(sv, &st_, DSQL_drop);
}

int BareStmt::columnCount() const {
    return out_->sqld;
}

int BareStmt::find(const char* name) const {
    for (int i = 0; i < static_cast<int>(names_.size()); ++i)
        if (names_[i] == name)
            return i;
    return -1;
}

int BareStmt::column(const char* name) const {
    const int c = find(name);
    if (c < 0)
        throw Fail{name};
    return c;
}

const QByteArray& BareStmt::columnName(int c) const {
    return names_[c];
}

short BareStmt::type(int c) const {
    return static_cast<short>(out_->sqlvar[c].sqltype & ~1);
}

bool BareStmt::isNull(int c) const {
    return rowNull_[c] < 0;
}

// Reads the stored integer and ignores sqlscale, so a NUMERIC(9,2) of 1.50 gives 150. An INT64 is
// narrowed to 32 bits; other types give 0.
ISC_LONG BareStmt::integer(int c) const {
    const XSQLVAR& v = out_->sqlvar[c];
    switch (type(c)) {
    case SQL_SHORT:
        return *reinterpret_cast<const short*>(v.sqldata);
    case SQL_LONG:
        return *reinterpret_cast<const ISC_LONG*>(v.sqldata);
    case SQL_INT64:
        return static_cast<ISC_LONG>(*reinterpret_cast<const ISC_INT64*>(v.sqldata));
    default:
        return 0;
    }
}

std::string_view BareStmt::text(int c) const {
    const XSQLVAR& v = out_->sqlvar[c];
    // A VARCHAR returns the bytes after its length prefix, a CHAR all sqllen bytes with padding.
    // The view changes with the next fetch.
    if (type(c) == SQL_VARYING)
        return {v.sqldata + 2, *reinterpret_cast<const unsigned short*>(v.sqldata)};
    return {v.sqldata, static_cast<size_t>(v.sqllen)};
}

ISC_QUAD BareStmt::blob(int c) const {
    ISC_QUAD id;
    std::memcpy(&id, out_->sqlvar[c].sqldata, sizeof id);
    return id;
}

int BareStmt::paramCount() const {
    return in_->sqld;
}

// A nullable SQL_LONG with indicator -1 whose value is not read, so the declared type need not
// match the column.
void BareStmt::setNull(int k) {
    XSQLVAR& v = in_->sqlvar[k];
    params_[k].ind = -1;
    v.sqltype = SQL_LONG | 1;
    v.sqllen = 4;
    v.sqlscale = 0;
    v.sqldata = reinterpret_cast<char*>(&params_[k].integer);
    v.sqlind = &params_[k].ind;
}

void BareStmt::setInteger(int k, ISC_LONG value) {
    setNull(k);
    params_[k].ind = 0;
    params_[k].integer = value;
}

void BareStmt::setText(int k, std::string_view bytes) {
    XSQLVAR& v = in_->sqlvar[k];
    params_[k].ind = 0;
    v.sqltype = SQL_TEXT | 1;
    v.sqllen = static_cast<short>(bytes.size());
    v.sqlscale = 0;
    // sqldata points at the caller's bytes, so they must live until execute(); the length is
    // stored as a short.
    v.sqldata = const_cast<char*>(bytes.data());
    v.sqlind = &params_[k].ind;
}

void BareStmt::setBlob(int k, const ISC_QUAD& id) {
    XSQLVAR& v = in_->sqlvar[k];
    params_[k].ind = 0;
    params_[k].quad = id;
    v.sqltype = SQL_BLOB | 1;
    v.sqllen = sizeof(ISC_QUAD);
    v.sqlscale = 0;
    v.sqldata = reinterpret_cast<char*>(&params_[k].quad);
    v.sqlind = &params_[k].ind;
}

// A text points into from's row buffer, so the run must happen before from fetches again.
void BareStmt::setFrom(int k, const BareStmt& from, int c) {
    if (from.isNull(c))
        setNull(k);
    else if (from.type(c) == SQL_VARYING || from.type(c) == SQL_TEXT)
        setText(k, from.text(c));
    else
        setInteger(k, from.integer(c));
}

void BareStmt::execute() {
    ISC_STATUS sv[20];
    // A cursor still open from the last run of a select is closed before running again.
    if (open_) {
        isc_dsql_free_statement(sv, &st_, DSQL_close);
        open_ = false;
    }
    isc_dsql_execute(sv, &tr_.h, &st_, SQLDA_VERSION1, in_->sqld ? in_ : nullptr);
    ok(sv, "execute");
    open_ = select_;
}

bool BareStmt::fetch() {
    ISC_STATUS sv[20];
    const ISC_STATUS r = isc_dsql_fetch(sv, &st_, SQLDA_VERSION1, out_);
    // 100 is the SQLCODE for no more rows. The cursor is closed so execute() can run again.
    if (r == 100) {
        isc_dsql_free_statement(sv, &st_, DSQL_close);
        open_ = false;
        return false;
    }
    ok(sv, "fetch");
    return true;
}

int BareStmt::fetchAll(std::vector<char>& kept) {
    execute();
    int rows = 0;
    while (fetch()) {
        // Each row appends its data bytes, then its null indicators as raw bytes: three columns
        // with 48 data bytes add 54 bytes per row.
        kept.insert(kept.end(), rowData_.begin(), rowData_.end());
        const auto* nulls = reinterpret_cast<const char*>(rowNull_.data());
        kept.insert(kept.end(), nulls, nulls + rowNull_.size() * sizeof(short));
        ++rows;
    }
    return rows;
}

} // namespace bench
