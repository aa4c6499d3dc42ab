// Care notes: the new note that turns the previous latest into history (one commit), the checks that
// keep the input, the list's filters and colours, one resident's notes, and the latest-note read.
#include "TolvekFixture.h"

#include "store/CareNotes.h"
#include "care_record/TCyuuiF.h"
#include "forms/TName_GF.h"
#include "care_record/TRyui_In.h"
#include "care_record/TRyui_Only_OneF.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataControlGrid.h"
#include "platform/ui/DataControls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using platform::ui::as;
using tolvek::TCyuuiF;
using tolvek::TRyui_In;
using tolvek::TRyui_Only_OneF;

namespace {

// Message expected each time the typed day is rejected.
const QString BadDay = QStringLiteral("日付の入力が間違っています");

// The fields follow the RYUIJIKOU columns in positional order (no, code, name, day, flag, text),
// so the braced rows below fill them in that order and may omit the text.
struct NoteRow {
    int no;
    int code;
    QString name;
    QString day;
    QVariant flag; // "最新", "履歴" or NULL
    QString text = QStringLiteral("見守り");
};

class NotesTest : public TolvekTest {
protected:
    void SetUp() override {
        TolvekTest::SetUp();
        // The new-note form fills in this day, shown as 2026/03/10.
        platform::calendar::setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    }
    void TearDown() override {
        platform::calendar::setNow({});
        TolvekTest::TearDown();
    }
    void addNote(const NoteRow& n) {
        // A null QVariant flag is bound as NULL, which is how the list tests make a note taken out
        // of use.
        execName("insert into RYUIJIKOU (RYUI_NO, NAME_CODE, NAME, INPUT_DAY, NAIYOU, YES_NO) values (:no, "
                 ":code, :name, :day, :text, :flag)",
                 {{"no", n.no},
                  {"code", n.code},
                  {"name", n.name},
                  {"day", n.day},
                  {"text", n.text},
                  {"flag", n.flag}});
    }
    // "no:flag" of every note of the resident (or all), by number.
    QStringList notes(int code = 0) {
        platform::db::Query q(&dm->IBDB1_Name);
        // A code of 0 means every resident, so resident 0 cannot be queried on its own.
        q.setSql(code ? "select RYUI_NO, YES_NO from RYUIJIKOU where NAME_CODE = :c order by RYUI_NO"
                      : "select RYUI_NO, YES_NO from RYUIJIKOU order by RYUI_NO");
        if (code)
            q.paramByName("c").setInteger(code);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << QString("%1:%2").arg(q.field(0).asInteger()).arg(q.field(1).asString());
        return out;
    }
    // The resident with a latest note (2) and an older one (1).
    void residentWithNotes() {
        insertResident({.code = 5, .name = "青木　花子"});
        addNote({1, 5, "青木　花子", "2026/01/05", QString("履歴"), "古い注意"});
        // Note 2 is the latest and note 1 the older one; the other tests rely on these two
        // numbers.
        addNote({2, 5, "青木　花子", "2026/02/05", QString("最新"), "今の注意"});
    }
    // Shows a new-note form for the resident and runs fn in it.
    void writing(int code, const std::function<void(TRyui_In*)>& fn) {
        // Set before the form is made, because the form takes its resident from this global (see
        // the name check below).
        tolvek::CurrentNameCode = code;
        modal.then(as<TRyui_In>(fn));
        platform::ui::showModal(new TRyui_In(*dm), nullptr);
    }
    static QStringList panelTexts(platform::ui::DataControlGrid* grid, const char* child) {
        QStringList out;
        for (int i = 0; i < grid->panelCount(); ++i) {
            // Panels with a negative row index are skipped, so the result holds one entry per
            // shown record.
            if (grid->panelRow(i) < 0)
                continue;
            QWidget* w = grid->panel(i)->findChild<QWidget*>(child);
            // Only labels, line edits and plain-text edits give text; a child of another type or a
            // missing name adds nothing.
            if (auto* l = qobject_cast<QLabel*>(w))
                out << l->text();
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                out << e->text();
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                out << m->toPlainText();
        }
        return out;
    }
};

TEST_F(NotesTest, FormsStartWithTheirNamedChildren) {
    TCyuuiF list(*dm);
    EXPECT_EQ(list.windowTitle(), "留意事項");
    EXPECT_EQ(list.size(), QSize(960, 720));
    EXPECT_EQ(list.Label2->text(), "介護における留意事項");
    EXPECT_EQ(list.S_Btn_New->text(), "最新表示");
    // The latest-only view starts selected, and the full view does not.
    EXPECT_TRUE(list.S_Btn_New->downState());
    EXPECT_EQ(list.S_Btn_ALL->text(), "全件表示");
    EXPECT_FALSE(list.S_Btn_ALL->downState());
    EXPECT_EQ(list.Label3->text(), "表示グループ選択");
    EXPECT_EQ(list.Btn_New->text(), "新規作成");
    EXPECT_EQ(list.Btn_Close->text(), "戻　　る");
    EXPECT_EQ(list.DBCtrlGrid1->panel(0)->size(), QSize(311, 212));
    for (const char* name : {"DBEdit_Name", "DBText_Day", "DBText_NEW", "DBText_NO", "DBMemo1"})
        EXPECT_NE(list.DBCtrlGrid1->panel(0)->findChild<QWidget*>(name), nullptr) << name;

    TRyui_In in(*dm);
    EXPECT_EQ(in.objectName(), "Ryui_In");
    EXPECT_EQ(in.windowTitle(), "留意事項新規入力");
    EXPECT_EQ(in.size(), QSize(400, 300));
    EXPECT_TRUE(in.Edit_Name->isReadOnly());
    EXPECT_EQ(in.Label1->text(), "記入日");
    EXPECT_EQ(in.Button1->text(), "入　力");
    EXPECT_EQ(in.Button2->text(), "戻　る");
    for (const char* name : {"Edit_Name", "Edit_Date", "Memo1", "Button1", "Button2"})
        EXPECT_NE(in.findChild<QWidget*>(name), nullptr) << name;

    TRyui_Only_OneF one(*dm);
    EXPECT_EQ(one.windowTitle(), "留意事項（個人別）");
    EXPECT_EQ(one.Label2->text(), "介護における留意事項　個人別表示");
    EXPECT_EQ(one.Btn_Close->text(), "戻　　る");
    // The per-resident panels have no name edit; the name is shown once, in DBText1.
    EXPECT_EQ(one.DBCtrlGrid1->panel(0)->findChild<QWidget*>("DBEdit_Name"), nullptr);
    EXPECT_NE(one.DBCtrlGrid1->panel(0)->findChild<QWidget*>("DBMemo1"), nullptr);
}

TEST_F(NotesTest, NewNoteBecomesLatestAndThePreviousOneHistoryTogether) {
    residentWithNotes();
    insertResident({.code = 6, .name = "別の人"});
    // Resident 6 holds note 3, so note numbers run across all residents.
    addNote({3, 6, "別の人", "2026/02/06", QString("最新")});
    int result = -1;
    writing(5, [&](TRyui_In* f) {
        EXPECT_EQ(f->Edit_Name->text(), "青木　花子");
        EXPECT_EQ(f->Edit_Date->text(), "2026/03/10");
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
        f->Memo1->insertPlainText("夜間の巡視を増やす");
        // Return inserts a line break; the stored text ends each line with CR LF, as the check
        // further down shows.
        QTest::keyClick(f->Memo1, Qt::Key_Return);
        f->Memo1->insertPlainText("転倒注意");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        result = f->result();
        EXPECT_EQ(f->nextRyuiNo(), 4);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
    // Both earlier notes of resident 5 become history and note 4 becomes the latest, because
    // numbering continues after resident 6's note 3.
    EXPECT_EQ(notes(5), QStringList({"1:履歴", "2:履歴", "4:最新"}));
    EXPECT_EQ(notes(6), QStringList({"3:最新"})); // another resident's note stays latest
    const auto latest = store::LatestNote(dm->files(), 5);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->ryuiNo, 4);
    EXPECT_EQ(latest->name, "青木　花子");
    EXPECT_EQ(latest->inputDay, "2026/03/10");
    EXPECT_EQ(latest->text, "夜間の巡視を増やす\r\n転倒注意\r\n"); // every line ended by CR LF
    // Resident 99 has no notes, so the read gives an empty result.
    EXPECT_FALSE(store::LatestNote(dm->files(), 99));
}

TEST_F(NotesTest, FirstNoteEverGetsNumberOneAndAnEmptyNoteWritesNothing) {
    insertResident({.code = 5, .name = "青木　花子"});
    // An empty memo writes no row and shows no message, and the form is not kept open for it.
    writing(5, [](TRyui_In* f) { QTest::mouseClick(f->Button1, Qt::LeftButton); });
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(messages.count(), 0);
    writing(5, [](TRyui_In* f) {
        f->Memo1->insertPlainText("初めて");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
    });
    // With the table empty, the first note is numbered 1.
    EXPECT_EQ(notes(), QStringList({"1:最新"}));
}

TEST_F(NotesTest, MistypedDayKeepsTheFormAndItsTextAndStoresNothing) {
    residentWithNotes();
    writing(5, [&](TRyui_In* f) {
        f->Memo1->insertPlainText("消えてはいけない");
        // The three rejected days are a date that does not exist, text, and nothing at all.
        for (const char* day : {"2009/2/30", "きのう", ""}) {
            f->Edit_Date->setText(day);
            QTest::mouseClick(f->Button1, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible()) << day;
            EXPECT_EQ(messages.lastText(), BadDay);
            EXPECT_EQ(f->Memo1->toPlainText(), "消えてはいけない");
            // After each rejection nothing has changed, including the flag of the previous latest
            // note.
            EXPECT_EQ(notes(5), QStringList({"1:履歴", "2:最新"}));
        }
        // Mended, the same input is stored, the day as typed.
        f->Edit_Date->setText("2026/3/9");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Accepted);
    });
    EXPECT_EQ(notes(5), QStringList({"1:履歴", "2:履歴", "3:最新"}));
    EXPECT_EQ(store::LatestNote(dm->files(), 5)->inputDay, "2026/3/9");
}

TEST_F(NotesTest, FailedInsertLeavesThePreviousLatestAndKeepsTheInput) {
    residentWithNotes();
    writing(5, [&](TRyui_In* f) {
        // Shift-JIS cannot hold the emoji: the insert fails after the history update has run.
        f->Memo1->setPlainText("笑顔 😀");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Memo1->toPlainText(), "笑顔 😀");
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, platform::ui::MessageKind::Error);
        // The history update that ran before the failed insert is rolled back, so note 2 is still
        // the latest.
        EXPECT_EQ(notes(5), QStringList({"1:履歴", "2:最新"}));
        // The transaction stays usable: the next try is stored.
        f->Memo1->setPlainText("笑顔");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(f->result(), QDialog::Accepted);
    });
    // The failed try took no number: the stored note is 3.
    EXPECT_EQ(notes(5), QStringList({"1:履歴", "2:履歴", "3:最新"}));
}

class NotesListTest : public NotesTest {
protected:
    void SetUp() override {
        NotesTest::SetUp();
        // Groups 1 and 2 feed the group combo, with an extra entry at index 0 for all groups.
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (1, \"東棟\")");
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (2, \"西棟\")");
        insertResident({.code = 1, .name = "あ", .group = 1});
        insertResident({.code = 2, .name = "い", .group = 2});
        insertResident({.code = 3, .name = "う", .shown = 0, .group = 2}); // hidden: its notes stay listed
        addNote({1, 1, "あ", "2026/01/01", QString("履歴")});
        addNote({2, 1, "あ", "2026/02/01", QString("最新")});
        addNote({3, 2, "い", "2026/01/02", QVariant()}); // taken out of use
        addNote({4, 2, "い", "2026/02/02", QString("最新")});
        addNote({5, 3, "う", "2026/01/03", QString("履歴")});
        addNote({6, 3, "う", "2026/02/03", QString("最新")});
    }
    void showing(const std::function<void(TCyuuiF*)>& fn) {
        modal.then(as<TCyuuiF>(fn));
        platform::ui::showModal(new TCyuuiF(*dm), nullptr);
    }
    static void chooseGroup(TCyuuiF* f, int index) {
        f->C_Box1->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only on user choice, so the
        // signal is sent here by hand.
        emit f->C_Box1->activated(index);
    }
};

TEST_F(NotesListTest, DisplayButtonsAndGroupsFilterTheNotes) {
    showing([&](TCyuuiF* f) {
        // Two groups plus the all-groups entry give three items.
        EXPECT_EQ(f->C_Box1->count(), 3);
        EXPECT_EQ(f->C_Box1->currentIndex(), 0);
        EXPECT_EQ(f->NotesGroupNo, 0);
        // Names descending, each resident's newest first.
        EXPECT_EQ(panelTexts(f->DBCtrlGrid1, "DBText_NO"), QStringList({"6", "4", "2"}));
        EXPECT_EQ(panelTexts(f->DBCtrlGrid1, "DBEdit_Name"), QStringList({"う", "い", "あ"}));
        EXPECT_EQ(f->S_Btn_New->palette().color(QPalette::ButtonText), platform::ui::colors::Red);
        EXPECT_EQ(f->S_Btn_ALL->palette().color(QPalette::ButtonText), platform::ui::colors::Gray);
        struct Case {
            int group;
            bool all;
            QStringList numbers;
        };
        const Case cases[] = {
            {0, true, {"6", "5", "4", "3", "2", "1"}}, // NULL flags too
            {2, true, {"6", "5", "4"}},                // a group's full list: latest and history only
            {2, false, {"6", "4"}},
            {1, false, {"2"}},
            {1, true, {"2", "1"}},
            {0, false, {"6", "4", "2"}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("group %1 all %2").arg(c.group).arg(c.all).toStdString());
            // The display button is clicked before the group is chosen, so each case checks the
            // two filters applied together.
            QTest::mouseClick(c.all ? f->S_Btn_ALL : f->S_Btn_New, Qt::LeftButton);
            chooseGroup(f, c.group);
            EXPECT_EQ(f->NotesGroupNo, c.group);
            EXPECT_EQ(panelTexts(f->DBCtrlGrid1, "DBText_NO"), c.numbers);
            EXPECT_EQ(f->S_Btn_ALL->palette().color(QPalette::ButtonText),
                      c.all ? platform::ui::colors::Red : platform::ui::colors::Gray);
        }
    });
}

TEST_F(NotesListTest, TextsAreWhiteForTheLatestNoteAndSilverOtherwise) {
    showing([&](TCyuuiF* f) {
        QTest::mouseClick(f->S_Btn_ALL, Qt::LeftButton);
        // Note 3's NULL flag shows as empty text.
        EXPECT_EQ(panelTexts(f->DBCtrlGrid1, "DBText_NEW"),
                  QStringList({"最新", "履歴", "最新", "", "最新", "履歴"}));
        QStringList colours;
        // The full view of the fixture data shows six panels.
        for (int i = 0; i < 6; ++i) {
            auto* memo = f->DBCtrlGrid1->panel(i)->findChild<QPlainTextEdit*>("DBMemo1");
            colours << memo->palette().color(QPalette::Base).name();
        }
        const QString white = platform::ui::colors::White.name(),
                      silver = platform::ui::colors::Silver.name();
        // Only 最新 notes get white; both 履歴 and NULL notes are silver, such as note 3 in the fourth
        // panel.
        EXPECT_EQ(colours, QStringList({white, silver, white, silver, white, silver}));
    });
}

TEST_F(NotesListTest, DoubleClickOnANoteShowsThatResidentsNotes) {
    QStringList shown;
    showing([&](TCyuuiF* f) {
        modal.then(as<TRyui_Only_OneF>([&](TRyui_Only_OneF* one) {
            EXPECT_EQ(one->DBText1->text(), "い");
            shown = panelTexts(one->DBCtrlGrid1, "DBText_NO");
        }));
        // In the latest view, panel 1 holds note 4, which belongs to resident い (code 2).
        auto* memo = f->DBCtrlGrid1->panel(1)->findChild<QPlainTextEdit*>("DBMemo1");
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        EXPECT_EQ(tolvek::NoteNameCode, 2);
        // After the per-resident form closes, focus is on the close button.
        EXPECT_TRUE(f->Btn_Close->hasFocus());
    });
    // Resident 2's notes come newest first and include the NULL-flag note 3, which the group's
    // full list leaves out.
    EXPECT_EQ(shown, QStringList({"4", "3"}));
    // Every queued handler has been used, so the per-resident form did open.
    EXPECT_EQ(modal.pending(), 0u);
}

TEST_F(NotesListTest, NewNoteGoesThroughThePickerAndTheListIsRefreshedEitherWay) {
    // The picker is bound to the CurrentNameCode global and installed as Name_GF, so Btn_New shows
    // this picker.
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    tolvek::Name_GF = &picker;
    showing([&](TCyuuiF* f) {
        // Cancelled: no new-note form.
        modal.then(as<forms::TName_GF>(
            [](forms::TName_GF* p) { QTest::mouseClick(p->Btn_Cansel, Qt::LeftButton); }));
        tolvek::CurrentNameCode = 7;
        QTest::mouseClick(f->Btn_New, Qt::LeftButton);
        // Cancelling clears the resident code to 0, whatever it held before.
        EXPECT_EQ(tolvek::CurrentNameCode, 0);
        // Chosen (the picker hands back resident 1): the note is written and listed as latest.
        modal.then(as<forms::TName_GF>([](forms::TName_GF*) { tolvek::CurrentNameCode = 1; }));
        modal.then(as<TRyui_In>([](TRyui_In* in) {
            EXPECT_EQ(in->Edit_Name->text(), "あ");
            in->Memo1->insertPlainText("新しい注意");
            QTest::mouseClick(in->Button1, Qt::LeftButton);
        }));
        QTest::mouseClick(f->Btn_New, Qt::LeftButton);
        // Resident あ's new note 7, numbered after the highest existing note 6, replaces note 2 in
        // the latest view.
        EXPECT_EQ(panelTexts(f->DBCtrlGrid1, "DBText_NO"), QStringList({"6", "4", "7"}));
        // The stored line ending reads back as a single newline in the memo.
        EXPECT_EQ(panelTexts(f->DBCtrlGrid1, "DBMemo1").last(), "新しい注意\n");
    });
    // Cleared because the pointer would otherwise outlive the local picker.
    tolvek::Name_GF = nullptr;
    EXPECT_EQ(modal.shown(),
              QStringList({"tolvek::TCyuuiF", "forms::TName_GF", "forms::TName_GF", "tolvek::TRyui_In"}));
    EXPECT_EQ(notes(1), QStringList({"1:履歴", "2:履歴", "7:最新"}));
}

} // namespace
