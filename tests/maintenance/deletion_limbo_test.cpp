// A complete deletion whose program dies in the middle of its two-phase commit: the next start of
// either program settles the transaction left in limbo in the four files, so that the archive and
// the deletion are both there or both absent, and every file reads again.
#include "BareAttach.h"
#include "DravolFixture.h"
#include "helpers/EngineFaults.h"

#include "care_record/TDataM.h"
#include "insurance/TDM1.h"
#include "platform/db/Error.h"
#include "platform/db/Limbo.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>
#include <QtGlobal>
#include <ibase.h>
#include <utility>
#include <vector>

namespace {

constexpr int Doomed = 5; // the resident the crashing deletion removes
constexpr int Other = 6;  // a resident who stays
// The files of the deletion's transaction, in the order it prepares and commits them.
const char* const DeletedFiles[] = {"NAMEDATA.FDB", "KIHON_LOG.FDB", "CASEDATA.FDB", "DELL_LOG.FDB"};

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

enum class Start { Dravol, Tolvek, Quenbar };

// The transactions the engine lists in limbo in an attached file, as `gfix -list` shows them.
std::vector<ISC_INT64> limboIn(isc_db_handle& h, ISC_STATUS* status) {
    const char items[] = {isc_info_limbo, isc_info_end};
    char buf[1024] = {};
    isc_database_info(status, &h, sizeof items, items, sizeof buf, buf);
    std::vector<ISC_INT64> ids;
    for (int at = 0; status[1] == 0 && at + 3 <= int(sizeof buf) && buf[at] == isc_info_limbo;) {
        const auto len = static_cast<short>(isc_vax_integer(buf + at + 1, 2));
        ids.push_back(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buf + at + 3), len));
        at += 3 + len;
    }
    return ids;
}

// The number of them in a file; -1 when unreadable.
int limboCount(const QString& file) {
    isc_db_handle h = attachBare(file);
    if (!h)
        return -1;
    ISC_STATUS_ARRAY status{};
    const auto n = static_cast<int>(limboIn(h, status).size());
    const bool read = status[1] == 0;
    isc_detach_database(status, &h);
    return read ? n : -1;
}

// Commits or rolls back what is in limbo in a file, through an attachment of its own, as
// `gfix -commit all` or `-rollback all` does.
void settleByHand(const QString& file, bool commit) {
    isc_db_handle h = attachBare(file);
    ASSERT_NE(h, 0u) << file.toStdString();
    ISC_STATUS_ARRAY status{};
    const std::vector<ISC_INT64> ids = limboIn(h, status);
    EXPECT_EQ(ids.size(), 1u) << file.toStdString();
    for (const ISC_INT64 id : ids) {
        char number[4];
        for (int i = 0; i < 4; ++i)
            number[i] = static_cast<char>((id >> (8 * i)) & 0xff);
        isc_tr_handle tr = 0;
        isc_reconnect_transaction(status, &h, &tr, sizeof number, number);
        if (status[1] == 0 && commit)
            isc_commit_transaction(status, &tr);
        else if (status[1] == 0)
            isc_rollback_transaction(status, &tr);
        EXPECT_EQ(status[1], 0) << file.toStdString();
    }
    isc_detach_database(status, &h);
}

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
        for (int code : {Doomed, Other})
            addResident(code);
        // The files are closed before another program opens them with the embedded engine.
        dm.reset();
    }

    void addResident(int code) { insertDeletableResident(code, code == Other ? "川上一郎" : "山本花子"); }

    // The programs reach the files through the test's Firebird server from now on; false without one.
    bool useTestServer() {
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            return false;
        pointAt(dir(), true);
        return true;
    }

    // Tolvek.INI of the current folder names the data folder folder, through the test's server or not.
    void pointAt(const QString& folder, bool server) {
        QFile ini(filePath("Tolvek.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray prefix = server ? qgetenv("TOLVEK_TEST_SERVER") + ":" : QByteArray();
        ini.write(prefix + (folder + "/Tolvek.FDB").toLocal8Bit() + "\r\n");
    }

    // Runs the crashing deletion of Doomed in the data folder until it dies at the cut; what it printed.
    QString crash(const char* cut, int exitCode, const QStringList& more = {}) {
        QProcess p;
        p.setWorkingDirectory(dir());
        p.start(CRASHING_DELETION, QStringList{QString::number(Doomed), cut} + more);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), exitCode) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The next start of a program: Tolvek and Quenbar open their databases at once, Dravol on first use
    // unless its start is asked for.
    void start(Start program, bool dravolStart = false) {
        store::StartProblem problem;
        if (program == Start::Tolvek)
            problem = tolvek::TDataM().OpenAtStart();
        if (program == Start::Quenbar)
            problem = quenbar::TDM1().OpenAtStart();
        dm = std::make_unique<dravol::TDM1>();
        if (program == Start::Dravol && dravolStart)
            problem = dm->OpenAtStart();
        EXPECT_TRUE(problem.isEmpty()) << problem.text.toStdString() << problem.details.toStdString();
    }

    // Every table of the four files, read whole: a record left in limbo fails the scan. Then the
    // engine lists nothing in limbo in them, as `gfix -list` would show.
    void scanEveryFile() {
        const std::pair<platform::db::Database*, std::vector<const char*>> files[] = {
            {&dm->IBDB1_Name, {"NAME", "JYOHOU", "JYOHOU2", "FZIP", "PHOTO", "RYUIJIKOU"}},
            {&dm->IBDB_Log, {"LOG_DATA"}},
            {&dm->IBDB3_Case, {"CASEDATA"}},
            {&dm->IBDB_BAK, {"DELL_NAME", "DELL_LOG_DATA", "DELL_CASEDATA", "DELL_JYOHOU"}},
        };
        for (const auto& [db, tables] : files) {
            for (const char* table : tables)
                EXPECT_NO_THROW(count(*db, QString("select count(*) from %1").arg(table))) << table;
            if (db->connected()) {
                EXPECT_TRUE(platform::db::limboTransactions(*db).empty()) << db->databaseName().toStdString();
            }
        }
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
    if (c.server && !useTestServer())
        GTEST_SKIP() << NoServer;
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

// The folder moved or copied to another path after the crash, before any program started: the start
// finds the four files in the folder it was pointed at and settles them there. A copy's start leaves
// the folder it was copied from as it was, its limbo for its own programs.
struct Relocation {
    bool copied;
    Start program;
    bool server;
};

const char* programName(Start program) {
    switch (program) {
    case Start::Dravol:
        return "Dravol";
    case Start::Tolvek:
        return "Tolvek";
    case Start::Quenbar:
        return "Quenbar";
    }
    return "";
}

class RelocatedLimbo : public DeletionLimboTest, public ::testing::WithParamInterface<Relocation> {};

TEST_P(RelocatedLimbo, TheStartSettlesTheFilesOfItsOwnFolderOnly) {
    const Relocation& c = GetParam();
    if (c.server && qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
        GTEST_SKIP() << NoServer;
    crash("prepared", 10);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    for (const QString& file : QDir(dir()).entryList({"*.FDB"}, QDir::Files)) {
        const QString to = elsewhere.filePath(file);
        ASSERT_TRUE(c.copied ? QFile::copy(filePath(file), to) : QFile::rename(filePath(file), to)) << file.toStdString();
    }
    pointAt(elsewhere.path(), c.server);

    SettlementLog log;
    start(c.program, true);
    scanEveryFile();
    EXPECT_EQ(residentRows(Doomed), 0);
    EXPECT_EQ(archiveRows(Doomed), 4);
    EXPECT_EQ(residentRows(Other), 6);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].contains(elsewhere.path())) << log.lines()[0].toStdString();
    dm.reset();
    for (const char* file : DeletedFiles) {
        EXPECT_EQ(limboCount(elsewhere.filePath(file)), 0) << file;
        if (c.copied) {
            EXPECT_EQ(limboCount(filePath(file)), 1) << file;
        } else {
            EXPECT_FALSE(QFile::exists(filePath(file))) << file;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, RelocatedLimbo,
                         ::testing::Values(Relocation{false, Start::Dravol, false},
                                           Relocation{true, Start::Dravol, false},
                                           Relocation{false, Start::Tolvek, true},
                                           Relocation{true, Start::Dravol, true},
                                           Relocation{true, Start::Quenbar, false}),
                         [](const auto& info) {
                             const Relocation& c = info.param;
                             return std::string(c.copied ? "copied" : "moved") + "_" + programName(c.program) +
                                    (c.server ? "_server" : "_embedded");
                         });

// A copy that lacks one of the four files: that part is read where the dead program had it, to decide,
// and left as it is there; the copy's own three are settled.
TEST_F(DeletionLimboTest, APartMissingFromTheCopyIsReadWhereItWasAndLeftThere) {
    crash("prepared", 10);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    for (const QString& file : QDir(dir()).entryList({"*.FDB"}, QDir::Files)) {
        if (file != "DELL_LOG.FDB") {
            ASSERT_TRUE(QFile::copy(filePath(file), elsewhere.filePath(file))) << file.toStdString();
        }
    }
    pointAt(elsewhere.path(), false);

    start(Start::Dravol);
    EXPECT_EQ(residentRows(Doomed), 0);
    EXPECT_EQ(residentRows(Other), 6);
    dm.reset();
    for (const char* file : DeletedFiles) {
        EXPECT_EQ(limboCount(filePath(file)), 1) << file;
        if (QFile::exists(elsewhere.filePath(file))) {
            EXPECT_EQ(limboCount(elsewhere.filePath(file)), 0) << file;
        }
    }
}

// A file's commit fails (a full disk, for that moment or until the program ends) after the four were
// prepared, with none, one, two or three of the others committed before it: the program says that it
// could not confirm the outcome, never that nothing was stored, rolls nothing back and leaves the rest
// in limbo. The program itself settles it when it opens the files again (once), else the next start
// does: the resident and the archive are never both there nor both gone.
struct CommitFailure {
    const char* file;
    bool stays;
};

class SecondPhaseFailure : public DeletionLimboTest, public ::testing::WithParamInterface<CommitFailure> {};

TEST_P(SecondPhaseFailure, WhatWasLeftIsCommittedByTheSettlement) {
    const CommitFailure& c = GetParam();
    const QString said = crash("commit-fails", 14, {c.file, c.stays ? "stays" : "once"});
    EXPECT_EQ(said, platform::ui::kCommitUnfinishedLine);
    SettlementLog log;
    start(Start::Dravol, true);
    EXPECT_EQ(log.lines().size(), c.stays ? 1 : 0) << log.lines().join("\n").toStdString();
    scanEveryFile();
    EXPECT_EQ(residentRows(Doomed), 0);
    EXPECT_EQ(archiveRows(Doomed), 4);
    EXPECT_EQ(residentRows(Other), 6);
}

INSTANTIATE_TEST_SUITE_P(FailingFile, SecondPhaseFailure,
                         ::testing::Values(CommitFailure{"NAMEDATA.FDB", false}, CommitFailure{"KIHON_LOG.FDB", false},
                                           CommitFailure{"CASEDATA.FDB", false}, CommitFailure{"DELL_LOG.FDB", false},
                                           CommitFailure{"NAMEDATA.FDB", true}, CommitFailure{"DELL_LOG.FDB", true}),
                         [](const auto& info) {
                             return (QString(info.param.file).section('.', 0, 0).remove('_') +
                                     (info.param.stays ? "_stays" : "_once"))
                                 .toStdString();
                         });

// Another program settles the same transaction while a start settles it: just before the start takes up
// its nth part still in limbo, the other one has settled some parts (as `gfix -commit` or `-rollback`
// would, or as its own start does with all of them). The start takes each part as the other one
// settled it, settles the rest the same way and goes on: the four files end settled alike.
struct Meanwhile {
    const char* name;
    const char* cut;
    int exitCode;
    int beforeNth;   // the start's nth part to take up
    int first, last; // the files the other one settles by hand (DeletedFiles); first -1: its own start
    bool commit;     // how it settles them by hand
    bool deleted;    // how the four files end
    Start program;
    bool server;
};

class SettledMeanwhile : public DeletionLimboTest, public ::testing::WithParamInterface<Meanwhile> {};

TEST_P(SettledMeanwhile, TheStartFollowsThePartsSettledByAnotherProgram) {
    const Meanwhile& c = GetParam();
    if (c.server && !useTestServer())
        GTEST_SKIP() << NoServer;
    crash(c.cut, c.exitCode);
    const QByteArray server = c.server ? qgetenv("TOLVEK_TEST_SERVER") + ":" : QByteArray();
    bool settledByTheOther = false;
    enginefaults::beforeReconnectInLimbo(c.beforeNth, [&] {
        settledByTheOther = true;
        if (c.first < 0) {
            // Another program's start, which opens CASEDATA.FDB first and settles every part.
            QProcess other;
            other.setWorkingDirectory(dir());
            other.start(CRASHING_DELETION, {QString::number(Doomed), "count-records"});
            EXPECT_TRUE(other.waitForFinished(120000));
            EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
            EXPECT_EQ(other.readAllStandardOutput(), c.deleted ? "0" : "1");
            return;
        }
        for (int i = c.first; i <= c.last; ++i)
            settleByHand(QString::fromLocal8Bit(server) + filePath(DeletedFiles[i]), c.commit);
    });
    start(c.program, true);
    enginefaults::beforeReconnectInLimbo(0, nullptr);
    EXPECT_TRUE(settledByTheOther);
    scanEveryFile();
    EXPECT_EQ(residentRows(Doomed), c.deleted ? 0 : 6);
    EXPECT_EQ(archiveRows(Doomed), c.deleted ? 4 : 0);
    EXPECT_EQ(residentRows(Other), 6);
}

// The deletion prepares and commits NAMEDATA, KIHON_LOG, CASEDATA, DELL_LOG in that order; so does a
// settlement, from the first file its program opens.
INSTANTIATE_TEST_SUITE_P(
    Parts, SettledMeanwhile,
    ::testing::Values(
        Meanwhile{"NAMEDATA_committed", "prepared", 10, 1, 0, 0, true, true, Start::Tolvek, false},
        Meanwhile{"NAMEDATA_committed_server", "prepared", 10, 1, 0, 0, true, true, Start::Tolvek, true},
        Meanwhile{"NAMEDATA_KIHON_LOG_committed", "prepared", 10, 1, 0, 1, true, true, Start::Quenbar, false},
        Meanwhile{"all_committed", "prepared", 10, 1, 0, 3, true, true, Start::Dravol, false},
        Meanwhile{"NAMEDATA_rolled_back", "prepared", 10, 1, 0, 0, false, false, Start::Tolvek, false},
        Meanwhile{"NAMEDATA_rolled_back_server", "prepared", 10, 1, 0, 0, false, false, Start::Quenbar, true},
        // After the start settled the first two itself.
        Meanwhile{"CASEDATA_DELL_LOG_committed_later", "prepared", 10, 3, 2, 3, true, true, Start::Tolvek, false},
        // The owner committed the first two before it died; the last two are left.
        Meanwhile{"CASEDATA_committed_after_commit_cut", "commit-cut", 12, 1, 2, 2, true, true, Start::Tolvek,
                  false},
        // DELL_LOG refused its prepare: the other three are rolled back.
        Meanwhile{"first_three_rolled_back_after_refused_prepare", "prepare-refused", 11, 1, 0, 2, false, false,
                  Start::Dravol, false},
        Meanwhile{"all_by_another_start", "prepared", 10, 1, -1, -1, true, true, Start::Tolvek, false},
        Meanwhile{"all_by_another_start_server", "prepared", 10, 1, -1, -1, true, true, Start::Quenbar, true}),
    [](const auto& info) { return std::string(info.param.name); });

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
        EXPECT_TRUE(problem.details.startsWith(filePath("NAMEDATA.FDB") +
                                               " に、途中で止まった更新（トランザクション "))
            << problem.details.toStdString();
        EXPECT_TRUE(
            problem.details.contains("確定するか取り消すかを決めるのに必要なデータベースを開けません。"));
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
    if (GetParam() && !useTestServer())
        GTEST_SKIP() << NoServer;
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
    EXPECT_EQ(count(tolvekData.IBDB1_Name, "select count(*) from NAME where NAME_CODE = :c", {{"c", Doomed}}),
              0);
    EXPECT_EQ(log.lines().size(), 1) << log.lines().join("\n").toStdString();
    start(Start::Dravol);
    scanEveryFile();
    EXPECT_EQ(archiveRows(Doomed), 4);
    EXPECT_EQ(residentRows(Other), 6);
}

INSTANTIATE_TEST_SUITE_P(Engines, RunningLimbo, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "server" : "embedded"; });

// The deletion killed at a spread of steps of its commit, from its first page write or request to the
// server to its last, while Tolvek runs on the same files: whatever each kill left, the running Tolvek
// or Dravol's next start settles it, both read every file, nothing stays in limbo, and the resident and
// the archive are both there or both gone.
class KilledDeletion : public DeletionLimboTest, public ::testing::WithParamInterface<bool> {
protected:
    // Runs the deletion of code, killed at step of its commit; true when the commit ended first.
    bool deleteKilledAt(int code, long step) {
        QProcess p;
        p.setWorkingDirectory(dir());
        p.start(CRASHING_DELETION, {QString::number(code), "killed", QString::number(step)});
        EXPECT_TRUE(p.waitForStarted());
        helperPid_ = p.processId();
        EXPECT_TRUE(p.waitForFinished(120000));
        if (p.exitStatus() == QProcess::CrashExit)
            return false;
        EXPECT_EQ(p.exitCode(), 13) << p.readAllStandardError().toStdString();
        return true;
    }

    // A new connection to a file makes the embedded engine notice that a killed program is gone and
    // drop its locks; a program connected all along notices only after the engine's deadlock timeout
    // (ten seconds), which would only slow the test down.
    void noticeTheKill() {
        for (const char* file : DeletedFiles) {
            isc_db_handle h = attachBare(filePath(file));
            ASSERT_NE(h, 0u) << file;
            ISC_STATUS_ARRAY status{};
            isc_detach_database(status, &h);
        }
    }

    // The server drops a killed program's connections, and finishes what it was doing for it, a moment
    // after the program is gone: wait until none is left on the four files.
    void waitForTheServerToLetGo() {
        for (platform::db::Database* db : {&dm->IBDB1_Name, &dm->IBDB_Log, &dm->IBDB3_Case, &dm->IBDB_BAK}) {
            QDeadlineTimer safetyNet(60000);
            for (;;) {
                // Its own transaction each time: the monitoring tables keep one picture per transaction.
                platform::db::Transaction tr;
                tr.addDatabase(db);
                platform::db::Query q(db, &tr);
                q.setSql("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = :pid");
                q.paramByName("pid").setInteger(helperPid_);
                q.open();
                const int left = q.field(0).asInteger();
                q.close();
                tr.rollback();
                if (left == 0)
                    break;
                ASSERT_FALSE(safetyNet.hasExpired()) << "the server kept the killed program's connection";
                QThread::msleep(20);
            }
        }
    }

    void expectStarted(const store::StartProblem& problem) {
        EXPECT_TRUE(problem.isEmpty()) << problem.text.toStdString() << "\n" << problem.details.toStdString();
    }

    // The running Tolvek reads its files whole, meeting whatever the kill left.
    void readOn(tolvek::TDataM& running) {
        EXPECT_NO_THROW(count(running.IBDB1_Name, "select count(*) from NAME"));
        EXPECT_NO_THROW(count(running.IBDB2_Case, "select count(*) from CASEDATA"));
    }

    qint64 helperPid_ = 0;
};

TEST_P(KilledDeletion, EveryStepLeavesTheResidentAndTheArchiveTogether) {
    const bool server = GetParam();
    if (server && !useTestServer())
        GTEST_SKIP() << NoServer;
    tolvek::TDataM running;
    ASSERT_TRUE(running.OpenAtStart().isEmpty());
    dm = std::make_unique<dravol::TDM1>();
    // The embedded engine writes some fifty pages in this commit, at least three in each file's prepare
    // and in its commit after the one that changes its RDB$TRANSACTIONS row: every third page is a kill
    // point. On a server, every request just after it is sent: the server still carries it out while
    // the programs start.
    const long first = server ? 2 : 1;
    const long stride = server ? 2 : 3;
    bool ended = false;
    int kills = 0;
    int code = 100; // a resident of their own for each kill
    for (long step = first; !ended; step += stride, ++code) {
        ASSERT_LT(step, 1000) << "the commit never ended";
        SCOPED_TRACE(QString("killed at step %1").arg(step).toStdString());
        addResident(code);
        dm.reset();
        ended = deleteKilledAt(code, step);
        kills += ended ? 0 : 1;

        // Every other time the running Tolvek meets what the kill left before Dravol starts.
        const bool runningFirst = code % 2 == 1;
        if (runningFirst) {
            if (!server)
                noticeTheKill();
            readOn(running);
        }
        dm = std::make_unique<dravol::TDM1>();
        expectStarted(dm->OpenAtStart());
        if (server)
            waitForTheServerToLetGo();
        expectStarted(tolvek::TDataM().OpenAtStart());
        expectStarted(quenbar::TDM1().OpenAtStart());
        scanEveryFile();
        if (!runningFirst)
            readOn(running);

        const int resident = residentRows(code);
        const int archive = archiveRows(code);
        EXPECT_TRUE((resident == 6 && archive == 0) || (resident == 0 && archive == 4))
            << "resident rows " << resident << ", archive rows " << archive;
        if (ended) {
            EXPECT_EQ(resident, 0);
        }
        EXPECT_EQ(residentRows(Other), 6);
        if (HasFailure())
            break;
    }
    // At the least one in the prepare and one in the commit of each of the four files.
    EXPECT_GE(kills, 8);
}

INSTANTIATE_TEST_SUITE_P(Engines, KilledDeletion, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "server" : "embedded"; });

} // namespace
