// Hiding and showing residents, grouping them, and the group names.
#include "DravolFixture.h"

#include "maintenance/TGest_Dell.h"
#include "maintenance/TGest_Group.h"
#include "maintenance/TGroup_Name.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

using platform::ui::MessageKind;

namespace {

// Fixture for the three maintenance forms. It pins the clock so that date fields have a known
// default, and adds helpers that read a resident's stored status, list a query's rows and choose a
// resident the way a double-click does.
class StatusTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        // Every test expects Edit_Day to show this day, 2026/12/14, both when a form opens and
        // after each save.
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    }
    void TearDown() override {
        // The empty QDateTime is set before the base TearDown, so no later test inherits the
        // pinned day.
        platform::calendar::setNow({});
        DravolTest::TearDown();
    }
    // Reads NAMEYN and BATDATE for one code. In these tests NAMEYN 1 means shown and 0 means
    // hidden, and BATDATE holds the hiding date with its reason.
    std::pair<int, QString> status(int code) {
        platform::db::Query q(&dm->IBDB1_Name);
        q.setSql("select NAMEYN, BATDATE from NAME where NAME_CODE = :c");
        q.paramByName("c").setInteger(code);
        q.open();
        return {q.field(0).asInteger(), q.field(1).asString()};
    }
    // Reads each row by index through valueAt rather than through first/next, and returns the
    // names in the query's own order.
    QStringList listed(platform::db::Query& q, const char* field = "NAME") {
        QStringList names;
        for (int r = 0; r < q.recordCount(); ++r)
            names << q.valueAt(r, q.fieldIndex(field)).toString();
        return names;
    }
    // Moves IBSQL_N's cursor to the row with the given name, then sends the grid's double-click,
    // which opens the choice for that resident.
    void pick(dravol::TGest_Dell& f, const QString& name) {
        auto& q = f.IBSQL_N;
        for (q.first(); !q.eof() && q.fieldByName("NAME").asString() != name; q.next()) {
        }
        // A fatal assertion in a void helper only returns from pick, so the double-click is not
        // sent when the name is missing.
        ASSERT_FALSE(q.eof()) << name.toStdString();
        emit f.DBGrid1->recordDoubleClicked();
    }
};

// Residents 1 and 2 are shown with the default service, 3 is hidden, 4 uses only the short stay
// and 5 uses no service.
TEST_F(StatusTest, HidingFormStartsBrowsingTheHomesShownResidents) {
    insertResident(1, "山田", "ﾔﾏﾀﾞ");
    insertResident(2, "川上", "ｶﾜｶﾐ");
    insertResident(3, "石田", "ｲｼﾀﾞ", 0);
    insertResident(4, "上野", "ｳｴﾉ", 1, 0, 0, 1); // short stay only
    insertResident(5, "大野", "ｵｵﾉ", 1, 0, 0, 0); // no service at all
    dravol::TGest_Dell f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "利用者の削除");
    // Checks that each child exists under this objectName.
    for (const char* name : {"Label1", "Btn_Return", "RadioGroup1", "RadioGroup2", "Label7", "Label2",
                             "Label3", "DBGrid1", "Edit_Name", "Label43", "Label_Code", "CheckBox1",
                             "CheckBox2", "Label40", "Edit_Day", "Btn_OK", "Btn_No"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(f.Edit_Day->text(), "2026/12/14");
    EXPECT_EQ(f.Edit_Name->text(), "利用者名");
    EXPECT_FALSE(f.Btn_OK->isEnabled());
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_EQ(f.RadioGroup1Index(), 0);
    EXPECT_EQ(f.RadioGroup2Index(), 0);
    // The list is in reading order: ｶﾜｶﾐ comes before ﾔﾏﾀﾞ, and the hidden 石田 is left out.
    EXPECT_EQ(listed(f.IBSQL_N), (QStringList{"川上", "山田"}));

    f.SetRadioGroup2Index(1); // hidden ones too
    EXPECT_EQ(listed(f.IBSQL_N), (QStringList{"石田", "川上", "山田"}));
    // Changing the service puts RadioGroup2 back to 0, so hidden residents drop out again.
    f.SetRadioGroup1Index(1); // another service: without the hidden ones again
    EXPECT_EQ(f.RadioGroup2Index(), 0);
    EXPECT_EQ(listed(f.IBSQL_N), QStringList{"上野"});
    // Index 5 lists 上野 along with both default-service residents.
    f.SetRadioGroup1Index(5);
    EXPECT_EQ(listed(f.IBSQL_N), (QStringList{"上野", "川上", "山田"})); // 大野 uses none of them
}

// One round of the hide form: the two boxes to tick, then the NAMEYN and BATDATE expected after
// OK.
struct HideCase {
    bool deleted, discharged;
    int nameYn;
    const char* batDate;
};

TEST_F(StatusTest, HidesWithEachBoxAndShowsAgain) {
    // Either box hides the resident, with the date followed by its reason. When both boxes are
    // ticked, 退所 is written. With neither ticked the resident is shown again with "----/--/--". In
    // every case "2026/12/1" is stored as "2026/12/01".
    const HideCase cases[] = {
        {true, false, 0, "2026/12/01削除"},
        {false, true, 0, "2026/12/01退所"},
        {true, true, 0, "2026/12/01退所"},
        {false, false, 1, "----/--/--"},
    };
    insertResident(1, "山田", "ﾔﾏﾀﾞ");
    dravol::TGest_Dell f(*dm);
    f.show();
    f.SetRadioGroup2Index(1);
    // The cases run in order on the same resident, so each one starts from the state the previous
    // case stored. The second case, for example, opens on a resident the first one hid.
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.batDate);
        pick(f, "山田");
        EXPECT_TRUE(f.Btn_OK->isEnabled());
        EXPECT_FALSE(f.DBGrid1->isEnabled());
        // While a choice is open, the grid is disabled and painted grey (128,128,128).
        EXPECT_EQ(f.DBGrid1->palette().color(QPalette::Base), QColor(128, 128, 128));
        EXPECT_EQ(f.Label_Code->text(), "1");
        // A hidden resident comes with both boxes ticked.
        const bool hidden = status(1).first == 0;
        EXPECT_EQ(f.CheckBox1->isChecked(), hidden);
        EXPECT_EQ(f.CheckBox2->isChecked(), hidden);
        f.CheckBox1->setChecked(c.deleted);
        f.CheckBox2->setChecked(c.discharged);
        f.Edit_Day->setText("2026/12/1");
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        EXPECT_EQ(status(1), std::make_pair(c.nameYn, QString(c.batDate)));
        EXPECT_EQ(messages.count(), 0);
        // Back to browsing.
        EXPECT_FALSE(f.Btn_OK->isEnabled());
        EXPECT_TRUE(f.DBGrid1->isEnabled());
        EXPECT_NE(f.DBGrid1->palette().color(QPalette::Base), QColor(128, 128, 128));
        EXPECT_EQ(f.Edit_Name->text(), "利用者名");
        EXPECT_EQ(f.Edit_Day->text(), "2026/12/14");
        // Hidden residents are listed again before the next pick, so 山田 can still be found while
        // hidden.
        f.SetRadioGroup2Index(1);
    }
    // Without the hidden ones, a resident just hidden drops out of the list.
    f.SetRadioGroup2Index(0);
    pick(f, "山田");
    f.CheckBox1->setChecked(true);
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_TRUE(listed(f.IBSQL_N).isEmpty());
}

// After the resident on the list's last row is hidden, the list stands on the new last row, and a
// double-click there chooses that resident.
TEST_F(StatusTest, ListAfterHidingTheLastRowStandsOnTheNewLastRow) {
    insertResident(1, "山田", "ﾔﾏﾀﾞ");
    insertResident(2, "川上", "ｶﾜｶﾐ");
    dravol::TGest_Dell f(*dm);
    f.show();
    pick(f, "山田"); // the last row in reading order
    f.CheckBox1->setChecked(true);
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    ASSERT_EQ(listed(f.IBSQL_N), QStringList{"川上"});
    // The cursor stands on 川上's row, not past the end, so the double-click below chooses code 2.
    EXPECT_FALSE(f.IBSQL_N.eof());
    emit f.DBGrid1->recordDoubleClicked();
    EXPECT_EQ(f.Label_Code->text(), "2");
    EXPECT_EQ(f.Edit_Name->text(), "川上");
}

// A date with no day is refused with a message. NAMEYN stays 1 and BATDATE stays as it was, so
// nothing is written.
TEST_F(StatusTest, AHidingDateThatIsNoDayWritesNothing) {
    insertResident(1, "山田", "ﾔﾏﾀﾞ");
    dravol::TGest_Dell f(*dm);
    f.show();
    pick(f, "山田");
    f.CheckBox2->setChecked(true);
    f.Edit_Day->setText("2026/12/");
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"日付が間違っています"});
    EXPECT_EQ(status(1), std::make_pair(1, QString()));
    // The choice stays for the correction; "キャンセル" gives it up.
    EXPECT_TRUE(f.Btn_OK->isEnabled());
    EXPECT_EQ(f.Edit_Day->text(), "2026/12/");
    // Leaving the field after typing a text that is no day says so too.
    f.Edit_Day->setText("12/32");
    // The field is marked modified, as typing would mark it, before editingFinished is sent.
    f.Edit_Day->setModified(true);
    emit f.Edit_Day->editingFinished();
    // Two messages: the one from the refused OK and the one from leaving the field.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.lastText(), "日付が間違っています");
    // キャンセル closes the choice without writing: OK is disabled, the code label is empty and the
    // status is unchanged.
    QTest::mouseClick(f.Btn_No, Qt::LeftButton);
    EXPECT_FALSE(f.Btn_OK->isEnabled());
    EXPECT_TRUE(f.Label_Code->text().isEmpty());
    EXPECT_EQ(status(1), std::make_pair(1, QString()));
}

// The hidden 石田 is not listed. 川上 points at group 7, which has no GROUP_NO row, so he is listed
// with an empty group name.
TEST_F(StatusTest, GroupingListsShownResidentsAndWritesAChoiceAtOnce) {
    execName("insert into GROUP_NO (GPNO, GP_NAME) values (1, \"ひまわり\")");
    execName("insert into GROUP_NO (GPNO, GP_NAME) values (2, \"さくら\")");
    insertResident(1, "山田", "ﾔﾏﾀﾞ", 1, 1);
    insertResident(2, "川上", "ｶﾜｶﾐ", 1, 7); // group 7 has no row
    insertResident(3, "石田", "ｲｼﾀﾞ", 0, 2); // hidden
    dravol::TGest_Group f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "利用者のグループ分け");
    for (const char* name : {"Label_1", "Btn_Return", "SGrid1", "Label_NO", "Edit_Name", "ComboBox1"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    // Three entries: group 0, which is already in the table (see 全グループ below), and the two groups
    // inserted here.
    EXPECT_EQ(f.ComboBox1->count(), 3);
    EXPECT_EQ(f.ActiveCount, 2);
    ASSERT_EQ(f.SGrid1->rowCount(), 2);
    EXPECT_EQ(f.SGrid1->horizontalHeaderItem(2)->text(), "グループ名");
    EXPECT_EQ(f.SGrid1->item(0, 1)->text(), "川上");
    EXPECT_EQ(f.SGrid1->item(0, 2)->text(), ""); // listed, with no group
    EXPECT_EQ(f.SGrid1->item(1, 1)->text(), "山田");
    EXPECT_EQ(f.SGrid1->item(1, 2)->text(), "ひまわり");
    // Row 1 is selected at the start.
    EXPECT_EQ(f.Label_NO->text(), "2");
    EXPECT_EQ(f.Edit_Name->text(), "川上");
    // No entry matches 川上's group 7, so nothing is selected.
    EXPECT_EQ(f.ComboBox1->currentIndex(), -1);

    f.SGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(f.Edit_Name->text(), "山田");
    // Here the combo index equals the group number, so 山田's group 1 selects index 1.
    EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
    f.ComboBox1->setCurrentIndex(2);
    // Sets the index and sends activated, as a user's choice does. Only code 1 is written; code 2
    // keeps 7.
    emit f.ComboBox1->activated(2);
    EXPECT_EQ(count(dm->IBDB1_Name, "select GROUP_NO from NAME where NAME_CODE = 1"), 2);
    EXPECT_EQ(count(dm->IBDB1_Name, "select GROUP_NO from NAME where NAME_CODE = 2"), 7);
    EXPECT_EQ(f.SGrid1->item(1, 2)->text(), "さくら");
    f.SGrid1->setCurrentCell(0, 0);
    // Moving away and back reads the stored group 2 again.
    f.SGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(f.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(messages.count(), 0);

    // A wheel turned over the group list while the grid has the focus changes and writes nothing.
    f.SGrid1->setFocus();
    // One wheel notch (a delta of 120) over the combo while the grid has the focus.
    const QPointF at = f.ComboBox1->rect().center();
    QWheelEvent wheel(at, f.ComboBox1->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.ComboBox1, &wheel);
    EXPECT_EQ(f.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(count(dm->IBDB1_Name, "select GROUP_NO from NAME where NAME_CODE = 1"), 2);
}

// The only resident is hidden, so there is no current row. Choosing a group then writes nothing
// and shows no message.
TEST_F(StatusTest, GroupingWithNoShownResidentWritesNothing) {
    insertResident(1, "山田", "ﾔﾏﾀﾞ", 0, 0);
    dravol::TGest_Group f(*dm);
    f.show();
    EXPECT_EQ(f.SGrid1->rowCount(), 0);
    EXPECT_TRUE(f.Label_NO->text().isEmpty());
    emit f.ComboBox1->activated(0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(count(dm->IBDB1_Name, "select GROUP_NO from NAME where NAME_CODE = 1"), 0);
}

// GroupEditMode 0 adds a group and 1 renames one. S_Btn_IN and S_Btn_EX switch between the two
// modes.
TEST_F(StatusTest, GroupNamesAreAddedNumberedAndRenamedButNeverGroupZero) {
    const QString BlankRefused = "空白だけの入力は登録できません。何も登録していません。";
    dravol::TGroup_Name f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "グループ名のメンテナンス");
    EXPECT_EQ(f.size(), QSize(640, 480));
    for (const char* name : {"Label1", "Btn_Return", "Label10", "S_Btn_IN", "S_Btn_EX", "Label9", "DBGrid_G",
                             "Label3", "Edit_Group", "Label2", "Label_Code", "Btn_OK", "Btn_NO"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_TRUE(f.S_Btn_IN->downState());
    EXPECT_EQ(f.Label3->text(), "新しいグループ名の追加");
    EXPECT_EQ(f.GroupEditMode, 0);

    // Added to a filled table: the next number.
    f.Edit_Group->setText("ひまわり");
    // The new group takes the next number after the highest: 0 becomes 1.
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(listed(f.IBSQL_G, "GP_NAME"), (QStringList{"全グループ", "ひまわり"}));
    EXPECT_EQ(listed(f.IBSQL_G, "GPNO"), (QStringList{"0", "1"}));
    EXPECT_TRUE(f.Edit_Group->text().isEmpty());
    // An empty name adds nothing and says so; in add mode a double-click does nothing.
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{BlankRefused});
    emit f.DBGrid_G->recordDoubleClicked();
    EXPECT_EQ(f.IBSQL_G.recordCount(), 2);
    EXPECT_TRUE(f.Edit_Group->text().isEmpty());
    messages.clear();

    // Rename mode: group 0 is refused, another group takes its new name.
    QTest::mouseClick(f.S_Btn_EX, Qt::LeftButton);
    EXPECT_EQ(f.GroupEditMode, 1);
    EXPECT_EQ(f.Label3->text(), "グループ名の訂正");
    // The first row is group 0, 全グループ, and renaming it is refused.
    f.IBSQL_G.first();
    emit f.DBGrid_G->recordDoubleClicked();
    EXPECT_EQ(messages.texts(), QStringList{"この番号は変更できません"});
    EXPECT_TRUE(f.Label_Code->text().isEmpty());
    // Moves to the second row, which is group 1.
    f.IBSQL_G.moveTo(2);
    emit f.DBGrid_G->recordDoubleClicked();
    EXPECT_EQ(f.Label_Code->text(), "1");
    EXPECT_EQ(f.Edit_Group->text(), "ひまわり");
    f.Edit_Group->setText("たんぽぽ");
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(listed(f.IBSQL_G, "GP_NAME"), (QStringList{"全グループ", "たんぽぽ"}));
    // Without a double-clicked group there is nothing to rename; the input stays.
    f.Edit_Group->setText("ばら");
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(f.Edit_Group->text(), "ばら");
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from GROUP_NO where GP_NAME = \"ばら\""), 0);
    // A name longer than 30 bytes: the database's message, nothing changed.
    QTest::mouseClick(f.S_Btn_IN, Qt::LeftButton);
    // 16 characters, each more than one byte long, which is past the 30-byte limit.
    f.Edit_Group->setText(QString(16, QChar(u'あ')));
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.messages().back().kind, MessageKind::Error);
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from GROUP_NO"), 2);
    EXPECT_EQ(f.Edit_Group->text(), QString(16, QChar(u'あ'))); // kept for correcting
    // A name of spaces only is no name, in either mode.
    for (QWidget* mode : {static_cast<QWidget*>(f.S_Btn_IN), static_cast<QWidget*>(f.S_Btn_EX)}) {
        QTest::mouseClick(mode, Qt::LeftButton);
        f.Label_Code->setText("1");
        f.Edit_Group->setText("　 ");
        messages.clear();
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{BlankRefused});
        EXPECT_EQ(f.Edit_Group->text(), "　 ");
    }
    // Neither mode stored the blank name: たんぽぽ is still there and the table still has two rows.
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from GROUP_NO where GP_NAME = \"たんぽぽ\""), 1);
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from GROUP_NO"), 2);
}

// With no rows in the table, the first group added is numbered 1, not 0.
TEST_F(StatusTest, AGroupAddedToAnEmptyTableIsNumberOne) {
    execName("delete from GROUP_NO");
    dravol::TGroup_Name f(*dm);
    f.show();
    f.Edit_Group->setText("ひまわり");
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(listed(f.IBSQL_G, "GPNO"), QStringList{"1"});
}

} // namespace
