// Titles and passwords of the PASSTABLE row: titles saved without touching the passwords; passwords
// masked, refused when Tolvek could never accept them, empty kept NULL, then asked for by Tolvek.
#include "DravolFixture.h"

#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "care_record/TPassInF.h"
#include "maintenance/TMainF.h"
#include "maintenance/TPass_Mente_F.h"
#include "maintenance/TReaderF.h"

#include <QTest>

using dravol::TPass_Mente_F;
using dravol::TReaderF;
using platform::ui::as;

namespace {

// Checks the title form and the password form against the PASSTABLE row, and against the tolvek
// password prompt that reads that row. SetUp gives row 1 known passwords and two reader texts.
// row() returns every column after the first, with NULL written out so that it differs from an
// empty string. Each form is opened modally through showing<F>, whose callback edits and clicks
// inside the form, and the row is read after the form has closed. Refused input leaves the form
// open and the row unchanged.
class PasswordsTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        // Known values make each later comparison exact: passwords 1111, 2222 and 3333, and set
        // texts for READER7 and READER8.
        execName("update PASSTABLE set PASS1 = 1111, PASS2 = 2222, PASS3 = 3333, READER7 = \"指示\", "
                 "READER8 = \"旧\" where PASSCT = 1");
    }
    QStringList row() {
        platform::db::Query q(&dm->IBDB1_Name);
        q.setSql("select * from PASSTABLE where PASSCT = 1");
        q.open();
        QStringList values;
        for (int i = 1; i < q.fieldCount(); ++i)
            values << (q.field(i).isNull() ? QString("NULL") : q.field(i).asString());
        return values;
    }
    template <class F> void showing(std::function<void(F*)> fn) {
        // The callback is queued before the form is shown, so that the modal show can hand the new
        // form to it.
        modal.then(as<F>(fn));
        platform::ui::showModal(new F(*dm), nullptr);
    }
};

TEST_F(PasswordsTest, TitlesFormShowsTheEightTitles) {
    showing<TReaderF>([&](TReaderF* f) {
        EXPECT_EQ(f->windowTitle(), "責任者・リーダー名の変更");
        EXPECT_EQ(f->size(), QSize(640, 480));
        EXPECT_EQ(f->Label9->text(), "責任者・リーダー名変更");
        EXPECT_EQ(f->Btn_OK->text(), "変　更");
        EXPECT_EQ(f->Btn_Close->text(), "戻　る");
        // The eight edits in screen order: R1 to R6, then M1 and M2.
        const QStringList shown{f->Edit_R1->text(), f->Edit_R2->text(), f->Edit_R3->text(),
                                f->Edit_R4->text(), f->Edit_R5->text(), f->Edit_R6->text(),
                                f->Edit_M1->text(), f->Edit_M2->text()};
        EXPECT_EQ(shown, QStringList({"介護主任", "看護主任", "生活相談員", "栄養士", "機能訓練", "ケアマネ",
                                      "責任者", "施設長"}));
    });
}

TEST_F(PasswordsTest, TitlesSavedWithoutTouchingThePasswords) {
    showing<TReaderF>([&](TReaderF* f) {
        f->Edit_R1->setText("主任A");
        f->Edit_R6->setText("");
        f->Edit_M2->setText("施設長代理");
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    // Positions 3 to 8 hold R1 to R6 and the last two hold M1 and M2. The passwords, READER7 and
    // READER8 are untouched, and the emptied R6 is stored as "", not NULL.
    EXPECT_EQ(row(), QStringList({"1111", "2222", "3333", "主任A", "看護主任", "生活相談員", "栄養士",
                                  "機能訓練", "", "指示", "旧", "責任者", "施設長代理"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(PasswordsTest, TooLongTitleIsRefusedAndTheFormStaysOpen) {
    showing<TReaderF>([&](TReaderF* f) {
        f->Edit_R1->setText("とても長いリーダーの名前");
        // The handler is called directly, so the refusal is seen while the form is still open.
        f->Btn_OKClick();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, platform::ui::MessageKind::Error);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Edit_R1->text(), "とても長いリーダーの名前");
    });
    // Index 3 is R1, which still holds the old title.
    EXPECT_EQ(row()[3], "介護主任");
}

TEST_F(PasswordsTest, PasswordFormMasksThePasswords) {
    showing<TPass_Mente_F>([&](TPass_Mente_F* f) {
        EXPECT_EQ(f->windowTitle(), "パスワードメンテナンス");
        EXPECT_EQ(f->size(), QSize(400, 480));
        EXPECT_EQ(f->Label10->text(), "パスワード、現場責任者の表示のメンテナンス");
        EXPECT_EQ(f->Label12->text(), "責任者の表示");
        EXPECT_EQ(f->Label13->text(), "責任者指示入力用パスワード");
        EXPECT_EQ(f->Label11->text(), "メンテナンス画面パスワード");
        EXPECT_EQ(f->Label14->text(), "責任者１");
        EXPECT_EQ(f->Label19->text(), "責任者６");
        EXPECT_FALSE(f->Label3->isVisible());
        EXPECT_EQ(f->Button1->text(), "登　録");
        EXPECT_EQ(f->Button2->text(), "キャンセル");
        for (QLineEdit* e : {f->Edit1, f->Edit2, f->Edit11}) {
            EXPECT_EQ(e->echoMode(), QLineEdit::Password);
            // Each four-digit stored value shows as four mask characters.
            EXPECT_EQ(e->displayText(), "****");
        }
        EXPECT_EQ(f->Edit1->text(), "1111");
        EXPECT_EQ(f->Edit11->text(), "3333");
        EXPECT_EQ(f->Edit12->text(), "指示");
        EXPECT_EQ(f->Edit9->text(), "責任者");
        EXPECT_EQ(f->Edit8->text(), "ケアマネ");
        // These widgets take no tab focus.
        for (QWidget* w : {static_cast<QWidget*>(f->Edit1), static_cast<QWidget*>(f->Edit3),
                           static_cast<QWidget*>(f->Button1)})
            EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
    });
}

TEST_F(PasswordsTest, PasswordsTolvekCouldNeverAcceptAreRefused) {
    struct Case {
        const char* typed;
        const char* message;
    };
    // Two inputs of ten digits or more share the nine-digit message; 2147483648 is one past the
    // 32-bit signed maximum.
    const Case cases[] = {{"0123", "パスワードの先頭に0は使えません"},
                          {"12a4", "パスワードは数字で入力してください"},
                          {"99999999999", "パスワードは9桁以内で入力してください"},
                          {"2147483648", "パスワードは9桁以内で入力してください"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Messages are cleared for each case, so each case sees only its own message.
        messages.clear();
        showing<TPass_Mente_F>([&](TPass_Mente_F* f) {
            f->Edit1->setText("5555");
            f->Edit2->setText(c.typed);
            f->Button1Click();
            EXPECT_EQ(messages.texts(), QStringList{c.message});
            EXPECT_TRUE(f->isVisible());
        });
        // PASS1 stays 1111 even though Edit1 held 5555, so a refusal on PASS2 writes no field at
        // all.
        EXPECT_EQ(row()[0], "1111");
    }
}

// The new PASS1 is what Tolvek's prompt then accepts; an emptied password stays NULL and accepts
// nothing; READER8 gets its fixed text.
TEST_F(PasswordsTest, NewPasswordsAreAskedForByTolvek) {
    showing<TPass_Mente_F>([&](TPass_Mente_F* f) {
        f->Edit1->clear();
        // keyClicks types into the masked edit as key presses rather than setting the text.
        QTest::keyClicks(f->Edit1, "4321");
        f->Edit2->clear();
        // A lone 0 is accepted, unlike 0123 with its leading zero.
        f->Edit11->setText("0");
        f->Edit12->setText("指示用");
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    // The emptied PASS2 is stored as NULL, PASS3 becomes 0, READER7 takes the new text, and
    // READER8 changes from 旧 to 7095.
    EXPECT_EQ(row(), QStringList({"4321", "NULL", "0", "介護主任", "看護主任", "生活相談員", "栄養士",
                                  "機能訓練", "ケアマネ", "指示用", "7095", "責任者", "施設長"}));
    EXPECT_EQ(messages.count(), 0);

    tolvek::TDataM tolvekData; // Tolvek in the same data folder
    struct Case {
        const char* kind;
        const char* typed;
        int result;
    };
    // The old PASS1 1111 is no longer accepted. The NULL PASS2 refuses both an empty entry and 0,
    // while PASS3, stored as 0, accepts 0.
    for (const Case c : {Case{"PASS1", "4321", 1}, Case{"PASS1", "1111", 0}, Case{"PASS2", "", 0},
                         Case{"PASS2", "0", 0}, Case{"PASS3", "0", 1}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.typed);
        // PassKind picks the column the prompt checks, and PassResult comes back 1 on a match and
        // 0 otherwise, as these cases show.
        tolvek::PassKind = c.kind;
        modal.then(as<tolvek::TPassInF>([&](tolvek::TPassInF* p) {
            QTest::keyClicks(p->Edit_PASS, c.typed);
            p->Edit_PASSEnter();
        }));
        platform::ui::showModal(new tolvek::TPassInF(tolvekData), nullptr);
        EXPECT_EQ(tolvek::PassResult, c.result);
    }
}

TEST_F(PasswordsTest, UnchangedSaveStoresTheSameValuesAndCancelWritesNothing) {
    showing<TPass_Mente_F>([&](TPass_Mente_F* f) {
        f->Edit1->setText("9999");
        // Cancel writes nothing, so the 9999 that was typed never reaches PASS1.
        f->Button2Click();
    });
    EXPECT_EQ(row()[0], "1111");
    // Saving without edits rewrites the same passwords and titles, but READER8 still becomes 7095.
    showing<TPass_Mente_F>([&](TPass_Mente_F* f) { f->Button1Click(); });
    EXPECT_EQ(row(), QStringList({"1111", "2222", "3333", "介護主任", "看護主任", "生活相談員", "栄養士",
                                  "機能訓練", "ケアマネ", "指示", "7095", "責任者", "施設長"}));
}

TEST_F(PasswordsTest, MissingRowIsSaid) {
    // With no PASSTABLE row both forms open with empty edits; each save gives the same message and
    // no row is created.
    execName("delete from PASSTABLE");
    showing<TReaderF>([&](TReaderF* f) {
        EXPECT_TRUE(f->Edit_R1->text().isEmpty());
        f->Edit_R1->setText("主任");
        f->Btn_OKClick();
    });
    showing<TPass_Mente_F>([&](TPass_Mente_F* f) {
        EXPECT_TRUE(f->Edit1->text().isEmpty());
        f->Edit1->setText("1234");
        f->Button1Click();
    });
    EXPECT_EQ(messages.texts(), QStringList({"パスワードと肩書きの設定がデータベースにないため、変更は保存されていません。管理者に連絡して、データベースを確かめてもらってください",
                                             "パスワードと肩書きの設定がデータベースにないため、変更は保存されていません。管理者に連絡して、データベースを確かめてもらってください"}));
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from PASSTABLE"), 0);
}

TEST_F(PasswordsTest, MenuOpensBothForms) {
    dravol::TMainF menu(*dm);
    EXPECT_TRUE(menu.Btn_Redar->isEnabled());
    EXPECT_TRUE(menu.Btn_Pass->isEnabled());
    QTest::mouseClick(menu.Btn_Redar, Qt::LeftButton);
    QTest::mouseClick(menu.Btn_Pass, Qt::LeftButton);
    // Neither click has a queued handler; shown() lists the class names in the order the forms
    // were shown.
    EXPECT_EQ(modal.shown(), QStringList({"dravol::TReaderF", "dravol::TPass_Mente_F"}));
}

} // namespace
