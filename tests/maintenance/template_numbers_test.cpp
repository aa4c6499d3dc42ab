// Template sentence numbers taken by two workstations at once, on the Firebird server whose address
// test.sh gives in TOLVEK_TEST_SERVER ("127.0.0.1/<port>"): a table made with its unique index, and a
// table made before it had one, whose numbers are taken one workstation at a time.
#include "DravolFixture.h"
#include "tests/support/TestServer.h"

#include "maintenance/TCase_TeikeiF.h"
#include "store/CaseTemplates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <cstdio>

namespace {

constexpr int WorkerSentences = 30;

enum class Table { MadeByTheForm, MadeWithoutIndex };


// Each case starts with the data module opening the files through the server and the table made,
// holding one sentence.
class TemplateNumbersTest : public DravolTest, public ::testing::WithParamInterface<Table> {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        const QString server = qEnvironmentVariable("TOLVEK_TEST_SERVER");
        if (server.isEmpty())
            GTEST_SKIP() << testsupport::NoServer;
        // From here on every data module opens the files through the server.
        dm.reset();
        QFile ini(QDir::currentPath() + "/Tolvek.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write((server + ":" + filePath("Tolvek.FDB")).toLocal8Bit() + "\r\n");
        ini.close();
        dm = std::make_unique<dravol::TDM1>();
        makeTable();
        dm.reset();
    }
    // The table as the form makes it, or as it was made before it had its unique index; each holds
    // one sentence.
    void makeTable() {
        if (GetParam() == Table::MadeByTheForm) {
            dravol::TCase_TeikeiF f(*dm);
            f.show();
        } else {
            exec(dm->IBDB2_INI,
                 " CREATE TABLE CASE_TEIKEI ( TEIKEI_NO INTEGER , TEIKEI_BN BLOB SUB_TYPE TEXT SEGMENT SIZE 80 ) ");
        }
        exec(dm->IBDB2_INI, "insert into CASE_TEIKEI (TEIKEI_NO, TEIKEI_BN) values (1, :t)", {{"t", "前からの文\r\n"}});
        ASSERT_TRUE(messages.texts().isEmpty()) << messages.lastText().toStdString();
    }
};

// The number of a sentence one workstation is storing (its write not yet committed) is not given to
// the other. With the unique index the other takes the next number at once; in the older table it
// waits for the first, is told that the data is in use and keeps its sentence, and once the first has
// committed its sentence takes the next number.
TEST_P(TemplateNumbersTest, ANumberBeingStoredIsNotGivenToTheOtherWorkstation) {
    dravol::TDM1 first;
    dravol::TDM1 second;
    // The other workstation waits a second, not the usual time-out, before it is told.
    second.IBTr2_INI.setParams({"read_committed", "rec_version", "wait", "lock_timeout=1"});
    platform::db::Query q(&first.IBDB2_INI);
    EXPECT_EQ(store::InsertCaseTemplate(q, "一台目\r\n"), 2);

    dravol::TCase_TeikeiF f(second);
    f.show();
    f.Memo1->setPlainText("二台目");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    if (GetParam() == Table::MadeWithoutIndex) {
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastText().startsWith("他の端末が同じデータを使用中")) << messages.lastText().toStdString();
        EXPECT_EQ(f.Memo1->toPlainText(), "二台目");
        first.IBTr2_INI.commitRetaining();
        messages.clear();
        QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    } else {
        first.IBTr2_INI.commitRetaining();
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.lastText().toStdString();
    EXPECT_TRUE(f.Memo1->toPlainText().isEmpty()); // stored
    platform::db::Query list(&second.IBDB2_INI);
    list.setSql("select TEIKEI_NO, TEIKEI_BN from CASE_TEIKEI order by TEIKEI_NO");
    list.open();
    QStringList stored;
    for (; !list.eof(); list.next())
        stored << list.field(0).asString() + ":" + list.field(1).asString();
    EXPECT_EQ(stored, QStringList({"1:前からの文\r\n", "2:一台目\r\n", "3:二台目\r\n"}));
}

// Two workstations (two processes of this binary) each add sentences through the template form at the
// same time: every sentence is stored, each under a number of its own.
TEST_P(TemplateNumbersTest, TwoWorkstationsAddingAtOnceNeverShareANumber) {
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const char* tag : {"A", "B"}) {
        auto p = std::make_unique<QProcess>();
        p->setWorkingDirectory(dir());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOLVEK_TEMPLATE_WORKER", tag);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=TemplateWorker.DISABLED_Adds"});
        workers.push_back(std::move(p));
    }
    // Both start adding at the same moment, once both have their form open.
    for (auto& p : workers) {
        QByteArray out;
        while (!out.contains("ready") && p->waitForReadyRead(60000))
            out += p->readAll();
        ASSERT_TRUE(out.contains("ready")) << out.toStdString();
    }
    QFile go(dir() + "/go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    dm = std::make_unique<dravol::TDM1>();
    const int before = 1;
    EXPECT_EQ(count(dm->IBDB2_INI, "select count(*) from CASE_TEIKEI"), before + 2 * WorkerSentences);
    EXPECT_EQ(count(dm->IBDB2_INI, "select count(distinct TEIKEI_NO) from CASE_TEIKEI"),
              before + 2 * WorkerSentences);
    EXPECT_EQ(count(dm->IBDB2_INI, "select max(TEIKEI_NO) from CASE_TEIKEI"), before + 2 * WorkerSentences);
    // The older table is left as it was made.
    EXPECT_EQ(count(dm->IBDB2_INI, "select count(*) from RDB$INDICES where RDB$RELATION_NAME = 'CASE_TEIKEI'"),
              GetParam() == Table::MadeByTheForm ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, TemplateNumbersTest,
                         ::testing::Values(Table::MadeByTheForm, Table::MadeWithoutIndex),
                         [](const auto& info) {
                             return std::string(info.param == Table::MadeByTheForm ? "MadeByTheForm"
                                                                                   : "MadeWithoutIndex");
                         });

// One workstation of the case above; run only by it, in the data folder it is started in.
TEST(TemplateWorker, DISABLED_Adds) {
    const QString tag = qEnvironmentVariable("TOLVEK_TEMPLATE_WORKER");
    ASSERT_FALSE(tag.isEmpty());
    dravol::TDM1 m;
    ASSERT_EQ(m.OpenAtStart().text, "");
    platform::ui::ScopedMessageRecorder messages;
    dravol::TCase_TeikeiF f(m);
    f.show();
    printf("ready\n");
    fflush(stdout);
    for (int waited = 0; !QFile::exists("go"); ++waited) {
        ASSERT_LT(waited, 12000) << "never told to go";
        QThread::msleep(5);
    }
    for (int i = 0; i < WorkerSentences; ++i) {
        f.Memo1->setPlainText(QString("%1-%2").arg(tag).arg(i));
        QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
        ASSERT_TRUE(messages.texts().isEmpty()) << messages.lastText().toStdString();
    }
}

} // namespace
