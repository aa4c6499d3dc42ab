// A complete deletion whose program dies in the middle of its two-phase commit: the next start of
// either program settles the transaction left in limbo in the four files, so that the archive and
// the deletion are both there or both absent, and every file reads again.
#include "DravolFixture.h"

#include "care_record/TDataM.h"
#include "platform/db/Error.h"
#include "platform/ui/Messages.h"

#include <QProcess>
#include <QtGlobal>

namespace {

constexpr int Doomed = 5; // the resident the crashing deletion removes
constexpr int Other = 6;  // a resident who stays

// The texts of the settlements logged while it lives; every message still reaches the usual output.
class SettlementLog {
public:
    SettlementLog() {
        lines().clear();
        previous() = qInstallMessageHandler(&SettlementLog::handle);
    }
    ~SettlementLog() { qInstallMessageHandler(previous()); }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }

private:
    static QtMessageHandler& previous() {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains("left in limbo"))
            lines() << text;
        if (previous())
            previous()(type, context, text);
    }
};

enum class Start { Dravol, Tolvek };

struct Crash {
    const char* cut;
    int exitCode;
    bool deleted; // the outcome the settlement must give
    Start program;
    bool server; // the files opened through the test's Firebird server, else the embedded engine
};

const char* const NoServer = "TOLVEK_TEST_SERVER is not set: no Firebird server to run this case against "
                             "(test.sh starts one)";

class DeletionLimboTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        for (int code : {Doomed, Other}) {
            insertResident(code, code == Doomed ? "山本花子" : "川上一郎", "ﾔﾏﾓﾄ");
            execName("insert into JYOHOU (NAME_CODE, BOKEUGOKI) values (:c, \"徘徊あり\")", {{"c", code}});
            execName("insert into JYOHOU2 (NAME_CODE, TAKASA) values (:c, \"150\")", {{"c", code}});
            execName(
                "insert into RYUIJIKOU (RYUI_NO, NAME_CODE, NAME, INPUT_DAY, NAIYOU, YES_NO) values (:c, "
                ":c, \"山本花子\", \"2026/12/01\", \"転倒注意\", \"y\")",
                {{"c", code}});
            exec(
                dm->IBDB_Log,
                "insert into LOG_DATA (NAME_CODE, NAME, KOUMOKU, OLD_DATA, NEW_DATA) values (:c, \"山本花子\", "
                "\"住所\", \"旧\", \"新\")",
                {{"c", code}});
            exec(dm->IBDB3_Case,
                 "insert into CASEDATA (NAMECODE, CASEKIROKU, CASENAIYOIID, CASE_RISK, PLACE_CODE, KANREN, "
                 "DAY_STRING) values (:c, \"食事は全量摂取\", 0, 0, 0, :c, \"2026/12/01\")",
                 {{"c", code}});
        }
        // The files are closed before another program opens them with the embedded engine.
        dm.reset();
    }

    // Runs the crashing deletion of Doomed in the data folder until it dies at the cut.
    void crash(const char* cut, int exitCode) {
        QProcess p;
        p.setWorkingDirectory(dir());
        p.start(CRASHING_DELETION, {QString::number(Doomed), cut});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), exitCode) << p.readAllStandardError().toStdString();
    }

    // The next start of a program: Tolvek opens its four databases at once, Dravol on first use.
    void start(Start program) {
        if (program == Start::Tolvek) {
            tolvek::TDataM tolvekData;
            const store::StartProblem problem = tolvekData.OpenAtStart();
            EXPECT_TRUE(problem.isEmpty()) << problem.text.toStdString() << problem.details.toStdString();
        }
        dm = std::make_unique<dravol::TDM1>();
    }

    // Every table of the four files, read whole: a record left in limbo fails the scan.
    void scanEveryFile() {
        const std::pair<platform::db::Database*, std::vector<const char*>> files[] = {
            {&dm->IBDB1_Name, {"NAME", "JYOHOU", "JYOHOU2", "FZIP", "PHOTO", "RYUIJIKOU"}},
            {&dm->IBDB_Log, {"LOG_DATA"}},
            {&dm->IBDB3_Case, {"CASEDATA"}},
            {&dm->IBDB_BAK, {"DELL_NAME", "DELL_LOG_DATA", "DELL_CASEDATA", "DELL_JYOHOU"}},
        };
        for (const auto& [db, tables] : files)
            for (const char* table : tables)
                EXPECT_NO_THROW(count(*db, QString("select count(*) from %1").arg(table))) << table;
    }

    // The resident's rows in the deleted tables, and the archive's rows of the resident.
    int residentRows(int code) {
        int n = 0;
        for (const char* table : {"NAME", "JYOHOU", "JYOHOU2", "RYUIJIKOU"})
            n += count(dm->IBDB1_Name, QString("select count(*) from %1 where NAME_CODE = :c").arg(table),
                       {{"c", code}});
        n += count(dm->IBDB_Log, "select count(*) from LOG_DATA where NAME_CODE = :c", {{"c", code}});
        n += count(dm->IBDB3_Case, "select count(*) from CASEDATA where NAMECODE = :c", {{"c", code}});
        return n;
    }
    int archiveRows(int code) {
        int n = 0;
        for (const char* table : {"DELL_NAME", "DELL_LOG_DATA", "DELL_CASEDATA", "DELL_JYOHOU"})
            n += count(dm->IBDB_BAK, QString("select count(*) from %1 where NAME_CODE = :c").arg(table),
                       {{"c", code}});
        return n;
    }
};

class DeletionLimboCases : public DeletionLimboTest, public ::testing::WithParamInterface<Crash> {};

TEST_P(DeletionLimboCases, NextStartSettlesEveryFileTheSameWay) {
    const Crash& c = GetParam();
    if (c.server) {
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP() << NoServer;
        QFile ini(filePath("Tolvek.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(qgetenv("TOLVEK_TEST_SERVER") + ":" + filePath("Tolvek.FDB").toLocal8Bit() + "\r\n");
    }
    crash(c.cut, c.exitCode);
    SettlementLog log;
    start(c.program);
    scanEveryFile();
    if (c.deleted) {
        EXPECT_EQ(residentRows(Doomed), 0);
        EXPECT_EQ(archiveRows(Doomed), 4); // name, change log, care record, details
    } else {
        EXPECT_EQ(residentRows(Doomed), 6);
        EXPECT_EQ(archiveRows(Doomed), 0);
    }
    EXPECT_EQ(residentRows(Other), 6);
    // One settlement, at the first file opened, covered all four.
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();
}

// Tolvek opens NAMEDATA.FDB first: after the commit cut it holds nothing in limbo, CASEDATA.FDB does.
INSTANTIATE_TEST_SUITE_P(Cuts, DeletionLimboCases,
                         ::testing::Values(Crash{"prepared", 10, true, Start::Dravol, false},
                                           Crash{"prepare-refused", 11, false, Start::Tolvek, false},
                                           Crash{"commit-cut", 12, true, Start::Tolvek, false},
                                           Crash{"prepared", 10, true, Start::Tolvek, true},
                                           Crash{"prepare-refused", 11, false, Start::Dravol, true},
                                           Crash{"commit-cut", 12, true, Start::Tolvek, true}),
                         [](const auto& info) {
                             const Crash& c = info.param;
                             return (QString(c.cut).remove('-') +
                                     (c.program == Start::Dravol ? "_Dravol" : "_Tolvek") +
                                     (c.server ? "_server" : "_embedded"))
                                 .toStdString();
                         });

// A file of the transaction that cannot be opened leaves the outcome open: the start says so and
// reads nothing; once the file is back, the next start settles it.
TEST_F(DeletionLimboTest, MissingFileStopsTheStartWithAMessageUntilItIsBack) {
    crash("prepared", 10);
    ASSERT_TRUE(QFile::rename(filePath("DELL_LOG.FDB"), filePath("DELL_LOG.moved")));
    {
        tolvek::TDataM tolvekData;
        const store::StartProblem problem = tolvekData.OpenAtStart();
        EXPECT_TRUE(problem.text.startsWith("データベースを開けませんでした。途中で止まった更新"))
            << problem.text.toStdString();
        EXPECT_TRUE(problem.details.startsWith(filePath("NAMEDATA.FDB") + " に、途中で止まった更新（トランザクション "))
            << problem.details.toStdString();
        EXPECT_TRUE(problem.details.contains("確定するか取り消すかを決めるのに必要なデータベースを開けません。"));
        EXPECT_TRUE(problem.details.contains(filePath("DELL_LOG.FDB")));
        EXPECT_FALSE(tolvekData.IBDB1_Name.connected());
    }
    dm = std::make_unique<dravol::TDM1>();
    try {
        count(dm->IBDB3_Case, "select count(*) from CASEDATA");
        ADD_FAILURE() << "CASEDATA.FDB opened with its transaction unsettled";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(platform::db::connectionProblem(e), platform::db::ConnectionProblem::UnsettledTransaction);
        EXPECT_TRUE(e.text().contains("管理者に連絡してください。"));
    }
    EXPECT_FALSE(dm->IBDB3_Case.connected());

    dm.reset();
    ASSERT_TRUE(QFile::rename(filePath("DELL_LOG.moved"), filePath("DELL_LOG.FDB")));
    start(Start::Dravol);
    scanEveryFile();
    EXPECT_EQ(residentRows(Doomed), 0);
    EXPECT_EQ(archiveRows(Doomed), 4);
}

// A Tolvek already running when the deletion dies between prepare and commit: its next read of the
// care records meets the prepared transaction, settles it as a start would and reads again. While a
// file of the transaction is missing it cannot be settled: the box says what to do, in Japanese.
class RunningLimbo : public DeletionLimboTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RunningLimbo, TheStatementThatMeetsItSettlesItAndRunsAgain) {
    if (GetParam()) {
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP() << NoServer;
        QFile ini(filePath("Tolvek.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(qgetenv("TOLVEK_TEST_SERVER") + ":" + filePath("Tolvek.FDB").toLocal8Bit() + "\r\n");
    }
    tolvek::TDataM tolvekData;
    ASSERT_TRUE(tolvekData.OpenAtStart().isEmpty());
    const QString records = "select count(*) from CASEDATA where NAMECODE = :c";
    ASSERT_EQ(count(tolvekData.IBDB2_Case, records, {{"c", Doomed}}), 1);
    crash("prepared", 10);

    ASSERT_TRUE(QFile::rename(filePath("DELL_LOG.FDB"), filePath("DELL_LOG.moved")));
    try {
        count(tolvekData.IBDB2_Case, records, {{"c", Doomed}});
        ADD_FAILURE() << "read through a transaction left in limbo";
    } catch (const platform::db::DbError& e) {
        EXPECT_EQ(platform::ui::exceptionText(e), platform::ui::kLimboLine);
        EXPECT_TRUE(platform::ui::exceptionDetails(e).contains(filePath("DELL_LOG.FDB")));
    }
    ASSERT_TRUE(QFile::rename(filePath("DELL_LOG.moved"), filePath("DELL_LOG.FDB")));

    SettlementLog log;
    EXPECT_EQ(count(tolvekData.IBDB2_Case, records, {{"c", Doomed}}), 0);
    EXPECT_EQ(count(tolvekData.IBDB1_Name, "select count(*) from NAME where NAME_CODE = :c", {{"c", Doomed}}), 0);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();
    start(Start::Dravol);
    scanEveryFile();
    EXPECT_EQ(archiveRows(Doomed), 4);
    EXPECT_EQ(residentRows(Other), 6);
}

INSTANTIATE_TEST_SUITE_P(Engines, RunningLimbo, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "server" : "embedded"; });

} // namespace
