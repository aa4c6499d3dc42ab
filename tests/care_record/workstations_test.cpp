// Several workstations on one set of files: what each sees of the others' commits, numbers taken by
// two saving at once, a lock held by one, the start-up report of a database that cannot be opened,
// the close of the data module, the end on SIGTERM and Tolvek beside Dravol on one folder of the
// embedded engine. The cases marked "server" run against the Firebird server whose address test.sh
// gives in TOLVEK_TEST_SERVER ("127.0.0.1/<port>").
#include "CaseData.h"
#include "CaseInTexts.h"

#include "care_record/TCase_InF.h"
#include "care_record/THikitugiF.h"
#include "platform/db/Error.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "store/Files.h"
#include "store/Residents.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

using platform::ui::as;
using tolvek::TCase_InF;

namespace {


void writeIni(const QString& firstLine) {
    QFile ini(QDir::currentPath() + "/Tolvek.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(firstLine.toLocal8Bit() + "\r\n");
}

QString serverAddress() {
    return qEnvironmentVariable("TOLVEK_TEST_SERVER");
}

const char* const NoServer = "TOLVEK_TEST_SERVER is not set: no Firebird server to run this workstation case "
                             "against (test.sh starts one)";

// Starts one of the programs (build/bin) in `dir` on the offscreen platform.
std::unique_ptr<QProcess> startProgram(const QString& name, const QString& dir) {
    auto p = std::make_unique<QProcess>();
    const QString program = QCoreApplication::applicationDirPath() + "/" + name;
    EXPECT_TRUE(QFile::exists(program)) << program.toStdString();
    p->setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->start(program, {});
    EXPECT_TRUE(p->waitForStarted(10000)) << name.toStdString();
    return p;
}

// The processes attached to a file, as the engine's monitoring lists them: each process running the
// embedded engine is its own server.
QSet<qint64> attachedProcesses(const QString& file) {
    platform::db::Database probe;
    probe.setDatabaseName(file);
    platform::db::Query q(&probe);
    q.setSql("select distinct MON$SERVER_PID from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0");
    QSet<qint64> pids;
    for (q.open(); !q.eof(); q.next())
        pids.insert(q.field(0).asInteger());
    return pids;
}

// Waits (a minute at most) until every one of the processes has attached the file.
bool waitUntilAttached(const QString& file, const QSet<qint64>& pids) {
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QTest::qWait(100)) {
        if (attachedProcesses(file).contains(pids))
            return true;
    }
    return false;
}

// Connections of this test to all six files, held while programs start and end beside it, so that
// the engine's shared lock table and monitoring area of each file stay in place the whole time. Seen
// with Firebird 3.0.11 under load: a program attaching while the last other process detached kept a
// lock table file that had been removed, and the next program's attach hung.
class HeldFiles {
public:
    explicit HeldFiles(const QString& dir) {
        for (const char* name :
             {"NAMEDATA.FDB", "CASEDATA.FDB", "STAFNAME.FDB", "TOLVEKINI.FDB", "KIHON_LOG.FDB", "DELL_LOG.FDB"}) {
            auto db = std::make_unique<platform::db::Database>();
            db->setDatabaseName(dir + "/" + name);
            db->connect();
            dbs_.push_back(std::move(db));
        }
    }

private:
    std::vector<std::unique_ptr<platform::db::Database>> dbs_;
};

class WorkstationsTest : public CaseDataTest {
protected:
    // From here on every data module opens the files through the server.
    void useServer() {
        dm.reset(); // the embedded engine lets go of the files
        writeIni(serverAddress() + ":" + filePath("Tolvek.FDB"));
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    int count(tolvek::TDataM& m, const QString& sql) { return scalar(m.IBDB2_Case, sql).toInt(); }
    void insertCase(tolvek::TDataM& m, const QString& day, const QString& text) {
        exec(
            m.IBDB2_Case,
            "insert into CASEDATA (NAMECODE, CASEKIROKU, CASENAIYOIID, CASEJYUUYOU, YNCSHIJI, GP_NO, KANREN, "
            "CASE_RISK, PLACE_CODE, CHECK_1, CHECK_2, TIME_STRING, CHECK_10, CHECK_20, CHECK_30, CHECK_40, "
            "CHECK_50, CHECK_60, DAY_STRING, STAFF_NAME, MNEGER_NAME) values (1, :t, 1, \"n\", \"n\", 0, "
            "(select coalesce(max(KANREN), 0) + 1 from CASEDATA), 0, 1, \"\", \"\", \"10:00\", \"n\", \"n\", "
            "\"n\", \"n\", \"n\", \"n\", :d, \"佐藤\", \"\")",
            {{"t", text}, {"d", day}});
    }
};

// --- embedded ---------------------------------------------------------------------------------

// The program-long transactions read committed data: the next query of the data module sees what
// another connection committed after its transaction started.
TEST_F(WorkstationsTest, NextQuerySeesWhatAnotherConnectionCommitted) {
    EXPECT_EQ(count(*dm, "select count(*) from CASEDATA"), 0); // IBTr2 runs from here on
    {
        platform::db::Database other;
        other.setDatabaseName(dm->IBDB2_Case.databaseName());
        platform::db::Transaction tr;
        tr.setDefaultDatabase(&other);
        other.setDefaultTransaction(&tr);
        platform::db::Query q(&other);
        q.setSql("insert into KANGODATA (KANGONO, NAMECODE, V_KANREN) values (7, 1, 0)");
        q.execSql();
        tr.commitRetaining();
        EXPECT_EQ(count(*dm, "select count(*) from KANGODATA"), 1);
    }
    EXPECT_TRUE(dm->IBTr2.inTransaction());
}

// Closing the data module commits its pending work; unwinding through it does not.
TEST_F(WorkstationsTest, DataModuleCommitsOnCloseButNotWhileUnwinding) {
    dm.reset();
    const QString file = filePath("CASEDATA.FDB");
    auto pending = [](tolvek::TDataM& m, int no) {
        platform::db::Query q(&m.IBDB2_Case);
        q.setSql("insert into KANGODATA (KANGONO, NAMECODE, V_KANREN) values (:n, 1, 0)");
        q.paramByName("n").setInteger(no);
        q.execSql();
    };
    {
        tolvek::TDataM m;
        pending(m, 1);
    }
    try {
        tolvek::TDataM m;
        pending(m, 2);
        throw std::runtime_error("failed half-way");
    } catch (const std::runtime_error&) {
    }
    dm = std::make_unique<tolvek::TDataM>();
    EXPECT_EQ(scalar(dm->IBDB2_Case, "select list(KANGONO) from KANGODATA").toString(), "1");
}

// A database that cannot be opened at start gives one text: what is wrong and what to do in
// Japanese, then the engine's text; never the password, and a path holding its digits stays whole.
struct StartCase {
    const char* name;
    std::function<void(const QString& dir)> arrange;
    const char* line;   // the start of the Japanese line
    const char* detail; // a part of the engine's text
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenAtStartTest : public WorkstationsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(OpenAtStartTest, ReportsOnceWithWhatToDo) {
    dm.reset();
    GetParam().arrange(dir());
    dm = std::make_unique<tolvek::TDataM>();
    const store::StartProblem problem = dm->OpenAtStart();
    // The Japanese line alone in the box, the engine's text in the details.
    EXPECT_TRUE(problem.text.startsWith(QString::fromUtf8(GetParam().line))) << problem.text.toStdString();
    EXPECT_FALSE(problem.text.contains(QString::fromUtf8(GetParam().detail))) << problem.text.toStdString();
    EXPECT_TRUE(problem.details.contains(QString::fromUtf8(GetParam().detail))) << problem.details.toStdString();
    for (const QString& text : {problem.text, problem.details}) {
        EXPECT_FALSE(text.contains(QRegularExpression("(?<![0-9A-Za-z])9371(?![0-9A-Za-z])")))
            << text.toStdString();
        EXPECT_FALSE(text.contains("****")) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenAtStartTest,
    ::testing::Values(StartCase{"no_ini", [](const QString& d) { QFile::remove(d + "/Tolvek.INI"); },
                                "Tolvek.INI が見つかりません", "open"},
                      StartCase{"missing_file",
                                [](const QString& d) { writeIni(d + "/ward9371/Tolvek.FDB"); },
                                "データベースファイルが見つかりません", "ward9371/NAMEDATA.FDB"},
                      StartCase{"server_not_answering",
                                [](const QString& d) { writeIni("127.0.0.1/1:" + d + "/Tolvek.FDB"); },
                                "データベースサーバーに接続できません", "127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// An engine in another mode holding the files (isql-fb on the system's configuration, which holds a
// file for one process): the text names the programs that can share and says what to do.
TEST_F(WorkstationsTest, FilesHeldByAnEngineInAnotherModeNameTheOtherProgram) {
    dm.reset();
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("FIREBIRD");
    other.setProcessEnvironment(env);
    other.start("isql-fb", {"-q", "-user", "tav", "-password", "9371", filePath("NAMEDATA.FDB")});
    ASSERT_TRUE(other.waitForStarted(10000));
    other.write("select 'attached' from RDB$DATABASE;\n");
    QByteArray out;
    for (QDeadlineTimer deadline(60000); !out.contains("attached") && !deadline.hasExpired();) {
        other.waitForReadyRead(100);
        out += other.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("attached")) << out.toStdString() << other.readAllStandardError().toStdString();
    dm = std::make_unique<tolvek::TDataM>();
    const store::StartProblem problem = dm->OpenAtStart();
    other.closeWriteChannel();
    other.waitForFinished(10000);
    const QString& text = problem.text;
    EXPECT_TRUE(text.startsWith("データベースファイルは他のプログラムが使用中のため開けません"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Tolvek・Dravol・Quenbar")) << text.toStdString();
    EXPECT_TRUE(text.contains("終了してから、もう一度起動してください")) << text.toStdString();
    EXPECT_TRUE(problem.details.contains("Database already opened")) << problem.details.toStdString();
}

// SIGTERM ends a running Tolvek like closing its menu: exit code 0, the files fine afterwards.
TEST_F(WorkstationsTest, SigtermEndsTheProgramLikeANormalClose) {
    dm.reset();
    const HeldFiles held(dir());
    const std::unique_ptr<QProcess> run = startProgram("tolvek", dir());
    QProcess& tolvekRun = *run;
    ASSERT_EQ(tolvekRun.state(), QProcess::Running);
    // Up: its databases attached (its handlers are set before the first).
    ASSERT_TRUE(waitUntilAttached(filePath("TOLVEKINI.FDB"), {tolvekRun.processId()}))
        << tolvekRun.readAllStandardError().toStdString();
    ASSERT_EQ(tolvekRun.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(tolvekRun.processId()), SIGTERM);
    ASSERT_TRUE(tolvekRun.waitForFinished(60000)) << "still running after SIGTERM";
    EXPECT_EQ(tolvekRun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tolvekRun.exitCode(), 0) << tolvekRun.readAllStandardError().toStdString();

    dm = std::make_unique<tolvek::TDataM>();
    EXPECT_TRUE(dm->OpenAtStart().isEmpty());
    EXPECT_EQ(scalar(dm->IBDB1_Name, "select count(*) from NAME").toInt(), 2);
}

// Tolvek and Dravol on one data folder at once, on the embedded engine: both open their files and
// stay up while a third program (this test's data module) writes a care record and reads it back.
TEST_F(WorkstationsTest, TolvekAndDravolRunOnOneFolderAtOnce) {
    dm.reset();
    const HeldFiles held(dir());
    const std::unique_ptr<QProcess> tolvekRun = startProgram("tolvek", dir());
    const std::unique_ptr<QProcess> dravolRun = startProgram("dravol", dir());
    const qint64 tolvekPid = tolvekRun->processId();
    const qint64 dravolPid = dravolRun->processId();
    ASSERT_TRUE(tolvekPid > 0 && dravolPid > 0);
    auto output = [&] {
        return "tolvek: " + tolvekRun->readAllStandardError().toStdString() +
               "\ndravol: " + dravolRun->readAllStandardError().toStdString();
    };
    // Tolvek attaches its four files at start, Dravol the resident file.
    ASSERT_TRUE(waitUntilAttached(filePath("NAMEDATA.FDB"), {tolvekPid, dravolPid})) << output();
    ASSERT_TRUE(waitUntilAttached(filePath("TOLVEKINI.FDB"), {tolvekPid})) << output();

    dm = std::make_unique<tolvek::TDataM>();
    ASSERT_EQ(dm->OpenAtStart().text, "");
    insertCase(*dm, Day(0), "二つのプログラムが開いている間の記録");
    EXPECT_TRUE(attachedProcesses(filePath("CASEDATA.FDB"))
                    .contains({tolvekPid, QCoreApplication::applicationPid()}));
    {
        tolvek::TDataM reader;
        ASSERT_EQ(reader.OpenAtStart().text, "");
        EXPECT_EQ(count(reader, "select count(*) from CASEDATA"), 1);
    }
    EXPECT_EQ(tolvekRun->state(), QProcess::Running) << output();
    EXPECT_EQ(dravolRun->state(), QProcess::Running) << output();

    // Each ends on SIGTERM like a normal close while the other and this test still have the files
    // open: exit code 0, and the files let go.
    for (const auto& [run, pid] : {std::pair{tolvekRun.get(), tolvekPid}, std::pair{dravolRun.get(), dravolPid}}) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        ASSERT_TRUE(run->waitForFinished(60000)) << "still running after SIGTERM\n" << output();
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit) << output();
        EXPECT_EQ(run->exitCode(), 0) << output();
        EXPECT_FALSE(attachedProcesses(filePath("NAMEDATA.FDB")).contains(pid));
    }
    EXPECT_EQ(count(*dm, "select count(*) from CASEDATA"), 1);
}

// --- server -----------------------------------------------------------------------------------

// A care record and a vital row committed by one workstation appear in the other's lists and
// handover view as soon as they are reopened.
TEST_F(WorkstationsTest, ServerCommittedRowsAppearInTheOtherWorkstationsLists) {
    if (serverAddress().isEmpty())
        GTEST_SKIP() << NoServer;
    useServer();
    tolvek::TDataM first;
    tolvek::TDataM second;
    ASSERT_EQ(first.OpenAtStart().text, "");
    ASSERT_EQ(second.OpenAtStart().text, "");
    tolvek::CurrentNameCode = 1;
    TCase_InF view(second);
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
        insertCase(first, Day(0), "一台目の記録");
        f->OpenResidentRecordGrids();
        EXPECT_EQ(f->DBGrid1->rowCount(), 1);
    }));
    platform::ui::showModalKeep(&view);

    modal.then(as<tolvek::THikitugiF>([&](tolvek::THikitugiF* f) {
        const int before = f->DBGrid1->rowCount();
        insertCase(first, Day(1), "申し送り");
        f->OpenHandoverQueries();
        EXPECT_EQ(f->DBGrid1->rowCount(), before + 1);
    }));
    platform::ui::showModal(new tolvek::THikitugiF(second), nullptr);
}

// A password the server refuses: said so, and the password is not in the text.
TEST_F(WorkstationsTest, ServerRefusedLoginSaysSoWithoutThePassword) {
    if (serverAddress().isEmpty())
        GTEST_SKIP() << NoServer;
    useServer();
    qputenv("TOLVEK_DB_PASSWORD", "wrong5823");
    tolvek::TDataM m;
    const store::StartProblem problem = m.OpenAtStart();
    const QString text = problem.text + problem.details;
    qunsetenv("TOLVEK_DB_PASSWORD");
    EXPECT_TRUE(text.startsWith("データベースの利用者名またはパスワードが違います")) << text.toStdString();
    EXPECT_FALSE(text.contains("wrong5823")) << text.toStdString();
}

// A row one workstation holds (an update not yet committed) makes the other's write fail with a
// clear message once the lock time-out has passed: no hang, nothing stored, the transaction usable.
TEST_F(WorkstationsTest, ServerLockHeldByOneGivesTheOtherAClearMessage) {
    if (serverAddress().isEmpty())
        GTEST_SKIP() << NoServer;
    insertRecord({.day = Day(0)});
    useServer();
    tolvek::TDataM first;
    tolvek::TDataM second;
    platform::db::Query hold(&first.IBDB2_Case);
    hold.setSql("update CASEDATA set CHECK_10 = \"y\"");
    hold.execSql();

    messages.clear();
    platform::db::Query update(&second.IBDB2_Case);
    update.setSql("update CASEDATA set CHECK_20 = \"y\"");
    EXPECT_FALSE(platform::ui::guardedWrite(second.IBTr2, [&] { update.execSql(); }, {"済"}));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.messages()[0].kind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(messages.lastText().startsWith("他の端末が同じデータを使用中のため保存できませんでした。"))
        << messages.lastText().toStdString();

    first.IBTr2.rollbackRetaining();
    messages.clear();
    EXPECT_TRUE(platform::ui::guardedWrite(second.IBTr2, [&] { update.execSql(); }, {"済"}));
    EXPECT_EQ(messages.texts(), QStringList({"済"}));
    EXPECT_EQ(count(first, "select count(*) from CASEDATA where CHECK_20 = 'y' and CHECK_10 = 'n'"), 1);
}

// --- readings converted by two programs starting at once ----------------------------------------

// A program's connection to the resident file with its program-long transaction: Tolvek's and
// Quenbar's wait for a row another holds, Dravol's fails at once.
struct ResidentFileConnection {
    ResidentFileConnection(const QString& file, bool waits) {
        platform::db::setUpProgramLong(db, "IBDB1_Name", tr, "IBTr1", 3);
        if (!waits)
            tr.setParams({"read_committed", "rec_version", "nowait"});
        db.setDatabaseName(file);
    }
    store::File file() { return {&db, &tr}; }
    platform::db::Database db;
    platform::db::Transaction tr;
};

class ReadingsAtStartTest : public WorkstationsTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int First = 101, Residents = 30;
    const QString Typed = QStringLiteral("アライ　ヨシコ"); // as typed before readings were converted
    const QString Stored = QStringLiteral("ｱﾗｲ ﾖｼｺ");

    void SetUp() override {
        WorkstationsTest::SetUp();
        if (GetParam()) {
            if (serverAddress().isEmpty())
                GTEST_SKIP() << NoServer;
            useServer();
            dm = std::make_unique<tolvek::TDataM>();
        }
        for (int code = First; code < First + Residents; ++code)
            insertResident({code, QString("利用者%1").arg(code), Typed});
    }
    QString nameFile() const {
        return (GetParam() ? serverAddress() + ":" : QString()) + filePath("NAMEDATA.FDB");
    }
    int converted() {
        return scalar(dm->IBDB1_Name, "select count(*) from NAME where FURIGANA = '" + Stored + "'").toInt();
    }
};

// Programs starting at once on the same readings. One has converted the last row and not yet
// committed; Tolvek's start converts the others and waits for that row; meanwhile Dravol's start
// (which does not wait) meets rows that Tolvek holds. Each leaves to the other what the other holds
// or has set, neither fails nor says anything, and every reading ends converted.
TEST_P(ReadingsAtStartTest, StartsAtOnceConvertEveryReadingWithoutAWord) {
    ResidentFileConnection other(nameFile(), true);
    ResidentFileConnection dravol(nameFile(), false);
    ResidentFileConnection probe(nameFile(), true);
    platform::db::Query hold(&other.db);
    hold.setSql("update NAME set FURIGANA = :f where NAME_CODE = :c");
    hold.paramByName("f").setString(Stored);
    hold.paramByName("c").setInteger(First + Residents - 1);
    hold.execSql();
    // Once Tolvek's conversion waits for the held row (its statement runs, as the monitoring tables
    // show; each look is a transaction of its own, which sees them anew), Dravol's runs, and then
    // the other program commits.
    std::atomic<bool> startDone{false};
    bool seenWaiting = false;
    QString dravolFailed;
    std::thread others([&] {
        platform::db::Query look(&probe.db);
        look.setSql("select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$SQL_TEXT containing :t");
        for (QDeadlineTimer deadline(60000); !seenWaiting && !startDone && !deadline.hasExpired();) {
            look.paramByName("t").setString("and FURIGANA =");
            look.open();
            seenWaiting = look.field(0).asInteger() > 0;
            look.close();
            probe.tr.commit();
        }
        try {
            store::ConvertFullWidthReadings(dravol.file());
        } catch (const std::exception& e) {
            dravolFailed = QString::fromUtf8(e.what());
        }
        other.tr.commit();
    });
    messages.clear();
    { tolvek::TMenuF menu(*dm, {}); }
    startDone = true;
    others.join();
    EXPECT_TRUE(seenWaiting);
    EXPECT_EQ(dravolFailed, QString());
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    EXPECT_EQ(converted(), Residents);
}

INSTANTIATE_TEST_SUITE_P(Engines, ReadingsAtStartTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Server" : "Embedded"); });

constexpr int WorkerSaves = 40;

// Two workstations (two processes of this binary) save care records with vital signs at the same
// time, through the server or both on the embedded engine of one PC: every save is stored once, no
// number is given twice and every vital row links to its own record.
class SavingAtOnceTest : public WorkstationsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SavingAtOnceTest, TwoWorkstationsSavingAtOnceLoseNothing) {
    std::unique_ptr<HeldFiles> held;
    if (GetParam()) {
        if (serverAddress().isEmpty())
            GTEST_SKIP() << NoServer;
        useServer();
    } else {
        dm.reset();
        held = std::make_unique<HeldFiles>(dir());
    }
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const int resident : {1, 2}) {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(dir());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOLVEK_WORKER_RESIDENT", QString::number(resident));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=WorkstationWorker.DISABLED_Saves"});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    dm = std::make_unique<tolvek::TDataM>();
    EXPECT_EQ(count(*dm, "select count(*) from CASEDATA"), 2 * WorkerSaves);
    EXPECT_EQ(count(*dm, "select count(distinct KANREN) from CASEDATA"), 2 * WorkerSaves);
    EXPECT_EQ(count(*dm, "select count(*) from KANGODATA"), 2 * WorkerSaves);
    // Each vital row's link names the care record of the same resident saved with it.
    EXPECT_EQ(count(*dm, "select count(*) from KANGODATA k join CASEDATA c on c.KANREN = k.V_KANREN "
                         "where c.NAMECODE = k.NAMECODE and cast(c.CASEKIROKU as varchar(40)) = k.KANGODATA"),
              2 * WorkerSaves);
}

INSTANTIATE_TEST_SUITE_P(Engines, SavingAtOnceTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Server" : "Embedded"); });

// One workstation of the case above; run only by it.
TEST(WorkstationWorker, DISABLED_Saves) {
    const int resident = qEnvironmentVariableIntValue("TOLVEK_WORKER_RESIDENT");
    ASSERT_GT(resident, 0);
    tolvek::ResetProgramVariables();
    tolvek::CurrentNameCode = resident;
    tolvek::TDataM m;
    ASSERT_EQ(m.OpenAtStart().text, "");
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
    TCase_InF form(m);
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        f->CBox_Staff->setCurrentIndex(f->CBox_Staff->findText("山田"));
        for (int i = 0; i < WorkerSaves; ++i) {
            const QString tag = QString("%1-%2").arg(resident).arg(i);
            f->CBox_Koumoku->setCurrentIndex(0);
            f->Memo1->setPlainText(tag);
            f->Edit_Taion->setText("36.5");
            f->Edit_Other->setText(tag);
            messages.clear();
            QTest::mouseClick(f->Btn_In_OK, Qt::LeftButton);
            ASSERT_EQ(messages.texts(), QStringList({Saved, VitalSaved})) << tag.toStdString();
        }
    }));
    platform::ui::showModalKeep(&form);
}

} // namespace
