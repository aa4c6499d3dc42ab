// The care-record display: records and details, the sign-off family, the item filter, the run modes,
// the linked vital row and the forms it opens.
#include "CaseViewFixture.h"

#include "care_record/TCase_InF.h"
#include "care_record/TCase_OutF.h"
#include "forms/TName_GF.h"
#include "platform/ui/Colors.h"

using platform::ui::as;
using tolvek::TCase_OutF;

namespace {

// Fixture for the record display. Every test starts with residents 1 and 2, resident 1 current and
// run mode "QZ", which the run-mode test shows is the one that enables correction and printing.
class CaseOutTest : public CaseViewTest {
protected:
    void SetUp() override {
        CaseViewTest::SetUp();
        addResident(1, "山田太郎");
        addResident(2, "佐藤花子");
        // CurrentNameCode selects whose records the display lists, so it is set before any form is
        // shown. The first test reads it back as the name and the code label.
        tolvek::CurrentNameCode = 1;
        tolvek::RunMode = "QZ";
    }
    // Shows the display as the menu does and runs fn while it is open.
    void showing(const std::function<void(TCase_OutF*)>& fn) {
        // fn is queued before showModal, and showModal does not return until the form closes, so
        // the queued handler is what runs the checks while the display is open.
        modal.then(as<TCase_OutF>(fn));
        platform::ui::showModal(new TCase_OutF(*dm), nullptr);
        // Once the modal display has closed, the global display pointer must be null again, so
        // each showing starts without a live instance.
        EXPECT_EQ(tolvek::Case_OutF, nullptr);
    }
    // Three records of resident 1, listed newest first as c3, c2, c1.
    void addThree() {
        c1 = addRecord({.day = "2026/03/08", .text = "一件目"});
        c2 = addRecord({.day = "2026/03/09", .text = "二件目"});
        // c3 has the same day as c2. The list orders by DAY_STRING and then CASECT, both
        // descending, so c3, added later, is listed above c2.
        c3 = addRecord({.day = "2026/03/09", .time = "15:00", .text = "三件目"});
    }
    // CASECT values returned by addRecord, used to tell which record is current and which row was
    // written.
    int c1 = 0, c2 = 0, c3 = 0;
};

TEST_F(CaseOutTest, ShowsTheResidentsRecordsNewestFirstWithDetailsAndTitles) {
    addThree();
    // Not listed: the statement keeps only NAMECODE = :parCODE, the current resident 1.
    addRecord({.nameCode = 2, .text = "他の利用者"});
    addRecord({.text = "項目のない記録", .item = 99}); // no CASEBETU row: not listed
    // The oldest record, so it is listed last. It is a risk record (kind 1) marked important, with
    // a manager and an instruction, and it drives the colour checks below.
    addRecord({.day = "2026/03/01",
               .text = "転倒しそうになった",
               .item = 8,
               .kind = 1,
               .jyuuyou = "y",
               .manager = "鈴木",
               .instruction = "見守りを強化"});
    // As the labels and grid titles show, READER1 titles the first department and READER10 the
    // second responsible person, while the first responsible title stays "責任者".
    execName("update PASSTABLE set READER1 = \"介護長\", READER10 = \"施設長X\"");
    showing([&](TCase_OutF* f) {
        EXPECT_EQ(f->windowTitle(), "介護記録　表示");
        EXPECT_EQ(f->Edit_Name->text(), "山田太郎");
        EXPECT_EQ(f->Label_Name_Code->text(), "1");
        // Column 8 holds the record text: resident 1's four listed rows, newest first, without the
        // item-99 record.
        EXPECT_EQ(column(f->DBGrid1, 8), QStringList({"三件目", "二件目", "一件目", "転倒しそうになった"}));
        // On opening, the current record is the first row, c3, whose details fill the fields
        // below.
        EXPECT_EQ(f->DBText_CT->text(), QString::number(c3));
        EXPECT_EQ(f->DBEdit_Kubun->text(), "ケース");
        EXPECT_EQ(f->DBEdit_Naiyo->text(), "食事");
        EXPECT_EQ(f->DBEdit_Basyo->text(), "居室");
        EXPECT_EQ(f->DBMemo1->toPlainText(), "三件目");
        // The print-choice group stays hidden until Print is pressed.
        EXPECT_FALSE(f->RGroup1->isVisible());

        EXPECT_EQ(f->Label_A01->text(), "責任者");
        EXPECT_EQ(f->Label_A02->text(), "施設長X");
        EXPECT_EQ(f->DBGrid1->columnTitle(0), "責任者");
        EXPECT_EQ(f->DBGrid1->columnTitle(1), "施設長X");
        const QStringList dept{"介護長", "看護主任", "生活相談員", "栄養士", "機能訓練", "ケアマネ"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(f->Label_B[i]->text(), dept[i]);
        // Both responsible-person buttons start disabled until a password arms them, while the
        // department buttons are usable at once.
        EXPECT_FALSE(f->SpBton_A01->isEnabled());
        EXPECT_FALSE(f->SpBton_A02->isEnabled());
        EXPECT_TRUE(f->SpBton_B[0]->isEnabled());

        // The risk record: its kind, its marks in red and the pink grid row.
        clickRow(f->DBGrid1, 3);
        EXPECT_EQ(f->DBEdit_Kubun->text(), "リスク");
        EXPECT_EQ(f->DBEdit_Manager->text(), "鈴木");
        EXPECT_EQ(f->DBMemo2->toPlainText(), "見守りを強化");
        EXPECT_TRUE(f->DBCheck_Case->isChecked());
        EXPECT_FALSE(f->DBCheck_Shiji->isChecked());
        // An important record's text is drawn red at 14 points. After row 0 is clicked it goes
        // back to colour 0 at 12 points, so the style follows the current record.
        EXPECT_EQ(f->DBMemo1->palette().color(QPalette::Text), platform::ui::fromBgr(255));
        EXPECT_EQ(f->DBMemo1->font().pointSize(), 14);
        // The record mark is bold because CASEJYUUYOU is "y". The instruction mark was not set, so
        // its label stays plain.
        EXPECT_TRUE(f->Label_Jyu_1->font().bold());
        EXPECT_FALSE(f->Label_Jyu_2->font().bold());
        // Only column 5 of the risk row is pink. A plain row has no background role at all, not a
        // white one.
        const auto pink = f->DBGrid1->model()->index(3, 5).data(Qt::BackgroundRole).value<QColor>();
        EXPECT_EQ(pink, platform::ui::fromBgr(8939263));
        EXPECT_FALSE(f->DBGrid1->model()->index(0, 5).data(Qt::BackgroundRole).isValid());
        clickRow(f->DBGrid1, 0);
        EXPECT_EQ(f->DBMemo1->palette().color(QPalette::Text), platform::ui::fromBgr(0));
        EXPECT_EQ(f->DBMemo1->font().pointSize(), 12);
        // Closing the form also closes the record query.
        QTest::mouseClick(f->Btn_Close, Qt::LeftButton);
        EXPECT_FALSE(f->IBSQL_C.isOpen());
    });
}

TEST_F(CaseOutTest, PasswordArmsAResponsiblePersonsButtonAndItsButtonDisarms) {
    addThree();
    showing([&](TCase_OutF* f) {
        arm(f, 1, "2222"); // PASS2 is not PASS1
        EXPECT_EQ(messages.lastText(), "パスワードが違います");
        EXPECT_FALSE(f->SpBton_A01->isEnabled());
        // The password that belongs to button 1 arms only button 1; button 2 stays disabled until
        // its own password is given.
        arm(f, 1, "1111");
        EXPECT_TRUE(f->SpBton_A01->isEnabled());
        EXPECT_FALSE(f->SpBton_A02->isEnabled());
        arm(f, 2, "2222");
        EXPECT_TRUE(f->SpBton_A02->isEnabled());
        // The armed button's "パスワード" disarms it without a prompt.
        QTest::mouseClick(f->Btn_A01, Qt::LeftButton);
        EXPECT_FALSE(f->SpBton_A01->isEnabled());
        // Three password forms follow the display, one per arm call, because disarming through
        // Btn_A01 opens no prompt.
        EXPECT_EQ(modal.shown(), QStringList({"tolvek::TCase_OutF", "tolvek::TPassInF", "tolvek::TPassInF",
                                              "tolvek::TPassInF"}));
    });
}

TEST_F(CaseOutTest, SignOffWritesOnlyItsColumnOfTheCurrentRecordAndShowsOk) {
    addThree();
    // An unsigned record: both responsible columns empty and all six department columns "n".
    const QStringList unsigned_{"", "", "n", "n", "n", "n", "n", "n"};
    struct Case {
        const char* button;
        int column; // in checks()
        const char* value;
    };
    // Responsible buttons write "OK" and department buttons "y". column is the index into
    // checks(), so the B buttons fill 2 to 7 in order.
    const Case cases[] = {{"SpBton_A01", 0, "OK"}, {"SpBton_A02", 1, "OK"}, {"SpBton_B01", 2, "y"},
                          {"SpBton_B02", 3, "y"},  {"SpBton_B03", 4, "y"},  {"SpBton_B04", 5, "y"},
                          {"SpBton_B05", 6, "y"},  {"SpBton_B06", 7, "y"}};
    showing([&](TCase_OutF* f) {
        arm(f, 1, "1111");
        arm(f, 2, "2222");
        // Row 1 is c2, so every click must write c2 even though c3 was current on opening.
        clickRow(f->DBGrid1, 1); // c2
        QStringList expected = unsigned_;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            auto* button = f->findChild<platform::ui::SpeedButton*>(c.button);
            auto* panel = qobject_cast<QFrame*>(button->parentWidget());
            EXPECT_EQ(button->text(), "確認！");
            // Before signing, each button reads "確認！" on a panel of one colour. After signing it
            // reads "ＯＫ" on a yellow (65535) panel.
            EXPECT_EQ(panel->palette().color(QPalette::Window), platform::ui::fromBgr(14803425));
            QTest::mouseClick(button, Qt::LeftButton);
            expected[c.column] = c.value;
            // expected grows one column per click, so any click that touched another column would
            // fail here.
            EXPECT_EQ(checks(c2), expected);
            EXPECT_EQ(f->DBText_CT->text(), QString::number(c2)); // still the current record
            EXPECT_EQ(button->text(), "ＯＫ");
            EXPECT_EQ(button->palette().color(QPalette::ButtonText), platform::ui::fromBgr(16711680));
            EXPECT_EQ(panel->palette().color(QPalette::Window), platform::ui::fromBgr(65535));
        }
        EXPECT_EQ(checks(c1), unsigned_);
        EXPECT_EQ(checks(c3), unsigned_);
        // A successful sign-off shows no message.
        EXPECT_EQ(messages.count(), 0);
        // The signed cells turn yellow.
        EXPECT_EQ(f->DBGrid1->cellText(1, 0), "OK");
        EXPECT_EQ(f->DBGrid1->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
                  platform::ui::fromBgr(65535));

        // A signed button does not sign again: what another user wrote meanwhile stays.
        setCheck(c2, "CHECK_1", "XX");
        setCheck(c2, "CHECK_10", "XX");
        QTest::mouseClick(f->SpBton_A01, Qt::LeftButton);
        QTest::mouseClick(f->SpBton_B[0], Qt::LeftButton);
        EXPECT_EQ(checks(c2).mid(0, 3), QStringList({"XX", "OK", "XX"}));
    });
}

TEST_F(CaseOutTest, DoubleClickSignsWithTheOneArmedButton) {
    addThree();
    showing([&](TCase_OutF* f) {
        // Neither armed: nothing.
        doubleClickRow(f->DBGrid1, 0);
        EXPECT_EQ(checks(c3)[0], "");

        // Both armed: the message, both disarmed, nothing written.
        arm(f, 1, "1111");
        arm(f, 2, "2222");
        // Row 2 is c1.
        doubleClickRow(f->DBGrid1, 2);
        EXPECT_EQ(messages.lastText(), "責任者ボタンが共に有効になっていますのでどちらか一つにしてください");
        EXPECT_FALSE(f->SpBton_A01->isEnabled());
        EXPECT_FALSE(f->SpBton_A02->isEnabled());
        // Neither responsible column was written for any record.
        for (int c : {c1, c2, c3})
            EXPECT_EQ(checks(c).mid(0, 2), QStringList({"", ""}));

        // One armed: the double-clicked record is signed in that column and stays current.
        arm(f, 2, "2222");
        doubleClickRow(f->DBGrid1, 2);
        EXPECT_EQ(checks(c1).mid(0, 2), QStringList({"", "OK"}));
        EXPECT_EQ(f->DBText_CT->text(), QString::number(c1));
        EXPECT_EQ(f->SpBton_A02->text(), "ＯＫ");
        EXPECT_TRUE(f->SpBton_A02->isEnabled()); // stays armed for further records
        doubleClickRow(f->DBGrid1, 1);
        EXPECT_EQ(checks(c2).mid(0, 2), QStringList({"", "OK"}));

        // A record already signed in that column is not written again.
        setCheck(c1, "CHECK_2", "XX");
        doubleClickRow(f->DBGrid1, 2);
        EXPECT_EQ(checks(c1)[1], "XX");
        // c3 is untouched by every double click above, including the first one with nothing armed.
        EXPECT_EQ(checks(c3), QStringList({"", "", "n", "n", "n", "n", "n", "n"}));
    });
}

TEST_F(CaseOutTest, FailedSignOffShowsTheEngineTextAndReloads) {
    addThree();
    // The trigger makes every update of CASEDATA fail with this exception text, so the sign-off's
    // write reaches the engine and is refused.
    exec(dm->IBDB2_Case, "create exception NO_SIGN \"署名できません\"");
    exec(dm->IBDB2_Case,
         "create trigger CASEDATA_BU for CASEDATA before update as begin exception NO_SIGN; end");
    showing([&](TCase_OutF* f) {
        clickRow(f->DBGrid1, 1);
        // SpBton_B[2] is the third department button, column 4 in checks().
        QTest::mouseClick(f->SpBton_B[2], Qt::LeftButton);
        ASSERT_EQ(messages.count(), 1);
        // The engine's text may sit in the message details rather than its main text, so both are
        // searched.
        EXPECT_TRUE(messages.lastTextAndDetails().contains("署名できません")) << messages.lastText().toStdString();
        EXPECT_EQ(checks(c2)[4], "n");
        // After the failure the view reloads: the button is back to unsigned and c2 is still
        // current.
        EXPECT_EQ(f->SpBton_B[2]->text(), "確認！");
        EXPECT_EQ(f->DBText_CT->text(), QString::number(c2));
    });
}

TEST_F(CaseOutTest, ItemFilterListsTheChosenItemsRecords) {
    addRecord({.day = "2026/03/05", .text = "食事の記録", .item = 1});
    addRecord({.day = "2026/03/06", .text = "排泄の記録", .item = 2});
    addRecord({.day = "2026/03/07", .text = "その他の記録", .item = 0});
    addRecord({.day = "2026/03/08", .text = "転倒の記録", .item = 8, .kind = 1});
    // Newest first by day, the risk record included.
    const QStringList all{"転倒の記録", "その他の記録", "排泄の記録", "食事の記録"};
    showing([&](TCase_OutF* f) {
        auto items = [f] {
            QStringList texts;
            for (int i = 0; i < f->ComboBox1->count(); ++i)
                texts << f->ComboBox1->itemText(i);
            return texts;
        };
        auto choose = [f](const QString& item) {
            const int index = f->ComboBox1->findText(item);
            f->ComboBox1->setCurrentIndex(index);
            emit f->ComboBox1->activated(index);
        };
        // With the filter box unchecked, the item list and the second kind are disabled and every
        // record is listed.
        EXPECT_FALSE(f->ComboBox1->isEnabled());
        EXPECT_FALSE(f->RBton2->isEnabled());

        QTest::mouseClick(f->ChBox_CorR, Qt::LeftButton);
        EXPECT_TRUE(f->ComboBox1->isEnabled());
        EXPECT_TRUE(f->RBton2->isEnabled());
        // The case item list. RBton2 switches to the risk list below.
        EXPECT_EQ(items(), QStringList({"その他", "食事", "排泄", "入浴", "睡眠", "健康状態",
                                        "レクリエーション", "面会"}));
        EXPECT_EQ(column(f->DBGrid1, 8), all); // unfiltered until an item is chosen

        choose("排泄");
        // CaseItemId holds the chosen item's id. "排泄" gives 2, the item of the second record.
        EXPECT_EQ(f->CaseItemId, 2);
        EXPECT_EQ(column(f->DBGrid1, 8), QStringList({"排泄の記録"}));
        choose("その他"); // the first entry filters like the others
        EXPECT_EQ(column(f->DBGrid1, 8), QStringList({"その他の記録"}));

        QTest::mouseClick(f->RBton2, Qt::LeftButton);
        // The risk items. "転倒" selects the kind-1 record stored with item 8.
        EXPECT_EQ(items(), QStringList({"転倒", "転落", "誤薬", "誤嚥", "皮膚剥離", "無断外出"}));
        choose("転倒");
        EXPECT_EQ(column(f->DBGrid1, 8), QStringList({"転倒の記録"}));

        // Typed text that names no item matches no record.
        f->ComboBox1->lineEdit()->clear();
        QTest::keyClicks(f->ComboBox1->lineEdit(), "X");
        // Text that names no item sets CaseItemId to 0. The list it then shows is kept to compare
        // after the longer text.
        EXPECT_EQ(f->CaseItemId, 0);
        const QStringList notFound = column(f->DBGrid1, 8);
        // Nor does one longer than the item column (20 bytes), keystroke by keystroke, quietly.
        QTest::keyClicks(f->ComboBox1->lineEdit(), "abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(f->CaseItemId, 0);
        EXPECT_EQ(column(f->DBGrid1, 8), notFound);
        EXPECT_EQ(messages.count(), 0);

        // Unchecking the box restores the full list and puts the radios back on the case list,
        // checked and disabled.
        QTest::mouseClick(f->ChBox_CorR, Qt::LeftButton);
        EXPECT_EQ(column(f->DBGrid1, 8), all);
        EXPECT_FALSE(f->ComboBox1->isEnabled());
        EXPECT_TRUE(f->RBton1->isChecked());
        EXPECT_FALSE(f->RBton1->isEnabled());
    });
}

// The record list's statement, with and without the item condition, and the vital list's.
TEST_F(CaseOutTest, ListStatementsAreWrittenAsTheSystemWritesThem) {
    // The statements are compared character for character, padding spaces included, so any change
    // to their spacing fails this test.
    const QString head =
        " select * from CASEDATA                                                  inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID   inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  where NAMECODE = :parCODE                                              ";
    const QString order = " order by DAY_STRING desc , CASECT desc       ";
    addThree();
    showing([&](TCase_OutF* f) {
        EXPECT_EQ(f->IBSQL_C.sql().toStdString(), (head + order).toStdString());
        EXPECT_EQ(
            f->IBSQL_V.sql().toStdString(),
            " select * from KANGODATA                      where NAMECODE = :parNAME_CODE               order by DAY_STRING desc , TIME_STRING desc ");
        QTest::mouseClick(f->ChBox_CorR, Qt::LeftButton);
        const int index = f->ComboBox1->findText("食事");
        f->ComboBox1->setCurrentIndex(index);
        emit f->ComboBox1->activated(index);
        // The item condition goes after the resident condition and before the order clause.
        const QString byItem = head + " and CASENAIYOIID = :parID " + order;
        EXPECT_EQ(f->IBSQL_C.sql().toStdString(), byItem.toStdString());
        // All three records carry the default item, shown as "食事" in the first test, so none drops
        // out.
        EXPECT_EQ(f->DBGrid1->rowCount(), 3);
    });
}

TEST_F(CaseOutTest, RunModeGatesCorrectionAndPrintingButNotSigningOff) {
    addThree();
    // Only "QZ" counts as administrator. Sign-off buttons stay usable in all three modes.
    for (const char* mode : {"QZ", "KW", ""}) {
        SCOPED_TRACE(mode);
        tolvek::RunMode = mode;
        const bool administrator = QString(mode) == "QZ";
        showing([&](TCase_OutF* f) {
            EXPECT_EQ(f->Btn_Teisei->isEnabled(), administrator);
            EXPECT_EQ(f->Btn_Print->isEnabled(), administrator);
            EXPECT_EQ(f->Btn_Prn_1->isEnabled(), administrator);
            EXPECT_TRUE(f->Btn_A01->isEnabled());
            EXPECT_TRUE(f->Btn_New_In->isEnabled());
            // SpBton_B[5] writes column 7 of the current record, which is c3 on opening.
            QTest::mouseClick(f->SpBton_B[5], Qt::LeftButton);
        });
    }
    // Only the end state is checked: c3 carries "y" in column 7. A record already signed is not
    // written again in later modes.
    EXPECT_EQ(checks(c3)[7], "y");
}

TEST_F(CaseOutTest, LinkedVitalRowIsFoundByTheRecordsKanren) {
    // Record a: CASECT = KANREN. Record b: KANREN 50, while a vital row of another record carries
    // b's CASECT. Record c: no vital row. Record d: written before link numbers existed.
    const int a = addRecord({.day = "2026/03/10", .time = "09:00", .text = "a"});
    const int b = addRecord({.day = "2026/03/09", .text = "b", .kanren = 50});
    addRecord({.day = "2026/03/08", .text = "c"});
    addRecord({.day = "2026/03/07", .text = "d", .kanren = 0});
    // If b's CASECT were 50, its CASECT and KANREN would coincide and the case could not tell them
    // apart.
    ASSERT_NE(b, 50);
    // a's vital row links to a's CASECT, which for a equals its KANREN.
    addVital({.day = "2026/03/10", .taion = 37.0, .upper = 130, .lower = 85, .pulse = 72, .link = a});
    addVital({.day = "2026/03/09",
              .time = QVariant(),
              .taion = 36.5,
              .upper = QVariant(),
              .pulse = 64,
              .link = 50});
    // This row carries b's CASECT but is never shown for b, because b is looked up by its KANREN
    // 50.
    addVital({.day = "2026/02/01", .taion = 38.2, .link = b});
    // A vital row linked to 0, which must not be shown for d, whose KANREN is 0.
    addVital({.day = "2026/02/02", .taion = 35.9, .link = 0});
    showing([&](TCase_OutF* f) {
        auto shown = [f] {
            return QStringList({f->Edit_V_Name->text(), f->Edit_V_Day->text(), f->Edit_V_Time->text(),
                                f->Edit_V_Taion->text(), f->Edit_V_Ketu_U->text(), f->Edit_V_Ketu_L->text(),
                                f->Edit_V_Myaku->text()});
        };
        EXPECT_EQ(shown(), QStringList({"山田太郎", "2026/03/10", "10:00", "37.0", "130", "85", "72"}));
        clickRow(f->DBGrid1, 1);
        // b's row: the null time and upper pressure show as empty strings. Pulse and temperature
        // come from the row linked to 50.
        EXPECT_EQ(shown(), QStringList({"山田太郎", "2026/03/09", "", "36.5", "", "80", "64"}));
        clickRow(f->DBGrid1, 2);
        // Row 2 is c, which has no vital row, so every field is cleared.
        EXPECT_EQ(shown(), QStringList({"", "", "", "", "", "", ""}));
        clickRow(f->DBGrid1, 3);
        // Row 3 is d. KANREN 0 finds no row even though one is linked to 0.
        EXPECT_EQ(shown(), QStringList({"", "", "", "", "", "", ""}));
        // The resident's vital list, newest first; the grid lists all four rows of resident 1.
        EXPECT_EQ(column(f->DBGrid2, 0),
                  QStringList({"2026/03/10", "2026/03/09", "2026/02/02", "2026/02/01"}));
    });
}

TEST_F(CaseOutTest, VitalRowsMarkedForAttentionArePink) {
    addVital({.day = "2026/03/10", .mark = "y"});
    addVital({.day = "2026/03/09"});
    showing([&](TCase_OutF* f) {
        // Column 2 of the vital grid carries the mark's background.
        auto colour = [f](int row) { return f->DBGrid2->model()->index(row, 2).data(Qt::BackgroundRole); };
        EXPECT_EQ(colour(0).value<QColor>(), platform::ui::fromBgr(8939263));
        // An unmarked row has no background role at all.
        EXPECT_FALSE(colour(1).isValid());
    });
}

TEST_F(CaseOutTest, CorrectionGetsTheShownRecordAndTheListComesBackToIt) {
    addThree();
    showing([&](TCase_OutF* f) {
        clickRow(f->DBGrid1, 1);
        // The correction form is queued before the click. It must see c2 in CurrentCaseNo and c2's
        // text, and the queued handler saves the edited text.
        modal.then(saveCorrection([&](forms::TNaiyo_TeiseF* t) {
            EXPECT_EQ(tolvek::CurrentCaseNo, c2);
            EXPECT_EQ(t->Memo_Case->toPlainText(), "二件目");
            t->Memo_Case->setPlainText("二件目（訂正）");
        }));
        QTest::mouseClick(f->Btn_Teisei, Qt::LeftButton);
        // After saving, the list is reloaded with c2 still current, and both the details and the
        // grid show the corrected text.
        EXPECT_EQ(f->DBText_CT->text(), QString::number(c2));
        EXPECT_EQ(f->DBMemo1->toPlainText(), "二件目（訂正）");
        EXPECT_EQ(f->DBGrid1->cellText(1, 8), "二件目（訂正）");
    });
}

TEST_F(CaseOutTest, WithoutRecordsTheButtonsDoNothing) {
    showing([&](TCase_OutF* f) {
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
        EXPECT_EQ(f->SpBton_A01->text(), "確認！");
        arm(f, 1, "1111");
        // Every button is pressed against an empty list.
        doubleClickRow(f->DBGrid1, 0);
        QTest::mouseClick(f->SpBton_B[0], Qt::LeftButton);
        QTest::mouseClick(f->Btn_Teisei, Qt::LeftButton);
        QTest::mouseClick(f->Btn_Prn_1, Qt::LeftButton);
        EXPECT_EQ(messages.count(), 0);
        // No preview was produced and no record was written.
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from CASEDATA").toInt(), 0);
    });
    // Only the display and the one password form opened, with no correction form and no report.
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::TCase_OutF", "tolvek::TPassInF"}));
}

TEST_F(CaseOutTest, AnotherResidentAndTheInputFormReinitialiseTheView) {
    addThree();
    addRecord({.nameCode = 2, .text = "花子さんの記録"});
    // The picker and input form are made here and handed to the display through globals, which are
    // reset after the display closes.
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    tolvek::Name_GF = &picker;
    tolvek::TCase_InF input(*dm);
    tolvek::Case_InF = &input;
    showing([&](TCase_OutF* f) {
        // Armed first, so the check below shows that picking another resident disarms the button.
        arm(f, 1, "1111");
        modal.then(as<forms::TName_GF>([](forms::TName_GF* p) {
            p->ListBox1->setCurrentItem(p->ListBox1->findItems("佐藤花子", Qt::MatchExactly).value(0));
            QTest::mouseClick(p->Btn_Select, Qt::LeftButton);
        }));
        QTest::mouseClick(f->Edit_Name, Qt::LeftButton); // a click on the name picks another resident
        EXPECT_EQ(tolvek::CurrentNameCode, 2);
        EXPECT_EQ(f->Edit_Name->text(), "佐藤花子");
        EXPECT_EQ(f->Label_Name_Code->text(), "2");
        // Only resident 2's record is listed after the switch.
        EXPECT_EQ(column(f->DBGrid1, 8), QStringList({"花子さんの記録"}));
        EXPECT_FALSE(f->SpBton_A01->isEnabled());

        arm(f, 1, "1111");
        // The input form closes at once. Returning from it disarms again and keeps the chosen
        // resident.
        modal.then(as<tolvek::TCase_InF>([](tolvek::TCase_InF*) {}));
        QTest::mouseClick(f->Btn_New_In, Qt::LeftButton);
        EXPECT_FALSE(f->SpBton_A01->isEnabled());
        EXPECT_EQ(f->Edit_Name->text(), "佐藤花子");
    });
    tolvek::Name_GF = nullptr;
    tolvek::Case_InF = nullptr;
    // Third in order: the display, the password form, then the picker.
    EXPECT_EQ(modal.shown().mid(2, 1), QStringList({"forms::TName_GF"}));
    EXPECT_TRUE(modal.shown().contains("tolvek::TCase_InF"));
}

} // namespace
