// Dravol's template sentences (CASE_TEIKEI, made on first use) and the correction of care notes.
#include "DravolFixture.h"

#include "store/CaseTemplates.h"
#include "maintenance/TCase_TeikeiF.h"
#include "maintenance/TCyuui_TeiseiF.h"
#include "maintenance/TMainF.h"
#include "platform/ui/DataControlGrid.h"

#include <QTest>

using platform::ui::as;

namespace {

// Its helpers read and write the template table in the fixture data module's IBDB2_INI database,
// the same connection the forms under test are given.
class TemplatesTest : public DravolTest {
protected:
    platform::db::Database& ini() { return dm->IBDB2_INI; }
    // Lists every row as "number:text" in number order, so one expectation covers the whole table,
    // including the CR LF line endings the form stores; an empty table gives an empty list.
    QStringList stored() {
        platform::db::Query q(&ini());
        q.setSql("select TEIKEI_NO, TEIKEI_BN from CASE_TEIKEI order by TEIKEI_NO");
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.field(0).asString() + ":" + q.field(1).asString();
        return out;
    }
    // Stands in for a double click on grid row row0, counted from zero in number order; it loads
    // that sentence and switches the form from adding to correcting.
    static void choose(dravol::TCase_TeikeiF& f, int row0) { f.DBMemo1DblClick(row0); }
};

TEST_F(TemplatesTest, FirstShowingCreatesTheTableWithItsLayout) {
    dravol::TCase_TeikeiF f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "介護記録定型文");
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.Label1->text(), "介護記録の入力用の定型文の作成");
    EXPECT_EQ(f.Label2->text(), "作成済み定型文");
    EXPECT_EQ(f.Label3->text(), "ダブルクリックで訂正・削除可能です");
    EXPECT_EQ(f.Label_New->text(), "定型文の新規登録");
    EXPECT_EQ(f.Btn_IN->text(), "登　録");
    EXPECT_EQ(f.Btn_Dell->text(), "削　除");
    EXPECT_EQ(f.Button1->text(), "戻　る");
    EXPECT_FALSE(f.Btn_Dell->isEnabled());
    EXPECT_TRUE(f.Label_NO->text().isEmpty());
    EXPECT_EQ(f.DBCtrlGrid1->panelCount(), 3);
    EXPECT_TRUE(messages.texts().isEmpty()); // made silently

    // TEIKEI_NO INTEGER, TEIKEI_BN a text blob of segment size 80, no key constraint.
    platform::db::Query q(&ini());
    // Reads each column's type, sub type and segment length from Firebird's system tables.
    // TEIKEI_NO has no segment length, so its fourth field prints empty, which is why the expected
    // text "TEIKEI_NO 8 0 " ends in a space.
    q.setSql("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$SEGMENT_LENGTH "
             "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
             "where rf.RDB$RELATION_NAME = 'CASE_TEIKEI' order by rf.RDB$FIELD_POSITION");
    q.open();
    QStringList columns;
    for (; !q.eof(); q.next())
        columns << QString("%1 %2 %3 %4")
                       .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                            q.field(3).asString());
    EXPECT_EQ(columns, QStringList({"TEIKEI_NO 8 0 ", "TEIKEI_BN 261 1 80"}));
    // No constraint of any kind is expected. Uniqueness of the number rests only on the index
    // counted next, not on a primary key or unique constraint.
    EXPECT_EQ(
        count(ini(), "select count(*) from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = 'CASE_TEIKEI'"),
        0);
    // A unique index on the number: two workstations never store one number twice.
    EXPECT_EQ(count(ini(), "select count(*) from RDB$INDICES where RDB$RELATION_NAME = 'CASE_TEIKEI' and "
                           "RDB$UNIQUE_FLAG = 1 and RDB$SEGMENT_COUNT = 1"),
              1);
    EXPECT_TRUE(stored().isEmpty());

    // A second showing finds the table and keeps its rows.
    exec(ini(), "insert into CASE_TEIKEI (TEIKEI_NO, TEIKEI_BN) values (1, \"残す\")");
    // A second form on the same data module must find the existing table rather than make it
    // again. The row inserted above proves the table was not dropped and recreated.
    dravol::TCase_TeikeiF g(*dm);
    g.show();
    EXPECT_EQ(stored(), QStringList{"1:残す"});
    // The form's own query sees that one kept row as well, not only the direct read through
    // stored().
    EXPECT_EQ(g.IBSQL.recordCount(), 1);
}

TEST_F(TemplatesTest, SentencesAreAddedCorrectedAndDeletedByNumber) {
    dravol::TCase_TeikeiF f(*dm);
    f.show();
    f.Memo1->setPlainText("食事を全量摂取。\n特変なし。");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringList{"1:食事を全量摂取。\r\n特変なし。\r\n"}); // every line ended by CR LF
    EXPECT_TRUE(f.Memo1->toPlainText().isEmpty());
    // An empty or blank sentence is no entry: a message, nothing stored, the typed blanks kept.
    for (const char* blank : {"", " \u3000\n\n"}) {
        f.Memo1->setPlainText(QString::fromUtf8(blank));
        QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
        EXPECT_EQ(f.Memo1->toPlainText(), QString::fromUtf8(blank));
        // Each blank attempt gives exactly one message. Clearing afterwards lets the next
        // attempt's count start from zero.
        EXPECT_EQ(messages.texts().size(), 1) << blank;
        messages.clear();
    }
    f.Memo1->setPlainText("排泄");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    f.Memo1->setPlainText("入浴");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringList({"1:食事を全量摂取。\r\n特変なし。\r\n", "2:排泄\r\n", "3:入浴\r\n"}));
    EXPECT_EQ(f.IBSQL.recNo(), 3); // the newest in view

    // Row 0 holds number 1, the two-line sentence. What follows checks the switch to correcting
    // mode.
    choose(f, 0);
    EXPECT_EQ(f.Btn_IN->text(), "訂　正");
    EXPECT_TRUE(f.Btn_Dell->isEnabled());
    EXPECT_EQ(f.Label_NO->text(), "1");
    EXPECT_EQ(f.Label_New->text(), "定型文の訂正・削除");
    EXPECT_EQ(f.Memo1->toPlainText(), "食事を全量摂取。\n特変なし。\n"); // the whole text
    f.Memo1->setPlainText("食事を半分摂取。");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    EXPECT_EQ(f.Btn_IN->text(), "登　録");
    EXPECT_EQ(f.IBSQL.recNo(), 3); // back on the last row, not on the corrected one

    // Deleting the highest number and adding again gives that number once more.
    choose(f, 2);
    // Deleting number 3 leaves 1 and 2, and the next add is stored as 3 again. The number given is
    // one above the highest stored, not a running counter.
    QTest::mouseClick(f.Btn_Dell, Qt::LeftButton);
    EXPECT_FALSE(f.Btn_Dell->isEnabled());
    f.Memo1->setPlainText("排泄");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    EXPECT_EQ(stored(), QStringList({"1:食事を半分摂取。\r\n", "2:排泄\r\n", "3:排泄\r\n"}));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(TemplatesTest, AFailedWriteKeepsTheSentenceBeingWritten) {
    dravol::TCase_TeikeiF f(*dm);
    f.show();
    f.Memo1->setPlainText("朝食後に服薬");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    // The exception and the two triggers make the database refuse every insert and every update
    // from now on, so both the adding and the correcting paths fail at the write.
    exec(ini(), "create exception E_REFUSED 'refused by the test'");
    for (const char* event : {"insert", "update"})
        exec(ini(), QString("create trigger CASE_TEIKEI_NO_%1 for CASE_TEIKEI active before %1 position 9 as "
                            "begin exception E_REFUSED; end")
                        .arg(event));

    f.Memo1->setPlainText("夕食後に服薬");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    // After the failed add, the typed text stays in the memo and the form stays in adding mode.
    EXPECT_EQ(f.Memo1->toPlainText(), "夕食後に服薬");
    EXPECT_EQ(f.Btn_IN->text(), "登　録");
    EXPECT_FALSE(messages.texts().isEmpty()); // the database's error text

    // The correcting path fails the same way. The text, the correcting mode and the number shown
    // are all kept, and the table still holds only the first sentence.
    choose(f, 0);
    f.Memo1->setPlainText("昼食後に服薬");
    QTest::mouseClick(f.Btn_IN, Qt::LeftButton);
    EXPECT_EQ(f.Memo1->toPlainText(), "昼食後に服薬");
    EXPECT_EQ(f.Btn_IN->text(), "訂　正");
    EXPECT_EQ(f.Label_NO->text(), "1");
    EXPECT_EQ(stored(), QStringList{"1:朝食後に服薬\r\n"});
}

TEST_F(TemplatesTest, MenuOpensTheTemplatesAndTolveksListOffersThem) {
    dravol::TMainF menu(*dm);
    // Queues a handler that runs when the menu opens the template form modally. It adds a sentence
    // through the click handlers directly and then closes the form with Button1Click.
    modal.then(as<dravol::TCase_TeikeiF>([](dravol::TCase_TeikeiF* f) {
        f->Memo1->setPlainText("定型の文");
        f->Btn_INClick();
        f->Button1Click();
    }));
    QTest::mouseClick(menu.Btn_Teikei, Qt::LeftButton);
    // Zero pending handlers shows the menu button really opened the template form and the queued
    // handler ran.
    EXPECT_EQ(modal.pending(), 0u);
    platform::db::Query list(&ini());
    store::OpenCaseTemplates(list); // what Tolvek's picker opens
    ASSERT_FALSE(list.eof());
    EXPECT_EQ(list.fieldByName("TEIKEI_BN").asString(), "定型の文\r\n");
}

// Fills RYUIJIKOU in the names database. YES_NO marks a note as current ("最新") or history ("履歴"),
// or is NULL.
class NotesTest : public DravolTest {
protected:
    void insertNote(int no, int nameCode, const QString& name, const QString& day, const QString& text,
                    const QVariant& flag) {
        execName(
            "insert into RYUIJIKOU (RYUI_NO, NAME_CODE, NAME, INPUT_DAY, NAIYOU, YES_NO) values (:r, :c, :n, "
            ":d, :t, :y)",
            {{"r", no}, {"c", nameCode}, {"n", name}, {"d", day}, {"t", text}, {"y", flag}});
    }
    // Returns an invalid QVariant when YES_NO is NULL, as the retiring test relies on.
    QVariant flag(int no) {
        return scalar(dm->IBDB1_Name, "select YES_NO from RYUIJIKOU where RYUI_NO = :r", {{"r", no}});
    }
};

TEST_F(NotesTest, ShowsTheCurrentNotesByNameThenNewestDay) {
    // Note 1 is history and must not be listed. Notes 3 and 4 share a name but have different name
    // codes, so they are separate entries ordered by day.
    insertNote(1, 1, "青木", "2024/05/01", "古い", "履歴");
    insertNote(2, 1, "青木", "2024/05/02", "転倒注意", "最新");
    insertNote(3, 2, "井上", "2024/04/01", "井上さんの注意", "最新");
    insertNote(4, 3, "井上", "2024/04/20", "同名の別人", "最新");
    dravol::TCyuui_TeiseiF f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "留意事項訂正・削除");
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.Label1->text(), "留意事項の訂正・削除");
    EXPECT_EQ(f.Label2->text(), "留意事項を選択してください");
    EXPECT_EQ(f.Label3->text(), "削除する場合は注意！");
    EXPECT_EQ(f.Btn_Prro->text(), "前のデータ");
    EXPECT_EQ(f.Btn_Next->text(), "次のデータ");
    EXPECT_EQ(f.Btn_CX->text(), "訂　正");
    EXPECT_EQ(f.Btn_Del->text(), "削　除");
    EXPECT_EQ(f.Btn_close->text(), "戻　る");
    EXPECT_TRUE(f.Edit_Name->isReadOnly());
    EXPECT_FALSE(f.Memo_Data->isReadOnly());

    // Names descending by their stored bytes (青 0x90C2 above 井 0x88E4), newest day first.
    QStringList seen;
    // Four Next clicks over three listed notes: the last click finds no further note and stays on
    // note 3, so note 3 is seen twice.
    for (int i = 0; i < 4; ++i) {
        seen << f.Label_No->text() + " " + f.Edit_Name->text() + " " + f.Edit_Day->text();
        QTest::mouseClick(f.Btn_Next, Qt::LeftButton);
    }
    EXPECT_EQ(seen, QStringList({"2 青木 2024/05/02", "4 井上 2024/04/20", "3 井上 2024/04/01",
                                 "3 井上 2024/04/01"}));
    // One step back from the end reaches note 4, and its text confirms that the memo follows the
    // record shown.
    QTest::mouseClick(f.Btn_Prro, Qt::LeftButton);
    EXPECT_EQ(f.Memo_Data->toPlainText(), "同名の別人");
}

TEST_F(NotesTest, CorrectingRewritesTheTextAndRetiringTakesTheNoteOutOfUse) {
    insertNote(2, 1, "青木", "2024/05/02", "転倒注意", "最新");
    insertNote(3, 2, "井上", "2024/04/01", "井上さんの注意", "最新");
    {
        dravol::TCyuui_TeiseiF f(*dm);
        f.show();
        f.Memo_Data->setPlainText("転倒注意\n夜間は特に");
        // Correcting writes the memo back and closes the form.
        QTest::mouseClick(f.Btn_CX, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(scalar(dm->IBDB1_Name, "select NAIYOU from RYUIJIKOU where RYUI_NO = 2").toString(),
              "転倒注意\r\n夜間は特に\r\n"); // every line ended by CR LF
    EXPECT_EQ(flag(2).toString(), "最新");
    {
        dravol::TCyuui_TeiseiF f(*dm);
        f.show();
        QTest::mouseClick(f.Btn_Next, Qt::LeftButton);
        ASSERT_EQ(f.Label_No->text(), "3");
        // Deleting only retires the note: its flag becomes NULL while the row itself stays, as the
        // count below checks.
        QTest::mouseClick(f.Btn_Del, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_FALSE(flag(3).isValid()); // NULL: neither current nor history
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from RYUIJIKOU where RYUI_NO = 3 and NAME = \"井上\""),
              1);
    dravol::TCyuui_TeiseiF again(*dm);
    again.show();
    QTest::mouseClick(again.Btn_Next, Qt::LeftButton);
    EXPECT_EQ(again.Label_No->text(), "2"); // the retired note is no longer listed
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(NotesTest, WithoutCurrentNotesTheControlsStayEmptyAndTheMenuOpensIt) {
    insertNote(1, 1, "青木", "2024/05/01", "古い", "履歴");
    dravol::TMainF menu(*dm);
    EXPECT_TRUE(menu.Btn_Ryuui->isEnabled());
    modal.then(as<dravol::TCyuui_TeiseiF>([](dravol::TCyuui_TeiseiF* f) {
        // With no current note the number label shows 0 and the fields stay empty.
        EXPECT_EQ(f->Label_No->text(), "0");
        EXPECT_TRUE(f->Edit_Name->text().isEmpty());
        EXPECT_TRUE(f->Memo_Data->toPlainText().isEmpty());
        QTest::mouseClick(f->Btn_Del, Qt::LeftButton); // writes nothing: no note has number 0
        EXPECT_FALSE(f->isVisible());
    }));
    QTest::mouseClick(menu.Btn_Ryuui, Qt::LeftButton);
    // The history note is left as it was.
    EXPECT_EQ(flag(1).toString(), "履歴");
}

} // namespace
