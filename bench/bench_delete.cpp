// Dravol's complete deletion of a resident against the same statements through the bare C API.
//
// A data folder gets a resident with 10,000 care records (a text blob each, an instruction on
// every tenth), 20 change-log rows with memos and the basic-information rows, beside a resident
// who stays. Each round copies it twice and deletes the resident in each copy: once through
// DeleteResidentCompletely, once through the C API with the same statements: the five reads in one
// transaction over the four files, each archive insert prepared once and run per row (blobs read
// from their file and written into the archive), the eight deletes, the two-phase commit. The
// connections are made before the clock starts on both sides. Goal: within 1.5 times the C API
// + 50 ms. Usage: bench_delete [records [rounds]]
#include "bench/Bare.h"
#include "bench/Support.h"
#include "maintenance/TDM1.h"
#include "store/Residents.h"
#include "store/Statement.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

using namespace bench;
using platform::db::Query;
using Clock = std::chrono::steady_clock;

namespace {

// Resident 1 is deleted; resident 2 gets the same rows and must remain. The shown name and day are
// given to both sides.
constexpr int kResident = 1;
const char* const kShownName = "利用者　一";
const char* const kDelDay = "2026/01/05";

void fill(const QString& dir, int records) {
    {
        // Each file is filled and committed in its own scope, so one connection is closed before
        // the next opens.
        LayerConnection names(dir + "/NAMEDATA.FDB");
        // Both residents get one row in each basic-information table, differing only in code and
        // name.
        for (int code : {kResident, kResident + 1}) {
            Query q(&names.db);
            q.setSql("insert into NAME (NAME_CODE, NAME, FURIGANA, SEX_ST, DATESTRING, KAIGONO, HOKENSYA, "
                     "BATDATE, INTOKUYO, NAMEYN, GROUP_NO) values (:c, :n, \"ﾘﾖｳｼｬ\", \"女性\", "
                     "\"昭和10年1月2日\", \"1234567890\", \"大阪市\", \"----/--/--\", 1, 1, 0)");
            q.paramByName("c").setInteger(code);
            q.paramByName("n").setString(code == kResident ? kShownName : "利用者　二");
            q.execSql();
            q.setSql("insert into JYOHOU (NAME_CODE, KAOGODO_CODE, BOKE_CODE, BOKEUGOKI, ME_CODE, MEOTHER, "
                     "KETUATU, TAION, KAIGOOTHER, NENKIN, HOKEN) values (:c, 0, 0, \"徘徊あり\", 0, \"眼鏡\", "
                     "\"130/80\", \"36.5\", :memo, 0, 0)");
            q.paramByName("c").setInteger(code);
            q.paramByName("memo").setBlobText("介護メモ\r\n二行目\r\n");
            q.execSql();
            q.setSql("insert into JYOHOU2 (NAME_CODE, NOWLIVE, TAKASA, ARERUGI_CODE, ARERUGI_OTHER) values "
                     "(:c, :live, \"150\", 0, \"卵\")");
            q.paramByName("c").setInteger(code);
            q.paramByName("live").setBlobText("自宅で独居\r\n");
            q.execSql();
            q.setSql("insert into FZIP (F_ZIP_CODE, F1NAME) values (:c, \"家族\")");
            q.paramByName("c").setInteger(code);
            q.execSql();
            q.setSql("insert into RYUIJIKOU (RYUI_NO, NAME_CODE, NAME, INPUT_DAY, NAIYOU, YES_NO) values "
                     "(:c, :c, \"利用者\", \"2026/01/01\", \"転倒注意\", \"y\")");
            q.paramByName("c").setInteger(code);
            q.execSql();
        }
        names.tr.commit();
    }
    {
        LayerConnection log(dir + "/KIHON_LOG.FDB");
        Query q(&log.db);
        q.setSql("insert into LOG_DATA (NAME_CODE, NAME, DATESTRING, KOUMOKU, OLD_DATA, NEW_DATA, OLD_MEMO, "
                 "NEW_MEMO) values (:c, :n, \"2026/01/01\", \"住所\", \"旧\", \"新\", :o, :m)");
        // All 20 change-log rows belong to the deleted resident.
        for (int i = 0; i < 20; ++i) {
            q.paramByName("c").setInteger(kResident);
            q.paramByName("n").setString(kShownName);
            q.paramByName("o").setBlobText(QString("古い住所%1").arg(i));
            q.paramByName("m").setBlobText(QString("新しい住所%1").arg(i));
            q.execSql();
        }
        log.tr.commit();
    }
    LayerConnection cases(dir + "/CASEDATA.FDB");
    CareRecords rows(cases.db);
    // Records 1 to records go to resident 1, the last 100 to resident 2. The day advances one per
    // 12 records: r = 1 to 11 is 2025/01/01, r = 12 is 2025/01/02.
    for (int r = 1; r <= records + 100; ++r) // 100 records of a resident who stays
        rows.insert(r <= records ? kResident : kResident + 1,
                    QDate(2025, 1, 1).addDays(r / 12).toString("yyyy/MM/dd"), "10:00", r);
    cases.tr.commit();
}

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& file : QDir(from).entryList(QDir::Files)) {
        // QFile::copy does not overwrite, so each target from the last round is removed first.
        QFile::remove(to + '/' + file);
        if (!QFile::copy(from + '/' + file, to + '/' + file))
            throw Fail{"copy the data folder"};
    }
    schema::writeIniFile(to);
}

// --- the layer ----------------------------------------------------------------------------------

double throughLayer(const QString& dir) {
    // The working directory becomes the copy, then the four databases connect and the resident's
    // row is read, all before the clock starts.
    QDir::setCurrent(dir);
    dravol::TDM1 dm;
    for (platform::db::Database* db : {&dm.IBDB1_Name, &dm.IBDB_Log, &dm.IBDB3_Case, &dm.IBDB_BAK})
        db->connect();
    platform::db::Query chosen(&dm.IBDB1_Name, &dm.IBTr1_Name);
    store::OpenResidentRow(chosen, kResident);
    const QVariantMap row = store::RowValues(chosen);
    const auto start = Clock::now();
    store::DeleteResidentCompletely(dm.files(), kResident, row, kShownName, kDelDay);
    return seconds(start);
}

// --- the bare C API ---------------------------------------------------------------------------

QByteArray withMarks(const QString& sql) {
    // The bare statements take positional ? markers, so the layer's named :parCODE is replaced.
    // The SQL must convert to Latin-1.
    return QString(sql).replace(":parCODE", "?").toLatin1();
}

// An insert with "?" for each of the columns.
QByteArray insertInto(const char* table, const std::vector<const char*>& columns) {
    // For table T and columns A, B this gives "insert into T (A, B) values (?, ?)".
    QByteArray sql = QByteArray("insert into ") + table + " (";
    QByteArray marks;
    for (const char* c : columns) {
        sql += QByteArray(marks.isEmpty() ? "" : ", ") + c;
        marks += marks.isEmpty() ? "?" : ", ?";
    }
    return sql + ") values (" + marks + ")";
}

// The archive copy of a blob: read from its file, written into the archive.
void copyBlob(BareStmt& to, int k, BareDb& fromDb, BareDb& archive, BareTr& tr, const BareStmt& from, int c) {
    // A NULL blob stays NULL. Otherwise the whole blob is read from its own file and written as a
    // new blob into the archive, inside the one shared transaction.
    if (from.isNull(c))
        to.setNull(k);
    else
        to.setBlob(k, writeBlob(archive, tr, readBlob(fromDb, tr, from.blob(c))));
}

double throughBare(const QString& dir) {
    BareDb names(dir + "/NAMEDATA.FDB");
    BareDb log(dir + "/KIHON_LOG.FDB");
    BareDb cases(dir + "/CASEDATA.FDB");
    BareDb bak(dir + "/DELL_LOG.FDB");
    const QByteArray shownName = platform::db::toCp932(QString::fromUtf8(kShownName));
    const QByteArray delDay(kDelDay);
    // Preparing select * is enough to describe DELL_JYOHOU's columns. That transaction is never
    // committed and rolls back at the end of the block.
    std::vector<QByteArray> archiveColumns; // DELL_JYOHOU's, read before the clock starts
    {
        BareTr tr({&bak});
        BareStmt shape(bak, tr, "select * from DELL_JYOHOU");
        for (int c = 0; c < shape.columnCount(); ++c)
            archiveColumns.push_back(shape.columnName(c));
    }
    const auto start = Clock::now();
    // One snapshot transaction over all four files; its commit covers all of them at once.
    BareTr tr({&names, &log, &cases, &bak},
              {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_nowait});

    BareStmt name(names, tr, "select * from NAME where NAME_CODE = ?");
    name.setInteger(0, kResident);
    name.execute();
    // Only the first row is archived into DELL_NAME; any others are fetched through and dropped.
    if (name.fetch()) {
        const std::vector<const char*> columns{"NAME_CODE",  "NAME",    "FURIGANA",     "KAIGONO", "HOKENSYA",
                                               "DATESTRING", "BATDATE", "WEL_END_DATE", "SEX_ST"};
        BareStmt move(bak, tr, insertInto("DELL_NAME", columns).constData());
        for (int k = 0; k < static_cast<int>(columns.size()); ++k)
            move.setFrom(k, name, name.column(columns[k]));
        move.execute();
        while (name.fetch()) {
        }
    }

    {
        BareStmt rows(log, tr, "select * from LOG_DATA where NAME_CODE = ?");
        rows.setInteger(0, kResident);
        rows.execute();
        const std::vector<const char*> columns{"NAME_CODE", "NAME",     "DATESTRING", "KOUMOKU",
                                               "OLD_DATA",  "NEW_DATA", "OLD_MEMO",   "NEW_MEMO"};
        BareStmt move(bak, tr, insertInto("DELL_LOG_DATA", columns).constData());
        while (rows.fetch()) {
            // The first six columns copy as plain values; the two memos at positions 6 and 7 are
            // blobs and go through copyBlob.
            for (int k = 0; k < 6; ++k)
                move.setFrom(k, rows, rows.column(columns[k]));
            copyBlob(move, 6, log, bak, tr, rows, rows.column("OLD_MEMO"));
            copyBlob(move, 7, log, bak, tr, rows, rows.column("NEW_MEMO"));
            move.execute();
        }
    }

    {
        BareStmt rows(cases, tr, withMarks(store::ResidentCareRecordsSql()).constData());
        rows.setInteger(0, kResident);
        rows.execute();
        // DELL_CASEDATA's column and the field it takes (a master's text for a code).
        const std::vector<std::pair<const char*, const char*>> texts{
            {"DAY_STRING", "DAY_STRING"}, {"TIME_STRING", "TIME_STRING"}, {"STAFF_NAME", "STAFF_NAME"},
            {"CASE_RISK", "CASE_RISK2"},  {"CASENAIYOIID", "CASENAIYOU"}, {"PLACE_CODE", "RISKPLACE"},
            {"CASEJYUUYOU", "CASEJYUUYOU"}, {"MNEGER_NAME", "MNEGER_NAME"}, {"YNCSHIJI", "YNCSHIJI"},
            {"CHECK_1", "CHECK_1"},       {"CHECK_2", "CHECK_2"}};
        // Five fixed columns come first, then the texts' DELL columns in order, so texts entry k
        // fills position 5 + k. Fields are resolved once, before the loop.
        std::vector<const char*> columns{"NAME_CODE", "NAME", "CASECT", "CASEKIROKU", "CSAESHIJI"};
        std::vector<int> fields;
        for (const auto& [column, field] : texts) {
            columns.push_back(column);
            fields.push_back(rows.column(field));
        }
        BareStmt move(bak, tr, insertInto("DELL_CASEDATA", columns).constData());
        // CASE_RISK2 is the name BareStmt gives to a third column called CASE_RISK.
        const int code = rows.column("NAMECODE"), ct = rows.column("CASECT");
        const int kiroku = rows.column("CASEKIROKU"), shiji = rows.column("CSAESHIJI");
        while (rows.fetch()) {
            move.setFrom(0, rows, code);
            // Every archived record takes the shown name in CP932, which outlives the loop.
            move.setText(1, {shownName.constData(), static_cast<size_t>(shownName.size())});
            move.setFrom(2, rows, ct);
            copyBlob(move, 3, cases, bak, tr, rows, kiroku);
            copyBlob(move, 4, cases, bak, tr, rows, shiji);
            for (int k = 0; k < static_cast<int>(fields.size()); ++k)
                move.setFrom(5 + k, rows, fields[k]);
            move.execute();
        }
    }

    {
        // DELL_JYOHOU from the two joined reads: each archive column from the field of its name.
        BareStmt info(names, tr, withMarks(store::ResidentInfoSql()).constData());
        BareStmt info2(names, tr, withMarks(store::ResidentInfo2Sql()).constData());
        for (BareStmt* s : {&info, &info2}) {
            s->setInteger(0, kResident);
            s->execute();
        }
        // Each cursor's single row is fetched once; a read without a row supplies no columns.
        const bool has1 = info.fetch(), has2 = info2.fetch();
        std::vector<const char*> columns;
        for (const QByteArray& n : archiveColumns)
            columns.push_back(n.constData());
        BareStmt move(bak, tr, insertInto("DELL_JYOHOU", columns).constData());
        // NAME and DEL_DAY are set here. Other columns come from the first read if it has them,
        // else from the second, copying blobs. A column in neither stays NULL, as each new
        // statement's parameters start.
        for (int k = 0; k < static_cast<int>(columns.size()); ++k) {
            const QByteArray column = columns[k];
            if (column == "NAME")
                move.setText(k, {shownName.constData(), static_cast<size_t>(shownName.size())});
            else if (column == "DEL_DAY")
                move.setText(k, {delDay.constData(), static_cast<size_t>(delDay.size())});
            else if (const int c = has1 ? info.find(column.constData()) : -1; c >= 0)
                info.type(c) == SQL_BLOB ? copyBlob(move, k, names, bak, tr, info, c) : move.setFrom(k, info, c);
            else if (const int c2 = has2 ? info2.find(column.constData()) : -1; c2 >= 0)
                info2.type(c2) == SQL_BLOB ? copyBlob(move, k, names, bak, tr, info2, c2)
                                           : move.setFrom(k, info2, c2);
        }
        move.execute();
    }

    // Eight deletes for the resident's code, each prepared, run and dropped in turn inside the
    // shared transaction.
    const std::pair<BareDb*, const char*> deletes[] = {
        {&names, "delete from NAME where NAME_CODE = ?"},   {&names, "delete from JYOHOU where NAME_CODE = ?"},
        {&names, "delete from JYOHOU2 where NAME_CODE = ?"}, {&names, "delete from FZIP where F_ZIP_CODE = ?"},
        {&names, "delete from PHOTO where PHOTO_CODE = ?"},  {&names, "delete from RYUIJIKOU where NAME_CODE = ?"},
        {&log, "delete from LOG_DATA where NAME_CODE = ?"},  {&cases, "delete from CASEDATA where NAMECODE = ?"}};
    for (const auto& [db, sql] : deletes) {
        BareStmt del(*db, tr, sql);
        del.setInteger(0, kResident);
        del.execute();
    }
    // The clock includes the commit over all four files.
    tr.commit();
    return seconds(start);
}

// What the deletion left: the archive's and the remaining rows, the same on both sides.
QString outcome(const QString& dir) {
    // Each side's result is a count of the remaining care records and of the four archive tables,
    // so both folders can be compared as text.
    LayerConnection cases(dir + "/CASEDATA.FDB");
    LayerConnection bak(dir + "/DELL_LOG.FDB");
    Query q(&cases.db);
    q.setSql("select count(*) from CASEDATA");
    q.open();
    QString text = "CASEDATA " + q.field(0).asString();
    Query a(&bak.db);
    for (const char* table : {"DELL_NAME", "DELL_LOG_DATA", "DELL_CASEDATA", "DELL_JYOHOU"}) {
        a.setSql(QString("select count(*) from %1").arg(table));
        a.open();
        text += QString(", %1 %2").arg(table, a.field(0).asString());
        // Closed before setSql reuses the query for the next table.
        a.close();
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Without arguments: 10,000 records and 5 rounds.
    const int records = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    return runBench([&] {
        int rc = 0;
        QTemporaryDir root;
        const QString original = root.filePath("original");
        // The original folder is filled once; each round works on fresh copies.
        schema::createDataFolder(original, false, schema::WriteMode::Buffered);
        auto start = Clock::now();
        fill(original, records);
        std::printf("a resident with %d care records (filled in %.1f s)\n", records, seconds(start));

        Times times;
        QString layerLeft, bareLeft;
        for (int run = 0; run < rounds; ++run) {
            const QString layerDir = root.filePath("layer"), bareDir = root.filePath("bare");
            // copyFolder overwrites the last round's files, so both sides start from the same data
            // each round.
            copyFolder(original, layerDir);
            copyFolder(original, bareDir);
            const double bare = throughBare(bareDir);
            const double layer = throughLayer(layerDir);
            // throughLayer leaves the working directory in the layer copy; it is moved back to the
            // root.
            QDir::setCurrent(root.path());
            times.add(run, layer, bare);
            layerLeft = outcome(layerDir);
            bareLeft = outcome(bareDir);
        }
        // Missing the time goal gives exit code 2. Different results on the two sides give 1, even
        // when the time goal was also missed.
        if (!printCase("complete deletion of a resident", records, times))
            rc = 2;
        std::printf("left: %s\n", qPrintable(layerLeft));
        if (layerLeft != bareLeft) {
            std::printf("the C API side left: %s\n", qPrintable(bareLeft));
            rc = 1;
        }
        return rc;
    });
}
