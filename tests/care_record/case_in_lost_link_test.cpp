// The care-record input on a server that goes away in the click of 入力: right after the save was
// confirmed, the record is stored once and the list read that follows says so, never that nothing was
// stored; already gone when 入力 is clicked, the box says that nothing was stored, and nothing is.
#include "CaseData.h"

#include "care_record/TCase_InF.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/PrivateServer.h"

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
        ASSERT_NO_FATAL_FAILURE(openThroughServer(server));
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

// Where the server goes away in the click of 入力.
struct LostLinkCase {
    const char* name;
    bool stopBeforeTheClick; // else as the save's confirmation is shown
    QStringList boxes;
    int storedRecords;
};

void PrintTo(const LostLinkCase& c, std::ostream* os) {
    *os << c.name;
}

class CaseInLostLinkCases : public CaseInLostLinkTest, public testing::WithParamInterface<LostLinkCase> {};

TEST_P(CaseInLostLinkCases, TheBoxesSayWhatWasStored) {
    const LostLinkCase& c = GetParam();
    StopAtConfirmation boxes;
    if (!c.stopBeforeTheClick)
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
        if (c.stopBeforeTheClick) {
            ASSERT_TRUE(server.stop());
        }
        QTest::mouseClick(f->Btn_In_OK, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), c.boxes);
        if (c.storedRecords > 0) {
            for (const QString& text : boxes.texts())
                EXPECT_FALSE(text.contains("保存されていません")) << text.toStdString();
        } else {
            EXPECT_EQ(f->Memo1->toPlainText(), "夜間に二回排尿"); // kept for another try
        }
        f->close();
    }));
    platform::ui::showModalKeep(form.get());

    // Back on its port: the record was stored as said, and the form works again.
    ASSERT_TRUE(server.start());
    EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from CASEDATA").toInt(), c.storedRecords);
    boxes.clear();
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        EXPECT_EQ(f->Edit_Name->text(), "青木");
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), c.storedRecords);
        f->close();
    }));
    platform::ui::showModalKeep(form.get());
    EXPECT_EQ(boxes.texts(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseInLostLinkCases,
    testing::Values(LostLinkCase{"ListReadAfterTheConfirmedSave", false,
                                 {LostLinkSaved, platform::ui::kSavedListNotReadLine}, 1},
                    LostLinkCase{"ServerAlreadyDown", true, {platform::ui::kConnectionLostLine}, 0}),
    [](const testing::TestParamInfo<LostLinkCase>& info) { return std::string(info.param.name); });

} // namespace
