// Dravol's care-record repairs: correction by number, moving a record to the right resident and
// deleting single records.
#include "DravolFixture.h"

#include "forms/TName_GF.h"
#include "maintenance/TCase_DellF.h"
#include "maintenance/TCase_Name_Cxx.h"
#include "maintenance/TMainF.h"
#include "forms/TNaiyo_TeiseF.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"

#include <QTest>

using platform::ui::as;

namespace {

class CareRecordFixesTest : public DravolTest {
protected:
    // Two shown residents in group 0 and three staff members. Only the two with SYOKUINYN 2 are
    // expected in the correction screen's manager list, which has two entries with 主任A first, so
    // 山田 with 1 is listed as no manager.
    void SetUp() override {
        DravolTest::SetUp();
        insertResident(1, "青木", "ｱｵｷ");
        insertResident(2, "井上", "ｲﾉｳｴ");
        exec(dm->IBDB4_Staff,
             "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (1, \"山田\", 1)");
        exec(dm->IBDB4_Staff,
             "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (2, \"主任A\", 2)");
        exec(dm->IBDB4_Staff,
             "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (3, \"主任B\", 2)");
    }

    // A care record (item 1, place 1, kind 0); returns its number.
    int insertCase(int nameCode, const QString& staff, const QString& day, const QString& text,
                   const QString& mark = "n") {
        // CASECT is given as 0, and the same mark fills both CASEJYUUYOU and YNCSHIJI. The
        // correction test expects item 1, place 1 and risk 0 to show as 食事, 居室 and ケース, and the
        // mark "y" to show as a checked CBox_Case.
        exec(dm->IBDB3_Case,
             "insert into CASEDATA (CASECT, NAMECODE, CASEKIROKU, CSAESHIJI, CASENAIYOIID, CASEJYUUYOU, "
             "YNCSHIJI, "
             "CASE_RISK, PLACE_CODE, TIME_STRING, DAY_STRING, STAFF_NAME, MNEGER_NAME) values (0, :n, :t, "
             ":s, 1, :m, "
             ":m, 0, 1, \"10:00\", :d, :st, \"\")",
             {{"n", nameCode}, {"t", text}, {"s", "指示" + text}, {"m", mark}, {"d", day}, {"st", staff}});
        // The number is read back as the highest CASECT after the insert. The tests then use it as
        // the new record's number, which only holds if each insert gets a number above all earlier
        // ones.
        return scalar(dm->IBDB3_Case, "select max(CASECT) from CASEDATA").toInt();
    }
    // Returns the column as text for one record. A missing record or a null value gives an empty
    // string.
    QString caseField(int caseNo, const QString& column) {
        return scalar(dm->IBDB3_Case, "select " + column + " from CASEDATA where CASECT = :c",
                      {{"c", caseNo}})
            .toString();
    }

    // Clears the field first because keyClicks appends to what is there. Return is what makes the
    // form look the number up and fill the screen.
    static void load(forms::TNaiyo_TeiseF& f, int number) {
        f.Edit_NO->clear();
        QTest::keyClicks(f.Edit_NO, QString::number(number));
        QTest::keyClick(f.Edit_NO, Qt::Key_Return);
    }
    // The resident picker of Dravol: chooses the resident whose name is listed.
    static platform::ui::ScopedModalDriver::Callback pick(const QString& name) {
        // The loop does not stop at the first match, so the last listed row containing the name is
        // the one chosen. With no match the current row is left as it was, and the select button
        // is pressed either way.
        return as<forms::TName_GF>([name](forms::TName_GF* p) {
            for (int i = 0; i < p->ListBox1->count(); ++i)
                if (p->ListBox1->item(i)->text().contains(name))
                    p->ListBox1->setCurrentRow(i);
            p->Btn_NAMESelect_Click();
        });
    }
};

// The screen opens with no record loaded, so OK stays disabled until a number is entered.
TEST_F(CareRecordFixesTest, CorrectionByNumberStartsEmptyWithManagersListed) {
    forms::TNaiyo_TeiseF f(dm->files());
    f.show();
    EXPECT_EQ(f.windowTitle(), "介護記録内容訂正");
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.Label7->text(), "介護記録内容　更新・訂正");
    EXPECT_EQ(f.Btn_OK->text(), "入　力");
    EXPECT_EQ(f.Btn_Close->text(), "戻　る");
    EXPECT_EQ(f.Label9->text(), "介護記録番号の選択");
    EXPECT_EQ(f.Btn_Mae->text(), "前");
    EXPECT_EQ(f.Btn_Ushiro->text(), "次");
    EXPECT_EQ(f.Label10->text(), "訂正した記録の経緯を必ず残してください");
    for (const char* name : {"Edit_NO", "Edit_NAME", "Edit_Day", "Edit_Time", "Edit_CR", "Edit_Naiyo",
                             "Edit_Basyo", "Edit_Staff", "Memo_Case", "Memo_Shiji", "CBox_Case", "CBox_Shiji",
                             "Label_Name_CODE", "Label_Mem_1", "Label_Mem_2", "ComboBox1"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_FALSE(f.Btn_OK->isEnabled());
    EXPECT_EQ(f.ComboBox1->count(), 2);
    EXPECT_EQ(f.ComboBox1->itemText(0), "主任A");
    // No manager is preselected. That is why a save without choosing one is refused in the next
    // test.
    EXPECT_EQ(f.ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(f.Label_Mem_1->text().isEmpty());
    EXPECT_EQ(f.caseChanged(), "NO");
}

// The number field is changed to another record after loading. The save must still go to the
// loaded record, and the other record must stay untouched.
TEST_F(CareRecordFixesTest, CorrectionWritesTheLoadedRecordEvenWhenTheNumberWasChanged) {
    const int first = insertCase(1, "山田", "2024/05/01", "朝食", "y");
    const int second = insertCase(2, "山田", "2024/05/02", "昼食");
    forms::TNaiyo_TeiseF f(dm->files());
    f.show();
    load(f, first);
    ASSERT_TRUE(f.Btn_OK->isEnabled());
    EXPECT_EQ(f.Edit_NAME->text(), "青木");
    EXPECT_EQ(f.Label_Name_CODE->text(), "1");
    EXPECT_EQ(f.Edit_Day->text(), "2024/05/01");
    EXPECT_EQ(f.Edit_Naiyo->text(), "食事");
    EXPECT_EQ(f.Edit_Basyo->text(), "居室");
    EXPECT_EQ(f.Edit_CR->text(), "ケース");
    EXPECT_EQ(f.Memo_Case->toPlainText(), "朝食");
    EXPECT_TRUE(f.CBox_Case->isChecked());
    EXPECT_EQ(f.caseChanged(), "NO");

    // Saving without a manager is refused.
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    // The refusal writes nothing: MNEGER_NAME stays empty.
    EXPECT_EQ(messages.lastText(), "責任者名を選択してください");
    EXPECT_EQ(caseField(first, "MNEGER_NAME"), "");

    // Each edit below checks a conversion on save: the plain newline is stored as CR LF, the
    // cleared box as "n", and the day "2024/5/3" padded to "2024/05/03".
    f.Memo_Shiji->setPlainText("経過観察\n再確認");
    f.CBox_Case->setChecked(false);
    f.Edit_Day->setText("2024/5/3");
    f.ComboBox1->setCurrentIndex(0); // the first manager is a valid choice
    f.Edit_NO->setText(QString::number(second));
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);

    EXPECT_EQ(caseField(first, "CSAESHIJI"), "経過観察\r\n再確認");
    EXPECT_EQ(caseField(first, "CASEKIROKU"), "朝食"); // unedited text not rewritten
    EXPECT_EQ(caseField(first, "CASEJYUUYOU"), "n");
    EXPECT_EQ(caseField(first, "DAY_STRING"), "2024/05/03");
    EXPECT_EQ(caseField(first, "MNEGER_NAME"), "主任A");
    EXPECT_EQ(caseField(second, "CSAESHIJI"), "指示昼食");
    EXPECT_EQ(caseField(second, "MNEGER_NAME"), "");
}

// 2024 has no 30 February, so the day is rejected both when Return is pressed in the field and on
// saving.
TEST_F(CareRecordFixesTest, CorrectionRefusesADayThatIsNoDate) {
    const int no = insertCase(1, "山田", "2024/05/01", "朝食");
    forms::TNaiyo_TeiseF f(dm->files());
    f.show();
    load(f, no);
    f.Edit_Day->setText("2024/02/30");
    QTest::keyClick(f.Edit_Day, Qt::Key_Return);
    EXPECT_EQ(messages.lastText(), "日付の入力が間違っています");
    // The rejected text stays in the field for correcting rather than being reset to the stored
    // day.
    EXPECT_EQ(f.Edit_Day->text(), "2024/02/30");
    QTest::keyClick(f.Edit_Day, Qt::Key_A); // not a day's character: dropped
    EXPECT_EQ(f.Edit_Day->text(), "2024/02/30");
    f.ComboBox1->setCurrentIndex(1);
    messages.clear();
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    // The save is blocked by the day check alone, with exactly one message, though a manager is
    // chosen.
    EXPECT_EQ(messages.texts(), QStringList{"日付の入力が間違っています"});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(caseField(no, "DAY_STRING"), "2024/05/01");
    EXPECT_EQ(caseField(no, "MNEGER_NAME"), "");
}

// A correction that stores nothing says why and keeps the screen with what was typed.
TEST_F(CareRecordFixesTest, CorrectionThatStoresNothingKeepsItsInput) {
    // One row per way a save can fail after loading. The message is matched as a part of the
    // single message shown.
    struct Case {
        const char* what;
        const char* memo;
        bool deleteMeanwhile;
        const char* message; // a part of the one message
    };
    // The first row removes the record between loading and saving. The second puts an emoji into
    // the memo, which Shift-JIS cannot hold.
    const Case cases[] = {
        {"deleted by another workstation", "書き換え", true, "訂正は保存されませんでした"},
        {"a character outside Shift-JIS", "朝食🙂", false, "保存できない文字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int no = insertCase(1, "山田", "2024/05/01", "朝食");
        forms::TNaiyo_TeiseF f(dm->files());
        f.show();
        load(f, no);
        f.ComboBox1->setCurrentIndex(0);
        f.Memo_Case->setPlainText(QString::fromUtf8(c.memo));
        // The delete goes through the fixture's own statement, which commits before the form
        // saves.
        if (c.deleteMeanwhile)
            exec(dm->IBDB3_Case, "delete from CASEDATA where CASECT = :c", {{"c", no}});
        messages.clear();
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        // Exactly one message, so a failure must not also report success or show a second error.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastText().contains(QString::fromUtf8(c.message))) << messages.lastText().toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Memo_Case->toPlainText(), QString::fromUtf8(c.memo));
        // The stored record is only checked when it still exists; it would give empty strings once
        // deleted.
        if (!c.deleteMeanwhile) {
            EXPECT_EQ(caseField(no, "CASEKIROKU"), "朝食");
            EXPECT_EQ(caseField(no, "MNEGER_NAME"), "");
        }
    }
}

// 999 has no record, and orphan has NAMECODE 9 with no NAME row. Both must give the same message
// and close the form without enabling OK.
TEST_F(CareRecordFixesTest, UnknownNumberClosesTheScreenWithItsMessage) {
    insertCase(1, "山田", "2024/05/01", "朝食");
    const int orphan = insertCase(9, "山田", "2024/05/01", "誰の記録"); // no NAME row
    for (int number : {999, orphan}) {
        SCOPED_TRACE(number);
        forms::TNaiyo_TeiseF f(dm->files());
        f.show();
        load(f, number);
        EXPECT_EQ(messages.lastText(), "入力した記録番号が不正です再確認ください");
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.Btn_OK->isEnabled());
    }
}

// Deleting b leaves a gap, so stepping forward from a must skip to c instead of stopping at the
// missing number.
TEST_F(CareRecordFixesTest, StepButtonsReachTheNeighbouringExistingNumbers) {
    const int a = insertCase(1, "山田", "2024/05/01", "一");
    const int b = insertCase(2, "山田", "2024/05/02", "二");
    const int c = insertCase(1, "山田", "2024/05/03", "三", "y");
    exec(dm->IBDB3_Case, "delete from CASEDATA where CASECT = :c", {{"c", b}});
    forms::TNaiyo_TeiseF f(dm->files());
    f.show();
    load(f, a);
    QTest::mouseClick(f.Btn_Ushiro, Qt::LeftButton);
    EXPECT_EQ(f.Edit_NO->text(), QString::number(c));
    EXPECT_EQ(f.loadedCaseNo(), c);
    EXPECT_EQ(f.Memo_Case->toPlainText(), "三");
    EXPECT_TRUE(f.CBox_Case->isChecked());
    // At the highest existing number a further step keeps c loaded.
    QTest::mouseClick(f.Btn_Ushiro, Qt::LeftButton); // the last: stays
    EXPECT_EQ(f.loadedCaseNo(), c);
    QTest::mouseClick(f.Btn_Mae, Qt::LeftButton);
    EXPECT_EQ(f.loadedCaseNo(), a);
    EXPECT_FALSE(f.CBox_Case->isChecked()); // marks "n" after marks "y"
    // Stepping between records does not count as a change.
    EXPECT_EQ(f.caseChanged(), "NO");
}

// The move screen starts with only the record selection enabled.
TEST_F(CareRecordFixesTest, MoveStartsWithNothingChosen) {
    dravol::TCase_Name_Cxx f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "ケース記録の名前訂正");
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.Btn_SEL->text(), "介護記録の選択");
    EXPECT_EQ(f.Btn_NAME->text(), "正しい利用者の選択");
    EXPECT_EQ(f.Btn_OK->text(), "適　　用");
    EXPECT_EQ(f.Btn_No->text(), "キャンセル");
    EXPECT_EQ(f.Button5->text(), "前の記録");
    EXPECT_EQ(f.Button6->text(), "次の記録");
    EXPECT_TRUE(f.Btn_SEL->isEnabled());
    EXPECT_FALSE(f.Btn_NAME->isEnabled());
    EXPECT_FALSE(f.Btn_OK->isEnabled());
    // Label5 is drawn in the window's background colour, so the resident code it later holds is
    // not visible.
    EXPECT_EQ(f.Label5->palette().color(QPalette::WindowText), f.palette().color(QPalette::Window));
}

TEST_F(CareRecordFixesTest, MoveTakesOnlyTheShownRecordWhateverItsStaffName) {
    // Both records share a staff name holding double quotes and an or-clause. The expectations
    // below require that older, with the same name, keeps code 1 while newer moves.
    const int older = insertCase(1, "x\" or \"1\"=\"1", "2024/05/01", "古い");
    const int newer = insertCase(1, "x\" or \"1\"=\"1", "2024/05/02", "新しい");
    const int other = insertCase(1, "山田", "2024/05/03", "別");
    dravol::TCase_Name_Cxx f(*dm);
    f.show();
    // modal.then queues the callback for the next modal form, here the resident picker opened by
    // Btn_SEL.
    modal.then(pick("青木"));
    QTest::mouseClick(f.Btn_SEL, Qt::LeftButton);
    EXPECT_EQ(f.Edit2->text(), "青木");
    EXPECT_EQ(f.Label5->text(), "1");
    // Records are listed newest day first, so 別 of 05/03 is shown first.
    EXPECT_EQ(f.DBMemo1->toPlainText(), "別"); // newest day first
    // Whichever way each button steps, these three clicks must end on 新しい, the record that is then
    // moved.
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    QTest::mouseClick(f.Button6, Qt::LeftButton);
    EXPECT_EQ(f.DBMemo1->toPlainText(), "新しい");
    EXPECT_TRUE(f.Btn_NAME->isEnabled());

    // The picker queued here answers the second modal form, for the correct resident.
    modal.then(pick("井上"));
    QTest::mouseClick(f.Btn_NAME, Qt::LeftButton);
    EXPECT_EQ(f.Edit1->text(), "井上");
    ASSERT_TRUE(f.Btn_OK->isEnabled());
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "1件の記録を移動しました");
    EXPECT_EQ(caseField(newer, "NAMECODE"), "2");
    EXPECT_EQ(caseField(older, "NAMECODE"), "1");
    EXPECT_EQ(caseField(other, "NAMECODE"), "1");
    // Back to nothing chosen.
    EXPECT_FALSE(f.IBSQL_CX.isOpen());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_FALSE(f.Btn_OK->isEnabled());
    EXPECT_FALSE(f.Btn_NAME->isEnabled());
}

// A null STAFF_NAME must not stop the record from being found and moved.
TEST_F(CareRecordFixesTest, MoveTakesARecordWrittenWithoutStaffName) {
    const int no = insertCase(1, "山田", "2024/05/01", "名無し");
    exec(dm->IBDB3_Case, "update CASEDATA set STAFF_NAME = null where CASECT = :c", {{"c", no}});
    dravol::TCase_Name_Cxx f(*dm);
    f.show();
    modal.then(pick("青木"));
    QTest::mouseClick(f.Btn_SEL, Qt::LeftButton);
    modal.then(pick("井上"));
    QTest::mouseClick(f.Btn_NAME, Qt::LeftButton);
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "1件の記録を移動しました");
    EXPECT_EQ(caseField(no, "NAMECODE"), "2");
}

// Both cases end with the record still on resident 1. Only the message tells which check refused
// the move.
TEST_F(CareRecordFixesTest, MoveRefusesNoResidentAndTheSameResident) {
    const int no = insertCase(1, "山田", "2024/05/01", "朝食");
    dravol::TCase_Name_Cxx f(*dm);
    f.show();
    modal.then(pick("青木"));
    QTest::mouseClick(f.Btn_SEL, Qt::LeftButton);
    struct Case {
        const char* what;
        std::function<void(QWidget*)> picker;
        const char* message;
    };
    const Case cases[] = {
        {"cancelled picker", as<forms::TName_GF>([](forms::TName_GF* p) { p->Btn_CanselClick(); }),
         "同じ利用者です。正しい利用者を選択してください"}, // cancelling keeps the resident chosen last
        {"same resident", pick("青木"), "同じ利用者です。正しい利用者を選択してください"},
    };
    // Each pass opens the picker again and applies. The queued callback decides what the picker
    // returns.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modal.then(c.picker);
        QTest::mouseClick(f.Btn_NAME, Qt::LeftButton);
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(caseField(no, "NAMECODE"), "1");
    }
    // Code 0: the first use with the picker cancelled chooses nobody.
    dravol::CurrentNameCode = 0;
    dravol::TCase_Name_Cxx g(*dm);
    g.show();
    modal.then(pick("青木"));
    QTest::mouseClick(g.Btn_SEL, Qt::LeftButton);
    dravol::CurrentNameCode = 0;
    modal.then(as<forms::TName_GF>([](forms::TName_GF* p) { p->Btn_CanselClick(); }));
    QTest::mouseClick(g.Btn_NAME, Qt::LeftButton);
    QTest::mouseClick(g.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "正しい利用者を選択してください");
    EXPECT_EQ(caseField(no, "NAMECODE"), "1");
    // Nothing may have been moved to code 0.
    EXPECT_EQ(count(dm->IBDB3_Case, "select count(*) from CASEDATA where NAMECODE = 0"), 0);
}

// The KANGODATA row belongs to resident 1 on a's day. It must survive, since this screen deletes
// only CASEDATA rows.
TEST_F(CareRecordFixesTest, SingleDeletionsLeaveOtherRecordsAndVitalSigns) {
    const int a = insertCase(1, "山田", "2024/05/01", "一");
    const int b = insertCase(1, "山田", "2024/05/02", "二");
    const int c = insertCase(1, "山田", "2024/05/03", "三");
    const int d = insertCase(2, "山田", "2024/05/03", "他の人");
    exec(dm->IBDB3_Case,
         "insert into KANGODATA (KANGONO, NAMECODE, DAY_STRING) values (1, 1, \"2024/05/01\")");
    // The deletion screen opens on the current resident, so only that resident's three records are
    // listed, and d of resident 2 is not.
    dravol::CurrentNameCode = 1;
    dravol::TCase_DellF f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "介護記録の「完全」削除");
    EXPECT_EQ(f.Edit_Name->text(), "青木");
    EXPECT_EQ(f.Label_Name_Code->text(), "1");
    EXPECT_EQ(f.Btn_Dell->text(), "削　除");
    EXPECT_FALSE(f.Btn_Dell->isEnabled());
    ASSERT_EQ(f.DBGrid1->rowCount(), 3);
    EXPECT_EQ(f.DBGrid1->columnTitle(0), "記録番号");
    EXPECT_EQ(f.DBGrid1->cellText(0, 0), QString::number(c)); // highest number first

    // Selecting a row alone does not choose it; the double-click handler copies the number and day
    // into the edit fields.
    auto chooseRow = [&](int row) {
        f.DBGrid1->selectRow(row);
        f.DBGrid1DblClick();
    };
    chooseRow(1);
    EXPECT_EQ(f.Edit_No->text(), QString::number(b));
    EXPECT_EQ(f.Edit_Day->text(), "2024/05/02");
    ASSERT_TRUE(f.Btn_Dell->isEnabled());
    // Answering No leaves all four records in place.
    messages.answer(platform::ui::Answer::No);
    QTest::mouseClick(f.Btn_Dell, Qt::LeftButton);
    EXPECT_EQ(messages.messages().back().kind, platform::ui::MessageKind::QuestionNoOk);
    EXPECT_EQ(messages.lastText(), "完全に削除します");
    EXPECT_EQ(count(dm->IBDB3_Case, "select count(*) from CASEDATA"), 4);

    // The No given before answered only one question, as the deletion that follows shows.
    QTest::mouseClick(f.Btn_Dell, Qt::LeftButton); // OK is the default
    EXPECT_EQ(f.DBGrid1->rowCount(), 2);
    // After a deletion the choice is cleared, so the next deletion needs a new double-click.
    EXPECT_FALSE(f.Btn_Dell->isEnabled()); // the deleted record is no longer the choice
    EXPECT_TRUE(f.Edit_No->text().isEmpty());
    EXPECT_TRUE(f.Edit_Day->text().isEmpty());
    chooseRow(0);
    QTest::mouseClick(f.Btn_Dell, Qt::LeftButton);
    EXPECT_EQ(f.DBGrid1->rowCount(), 1);
    // Each chosen record's text is appended to Memo_Case with a trailing newline, and it is not
    // cleared after deleting.
    EXPECT_EQ(f.Memo_Case->toPlainText(), "二\n三\n"); // keeps the texts of earlier choices
    EXPECT_EQ(
        count(dm->IBDB3_Case, "select count(*) from CASEDATA where CASECT in (:b, :c)", {{"b", b}, {"c", c}}),
        0);
    EXPECT_EQ(
        count(dm->IBDB3_Case, "select count(*) from CASEDATA where CASECT in (:a, :d)", {{"a", a}, {"d", d}}),
        2);
    EXPECT_EQ(count(dm->IBDB3_Case, "select count(*) from KANGODATA"), 1);
}

// The menu's screens find the resident picker through the global dravol::Name_GF. It points at a
// local form and is reset at the end, before that form is destroyed.
TEST_F(CareRecordFixesTest, MenuOpensTheRepairScreens) {
    insertCase(1, "山田", "2024/05/01", "一");
    dravol::TMainF menu(*dm);
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1_Name, dravol::CurrentNameCode,
                            forms::TName_GF::Variant::Dravol, &menu);
    dravol::Name_GF = &picker;
    for (QPushButton* b : {menu.Btn_Naiyo_CX, menu.Btn_NAME_CX, menu.Btn_Case_Dell})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    modal.then(as<forms::TNaiyo_TeiseF>([](forms::TNaiyo_TeiseF*) {}));
    QTest::mouseClick(menu.Btn_Naiyo_CX, Qt::LeftButton);
    modal.then(as<dravol::TCase_Name_Cxx>([](dravol::TCase_Name_Cxx*) {}));
    QTest::mouseClick(menu.Btn_NAME_CX, Qt::LeftButton);
    // The deletion button opens the picker first and then the deletion screen, so two callbacks
    // are queued in that order. Only 青木's single record is listed.
    modal.then(pick("青木"));
    modal.then(as<dravol::TCase_DellF>([](dravol::TCase_DellF* f) { EXPECT_EQ(f->DBGrid1->rowCount(), 1); }));
    QTest::mouseClick(menu.Btn_Case_Dell, Qt::LeftButton);
    // Zero pending callbacks means every queued modal form was opened, in the order queued.
    EXPECT_EQ(modal.pending(), 0u);
    dravol::Name_GF = nullptr;
}

} // namespace
