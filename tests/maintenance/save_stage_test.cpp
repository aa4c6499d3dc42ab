// Handlers that write and then read, on a server that goes away in their click: a link lost before
// the write says that nothing was stored, and nothing is; one lost after the write's commit says that
// it is stored (another try would undo it: the excretion flag would turn back).
#include "DravolFixture.h"

#include "care_record/TDataM.h"
#include "care_record/TEiyo_Hai_Mt_F.h"
#include "maintenance/TDell_Form.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataControls.h"
#include "tests/support/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

using platform::ui::as;

namespace {

constexpr int Code = 5;

// Records every box; the server stops at the box of the given text.
struct StopAtBox : platform::ui::ScopedMessageRecorder {
    QString text;
    std::function<void()> stop;
    platform::ui::Answer showWithDetails(platform::ui::MessageKind kind, const QString& shown,
                                         const QString& details) override {
        const platform::ui::Answer a = ScopedMessageRecorder::showWithDetails(kind, shown, details);
        if (shown == text && stop)
            std::exchange(stop, nullptr)();
        return a;
    }
};

enum class Handler { ExcretionFlag, Deletion };

struct StageCase {
    const char* name;
    Handler handler;
    bool afterTheCommit; // else the server is gone before the first statement of the write
    QStringList boxes;
    bool stored;
};

void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveStage : public DravolTest, public testing::WithParamInterface<StageCase> {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
        insertResident(Code, "山本花子", "ﾔﾏﾓﾄ");
        execName("update NAME set HAISET_YN = \"Y\" where NAME_CODE = :c", {{"c", Code}});
        // The files of the data folder, from here on through a server of the test's own.
        dm.reset();
        ASSERT_TRUE(server.start());
        server.writeIni(filePath("Tolvek.FDB"));
        dm = std::make_unique<dravol::TDM1>();
        tolvekDm = std::make_unique<tolvek::TDataM>();
    }
    void TearDown() override {
        tolvekDm.reset();
        DravolTest::TearDown();
    }

    // Stops the server, as a restart under the running program does.
    std::function<void()> stopServer() {
        return [this] { ASSERT_TRUE(server.stop()); };
    }

    testsupport::PrivateServer server;
    std::unique_ptr<tolvek::TDataM> tolvekDm;
};

TEST_P(SaveStage, TheLostLinkSaysWhatTheClickStored) {
    const StageCase& c = GetParam();
    StopAtBox boxes;
    if (c.handler == Handler::ExcretionFlag) {
        modal.then(as<tolvek::TEiyo_Hai_Mt_F>([&](tolvek::TEiyo_Hai_Mt_F* f) {
            f->DBLookupCBox1->setCurrentIndex(0); // all residents
            emit f->DBLookupCBox1->activated(0);
            ASSERT_EQ(f->IBSQL_Haisetu_Name.recordCount(), 1);
            if (c.afterTheCommit) // the list closes to be read again once the flag is stored
                QObject::connect(&f->IBSQL_Haisetu_Name, &platform::db::Query::afterClose, f, stopServer(),
                                 Qt::SingleShotConnection);
            else
                ASSERT_TRUE(server.stop());
            emit f->DBGrid_Haisetu->recordDoubleClicked(); // as the double-click does, guarded
            EXPECT_EQ(boxes.texts(), c.boxes);
            f->close();
        }));
        platform::ui::showModal(new tolvek::TEiyo_Hai_Mt_F(*tolvekDm), nullptr);
    } else {
        dravol::TDell_Form f(*dm);
        f.show();
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        ASSERT_EQ(f.IB_SQL_Name_List.fieldByName("NAME_CODE").asInteger(), Code);
        emit f.DBGrid_Name_List->recordDoubleClicked();
        ASSERT_EQ(f.Label_Code->text(), QString::number(Code));
        boxes.text = c.afterTheCommit ? "処理が終了しました" : "完全に削除します";
        boxes.stop = stopServer();
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), c.boxes);
    }

    // Back on its port: stored as said, and once.
    ASSERT_TRUE(server.start());
    if (c.handler == Handler::ExcretionFlag)
        EXPECT_EQ(scalar(tolvekDm->IBDB1_Name, "select HAISET_YN from NAME where NAME_CODE = :c", {{"c", Code}})
                      .toString(),
                  c.stored ? "N" : "Y");
    else
        EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from NAME where NAME_CODE = :c", {{"c", Code}}),
                  c.stored ? 0 : 1);
}

const QString AskDelete = QStringLiteral("完全に削除します");

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStage,
    testing::Values(
        StageCase{"FlagListReadAfterTheCommit", Handler::ExcretionFlag, true, {platform::ui::kSavedListNotReadLine}, true},
        StageCase{"FlagServerAlreadyDown", Handler::ExcretionFlag, false, {platform::ui::kConnectionLostLine}, false},
        StageCase{"DeletionAfterTheCommit", Handler::Deletion, true, {AskDelete, "処理が終了しました"}, true},
        StageCase{"DeletionServerDownAtTheQuestion", Handler::Deletion, false,
                  {AskDelete, platform::ui::kConnectionLostLine}, false}),
    [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

} // namespace
