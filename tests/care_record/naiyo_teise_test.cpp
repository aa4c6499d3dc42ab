// The care-record correction: what it loads, which columns the update writes, the manager rule.
#include "CaseData.h"

#include "forms/TNaiyo_TeiseF.h"
#include "platform/ui/Colors.h"

#include <QTest>

using platform::ui::as;
using platform::ui::MessageKind;
using forms::TNaiyo_TeiseF;

namespace {

// One stored record with known values; the globals name its resident and its number, as the input
// form would.
class NaiyoTeiseTest : public CaseDataTest {
protected:
    void SetUp() override {
        CaseDataTest::SetUp();
        // The text is stored with CR LF; the screen shows plain line feeds, and an unedited text
        // keeps its CR LF.
        caseNo = caseRecord({.day = Day(1),
                             .text = "転倒あり\r\n外傷なし",
                             .item = 8,
                             .kind = 1,
                             .place = 4,
                             .time = "06:40",
                             .important = "y",
                             .instruction = "経過観察",
                             .hasInstruction = "n",
                             .manager = "前任"});
        tolvek::CurrentNameCode = 1;
        tolvek::CurrentCaseNo = caseNo;
    }
    // Opens the correction as its callers do; fn fills and closes it.
    int correcting(const std::function<void(TNaiyo_TeiseF*)>& fn) {
        modal.then(as<TNaiyo_TeiseF>(fn));
        const TNaiyo_TeiseF::Handover handover{tolvek::CurrentCaseNo, tolvek::CurrentNameCode,
                                               tolvek::SkipManagerCheck};
        return platform::ui::showModal(new TNaiyo_TeiseF(dm->files(), handover), nullptr);
    }
    // The fixture stores a single record, so the first row is that record.
    CaseRow stored() { return caseRows().at(0); }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    int caseNo = 0;
};

// An important flag of "y" ticks CBox_Case and makes its label bold and red; the "n" instruction
// flag leaves CBox_Shiji clear. Filling the boxes on load does not count as a change.
TEST_F(NaiyoTeiseTest, LoadsTheRecordWithoutCountingItAsAChange) {
    correcting([](TNaiyo_TeiseF* f) {
        EXPECT_EQ(f->windowTitle(), "記録内容　訂正");
        EXPECT_EQ(f->Edit_NAME->text(), "青木");
        EXPECT_EQ(f->Edit_Day->text(), "2024/05/19");
        EXPECT_EQ(f->Edit_Time->text(), "06:40");
        EXPECT_EQ(f->Edit_CR->text(), "リスク");
        EXPECT_EQ(f->Edit_Naiyo->text(), "転倒");
        EXPECT_EQ(f->Edit_Basyo->text(), "トイレ");
        EXPECT_EQ(f->Edit_Staff->text(), "山田");
        EXPECT_TRUE(f->Edit_Day->isReadOnly());
        EXPECT_EQ(f->Memo_Case->toPlainText(), "転倒あり\n外傷なし");
        EXPECT_EQ(f->Memo_Shiji->toPlainText(), "経過観察");
        EXPECT_TRUE(f->CBox_Case->isChecked());
        EXPECT_TRUE(f->Label_Case->font().bold());
        EXPECT_EQ(f->Label_Case->palette().color(QPalette::WindowText), platform::ui::colors::Red);
        EXPECT_FALSE(f->CBox_Shiji->isChecked());
        EXPECT_FALSE(f->Label_Shiji->font().bold());
        ASSERT_EQ(f->ComboBox1->count(), 2); // managers only, nothing preselected
        EXPECT_EQ(f->ComboBox1->itemText(0), "施設長");
        EXPECT_EQ(f->ComboBox1->currentIndex(), -1);
        EXPECT_EQ(f->caseChanged(), "NO");
        EXPECT_EQ(f->shijiChanged(), "NO");
        EXPECT_TRUE(f->Label_Mem_1->text().isEmpty());
        click(f->CBox_Case);
        EXPECT_FALSE(f->Label_Case->font().bold());
        click(f->Btn_Close);
    });
    // Ticking a box and then closing writes nothing.
    expectColumns(stored(), {{"CASEJYUUYOU", "y"}, {"MNEGER_NAME", "前任"}}); // closed without saving
}

TEST_F(NaiyoTeiseTest, UnchangedTextsAreLeftOutOfTheUpdate) {
    // Another workstation changes the instruction first; as neither text was edited here, the
    // update leaves both text columns out, so that change survives.
    execCase("update CASEDATA set CSAESHIJI = :s where CASECT = :c",
             {{"s", QString("別の端末で変更")}, {"c", caseNo}});
    const int result = correcting([](TNaiyo_TeiseF* f) {
        f->ComboBox1->setCurrentIndex(1);
        click(f->CBox_Case);  // unticked
        click(f->CBox_Shiji); // ticked
        click(f->Btn_OK);
        EXPECT_FALSE(f->IBSQL_Z.sql().contains("CASEKIROKU"));
        EXPECT_FALSE(f->IBSQL_Z.sql().contains("CSAESHIJI"));
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages.count(), 0);
    // Only the box states and the manager are written: unticked gives "n", ticked gives "y", and
    // index 1 is "主任".
    expectColumns(stored(), {{"CASEKIROKU", "転倒あり\r\n外傷なし"},
                             {"CSAESHIJI", "別の端末で変更"},
                             {"CASEJYUUYOU", "n"},
                             {"YNCSHIJI", "y"},
                             {"MNEGER_NAME", "主任"}});
}

// Any edit marks a text as changed, even one typed and then removed, so the restored text is still
// written.
TEST_F(NaiyoTeiseTest, EditedTextsAreWrittenEvenWhenRestored) {
    correcting([](TNaiyo_TeiseF* f) {
        f->ComboBox1->setCurrentIndex(0);
        QTest::keyClicks(f->Memo_Shiji, "X");
        EXPECT_EQ(f->shijiChanged(), "YES");
        EXPECT_EQ(f->Label_Mem_2->text(), "変更あり");
        QTest::keyClick(f->Memo_Shiji, Qt::Key_Backspace); // as loaded again: still a change
        f->Memo_Case->setPlainText("転倒あり\n外傷なし\n家族へ連絡済み");
        EXPECT_EQ(f->Label_Mem_1->text(), "変更あり");
        click(f->Btn_OK);
    });
    // Line feeds typed into the memo are stored as CR LF.
    expectColumns(stored(), {{"CASEKIROKU", "転倒あり\r\n外傷なし\r\n家族へ連絡済み"},
                             {"CSAESHIJI", "経過観察"},
                             {"MNEGER_NAME", "施設長"},
                             {"CASEJYUUYOU", "y"},
                             {"YNCSHIJI", "n"}});
    // Only one row has an instruction, so the update touched no other row.
    EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from CASEDATA where CSAESHIJI is not null").toInt(), 1);
}

// Without a chosen manager, OK shows one message, keeps the screen and what was typed, and stores
// nothing.
TEST_F(NaiyoTeiseTest, ManagerIsRequiredUnlessTheInputFormLetsItGo) {
    correcting([&](TNaiyo_TeiseF* f) {
        f->Memo_Case->setPlainText("書き換え");
        click(f->Btn_OK);
        EXPECT_EQ(messages.texts(), QStringList({"責任者名を選択してください"}));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Memo_Case->toPlainText(), "書き換え");
        click(f->Btn_Close);
    });
    expectColumns(stored(), {{"CASEKIROKU", "転倒あり\r\n外傷なし"}, {"MNEGER_NAME", "前任"}});

    messages.clear();
    // Passed in through the handover: with it set, OK without a choice stores an empty manager
    // name.
    tolvek::SkipManagerCheck = 1;
    correcting([](TNaiyo_TeiseF* f) { click(f->Btn_OK); });
    EXPECT_EQ(messages.count(), 0);
    expectColumns(stored(), {{"MNEGER_NAME", ""}, {"CASEKIROKU", "転倒あり\r\n外傷なし"}});
    EXPECT_EQ(tolvek::SkipManagerCheck, 1); // read, never written here
}

TEST_F(NaiyoTeiseTest, MissingRecordShowsEmptyBoxes) {
    // A number past any record loads nothing: the boxes stay empty and closing leaves the stored
    // record as it was.
    tolvek::CurrentCaseNo = caseNo + 100;
    correcting([](TNaiyo_TeiseF* f) {
        EXPECT_TRUE(f->Edit_Day->text().isEmpty());
        EXPECT_TRUE(f->Edit_CR->text().isEmpty());
        EXPECT_TRUE(f->Memo_Case->toPlainText().isEmpty());
        EXPECT_FALSE(f->CBox_Case->isChecked());
        click(f->Btn_Close);
    });
    expectColumns(stored(), {{"MNEGER_NAME", "前任"}});
}

// A correction that stores nothing says why and keeps the screen with what was typed.
TEST_F(NaiyoTeiseTest, NothingStoredKeepsTheScreenAndItsInput) {
    // Created once for the whole loop; the refusing case comes last, so its trigger, left in
    // place, affects no other case.
    execCase("create exception E_REFUSED 'refused by the test'");
    struct Case {
        const char* what;
        int nameCode;     // the resident the correction was opened for
        int caseOffset;   // added to the record's number
        const char* memo; // typed into the record's text
        bool refuseUpdate;
        const char* message; // a part of the one message
    };
    // One text covers both a record of another resident and one deleted meanwhile.
    const char* const moved = "この記録は他の端末で移動または削除されたため、訂正は保存されませんでした。";
    const Case cases[] = {
        {"another resident's record", 2, 0, "別人", false, moved},
        {"a record deleted meanwhile", 1, 100, "消えた", false, moved},
        {"a character outside Shift-JIS", 1, 0, "転倒🙂あり", false, "保存できない文字"},
        {"the engine refuses", 1, 0, "書き換え", true, "refused by the test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        if (c.refuseUpdate)
            execCase("create trigger CASEDATA_NO_UPDATE for CASEDATA active before update position 9 as "
                     "begin exception E_REFUSED; end");
        // A record of resident 1 opened as resident 2 is taken as moved.
        tolvek::CurrentNameCode = c.nameCode;
        tolvek::CurrentCaseNo = caseNo + c.caseOffset;
        const int result = correcting([&](TNaiyo_TeiseF* f) {
            f->ComboBox1->setCurrentIndex(0);
            f->Memo_Case->setPlainText(QString::fromUtf8(c.memo));
            click(f->Btn_OK);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->Memo_Case->toPlainText(), QString::fromUtf8(c.memo));
            click(f->Btn_Close);
        });
        // Each failure leaves the dialog rejected, shows exactly one error message and keeps the
        // stored record unchanged.
        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages.lastTextAndDetails().contains(QString::fromUtf8(c.message))) << messages.lastText().toStdString();
        expectColumns(stored(), {{"CASEKIROKU", "転倒あり\r\n外傷なし"}, {"MNEGER_NAME", "前任"}});
    }
}

} // namespace
