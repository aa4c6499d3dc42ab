// The care-record input on a server that goes away right after a save was confirmed: the record is
// stored once, the list read that follows says it could not be read, never that nothing was stored.
#include "CaseData.h"

#include "care_record/TCase_InF.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QTest>

using platform::ui::as;
using tolvek::TCase_InF;

namespace {

const QString LostLinkSaved = QStringLiteral("介護記録を入力しました。");

// Records every box; the server stops as the save's confirmation is shown (after the commit, before
// the form reads its lists again).
struct StopAtConfirmation : platform::ui::ScopedMessageRecorder {
    std::function<void()> onSaved;
    platform::ui::Answer showWithDetails(platform::ui::MessageKind kind, const QString& text,
                                         const QString& details) override {
        const platform::ui::Answer a = ScopedMessageRecorder::showWithDetails(kind, text, details);
        if (text == LostLinkSaved && onSaved)
            std::exchange(onSaved, nullptr)();
        return a;
    }
};

class CaseInLostLinkTest : public CaseDataTest {
protected:
    void SetUp() override {
        CaseDataTest::SetUp();
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
        // The files of the data folder, from here on through a server of the test's own.
        dm.reset();
        ASSERT_TRUE(server.start());
        QFile ini(QDir::currentPath() + "/Tolvek.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(server.connectionName(filePath("Tolvek.FDB")).toLocal8Bit() + "\r\n");
        ini.close();
        dm = std::make_unique<tolvek::TDataM>();
        ASSERT_EQ(dm->OpenAtStart().text, "");
        tolvek::CurrentNameCode = 1;
        form = std::make_unique<TCase_InF>(*dm);
    }
    void TearDown() override {
        form.reset();
        CaseDataTest::TearDown();
    }

    testsupport::PrivateServer server;
    std::unique_ptr<TCase_InF> form;
};

TEST_F(CaseInLostLinkTest, ListReadAfterAConfirmedSaveSaysTheListWasNotReadNeverThatNothingWasStored) {
    StopAtConfirmation boxes;
    boxes.onSaved = [&] { ASSERT_TRUE(server.stop()); };
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        const auto choose = [](QComboBox* box, const QString& text) {
            const int i = box->findText(text);
            ASSERT_GE(i, 0) << text.toStdString();
            box->setCurrentIndex(i);
        };
        choose(f->CBox_Staff, "佐々木");
        choose(f->CBox_Koumoku, "排泄");
        choose(f->CBox_Basyo, "食堂");
        f->Memo1->setPlainText("夜間に二回排尿");
        QTest::mouseClick(f->Btn_In_OK, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList({LostLinkSaved, platform::ui::kReadConnectionLostLine}));
        for (const QString& text : boxes.texts())
            EXPECT_FALSE(text.contains("保存されていません")) << text.toStdString();
        f->close();
    }));
    platform::ui::showModalKeep(form.get());

    // Back on its port: the record was stored once, and the form works again.
    ASSERT_TRUE(server.start());
    EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from CASEDATA").toInt(), 1);
    boxes.clear();
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        EXPECT_EQ(f->Edit_Name->text(), "青木");
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
        f->close();
    }));
    platform::ui::showModalKeep(form.get());
    EXPECT_EQ(boxes.texts(), QStringList());
}

} // namespace
