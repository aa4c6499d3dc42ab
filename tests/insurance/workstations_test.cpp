// Several workstations on one set of files, run against the Firebird server whose address test.sh
// gives in TOLVEK_TEST_SERVER ("127.0.0.1/<port>"): two saving the first certificate of one resident
// store one row.
#include "QuenbarFixture.h"

#include "insurance/TInputF.h"
#include "insurance/TMainF.h"
#include "insurance/TShowF.h"
#include "platform/ui/Guard.h"
#include "tests/support/PrivateServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using platform::ui::as;

namespace {

QString serverAddress() {
    return qEnvironmentVariable("TOLVEK_TEST_SERVER");
}

const char* const NoServer = "TOLVEK_TEST_SERVER is not set: no Firebird server to run this workstation case "
                             "against (test.sh starts one)";

bool waitForFile(const QString& path, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path)) {
        if (waited.elapsed() > ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Resident 1's first certificate with its memo.
store::Certificate aokiCertificate(const QString& memo) {
    store::Certificate c;
    c.nameCode = 1;
    c.nameData = "青木　花子";
    c.kaigoNo = "1000012345";
    c.hokan = 1;
    c.memo = memo;
    return c;
}

class QuenbarWorkstationsTest : public QuenbarTest {
protected:
    // The first line of Tolvek.INI: the files through a server.
    void pointIniAt(const QString& line) {
        QFile ini(QDir::currentPath() + "/Tolvek.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(line.toLocal8Bit() + "\r\n");
    }
};

// This workstation has saved the resident's first certificate and not yet committed; the other one,
// whose form found no certificate, saves meanwhile. It waits for the first to commit, then finds its
// row and updates it: one row, holding the second save, no error.
TEST_F(QuenbarWorkstationsTest, ServerTwoSavingOneResidentsFirstCertificateStoreOneRow) {
    if (serverAddress().isEmpty())
        GTEST_SKIP() << NoServer;
    makeTables();
    insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
    dm.reset(); // the embedded engine lets go of the files
    pointIniAt(serverAddress() + ":" + filePath("Tolvek.FDB"));
    dm = std::make_unique<quenbar::TDM1>();
    ASSERT_EQ(dm->OpenAtStart().text, "");

    QProcess other;
    other.setWorkingDirectory(dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=QuenbarWorkstationWorker.DISABLED_Saves"});
    // Its form is open and found nothing.
    ASSERT_TRUE(waitForFile(filePath("loaded"), 60000)) << other.readAll().toStdString();

    EXPECT_EQ(store::SaveCertificate(dm->files(), aokiCertificate("first\r\n")), store::SaveKind::Inserted);
    QFile go(filePath("go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    // The other one is saving now and waits for this commit.
    QThread::msleep(1500);
    dm->IBTr1.commitRetaining();

    ASSERT_TRUE(other.waitForFinished(60000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 1);
    const QVariantMap row = certificate(1);
    EXPECT_EQ(row.value("X_MEMODATA"), "second\r\n");
    EXPECT_EQ(row.value("X_K_G_WARIAI"), "20");
    EXPECT_EQ(row.value("X_NAME_DATA"), "青木　花子"); // the first save's
}

// The server stops under a running Quenbar and comes back on its port: the overview and a save while it
// is down each say so in Japanese and confirm nothing; after the restart both work in the same program,
// and the program's close with the server down again ends quietly.
TEST_F(QuenbarWorkstationsTest, ServerRestartCostsAMessageNeverARestart) {
    if (serverAddress().isEmpty())
        GTEST_SKIP() << NoServer;
    makeTables();
    insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
    dm.reset();
    testsupport::PrivateServer server;
    ASSERT_TRUE(server.start());
    pointIniAt(server.connectionName(filePath("Tolvek.FDB")));
    dm = std::make_unique<quenbar::TDM1>();
    ASSERT_EQ(dm->OpenAtStart().text, "");
    quenbar::TMainF mainF(*dm);
    const auto overviewRows = [&] {
        int rows = -1;
        platform::ui::ScopedModalDriver driver;
        driver.then(as<quenbar::TShowF>([&](quenbar::TShowF* f) { rows = f->S_Grid_Name->rowCount(); }));
        click(mainF.Btn_W_Show);
        return rows;
    };
    store::Certificate c = aokiCertificate("一回目\r\n");
    const auto save = [&] {
        return platform::ui::guardedWrite(dm->IBTr1, [&] { store::SaveCertificate(dm->files(), c); }, {"保存しました"});
    };
    ASSERT_TRUE(save());
    const int rows = overviewRows();
    ASSERT_GT(rows, 0);
    ASSERT_EQ(messages.texts(), QStringList{"保存しました"});
    messages.clear();
    c.memo = "再起動のあと\r\n";

    ASSERT_TRUE(server.stop());
    overviewRows();
    EXPECT_FALSE(save());
    EXPECT_EQ(messages.texts(), QStringList(2, platform::ui::kConnectionLostLine));

    ASSERT_TRUE(server.start());
    messages.clear();
    EXPECT_TRUE(save());
    EXPECT_EQ(overviewRows(), rows);
    EXPECT_EQ(messages.texts(), QStringList{"保存しました"});
    EXPECT_EQ(certificate(1).value("X_MEMODATA").toString(), "再起動のあと\r\n");

    ASSERT_TRUE(server.stop());
    EXPECT_NO_THROW(dm->CloseConnections());
}

// The other workstation of the case above; run only by it.
TEST(QuenbarWorkstationWorker, DISABLED_Saves) {
    quenbar::ResetProgramVariables();
    quenbar::TDM1 m;
    ASSERT_EQ(m.OpenAtStart().text, "");
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
    quenbar::CurrentNameCode = 1;
    modal.then(as<quenbar::TInputF>([&](quenbar::TInputF* f) {
        EXPECT_EQ(quenbar::CertificateExists, 0);
        f->ChecK_K_Menjyo->click();
        f->Btn_K_Menjyo->click();
        f->Edit_K_Menjyo_X->setText("20");
        f->Edit_K_Menjyo_D2->setText("令和08年03月31日");
        f->Memo_X->setPlainText("second");
        QFile loaded(QDir::currentPath() + "/loaded");
        ASSERT_TRUE(loaded.open(QIODevice::WriteOnly));
        loaded.close();
        ASSERT_TRUE(waitForFile(QDir::currentPath() + "/go", 60000));
        f->Btn_OK->click();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    }));
    EXPECT_EQ(platform::ui::showModal(new quenbar::TInputF(m), nullptr), QDialog::Accepted);
}

} // namespace
