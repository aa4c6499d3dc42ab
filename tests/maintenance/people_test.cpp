// Staff and managers by the menu's mode, doctors and care managers: numbering after the highest code,
// retiring and removing by flag, the messages of empty input.
#include "DravolFixture.h"

#include "maintenance/TDoctorF.h"
#include "maintenance/TKManF.h"
#include "maintenance/TMainF.h"
#include "maintenance/TManeger_Mente.h"
#include "platform/ui/DataGrid.h"

#include <QTest>

using dravol::TDoctorF;
using dravol::TKManF;
using dravol::TManeger_Mente;
using platform::ui::as;

namespace {

// Exercises the staff-and-manager form, the doctor form and the care-manager form against their
// databases. Fixture helpers insert a SYOKUIN row with a kind in SYOKUINYN, read one back as
// "name/kind", list a grid column, and open a form modally with a queued callback. The global
// ManagerMode, set before a form is shown, picks which kind the staff form lists and stores: mode
// 0 gives kind 1 and mode 1 gives kind 2. New codes follow the highest code in the whole table.
// Removal sets the row's flag to 0 instead of deleting it, so the row and its code stay taken.
class PeopleTest : public DravolTest {
protected:
    // The kind goes to SYOKUINYN; a kind-0 row is listed in neither mode.
    void addStaff(int code, const QString& name, int kind) {
        exec(dm->IBDB4_Staff,
             "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (:c, :n, :k)",
             {{"c", code}, {"n", name}, {"k", kind}});
    }
    QString staff(int code) {
        platform::db::Query q(&dm->IBDB4_Staff);
        q.setSql("select SYOKUINNAME, SYOKUINYN from SYOKUIN where SYOKUIN_CODE = :c");
        q.paramByName("c").setInteger(code);
        q.open();
        // A missing code gives a null QString, which never equals an expected "name/kind".
        return q.eof() ? QString() : q.field(0).asString() + "/" + q.field(1).asString();
    }
    static QStringList names(platform::ui::DataGrid* grid, int column) {
        QStringList out;
        for (int i = 0; i < grid->rowCount(); ++i)
            out << grid->cellText(i, column);
        return out;
    }
    template <class F> void showing(std::function<void(F*)> fn) {
        modal.then(as<F>(fn));
        platform::ui::showModal(new F(*dm), nullptr);
    }
};

TEST_F(PeopleTest, StaffFormShowsTheKindChosenByTheMenu) {
    addStaff(1, "佐藤", 1);
    addStaff(2, "鈴木", 2);
    addStaff(3, "山本", 0);
    struct Case {
        int mode;
        const char* top;
        const char* add;
        const char* rename;
        const char* retire;
        const char* listed;
    };
    // Mode 0 lists the kind-1 row and mode 1 lists the kind-2 row; the kind-0 row appears in
    // neither list.
    const Case cases[] = {
        {0, "職員名のメンテナンス", "新しい職員名の追加", "職員名の訂正", "職員名の削除", "佐藤"},
        {1, "責任者のメンテナンス", "新しい責任者名の追加", "責任者名の訂正", "責任者名の削除", "鈴木"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before showing, since the form's labels and list follow it.
        dravol::ManagerMode = c.mode;
        showing<TManeger_Mente>([&](TManeger_Mente* f) {
            EXPECT_EQ(f->windowTitle(), "職員・責任者のメンテナンス");
            EXPECT_EQ(f->size(), QSize(640, 480));
            EXPECT_EQ(f->Label_Top->text(), c.top);
            EXPECT_EQ(f->Label10->text(), "作業を選んでください");
            EXPECT_EQ(f->Label9->text(), "登録済み名一覧");
            EXPECT_EQ(f->Label2->text(), "コード番号");
            EXPECT_EQ(f->S_Btn_IN->text(), "追　加");
            EXPECT_EQ(f->S_Btn_EX->text(), "訂　正");
            EXPECT_EQ(f->S_Btn_Del->text(), "削　除");
            EXPECT_EQ(f->Btn_OK->text(), "適　用");
            EXPECT_EQ(f->Btn_NO->text(), "キャンセル");
            EXPECT_EQ(f->Btn_Return->text(), "戻　　る");
            EXPECT_EQ(f->DBGrid_Staff->columnTitle(0), "CODE");
            EXPECT_EQ(f->DBGrid_Staff->columnTitle(1), "名　前");
            // The form opens in add mode with 追加 pressed and StaffEditMode 0; 訂正 and 削除 switch it
            // to 1 and 2.
            EXPECT_TRUE(f->S_Btn_IN->downState());
            EXPECT_EQ(f->StaffEditMode, 0);
            EXPECT_EQ(f->Label3->text(), c.add);
            EXPECT_EQ(names(f->DBGrid_Staff, 1), QStringList{c.listed});
            QTest::mouseClick(f->S_Btn_EX, Qt::LeftButton);
            EXPECT_EQ(f->StaffEditMode, 1);
            EXPECT_EQ(f->Label3->text(), c.rename);
            QTest::mouseClick(f->S_Btn_Del, Qt::LeftButton);
            EXPECT_EQ(f->StaffEditMode, 2);
            EXPECT_EQ(f->Label3->text(), c.retire);
        });
    }
}

// Codes run over all kinds: a new manager follows the highest staff code, retired ones included.
TEST_F(PeopleTest, AddedPersonTakesTheCodeAfterTheHighestOfAllKinds) {
    addStaff(1, "佐藤", 1);
    addStaff(7, "山本", 0);
    dravol::ManagerMode = 1;
    showing<TManeger_Mente>([&](TManeger_Mente* f) {
        f->Edit_Staff->setText("田中");
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        // Mode 1 lists only kind-2 rows, so the list holds just the new name, and the edit is
        // cleared after the add.
        EXPECT_EQ(names(f->DBGrid_Staff, 1), QStringList{"田中"});
        EXPECT_TRUE(f->Edit_Staff->text().isEmpty());
    });
    // Code 8 is one past 7, the retired kind-0 row that neither mode lists; the new row is stored
    // as kind 2.
    EXPECT_EQ(staff(8), "田中/2");
    dravol::ManagerMode = 0;
    showing<TManeger_Mente>([&](TManeger_Mente* f) {
        f->Edit_Staff->setText("高橋");
        f->Btn_OKClick();
        // Mode 0 lists only kind 1, here the old row and the new one, which is stored as code 9
        // after the manager's 8.
        EXPECT_EQ(names(f->DBGrid_Staff, 1), QStringList({"佐藤", "高橋"}));
    });
    EXPECT_EQ(staff(9), "高橋/1");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PeopleTest, FirstStaffMemberOfAnEmptyTableGetsCodeOne) {
    showing<TManeger_Mente>([&](TManeger_Mente* f) {
        f->Edit_Staff->setText("佐藤");
        f->Btn_OKClick();
    });
    EXPECT_EQ(staff(1), "佐藤/1");
}

TEST_F(PeopleTest, EmptyNameOrNoChosenRowIsSaidAndStoresNothing) {
    addStaff(1, "佐藤", 1);
    showing<TManeger_Mente>([&](TManeger_Mente* f) {
        // In add mode an empty name is refused with the combined enter-or-choose message.
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"データの入力または選択してください"});
        // A double-click in add mode chooses nothing.
        f->DBGrid_StaffDblClick();
        EXPECT_TRUE(f->Label_Code->text().isEmpty());
        // 訂正 with a name typed but no row chosen is refused, and the typed name is kept.
        f->S_Btn_EXClick();
        f->Edit_Staff->setText("佐藤花子");
        messages.clear();
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"訂正する名前を一覧からダブルクリックで選んでください"});
        EXPECT_EQ(f->Edit_Staff->text(), "佐藤花子");
        // 削除 also needs a chosen row; typing the name does not choose one.
        f->S_Btn_DelClick();
        f->Edit_Staff->setText("佐藤");
        messages.clear();
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"削除する名前を一覧からダブルクリックで選んでください"});
    });
    EXPECT_EQ(staff(1), "佐藤/1");
    // Nothing changed: the one row keeps its name and kind 1.
    EXPECT_EQ(count(dm->IBDB4_Staff, "select count(*) from SYOKUIN"), 1);
}

TEST_F(PeopleTest, RenameAndRetireTheChosenRowKeepingTheListPosition) {
    addStaff(1, "佐藤", 1);
    addStaff(2, "鈴木", 1);
    addStaff(3, "高橋", 1);
    showing<TManeger_Mente>([&](TManeger_Mente* f) {
        QTest::mouseClick(f->S_Btn_EX, Qt::LeftButton);
        // moveTo(2) puts the cursor on the second of three rows, code 2, so positions count from
        // 1; the double-click chooses the row under the cursor.
        f->IBSQL_M.moveTo(2);
        f->DBGrid_StaffDblClick();
        EXPECT_EQ(f->Edit_Staff->text(), "鈴木");
        EXPECT_EQ(f->Label_Code->text(), "2");
        f->Edit_Staff->setText("鈴木花子");
        f->Btn_OKClick();
        EXPECT_EQ(names(f->DBGrid_Staff, 1), QStringList({"佐藤", "鈴木花子", "高橋"}));
        // After the rename the cursor is back at position 2 and the chosen code is cleared.
        EXPECT_EQ(f->IBSQL_M.recNo(), 2);
        EXPECT_TRUE(f->Label_Code->text().isEmpty());

        QTest::mouseClick(f->S_Btn_Del, Qt::LeftButton);
        // In delete mode the double-click chooses the row at the kept position, the one just
        // renamed.
        f->DBGrid_StaffDblClick();
        f->Btn_OKClick();
        // The same position shows the next person.
        EXPECT_EQ(names(f->DBGrid_Staff, 1), QStringList({"佐藤", "高橋"}));
        EXPECT_EQ(f->IBSQL_M.fieldByName("SYOKUINNAME").asString(), "高橋");
        f->DBGrid_StaffDblClick();
        f->Btn_OKClick(); // the last row retired: the list stands on the new last row
        EXPECT_EQ(f->IBSQL_M.fieldByName("SYOKUINNAME").asString(), "佐藤");
    });
    EXPECT_EQ(staff(2), "鈴木花子/0"); // the row stays
    // Both retired rows remain, each with kind 0.
    EXPECT_EQ(staff(3), "高橋/0");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PeopleTest, RefusedWriteShowsTheEngineTextAndKeepsTheInput) {
    addStaff(1, "佐藤", 1);
    showing<TManeger_Mente>([&](TManeger_Mente* f) {
        f->Edit_Staff->setText(QString(21, QChar(u'あ'))); // longer than SYOKUINNAME
        f->Btn_OKClick();
        // The engine refuses the write; its text arrives as one Error message, and all 21
        // characters stay in the edit.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, platform::ui::MessageKind::Error);
        EXPECT_EQ(f->Edit_Staff->text().size(), 21);
    });
    EXPECT_EQ(count(dm->IBDB4_Staff, "select count(*) from SYOKUIN"), 1);
}

TEST_F(PeopleTest, DoctorFormStartsInNewEntryMode) {
    // Built on the stack and never shown, so only the initial widgets are checked.
    TDoctorF f(*dm);
    EXPECT_EQ(f.windowTitle(), "医師・病院情報");
    EXPECT_EQ(f.size(), QSize(800, 600));
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "医師情報メンテナンス"},
        {"Label2", "医師　登録済みリスト"},
        {"Label15", "医師データ"},
        {"Label14", "病院・診療所データ"},
        {"Label18", "変更・訂正の場合はダブルクリックして選択します"}};
    for (const auto& [name, text] : labels)
        EXPECT_EQ(f.findChild<QLabel*>(name)->text(), text) << name;
    for (const char* name : {"Edit_D_Name", "Edit_D_ZNo", "Edit_D_Zip1", "Edit_D_Zip2", "Edit_D_Tel1",
                             "Edit_D_Tel2", "Edit_D_Fax", "Edit_H_Name", "Edit_H_ZNo", "Edit_H_Zip1",
                             "Edit_H_Zip2", "Edit_H_Tel1", "Edit_H_Tel2", "Edit_H_Fax"})
        EXPECT_NE(f.findChild<QLineEdit*>(name), nullptr) << name;
    EXPECT_NE(f.Memo1, nullptr);
    EXPECT_EQ(f.Btn_OK->text(), "登　録");
    EXPECT_EQ(f.Btn_Dell->text(), "削　除");
    // 削除 stays off until a doctor is chosen.
    EXPECT_FALSE(f.Btn_Dell->isEnabled());
    EXPECT_EQ(f.Btn_No->text(), "キャンセル");
    EXPECT_EQ(f.Btn_return->text(), "戻　る");
    EXPECT_EQ(f.DBGrid1->columnTitle(1), "医師名");
    EXPECT_EQ(f.DBGrid1->columnTitle(2), "病院名");
}

TEST_F(PeopleTest, DoctorsAddedCorrectedAndRemoved) {
    showing<TDoctorF>([&](TDoctorF* f) {
        f->DBGrid1DblClick(); // empty list
        // Double-clicking an empty list gives the no-change message instead of choosing anything.
        EXPECT_EQ(messages.texts(), QStringList{"この番号は変更できません"});
        messages.clear();
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"データの入力または選択してください"});
        messages.clear();

        f->Edit_D_Name->setText("山田医師");
        f->Edit_H_Name->setText("中央病院");
        f->Edit_H_Tel1->setText("03-1234-5678");
        f->Memo1->setPlainText("火曜休診\n往診可");
        f->Btn_OKClick();
        f->Edit_H_Name->setText("東病院");
        f->Btn_OKClick();
        EXPECT_EQ(f->DBGrid1->rowCount(), 2);
        // The edits are cleared after each add, as the empty Edit_H_Name and the empty note of
        // doctor 2 show; ChosenDoctorCode 0 means no doctor is chosen.
        EXPECT_TRUE(f->Edit_H_Name->text().isEmpty());
        EXPECT_EQ(f->ChosenDoctorCode, 0);

        // One doctor and then another: only the second's note stays.
        f->IBSQL_D.moveTo(1);
        f->DBGrid1DblClick();
        // The note comes back with a line break after its last line.
        EXPECT_EQ(f->Memo1->toPlainText(), "火曜休診\n往診可\n");
        f->IBSQL_D.moveTo(2);
        f->DBGrid1DblClick();
        EXPECT_EQ(f->ChosenDoctorCode, 2);
        EXPECT_EQ(f->Edit_H_Name->text(), "東病院");
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
        // A chosen doctor turns 登録 into 変更 and enables 削除.
        EXPECT_EQ(f->Btn_OK->text(), "変　更");
        EXPECT_TRUE(f->Btn_Dell->isEnabled());

        // Both names emptied: a message, still in correction mode.
        f->Edit_D_Name->clear();
        f->Edit_H_Name->clear();
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"データの入力または選択してください"});
        EXPECT_EQ(f->Btn_OK->text(), "変　更");
        f->Edit_H_Name->setText("西病院");
        f->Btn_OKClick();
        // With a hospital name set again, the save goes through with an empty doctor name, and the
        // button returns to 登録.
        EXPECT_EQ(f->Btn_OK->text(), "登　録");

        // Stored again unchanged, the note keeps its lines.
        f->IBSQL_D.moveTo(1);
        f->DBGrid1DblClick();
        f->Btn_OKClick();
        f->IBSQL_D.moveTo(1);
        f->DBGrid1DblClick();
        QTest::mouseClick(f->Btn_Dell, Qt::LeftButton);
        EXPECT_EQ(f->DBGrid1->rowCount(), 1);
        // Removing doctor 1 drops it from the list and turns 削除 off again.
        EXPECT_FALSE(f->Btn_Dell->isEnabled());
    });
    // The note is stored with CRLF line ends and a trailing line end, and saving it unchanged once
    // more did not add another.
    EXPECT_EQ(scalar(dm->IBDB1_Name, "select HOSPOTHER from DOCTOR where DC_CODE = 1").toString(),
              "火曜休診\r\n往診可\r\n");
    EXPECT_EQ(scalar(dm->IBDB1_Name, "select HOSPTEL1 from DOCTOR where DC_CODE = 1").toString(),
              "03-1234-5678");
    EXPECT_EQ(count(dm->IBDB1_Name, "select DCYN from DOCTOR where DC_CODE = 1"), 0); // the row stays
    // Doctor 2 keeps the corrected hospital name and an empty doctor name.
    EXPECT_EQ(scalar(dm->IBDB1_Name, "select HOSPNAME from DOCTOR where DC_CODE = 2").toString(), "西病院");
    EXPECT_EQ(scalar(dm->IBDB1_Name, "select DCNAME from DOCTOR where DC_CODE = 2").toString(), "");
}

TEST_F(PeopleTest, CareManagersNumberedAfterTheHighestAndRemovedByFlag) {
    // Code 4 is already taken by a row flagged 0, which the list hides.
    execName("insert into KEAMANE (KMAN_CODE, KMANYN, KMANJIGYONAME, KMANNAME) values (4, 0, \"旧事業所\", "
             "\"旧\")");
    showing<TKManF>([&](TKManF* f) {
        EXPECT_EQ(f->windowTitle(), "ケアマネ情報");
        EXPECT_EQ(f->Label1->text(), "ケアマネ情報メンテナンス");
        EXPECT_EQ(f->Label2->text(), "登録済みリスト");
        EXPECT_EQ(f->Label15->text(), "ケアマネデータ");
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
        f->Edit_K_Name->setText("佐藤ケアマネ");
        f->Edit_K_ZNo->setText("100-0001");
        f->Btn_OKClick();
        ASSERT_EQ(f->DBGrid1->rowCount(), 1);
        // The new care manager gets code 5, one past the hidden code 4.
        EXPECT_EQ(f->DBGrid1->cellText(0, 0), "5");
        // With one row in the list the double-click chooses it, and code 5 and its stored
        // Edit_K_ZNo value come back into the form.
        f->DBGrid1DblClick();
        EXPECT_EQ(f->ChosenCareManagerCode, 5);
        EXPECT_EQ(f->Edit_K_ZNo->text(), "100-0001");
        f->Edit_J_Name->setText("みどり事業所");
        f->Btn_OKClick();
        EXPECT_EQ(f->DBGrid1->cellText(0, 1), "みどり事業所");
        f->DBGrid1DblClick();
        // Removal hides the row from the list.
        f->Btn_DellClick();
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
    });
    // Two rows now carry KMANYN 0: the old code 4 and the removed code 5.
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from KEAMANE where KMANYN = 0"), 2);
    EXPECT_EQ(scalar(dm->IBDB1_Name, "select KMANJIGYONAME from KEAMANE where KMAN_CODE = 5").toString(),
              "みどり事業所");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PeopleTest, MenuOpensEachScreen) {
    dravol::TMainF menu(*dm);
    struct Case {
        QPushButton* button;
        const char* form;
        int mode;
    };
    const Case cases[] = {{menu.Btn_Staff_Mente, "dravol::TManeger_Mente", 0},
                          {menu.Btn_Maneger_Mente, "dravol::TManeger_Mente", 1},
                          {menu.Btn_Ishi, "dravol::TDoctorF", 0},
                          {menu.Btn_K_Man, "dravol::TKManF", 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(c.button->isEnabled()) << c.form;
        // Reset to 0 before each click, so a 1 afterwards can only come from the manager button.
        dravol::ManagerMode = 0;
        QTest::mouseClick(c.button, Qt::LeftButton);
        // shown() keeps every form class shown so far; back() is the latest one.
        EXPECT_EQ(modal.shown().back(), c.form);
        EXPECT_EQ(dravol::ManagerMode, c.mode);
    }
}

} // namespace
