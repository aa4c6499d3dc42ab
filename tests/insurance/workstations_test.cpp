// Several workstations on one set of files, run against the Firebird server whose address test.sh
// gives in TOLVEK_TEST_SERVER ("127.0.0.1/<port>"): a first certificate stored by another workstation
// after this form opened is never replaced by this form's save, and a resident deleted meanwhile gets
// no certificate.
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
#include <functional>
#include <optional>
#include <tuple>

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

// The first line of Tolvek.INI: the files through a server.
void pointIniAt(const QString& line) {
    QFile ini(QDir::currentPath() + "/Tolvek.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(line.toLocal8Bit() + "\r\n");
}

class QuenbarWorkstationsTest : public QuenbarTest {
protected:
    // Resident 1 without a certificate; from here on every data module opens the files through the
    // server.
    void SetUp() override {
        QuenbarTest::SetUp();
        if (serverAddress().isEmpty())
            GTEST_SKIP() << NoServer;
        makeTables();
        insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
        dm.reset(); // the embedded engine lets go of the files
        pointIniAt(serverAddress() + ":" + filePath("Tolvek.FDB"));
        dm = std::make_unique<quenbar::TDM1>();
        ASSERT_EQ(dm->OpenAtStart().text, "");
    }
};

const QString SavedElsewhere = QStringLiteral("この利用者の保険証は、この画面を開いた後に他の端末で保存されました。"
                                              "入力は保存されていません。画面を閉じて、保険証を開き直してください。");

// What the other workstation does while this one's certificate form is open on resident 1, which had
// no certificate when the form opened: this form's save stores nothing, says why and keeps the form
// with what was typed; what the other stored stays as it is.
struct MeanwhileCase {
    const char* name;
    std::function<void(quenbar::TDM1& other)> meanwhile;
    QString message;
    int rows; // HOKENDATA rows of resident 1 afterwards
};

void PrintTo(const MeanwhileCase& c, std::ostream* os) {
    *os << c.name;
}

class MeanwhileTest : public QuenbarWorkstationsTest, public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(MeanwhileTest, ServerSaveStoresNothingAndKeepsTheForm) {
    const MeanwhileCase& c = GetParam();
    quenbar::TDM1 other;
    ASSERT_EQ(other.OpenAtStart().text, "");
    quenbar::CurrentNameCode = 1;
    modal.then(as<quenbar::TInputF>([&](quenbar::TInputF* f) {
        ASSERT_EQ(quenbar::CertificateExists, 0);
        click(f->R_Btn_S0); // なし
        f->Memo_X->setPlainText("この画面の入力");
        c.meanwhile(other);
        click(f->Btn_OK);
        EXPECT_EQ(messages.texts(), QStringList({c.message}));
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->R_Btn_S0->isChecked());
        EXPECT_EQ(f->Memo_X->toPlainText(), "この画面の入力");
        click(f->Btn_Close);
    }));
    EXPECT_EQ(platform::ui::showModal(new quenbar::TInputF(*dm), nullptr), QDialog::Rejected);
    EXPECT_EQ(count("select count(*) from HOKENDATA where X_NAME_CODE = 1"), c.rows);
    if (c.rows == 1) {
        const QVariantMap row = certificate(1);
        EXPECT_EQ(row.value("X_HOGO"), "1"); // the other's あり
        EXPECT_EQ(row.value("X_MEMODATA"), "other\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Workstations, MeanwhileTest,
    ::testing::Values(
        MeanwhileCase{"deletedCompletely",
                      [](quenbar::TDM1& other) {
                          testsupport::execSql(other.IBDB1_Name, "delete from JYOHOU where NAME_CODE = 1");
                          testsupport::execSql(other.IBDB1_Name, "delete from NAME where NAME_CODE = 1");
                      },
                      QStringLiteral("この利用者は他の端末で削除されました。入力は保存されていません。"), 0},
        MeanwhileCase{"firstCertificateSavedElsewhere",
                      [](quenbar::TDM1& other) {
                          store::Certificate theirs;
                          theirs.nameCode = 1;
                          theirs.nameData = "青木　花子";
                          theirs.hogo = 1; // あり
                          theirs.hokan = 1;
                          theirs.memo = "other\r\n";
                          store::SaveCertificate(other.files(), theirs, std::nullopt);
                          other.IBTr1.commitRetaining();
                      },
                      SavedElsewhere, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Resident 1's certificate is on file and two workstations have it open; the other one changes it
// before this one saves. Nothing of this save is stored over the change: the form says so, asks to
// open the certificate again and keeps what was typed; opened again, it shows the change and saves.
// A save that finds the row as it was loaded goes through. Embedded (two attachments in one process)
// and through the test server.
struct ChangedCase {
    const char* name;
    std::function<void(quenbar::TDM1& other)> meanwhile;
    bool refused;
};

void PrintTo(const ChangedCase& c, std::ostream* os) {
    *os << c.name;
}

// The other workstation's save of resident 1's certificate as its form shows it, with memo.
void saveFromOther(quenbar::TDM1& other, const QString& memo) {
    std::optional<store::Certificate> shown = store::ReadCertificate(other.files(), 1);
    ASSERT_TRUE(shown);
    store::Certificate theirs = *shown;
    theirs.memo = memo;
    store::SaveCertificate(other.files(), theirs, shown->stored);
    other.IBTr1.commitRetaining();
}

const ChangedCase ChangedCases[] = {
    {"remark", [](quenbar::TDM1& other) { saveFromOther(other, "他の端末の備考\r\n"); }, true},
    // A column the form does not show, from NULL to a value.
    {"unshown_column",
     [](quenbar::TDM1& other) {
         testsupport::execSql(other.IBDB1_Name,
                              "update HOKENDATA set X_K_D_S_DAY = '令和07年01月01日' where X_NAME_CODE = 1");
     },
     true},
    {"registration_removed",
     [](quenbar::TDM1& other) {
         store::RemoveRegistration(other.files(), 1);
         other.IBTr1.commitRetaining();
     },
     true},
    // Saved again as it was: nothing differs, so this save stores its own input.
    {"saved_unchanged", [](quenbar::TDM1& other) { saveFromOther(other, "前の備考\r\n"); }, false},
};

class ChangedMeanwhileTest : public QuenbarTest,
                             public ::testing::WithParamInterface<std::tuple<bool, ChangedCase>> {
protected:
    void SetUp() override {
        QuenbarTest::SetUp();
        const bool server = std::get<0>(GetParam());
        if (server && serverAddress().isEmpty())
            GTEST_SKIP() << NoServer;
        makeTables();
        insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
        store::Certificate first = aokiCertificate("前の備考\r\n");
        first.kaigodo = 2;
        store::SaveCertificate(dm->files(), first, std::nullopt);
        dm->IBTr1.commitRetaining();
        if (server) {
            dm.reset(); // the embedded engine lets go of the files
            pointIniAt(serverAddress() + ":" + filePath("Tolvek.FDB"));
            dm = std::make_unique<quenbar::TDM1>();
        }
        ASSERT_EQ(dm->OpenAtStart().text, "");
    }
};

TEST_P(ChangedMeanwhileTest, SaveStoresNothingOverAChangeItNeverShowed) {
    const ChangedCase& c = std::get<1>(GetParam());
    quenbar::TDM1 other;
    ASSERT_EQ(other.OpenAtStart().text, "");
    quenbar::CurrentNameCode = 1;
    QVariantMap theirs;
    modal.then(as<quenbar::TInputF>([&](quenbar::TInputF* f) {
        ASSERT_EQ(quenbar::CertificateExists, 1);
        ASSERT_EQ(f->Memo_X->toPlainText(), "前の備考");
        f->Memo_X->setPlainText("この端末の備考");
        c.meanwhile(other);
        theirs = certificate(1);
        click(f->Btn_OK);
        if (!c.refused)
            return;
        EXPECT_EQ(messages.texts(), QStringList({"この利用者の保険証は、この画面を開いた後に他の端末で変更されました。"
                                                 "入力は保存されていません。画面を閉じて、保険証を開き直してください。"}));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Memo_X->toPlainText(), "この端末の備考");
        click(f->Btn_Close);
    }));
    platform::ui::showModal(new quenbar::TInputF(*dm), nullptr);
    if (!c.refused) {
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
        EXPECT_EQ(certificate(1).value("X_MEMODATA"), "この端末の備考\r\n");
        return;
    }
    EXPECT_EQ(certificate(1), theirs);
    // Opened again, the form shows what the other stored and saves over it.
    messages.clear();
    modal.then(as<quenbar::TInputF>([&](quenbar::TInputF* f) {
        EXPECT_EQ(f->Memo_X->toPlainText() + "\r\n", theirs.value("X_MEMODATA").toString());
        f->Memo_X->setPlainText("開き直して保存");
        click(f->Btn_OK);
    }));
    EXPECT_EQ(platform::ui::showModal(new quenbar::TInputF(*dm), nullptr), QDialog::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(certificate(1).value("X_MEMODATA"), "開き直して保存\r\n");
    EXPECT_EQ(certificate(1).value("Z_YN"), theirs.value("Z_YN"));
}

INSTANTIATE_TEST_SUITE_P(Workstations, ChangedMeanwhileTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(ChangedCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Server_" : "Embedded_") +
                                    std::get<1>(info.param).name;
                         });

// This workstation has saved the resident's first certificate and not yet committed; the other one,
// whose form found no certificate, saves meanwhile. It waits for the first to commit, then finds its
// row: it stores nothing, says so and keeps its form; one row, holding the first save.
TEST_F(QuenbarWorkstationsTest, ServerTwoSavingOneResidentsFirstCertificateStoreOneRow) {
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

    EXPECT_EQ(store::SaveCertificate(dm->files(), aokiCertificate("first\r\n"), std::nullopt),
              store::SaveKind::Inserted);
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
    EXPECT_EQ(row.value("X_MEMODATA"), "first\r\n");
    EXPECT_EQ(row.value("X_K_G_WARIAI"), QVariant());
    EXPECT_EQ(row.value("X_NAME_DATA"), "青木　花子");
}

// The server stops under a running Quenbar and comes back on its port: the overview and a save while it
// is down each say so in Japanese and confirm nothing; after the restart both work in the same program,
// also unsaid when it restarted while the program sat idle, and the program's close with the server down
// again ends quietly.
class QuenbarRestartTest : public QuenbarTest {
protected:
    // 青木 registered, then Quenbar started on the files through server.
    void startThrough(testsupport::PrivateServer& server) {
        makeTables();
        insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
        dm.reset();
        ASSERT_TRUE(server.start());
        pointIniAt(server.connectionName(filePath("Tolvek.FDB")));
        dm = std::make_unique<quenbar::TDM1>();
        ASSERT_EQ(dm->OpenAtStart().text, "");
    }
};

TEST_F(QuenbarRestartTest, ServerRestartCostsAMessageNeverARestart) {
    if (serverAddress().isEmpty())
        GTEST_SKIP() << NoServer;
    testsupport::PrivateServer server;
    ASSERT_NO_FATAL_FAILURE(startThrough(server));
    quenbar::TMainF mainF(*dm);
    const auto overviewRows = [&] {
        int rows = -1;
        platform::ui::ScopedModalDriver driver;
        driver.then(as<quenbar::TShowF>([&](quenbar::TShowF* f) { rows = f->S_Grid_Name->rowCount(); }));
        click(mainF.Btn_W_Show);
        return rows;
    };
    store::Certificate c = aokiCertificate("一回目\r\n");
    std::optional<store::StoredCertificateRow> stored; // the row this case's saves left, which the next updates
    const auto save = [&] {
        const bool ok = platform::ui::guardedWrite(
            dm->IBTr1, [&] { store::SaveCertificate(dm->files(), c, stored); }, {"保存しました"});
        if (ok)
            stored = store::ReadCertificate(dm->files(), 1)->stored;
        return ok;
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
    EXPECT_EQ(messages.texts(), QStringList({platform::ui::kReadConnectionLostLine, platform::ui::kConnectionLostLine}));

    ASSERT_TRUE(server.start());
    messages.clear();
    EXPECT_TRUE(save());
    EXPECT_EQ(overviewRows(), rows);
    EXPECT_EQ(messages.texts(), QStringList{"保存しました"});
    EXPECT_EQ(certificate(1).value("X_MEMODATA").toString(), "再起動のあと\r\n");

    // Restarted while the program sat idle: the overview opens with its rows and the save stores, unsaid.
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    messages.clear();
    EXPECT_EQ(overviewRows(), rows);
    c.memo = "待機中の再起動のあと\r\n";
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(save());
    EXPECT_EQ(messages.texts(), QStringList{"保存しました"});
    EXPECT_EQ(certificate(1).value("X_MEMODATA").toString(), "待機中の再起動のあと\r\n");
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 1);

    ASSERT_TRUE(server.stop());
    EXPECT_NO_THROW(dm->CloseConnections());
}

// The overview was read; then the server stops. A double-click on a resident says so once and opens
// no certificate form (nothing can be typed into empty boxes); once the server is back it opens, read.
TEST_F(QuenbarRestartTest, OverviewDoubleClickWithTheServerStoppedOpensNoForm) {
    if (serverAddress().isEmpty())
        GTEST_SKIP() << NoServer;
    testsupport::PrivateServer server;
    ASSERT_NO_FATAL_FAILURE(startThrough(server));
    std::optional<store::StoredCertificateRow> none;
    ASSERT_TRUE(platform::ui::guardedWrite(dm->IBTr1, [&] {
        store::SaveCertificate(dm->files(), aokiCertificate("一回目\r\n"), none);
    }));
    quenbar::TMainF mainF(*dm);
    platform::ui::ScopedModalDriver driver;
    QString nameShown;
    driver.then(as<quenbar::TShowF>([&](quenbar::TShowF* f) {
        const auto doubleClickAoki = [&] {
            f->S_Grid_Data->setCurrentCell(1, 3);
            emit f->S_Grid_Data->cellDoubleClicked(1, 3);
        };
        ASSERT_GT(f->S_Grid_Data->rowCount(), 1);
        ASSERT_TRUE(server.stop());
        doubleClickAoki();
        EXPECT_EQ(messages.texts(), QStringList{platform::ui::kReadConnectionLostLine});
        EXPECT_EQ(driver.notOpened(), QStringList{"quenbar::TInputF"});
        EXPECT_GT(f->S_Grid_Data->rowCount(), 1); // the rows read before stay

        ASSERT_TRUE(server.start());
        messages.clear();
        driver.then(as<quenbar::TInputF>([&](quenbar::TInputF* input) { nameShown = input->Edit_Name->text(); }));
        doubleClickAoki();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    }));
    click(mainF.Btn_W_Show);
    EXPECT_EQ(driver.shown(), QStringList({"quenbar::TShowF", "quenbar::TInputF"}));
    EXPECT_EQ(nameShown, "青木　花子");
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
        EXPECT_EQ(messages.texts(), QStringList({SavedElsewhere}));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Memo_X->toPlainText(), "second");
        f->Btn_Close->click();
    }));
    EXPECT_EQ(platform::ui::showModal(new quenbar::TInputF(m), nullptr), QDialog::Rejected);
}

} // namespace
