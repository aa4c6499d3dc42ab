// The template-sentence picker, alone and from the care-record input: a chosen sentence, closing
// without a choice, and a data folder where the maintenance program has not made the table yet.
#include "CaseData.h"

#include "care_record/TCase_InF.h"
#include "care_record/TCase_TeikeiF.h"
#include "platform/ui/DataControlGrid.h"

#include <QPlainTextEdit>
#include <QTest>

using platform::ui::as;
using platform::ui::MessageKind;
using tolvek::TCase_InF;
using tolvek::TCase_TeikeiF;

namespace {

// Fixture on the base class's data module. The template table is made only by tests that call
// createTable, so a test that skips it opens the picker on a folder where the table is missing.
class TeikeiTest : public CaseDataTest {
protected:
    void createTable() {
        exec(dm->IBDB4_INI,
             "CREATE TABLE CASE_TEIKEI ( TEIKEI_NO INTEGER , TEIKEI_BN BLOB SUB_TYPE TEXT SEGMENT SIZE 80 )");
    }
    // Numbers and texts are bound as parameters. Rows can go in out of order, which lets a test
    // check that the picker lists them by TEIKEI_NO.
    void sentence(int no, const QString& text) {
        exec(dm->IBDB4_INI, "insert into CASE_TEIKEI (TEIKEI_NO, TEIKEI_BN) values (:n, :t)",
             {{"n", no}, {"t", text}});
    }
    // Shows the picker as the input does and returns ChosenTemplateText and the dialog's result.
    int pick(const std::function<void(TCase_TeikeiF*)>& fn) {
        modal.then(as<TCase_TeikeiF>(fn));
        // The handler is queued before the dialog is shown, so it runs while the picker is modal.
        // The int returned is showModal's result; the chosen text is read afterwards from
        // ChosenTemplateText.
        return platform::ui::showModal(new TCase_TeikeiF(*dm), nullptr);
    }
    static QPlainTextEdit* memoOfPanel(TCase_TeikeiF* f, int panel) {
        // The memo is found by object name inside one panel of the control grid. The panel index
        // is a visible slot, not a TEIKEI_NO.
        return f->DBCtrlGrid1->panel(panel)->findChild<QPlainTextEdit*>("DBMemo1");
    }
};

TEST_F(TeikeiTest, DoubleClickOnASentenceHandsItBackWhole) {
    createTable();
    // Inserted as 3,1,2,6,5,4. Panel 0 shows "1" and panel 4 shows "定型文5", which proves the rows
    // are ordered by number, with five panels visible at once.
    for (int no : {3, 1, 2, 6, 5, 4})
        sentence(no, QString("定型文%1").arg(no));
    sentence(7, "食事は全量摂取。\r\n服薬も済み。");
    // Preset so that the check inside the handler proves the picker empties it when it opens.
    tolvek::ChosenTemplateText = "前回の選択";
    const int result = pick([](TCase_TeikeiF* f) {
        EXPECT_EQ(f->windowTitle(), "介護記録定型文");
        EXPECT_EQ(f->size(), QSize(640, 480));
        EXPECT_TRUE(tolvek::ChosenTemplateText.isEmpty());
        ASSERT_EQ(f->DBCtrlGrid1->panelCount(), 5);
        EXPECT_EQ(f->DBCtrlGrid1->panel(0)->findChild<QLabel*>("DBText1")->text(), "1");
        EXPECT_EQ(memoOfPanel(f, 4)->toPlainText(), "定型文5");
        // The number label is no choice; the sentence is.
        QTest::mouseDClick(f->DBCtrlGrid1->panel(1)->findChild<QLabel*>("DBText1"), Qt::LeftButton, {},
                           QPoint(2, 2));
        EXPECT_TRUE(f->isVisible());
        // Moving the query to the last row, number 7, makes the panel holding the two-line
        // sentence current. Double-clicking its memo accepts the picker and hides it.
        f->IBSQL.last();
        const int panel = f->DBCtrlGrid1->currentPanel();
        ASSERT_GE(panel, 0);
        QTest::mouseDClick(memoOfPanel(f, panel)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // The sentence was stored with CR LF and comes back with LF only.
    EXPECT_EQ(tolvek::ChosenTemplateText, "食事は全量摂取。\n服薬も済み。");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(TeikeiTest, InputAddsTheChosenSentenceOrAnEmptyLine) {
    createTable();
    sentence(1, "様子に変わりなし。");
    TCase_InF form(*dm);
    tolvek::CurrentNameCode = 1;
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        f->Memo1->setPlainText("本日");
        // Queued inside the input's handler before Btn_Teikei is clicked, so the picker's handler
        // runs nested in the input's modal loop.
        modal.then(as<TCase_TeikeiF>([](TCase_TeikeiF* p) {
            QTest::mouseDClick(memoOfPanel(p, 0)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        }));
        QTest::mouseClick(f->Btn_Teikei, Qt::LeftButton);
        // The chosen sentence goes on a new line after the text already typed.
        EXPECT_EQ(f->Memo1->toPlainText(), "本日\n様子に変わりなし。");

        modal.then(
            as<TCase_TeikeiF>([](TCase_TeikeiF* p) { QTest::mouseClick(p->BitBtn1, Qt::LeftButton); }));
        QTest::mouseClick(f->Btn_Teikei, Qt::LeftButton);
        EXPECT_EQ(f->Memo1->toPlainText(), "本日\n様子に変わりなし。\n");
    }));
    platform::ui::showModalKeep(&form);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(TeikeiTest, MissingTableShowsTheDatabaseErrorAndThePickerDoesNotOpen) {
    tolvek::ChosenTemplateText = "前回の選択";
    // No createTable here, so the picker fails to open and showModal returns NotOpened.
    const int result = platform::ui::showModal(new TCase_TeikeiF(*dm), nullptr);
    EXPECT_EQ(result, TCase_TeikeiF::NotOpened);
    EXPECT_EQ(modal.notOpened(), QStringList{"tolvek::TCase_TeikeiF"});
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages.lastTextAndDetails().contains("CASE_TEIKEI")) << messages.lastText().toStdString();
    EXPECT_TRUE(tolvek::ChosenTemplateText.isEmpty());

    // From the input: nothing is added to the text, and saving still works.
    messages.clear();
    TCase_InF form(*dm);
    tolvek::CurrentNameCode = 1;
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        f->Memo1->setPlainText("定型文なし");
        // With the table missing, the template button leaves the memo as it was.
        QTest::mouseClick(f->Btn_Teikei, Qt::LeftButton);
        EXPECT_EQ(f->Memo1->toPlainText(), "定型文なし");
        f->CBox_Staff->setCurrentIndex(0);
        f->CBox_Koumoku->setCurrentIndex(1);
        QTest::mouseClick(f->Btn_In_OK, Qt::LeftButton);
    }));
    platform::ui::showModalKeep(&form);
    // Two messages: the picker's database error, then the confirmation of the save.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.messages()[1].text, "介護記録を入力しました。");
    EXPECT_EQ(caseRows().at(0).at("CASEKIROKU"), "定型文なし");
}

} // namespace
