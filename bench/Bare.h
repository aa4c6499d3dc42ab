// The bare Firebird C API that the benchmarks hold the database layer against: connections,
// transactions and prepared statements with their row buffers, nothing more. Texts are decoded
// from CP932 as the layer does, so that a ratio shows the layer's (or a screen's) own cost.
#pragma once
#include <QByteArray>
#include <QString>
#include <chrono>
#include <ibase.h>
#include <iconv.h>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace bench {

double seconds(std::chrono::steady_clock::time_point since);

// A failed C API call: the name of the step and the engine's first message.
struct Fail {
    const char* what;
};
void ok(const ISC_STATUS* sv, const char* what);

// CP932 to Unicode with one reused iconv handle; ASCII is taken as Latin-1 without iconv, as the
// layer does.
class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    QString operator()(const char* p, size_t n);

private:
    iconv_t h_;
};

// A connection with the settings' user and password and character set NONE, as the layer makes it.
class BareDb {
public:
    explicit BareDb(const QString& file);
    ~BareDb();
    BareDb(const BareDb&) = delete;
    BareDb& operator=(const BareDb&) = delete;
    isc_db_handle h = 0;
};

// A transaction over one or more connections (read committed by default, as the programs' lists
// read); rolled back when destroyed uncommitted.
class BareTr {
public:
    explicit BareTr(std::initializer_list<BareDb*> dbs, std::vector<char> tpb = {});
    ~BareTr();
    BareTr(const BareTr&) = delete;
    BareTr& operator=(const BareTr&) = delete;
    void commit();
    isc_tr_handle h = 0;
};

QByteArray readBlob(BareDb& db, BareTr& tr, const ISC_QUAD& id);
ISC_QUAD writeBlob(BareDb& db, BareTr& tr, const QByteArray& bytes);

// A statement prepared in dialect 1 with buffers for its row and its parameters.
class BareStmt {
public:
    BareStmt(BareDb& db, BareTr& tr, const char* sql);
    ~BareStmt();
    BareStmt(const BareStmt&) = delete;
    BareStmt& operator=(const BareStmt&) = delete;

    // Columns by position; by name as the layer names a repeated one (CASE_RISK, CASE_RISK1, ...).
    int columnCount() const;
    int column(const char* name) const; // throws Fail when missing
    int find(const char* name) const;   // -1 when missing
    const QByteArray& columnName(int c) const;
    short type(int c) const;            // SQL_LONG, SQL_VARYING, ... without the NULL bit
    bool isNull(int c) const;
    ISC_LONG integer(int c) const;
    std::string_view text(int c) const; // VARCHAR or CHAR bytes
    ISC_QUAD blob(int c) const;

    // Parameters, set before each run; a parameter not set is NULL.
    int paramCount() const;
    void setNull(int k);
    void setInteger(int k, ISC_LONG v);
    void setText(int k, std::string_view bytes); // kept by the caller until the run
    void setBlob(int k, const ISC_QUAD& id);
    // A field of another statement's current row, unchanged (not for blobs).
    void setFrom(int k, const BareStmt& from, int c);

    void execute(); // a select is opened; fetch() reads its rows
    bool fetch();
    // Runs the select and keeps every row as fetched (what the layer's buffer holds, nothing
    // decoded); returns the rows.
    int fetchAll(std::vector<char>& kept);

private:
    BareTr& tr_;
    isc_stmt_handle st_ = 0;
    std::vector<char> outBuf_, inBuf_;
    XSQLDA* out_ = nullptr;
    XSQLDA* in_ = nullptr;
    std::vector<char> rowData_;
    std::vector<short> rowNull_;
    struct Slot {
        short ind = -1;
        ISC_LONG integer = 0;
        ISC_QUAD quad{};
    };
    std::vector<Slot> params_;
    std::vector<QByteArray> names_;
    bool select_ = false;
    bool open_ = false;
};

} // namespace bench
