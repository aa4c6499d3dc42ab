// Fetch speed of the database layer against a bare loop over the client library.
//
// A temporary dialect-1 database gets 100,000 rows shaped like CASEDATA (25 columns, the care
// record a text blob of about 200 bytes of Japanese). Both sides then run the same select over
// all rows and turn every column into what a form uses: integers as int, texts and text blobs as
// QString (CP932 -> Unicode). The bare loop does that with the C API directly: one statement,
// isc_dsql_fetch, isc_open_blob2/isc_get_segment per blob, one reused iconv handle, ASCII texts
// taken as Latin-1 without iconv (as the layer does), so the ratio shows the layer's own cost.
// Each side runs five times, in turn; the best time counts (the machine may be busy). The first
// run is shown too: the layer keeps the memory of closed results for the next one (bounded), so
// only its first run pays for touching fresh memory. Usage: bench_fetch [rows]
#include "bench/Bare.h"
#include "bench/Support.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace platform::db;
using bench::Decoder;
using bench::Fail;
using bench::ok;
using bench::seconds;

namespace {

// Column names and SQL types in table order. fill builds both the CREATE TABLE and the INSERT's
// parameter list from this table, so the two always agree. The bare loop handles only INTEGER,
// VARCHAR and text BLOB columns and throws "unexpected column type" on any other.
const char* const kColumns[][2] = {
    {"CASECT", "INTEGER NOT NULL"}, {"NAMECODE", "INTEGER"},
    {"SYOKUIN_CODE", "INTEGER"},    {"CASEKIROKU", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
    {"CASENAIYOIID", "INTEGER"},    {"CASEJYUUYOU", "VARCHAR(2)"},
    {"SHIJI_CODE", "INTEGER"},      {"CSAESHIJI", "BLOB SUB_TYPE TEXT SEGMENT SIZE 80"},
    {"YNCSHIJI", "VARCHAR(2)"},     {"KANREN", "INTEGER"},
    {"CASE_RISK", "INTEGER"},       {"PLACE_CODE", "INTEGER"},
    {"CHECK_1", "VARCHAR(2)"},      {"CHECK_2", "VARCHAR(2)"},
    {"TIME_STRING", "VARCHAR(10)"}, {"CHECK_10", "VARCHAR(2)"},
    {"CHECK_20", "VARCHAR(2)"},     {"CHECK_30", "VARCHAR(2)"},
    {"CHECK_40", "VARCHAR(2)"},     {"CHECK_50", "VARCHAR(2)"},
    {"CHECK_60", "VARCHAR(2)"},     {"GP_NO", "INTEGER"},
    {"DAY_STRING", "VARCHAR(10)"},  {"STAFF_NAME", "VARCHAR(20)"},
    {"MNEGER_NAME", "VARCHAR(20)"},
};
// 25 here; it also sizes the bare side's XSQLDA and its data slots.
constexpr int kColumnCount = sizeof kColumns / sizeof kColumns[0];
const char* const kSelect = "SELECT * FROM CASEDATA";

// What both sides compute from every row, so that they are seen to read the same.
struct Totals {
    // Sum of every integer column over all rows. The bare side skips NULLs, so the totals match
    // only if the layer reads a NULL integer as 0.
    qint64 integers = 0;
    // Sum of the decoded QString lengths of all VARCHAR and text BLOB columns, counted in UTF-16
    // units after CP932 decoding.
    qint64 characters = 0;
    bool operator==(const Totals& o) const { return integers == o.integers && characters == o.characters; }
};

// Creates CASEDATA and fills it with rows numbered 1..rows. Each value is derived from the row
// number. For example, r = 12 gives NAMECODE 13, TIME_STRING "12:12" and DAY_STRING "2009/01/13".
void fill(Database& db, int rows) {
    QString create = "CREATE TABLE CASEDATA (";
    for (int i = 0; i < kColumnCount; ++i)
        create += QString("%1%2 %3").arg(i ? ", " : "", kColumns[i][0], kColumns[i][1]);
    // The primary key is appended after the last column definition, which has no trailing comma.
    db.executeImmediate(create + ", CONSTRAINT PK_CASEDATA PRIMARY KEY (CASECT))");
    // The DDL is committed before the insert is prepared, so the insert finds an existing table.
    db.defaultTransaction()->commit();

    Query ins(&db);
    QString sql = "INSERT INTO CASEDATA VALUES (";
    for (int i = 0; i < kColumnCount; ++i)
        sql += QString("%1:%2").arg(i ? ", " : "", kColumns[i][0]);
    ins.setSql(sql + ")");
    for (int r = 1; r <= rows; ++r) {
        ins.paramByName("CASECT").setInteger(r);
        ins.paramByName("NAMECODE").setInteger(r % 300 + 1);
        ins.paramByName("SYOKUIN_CODE").setInteger(r % 40 + 1);
        ins.paramByName("CASEKIROKU").setBlobText(bench::careText(r));
        ins.paramByName("CASENAIYOIID").setInteger(r % 12);
        ins.paramByName("CASEJYUUYOU").setString(r % 7 ? "n" : "y");
        ins.paramByName("SHIJI_CODE").setInteger(0);
        // Only every tenth row has an instruction blob. The other rows' CSAESHIJI is NULL, which
        // exercises the NULL path on both sides.
        if (r % 10 == 0)
            ins.paramByName("CSAESHIJI").setBlobText("水分を多めに取っていただくこと。");
        else
            ins.paramByName("CSAESHIJI").clear();
        ins.paramByName("YNCSHIJI").setString("n");
        ins.paramByName("KANREN").setInteger(0);
        ins.paramByName("CASE_RISK").setInteger(r % 2);
        ins.paramByName("PLACE_CODE").setInteger(r % 9);
        for (const char* check :
             {"CHECK_1", "CHECK_2", "CHECK_10", "CHECK_20", "CHECK_30", "CHECK_40", "CHECK_50", "CHECK_60"})
            ins.paramByName(check).setString(r % 3 ? "n" : "y");
        ins.paramByName("TIME_STRING")
            .setString(QString("%1:%2").arg(r % 24, 2, 10, QChar('0')).arg(r % 60, 2, 10, QChar('0')));
        ins.paramByName("GP_NO").setInteger(r % 5);
        ins.paramByName("DAY_STRING")
            .setString(
                QString("2009/%1/%2").arg(r % 12 + 1, 2, 10, QChar('0')).arg(r % 28 + 1, 2, 10, QChar('0')));
        ins.paramByName("STAFF_NAME").setString(QString("介護職員%1").arg(r % 40));
        ins.paramByName("MNEGER_NAME").setString(r % 4 ? QString() : QString("主任 山田"));
        ins.execSql();
    }
    // All the inserted rows go into a single commit.
    db.defaultTransaction()->commit();
}

// Reads every row through the layer. Column kinds are decided once, from the open query's field
// types. Only Integer fields count as numbers; every other field, text blobs included, is read
// with asString.
Totals throughLayer(Database& db) {
    Totals t;
    Query q(&db);
    q.setSql(kSelect);
    q.open();
    const int n = q.fieldCount();
    std::vector<bool> numeric(n);
    for (int i = 0; i < n; ++i)
        numeric[i] = q.field(i).type() == FieldType::Integer;
    while (!q.eof()) {
        for (int i = 0; i < n; ++i) {
            const Field f = q.field(i);
            if (numeric[i])
                t.integers += f.asInteger();
            else
                t.characters += f.asString().size();
        }
        q.next();
    }
    // The query is closed and its transaction committed, as the bare side commits its own, so the
    // next run starts from a fresh read.
    q.close();
    db.defaultTransaction()->commit();
    return t;
}

// --- the bare loop ----------------------------------------------------------------------------

Totals bare(const QString& file) {
    // Status vector for every C API call; ok checks it after each step.
    ISC_STATUS sv[20];
    // A separate connection to the same file, independent of the layer's Database.
    bench::BareDb connection(file);
    isc_db_handle& db = connection.h;
    isc_tr_handle tr = 0;
    isc_stmt_handle st = 0;
    // One transaction on one database, with no parameter block, so the defaults apply.
    isc_start_transaction(sv, &tr, 1, &db, 0, nullptr);
    ok(sv, "start");
    isc_dsql_allocate_statement(sv, &db, &st);
    ok(sv, "allocate");
    // XSQLDA_LENGTH gives the header plus kColumnCount XSQLVARs. sqln tells prepare how many it
    // may describe, and prepare then sets sqld to the select's real column count.
    std::vector<char> daBuf(XSQLDA_LENGTH(kColumnCount));
    auto* da = reinterpret_cast<XSQLDA*>(daBuf.data());
    da->version = SQLDA_VERSION1;
    da->sqln = kColumnCount;
    // The 1 is the SQL dialect, matching the dialect-1 database.
    isc_dsql_prepare(sv, &tr, &st, 0, kSelect, 1, da);
    ok(sv, "prepare");
    // Each column gets a 64-byte, 8-aligned slot. The widest column here is VARCHAR(20) (22 bytes
    // with its length prefix), and a blob id takes 8 bytes. A text column wider than 62 bytes
    // would need a bigger slot.
    std::vector<qint64> data(kColumnCount * 8);
    std::vector<short> nulls(kColumnCount);
    for (int i = 0; i < da->sqld; ++i) {
        da->sqlvar[i].sqldata = reinterpret_cast<char*>(&data[i * 8]);
        da->sqlvar[i].sqlind = &nulls[i];
    }
    // No input parameters. Rows come from isc_dsql_fetch into da.
    isc_dsql_execute(sv, &tr, &st, 1, nullptr);
    ok(sv, "execute");

    Totals t;
    Decoder decode;
    // 65535 is the largest segment length an unsigned short can report.
    std::vector<char> segment(65535);
    std::vector<char> blob;
    // isc_dsql_fetch returns 0 for each row and 100 when the cursor is exhausted.
    while (isc_dsql_fetch(sv, &st, 1, da) == 0) {
        for (int i = 0; i < da->sqld; ++i) {
            const XSQLVAR& v = da->sqlvar[i];
            if (*v.sqlind < 0)
                continue; // NULL: 0 and "" on the layer's side
            // The low bit of sqltype only marks a nullable column, so it is masked off before
            // choosing the case.
            switch (v.sqltype & ~1) {
            case SQL_LONG:
                t.integers += *reinterpret_cast<ISC_LONG*>(v.sqldata);
                break;
            case SQL_VARYING:
                // A VARYING slot holds a 2-byte length followed by that many bytes, with no
                // terminator.
                t.characters += decode(v.sqldata + 2, *reinterpret_cast<unsigned short*>(v.sqldata)).size();
                break;
            case SQL_BLOB: {
                isc_blob_handle bh = 0;
                isc_open_blob2(sv, &db, &tr, &bh, reinterpret_cast<ISC_QUAD*>(v.sqldata), 0, nullptr);
                ok(sv, "open blob");
                blob.clear();
                for (;;) {
                    unsigned short got = 0;
                    // isc_get_segment returns 0 for a complete segment and isc_segment for a
                    // partial one. Both are appended; any other result, including end of blob,
                    // stops the loop.
                    const ISC_STATUS r = isc_get_segment(sv, &bh, &got, 65535, segment.data());
                    if (r != 0 && r != isc_segment)
                        break;
                    blob.insert(blob.end(), segment.data(), segment.data() + got);
                }
                isc_close_blob(sv, &bh);
                ok(sv, "close blob");
                // The whole blob is decoded at once, so a CP932 character split across two
                // segments is still read as one.
                t.characters += decode(blob.data(), blob.size()).size();
                break;
            }
            default:
                throw Fail{"unexpected column type"};
            }
        }
    }
    // DSQL_drop releases the statement handle before the commit ends the transaction.
    isc_dsql_free_statement(sv, &st, DSQL_drop);
    isc_commit_transaction(sv, &tr);
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A non-numeric argument gives 0 rows from atoi.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    try {
        // Declared before db and tr, so it is destroyed after them and the database is closed
        // before the temporary folder goes.
        QTemporaryDir dir;
        const QString file = dir.filePath("bench.fdb");
        Database db;
        Transaction tr;
        Database::createDatabase(file, db);
        // The transaction and database are linked both ways before fill. fill and throughLayer
        // both commit through db.defaultTransaction().
        tr.setDefaultDatabase(&db);
        db.setDefaultTransaction(&tr);
        auto start = std::chrono::steady_clock::now();
        fill(db, rows);
        std::printf("filled %d rows in %.2f s\n", rows, seconds(start));

        // The best times start at 1e9 so the first run's times replace them.
        double bestLayer = 1e9, bestBare = 1e9, firstLayer = 0, firstBare = 0;
        Totals layerTotals, bareTotals;
        // In each run the bare side goes first, then the layer. Both read the same committed rows.
        for (int run = 0; run < 5; ++run) {
            start = std::chrono::steady_clock::now();
            bareTotals = bare(file);
            const double b = seconds(start);
            start = std::chrono::steady_clock::now();
            layerTotals = throughLayer(db);
            const double l = seconds(start);
            if (run == 0) {
                firstBare = b;
                firstLayer = l;
            }
            bestBare = std::min(bestBare, b);
            bestLayer = std::min(bestLayer, l);
        }
        std::printf("first run  : bare %.3f s, platform/db %.3f s, ratio %.2f\n", firstBare, firstLayer,
                    firstLayer / firstBare);
        std::printf("bare C API : %.3f s\n", bestBare);
        std::printf("platform/db: %.3f s\n", bestLayer);
        std::printf("ratio      : %.2f (goal <= 1.30)\n", bestLayer / bestBare);
        // Only the last run's totals are compared; every run reads the same data.
        if (!(layerTotals == bareTotals)) {
            std::printf(
                "the two sides read different data (%lld/%lld against %lld/%lld)\n",
                static_cast<long long>(layerTotals.integers), static_cast<long long>(layerTotals.characters),
                static_cast<long long>(bareTotals.integers), static_cast<long long>(bareTotals.characters));
            return 1;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const Fail& f) {
        std::fprintf(stderr, "C API call failed: %s\n", f.what);
        return 1;
    }
    return 0;
}
