// The care-record input as the staff meet it: closing it by the window, pasted vital values, typed
// look-up texts longer than their column, a database that cannot be used, and the mirrored day and
// time when a button acts while an edit is still being typed in.
#include "CaseData.h"

#include "care_record/TCase_InF.h"
#include "platform/ui/DataGrid.h"

#include <QTest>
#include <QWindow>
#include <functional>

using platform::ui::as;
using platform::ui::MessageKind;
using tolvek::TCase_InF;

namespace {

class CaseInWalkTest : public CaseDataTest {
protected:
    void SetUp() override {
        CaseDataTest::SetUp();
        tolvek::CurrentNameCode = 1;
        form = std::make_unique<TCase_InF>(*dm);
    }
    void TearDown() override {
        form.reset();
        CaseDataTest::TearDown();
    }
    void showing(const std::function<void(TCase_InF*)>& fn) {
        modal.then(as<TCase_InF>(fn));
        platform::ui::showModalKeep(form.get());
    }
    static void choose(QComboBox* box, const QString& text) {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }

    std::unique_ptr<TCase_InF> form;
};

TEST_F(CaseInWalkTest, ClosingTheWindowLeavesAsTheBackButtonDoes) {
    showing([&](TCase_InF* f) {
        tolvek::SkipManagerCheck = 1; // a correction was opened from here
        ASSERT_TRUE(f->windowHandle());
        f->windowHandle()->close(); // the window manager's close button, Alt+F4
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(tolvek::SkipManagerCheck, 0);
        EXPECT_FALSE(f->IBSQL_Case.isOpen());
    });
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(CaseInWalkTest, VitalValuesArePlainNumbersABodyCanShow) {
    struct Case {
        const char* edit;
        const char* text;
        const char* error; // nullptr: stored
    };
    const Case cases[] = {
        {"Edit_Ketuatu_T", "1,200", "'1,200' は有効な整数値ではありません"},
        {"Edit_Taion", "1,036.5", "'1,036.5' は有効な数値ではありません"},
        {"Edit_Myaku", "-72", "脈拍は10～300の範囲で入力してください"},
        {"Edit_Taion", "-36.5", "体温は30.0～45.0の範囲で入力してください"},
        {"Edit_Ketuatu_U", "+80", "'+80' は有効な整数値ではありません"},
        {"Edit_Taion", "1e2", "'1e2' は有効な数値ではありません"},
        {"Edit_Taion", "nan", "'nan' は有効な数値ではありません"},
        {"Edit_Taion", "inf", "'inf' は有効な数値ではありません"},
        {"Edit_Taion", "29.9", "体温は30.0～45.0の範囲で入力してください"},
        {"Edit_Taion", "45.1", "体温は30.0～45.0の範囲で入力してください"},
        {"Edit_Taion", "99999999", "体温は30.0～45.0の範囲で入力してください"},
        {"Edit_Ketuatu_T", "0", "血圧は20～300の範囲で入力してください"},
        {"Edit_Ketuatu_U", "301", "血圧は20～300の範囲で入力してください"},
        {"Edit_Myaku", "5", "脈拍は10～300の範囲で入力してください"},
        {"Edit_Myaku", "2147483647", "脈拍は10～300の範囲で入力してください"},
        {"Edit_Taion", "36.5", nullptr},
        {"Edit_Myaku", "72", nullptr},
    };
    int stored = 0;
    showing([&](TCase_InF* f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            messages.clear();
            choose(f->CBox_Staff, "山田");
            auto* edit = f->findChild<QLineEdit*>(c.edit);
            ASSERT_TRUE(edit);
            edit->setText(c.text); // pasted: the key filter is not asked
            f->Btn_Vaital_In->click();
            if (c.error) {
                ASSERT_EQ(messages.count(), 1);
                EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
                EXPECT_EQ(messages.lastText(), c.error);
                EXPECT_EQ(edit->text(), c.text); // kept for correction
                edit->clear();
            } else {
                EXPECT_EQ(messages.texts(), QStringList({"バイタル情報を入力しました。"}));
                ++stored;
            }
        }
    });
    EXPECT_EQ(static_cast<int>(vitalRows().size()), stored);
}

TEST_F(CaseInWalkTest, LookupTextLongerThanItsColumnFindsNothing) {
    showing([&](TCase_InF* f) {
        choose(f->CBox_Staff, "山田");
        f->CBox_Koumoku->setEditText("とても長い項目の名前です"); // 24 bytes
        f->CBox_Basyo->setEditText("a-place-of-21-bytes!!");      // 21 bytes
        f->Memo1->setPlainText("長い項目");
        f->Btn_In_OK->click();
    });
    EXPECT_EQ(messages.texts(), QStringList({"介護記録を入力しました。"}));
    const auto rows = caseRows();
    ASSERT_EQ(rows.size(), 1u);
    expectColumns(rows[0], {{"CASENAIYOIID", "0"}, {"PLACE_CODE", "0"}});
}

// Nothing typed into it could be stored: the input does not open, and opens once the file is back.
TEST_F(CaseInWalkTest, UnusableCaseDatabaseShowsItsErrorOnceAndTheInputDoesNotOpen) {
    const QString path = dm->IBDB2_Case.databaseName();
    dm->IBDB2_Case.disconnect();
    dm->IBDB2_Case.setDatabaseName(QDir::current().filePath("missing/CASEDATA.FDB"));
    EXPECT_EQ(platform::ui::showModalKeep(form.get()), platform::ui::NotOpened);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_FALSE(form->isVisible());

    messages.clear();
    dm->IBDB2_Case.setDatabaseName(path);
    showing([&](TCase_InF* f) { EXPECT_EQ(f->Edit_Name->text(), "青木"); });
    EXPECT_EQ(messages.count(), 0);
}

// A click that does not take the focus (the edit is still being typed in) leaves the edit first:
// both sides show the same day and time, and the row stores them.
TEST_F(CaseInWalkTest, ButtonsActOnMirroredDayAndTime) {
    showing([&](TCase_InF* f) {
        choose(f->CBox_Staff, "山田");
        f->Edit_Day_1->setFocus();
        f->Edit_Day_1->setText("2024/5/1");
        f->Edit_Time_1->setFocus(); // leaving the day mirrors it
        f->Edit_Time_1->setText("10:30");
        f->Edit_Taion->setText("36.4");
        f->Btn_Vaital_In->click();
        EXPECT_EQ(f->Edit_Day_2->text(), "2024/05/01");

        // The other way: typed on the vital side, saved with the care record.
        f->Edit_Time_2->setFocus();
        f->Edit_Time_2->setText("11:45");
        choose(f->CBox_Koumoku, "排泄");
        f->Memo1->setPlainText("記録");
        f->Btn_In_OK->click();
    });
    const auto vitals = vitalRows();
    ASSERT_EQ(vitals.size(), 1u);
    expectColumns(vitals[0], {{"DAY_STRING", "2024/05/01"}, {"TIME_STRING", "10:30"}});
    const auto records = caseRows();
    ASSERT_EQ(records.size(), 1u);
    expectColumns(records[0], {{"DAY_STRING", "2024/05/01"}, {"TIME_STRING", "11:45"}});
}

} // namespace
