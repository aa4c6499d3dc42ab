// The certificate form through its widgets: a new record, the completeness check, a full record
// column by column and read back, updates, the registration removal, the rate filter, the date and
// staff entry, and the saves that must not store anything.
#include "QuenbarFixture.h"

#include "insurance/TInputF.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <functional>

using platform::ui::as;
using quenbar::TInputF;

namespace {

const QString Resident = QStringLiteral("青木　花子");
const QString Reading = QStringLiteral("ｱｵｷ ﾊﾅｺ");

class InputTest : public QuenbarTest {
protected:
    // Order matters here: the base fixture's setup runs first, and the clock is fixed before any
    // table or form is made. Of the four staff, the full-record case expects picker row 1 to give
    // staff code 2.
    void SetUp() override {
        QuenbarTest::SetUp();
        // 令和7年: the date dialog's list reads 7 to 11.
        platform::calendar::setNow(QDateTime(QDate(2025, 6, 1), QTime(10, 0)));
        makeTables();
        insertResident(1, Resident, Reading);
        insertStaff(1, "山口　恵子", 1);
        insertStaff(2, "佐々木　健", 1);
        insertStaff(3, "前田　裕子", 2);
        insertStaff(4, "石田　亮", 0);
        // CurrentNameCode chooses the resident that every form below loads.
        // ResidentGoneSavesNothing points it at code 99, which has no row.
        makeRunForms();
        quenbar::CurrentNameCode = 1;
    }

    // Shows the form for the current resident; fill runs while it is open. The form's result.
    int openForm(const std::function<void(TInputF*)>& fill) {
        // The handler is queued so that it runs once a TInputF is shown modally. showModal waits
        // while it runs and then returns the dialog's result, for example QDialog::Accepted after
        // a save that succeeds.
        modal.then(as<TInputF>(fill));
        return platform::ui::showModal(new TInputF(*dm), nullptr);
    }

    // The row with NULL as an invalid QVariant and everything else as text.
    QVariantMap row() { return certificate(1); }
};

// The form is built but never shown. The width may range from 800 to 817 while the height is fixed
// at 600.
TEST_F(InputTest, StateAfterConstruction) {
    TInputF f(*dm);
    EXPECT_EQ(f.windowTitle(), "保険証管理");
    EXPECT_EQ(f.size(), QSize(817, 600));
    EXPECT_EQ(f.minimumSize(), QSize(800, 600));
    EXPECT_EQ(f.maximumSize(), QSize(817, 600));
    // Each pair is an object name and its expected caption. The ASSERT stops at the first widget
    // that is missing, because text() can't be read through a null pointer.
    const std::pair<const char*, const char*> captions[] = {
        {"Btn_OK", "入力/訂正"},
        {"Btn_Close", "閉じる"},
        {"Btn_K_Gendo", "コピー"},
        {"Btn_K_Menjyo", "コピー"},
        {"Btn_Dankai", "クリアー"},
        {"Btn_Menjyo_Gen", "クリアー"},
        {"Btn_Fuku_Keigen", "クリアー"},
        {"Btn_C_Kouki", "クリアー"},
        {"Btn_C_Kouki_Gen", "クリアー"},
        {"Btn_C_Syougai", "クリアー"},
        {"Btn_Tanto", "クリアー"},
        {"Button1", "登録削除"},
        {"R_Btn_K1", "第四段階"},
        {"R_Btn_K2", "第三段階"},
        {"R_Btn_K3", "第二段階"},
        {"R_Btn_K4", "第一段階"},
        {"R_Btn_S0", "なし"},
        {"R_Btn_S1", "あり"},
        {"R_Btn_Hokan_0", "家族にて保管・管理"},
        {"R_Btn_Hokan_1", "施設にて保管・管理"},
    };
    for (const auto& [name, caption] : captions) {
        auto* b = f.findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
    }
    // The text of Label_B1 ends in a space, and the comparison is exact, so that space must stay.
    const std::pair<const char*, const char*> labels[] = {
        {"Label2", "介護保険"},
        {"Label1", "保険者"},
        {"Label_A1", "介護保険特定負担限度額認定書"},
        {"Label_B1", "介護保険利用者負担額減額・免除等認定書 "},
        {"Label_C1", "社会福祉法人等利用者負担軽減確認証"},
        {"Label_D1", "生活保護"},
        {"Label28", "後期高齢者医療被保険者証"},
        {"Label10", "後期高齢者医療限度額適用・標準負担額減額認定証"},
        {"Label11", "高齢重度障害者医療費受給者証"},
        {"Label12", "各保険証の保管先（施設・家族）"},
        {"Label13", "家族保管の場合"},
        {"Label18", "返却日"},
        {"Label19", "担当者"},
        {"Label14", "備考"},
        {"Label3", "Tolvekからも削除されます"},
        {"Label_B4", "/１００"},
        {"Label_C5", "減額割合"},
    };
    for (const auto& [name, text] : labels) {
        auto* l = f.findChild<QLabel*>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), QString::fromUtf8(text)) << name;
    }
    // Among the date boxes only the stage expiry Edit_K_Dan_E_Day takes typing. The others are
    // read-only and get their dates from the date dialog that opens when the box is clicked.
    for (QLineEdit* box : f.DateBoxes())
        EXPECT_EQ(box->isReadOnly(), box != f.Edit_K_Dan_E_Day) << box->objectName().toStdString();
    // The staff box is filled only through the staff picker.
    EXPECT_TRUE(f.Edit_H_Tanto->isReadOnly());
    // The care insurance expiry stays editable, and the too-long expiry case types into it.
    EXPECT_FALSE(f.Edit_Kaigo_End->isReadOnly());
    // These four widgets exist but stay hidden. The full record later finds the start-day columns
    // X_K_G_S_DAY and X_K_F_S_DAY NULL.
    for (QWidget* hidden : std::initializer_list<QWidget*>{f.Label_B2, f.Edit_K_Menjyo_D1, f.Label_C2, f.Edit_K_Futan_D1})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // The empty string stands for the blank third line of the memo.
    EXPECT_EQ(f.Memo1->toPlainText().split('\n'),
              QStringList({"この画面では入力・訂正ができます。", "日付・担当者は別画面から選択します。", "",
                           "注！　表題の部分は変更できません"}));
}

// Nothing ticked: no certificate held, public assistance なし, kept by the facility, registered; the
// header copied from the resident.
TEST_F(InputTest, NewRecordWithNothingTicked) {
    const int result = openForm([](TInputF* f) {
        // CertificateExists is 0 because HOKENDATA has no row for the resident yet.
        EXPECT_EQ(quenbar::CertificateExists, 0);
        EXPECT_EQ(f->Edit_Name->text(), Resident);
        EXPECT_EQ(f->Label_Furigana->text(), Reading);
        EXPECT_EQ(f->Label_Code->text(), "1");
        // The header is copied from the resident data made in SetUp. The care level is shown by
        // name, but X_KAIGODO stores its code, "2".
        EXPECT_EQ(f->Edit_Kaigo_No->text(), "1000012345");
        EXPECT_EQ(f->Edit_Kaigo_End->text(), "令和08年03月31日");
        EXPECT_EQ(f->Edit_Hokensya->text(), "さくら市");
        EXPECT_EQ(f->Edit_Kaigodo->text(), "要介護３");
        // Each section's inputs stay disabled until the section's check box is ticked.
        for (QWidget* w : std::initializer_list<QWidget*>{f->Edit_K_Gendo, f->R_Btn_K1, f->Edit_K_Menjyo_X,
                                                          f->Edit_K_Futan, f->Btn_Fuku_Keigen})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // No radio button is checked. Even so, the saved row holds X_HOGO 0 and X_HOKAN 1, so an
        // unchecked group is saved with a default value.
        for (QRadioButton* r : f->findChildren<QRadioButton*>())
            EXPECT_FALSE(r->isChecked()) << r->objectName().toStdString();
        // The first focus is on 閉じる rather than 入力/訂正, so a stray Enter does not save.
        EXPECT_EQ(f->focusWidget(), f->Btn_Close);
        click(f->Btn_OK);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    // Every column of the saved row starts as NULL, and the 12 known values then overwrite their
    // columns. Any other column that holds a value makes the map comparison fail.
    QVariantMap expected;
    for (const QString& column : row().keys())
        expected.insert(column, QVariant());
    const std::pair<const char*, QString> values[] = {
        {"X_NAME_CODE", "1"},    {"X_NAME_DATA", Resident},  {"X_NAME_FURI", Reading},
        {"X_KAIGO_NO", "1000012345"}, {"X_KAIGO_END", "令和08年03月31日"}, {"X_KAIGODO", "2"},
        {"X_K_GENDO", "0"},      {"X_K_GENMEN", "0"},        {"X_K_F_GENMEN", "0"},
        {"X_HOGO", "0"},         {"X_HOKAN", "1"},           {"Z_YN", "1"},
    };
    for (const auto& [column, value] : values)
        expected.insert(column, value);
    EXPECT_EQ(row(), expected);
}

// ---- completeness -------------------------------------------------------------------------------

const QString SectionA = QStringLiteral("「介護保険特定負担限度額認定書」");
// These section titles, with their brackets, begin each line of the completeness message.
const QString SectionB = QStringLiteral("「介護保険利用者負担額減額・免除等認定書」");
const QString SectionC = QStringLiteral("「社会福祉法人等利用者負担軽減確認証」");

// One case of the completeness check: how the form is filled, where the focus must land, and the
// single message it must show.
struct Incomplete {
    const char* name;
    std::function<void(TInputF*)> fill;
    const char* focus; // the box the focus goes to
    QString message;   // every incomplete section and what it lacks
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const Incomplete& c, std::ostream* os) {
    *os << c.name;
}

class IncompleteTest : public InputTest, public ::testing::WithParamInterface<Incomplete> {};

// A save that is refused leaves the form open. The handler can therefore still inspect the focus
// after the click.
TEST_P(IncompleteTest, SaysWhatEachSectionLacksWithTheFocusOnTheFirstMissingBox) {
    const Incomplete& c = GetParam();
    openForm([&](TInputF* f) {
        c.fill(f);
        click(f->Btn_OK);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->focusWidget()->objectName(), QString::fromUtf8(c.focus));
    });
    // All incomplete sections appear in one message, one line each in the order A, B, C, joined by
    // '\n'. Nothing is written to HOKENDATA.
    EXPECT_EQ(messages.texts(), QStringList{c.message});
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 0);
}

// A real mouse click, unlike setChecked, fires the same handlers as a user would. Unticking clears
// a section, as UntickingASectionEmptiesIt shows.
void tick(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton);
}

// Each case lists, per section, only the items still missing. For example, a ticked but empty
// section A gets both "番号・有効期限" and its stage line.
INSTANTIATE_TEST_SUITE_P(
    Sections, IncompleteTest,
    ::testing::Values(
        Incomplete{"a_empty", [](TInputF* f) { tick(f->Check_K_Gendo); }, "Edit_K_Gendo",
                   SectionA + "の番号・有効期限を入力してください。\n" + SectionA + "の段階をチェックしてください"},
        Incomplete{"a_without_stage",
                   [](TInputF* f) {
                       tick(f->Check_K_Gendo);
                       // コピー fills section A's number from the care insurance number; the readback
                       // later shows 1000012345 there.
                       f->Btn_K_Gendo->click();
                       f->Edit_K_Dan_E_Day->setText("令和08年03月31日");
                   },
                   "Btn_OK", SectionA + "の段階をチェックしてください"}, // no box to go to: it stays on the button
        Incomplete{"a_without_expiry",
                   [](TInputF* f) {
                       tick(f->Check_K_Gendo);
                       f->Btn_K_Gendo->click();
                       // Only the expiry is missing, so the focus goes to the single editable date
                       // box.
                       f->R_Btn_K2->click();
                   },
                   "Edit_K_Dan_E_Day", SectionA + "の有効期限を入力してください。"},
        Incomplete{"b_number_only",
                   [](TInputF* f) {
                       tick(f->ChecK_K_Menjyo);
                       // Copying supplies B's number, which leaves the rate and expiry. The focus
                       // goes to the rate box, the first of the two.
                       f->Btn_K_Menjyo->click();
                   },
                   "Edit_K_Menjyo_X", SectionB + "の減額割合・有効期限を入力してください。"},
        Incomplete{"c_without_expiry",
                   [](TInputF* f) {
                       // C's number and rate are typed straight in, so only its expiry box
                       // remains.
                       tick(f->Check_K_Futan);
                       f->Edit_K_Futan->setText("F1");
                       f->Edit_K_Futan_X->setText("20");
                   },
                   "Edit_K_Futan_D2", SectionC + "の有効期限を入力してください。"},
        // A complete first section no longer lets an incomplete later one through.
        Incomplete{"a_complete_c_empty",
                   [](TInputF* f) {
                       // A is complete but C is ticked and empty, so only C is reported, with the
                       // focus on C's number box.
                       tick(f->Check_K_Gendo);
                       f->Btn_K_Gendo->click();
                       f->R_Btn_K1->click();
                       f->Edit_K_Dan_E_Day->setText("令和08年03月31日");
                       tick(f->Check_K_Futan);
                   },
                   "Edit_K_Futan", SectionC + "の番号・減額割合・有効期限を入力してください。"},
        Incomplete{"a_and_b",
                   [](TInputF* f) {
                       // A lacks only its stage, which has no box to focus. The focus therefore
                       // goes to B's number box, even though A is listed first in the message.
                       tick(f->Check_K_Gendo);
                       f->Btn_K_Gendo->click();
                       f->Edit_K_Dan_E_Day->setText("令和08年03月31日");
                       tick(f->ChecK_K_Menjyo);
                       f->Edit_K_Menjyo_X->setText("10");
                   },
                   "Edit_K_Menjyo",
                   SectionA + "の段階をチェックしてください\n" + SectionB + "の番号・有効期限を入力してください。"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a full record ------------------------------------------------------------------------------

TEST_F(InputTest, FullRecordColumnByColumnAndReadBack) {
    // answerDate queues the dialog's year, month and day before clickBox opens it. For example,
    // "8", "3", "31" in the 令和 era becomes 令和08年03月31日, with the year and month padded to two
    // digits.
    const int result = openForm([&](TInputF* f) {
        tick(f->Check_K_Gendo);
        click(f->Btn_K_Gendo);
        // R_Btn_K3 is captioned 第二段階 and is stored as X_K_DANKAI "2", the stage number and not the
        // button's index.
        click(f->R_Btn_K3);
        answerDate("8", "3", "31");
        clickBox(f->Edit_K_Dan_E_Day);

        tick(f->ChecK_K_Menjyo);
        click(f->Btn_K_Menjyo);
        // Enter after a rate within 0 to 100 keeps it: 15 is saved as X_K_G_WARIAI "15".
        QTest::keyClicks(f->Edit_K_Menjyo_X, "15");
        enter(f->Edit_K_Menjyo_X);
        answerDate("9", "4", "30");
        clickBox(f->Edit_K_Menjyo_D2);

        tick(f->Check_K_Futan);
        // C's number isn't copied; whatever is typed is saved as X_K_F_NO.
        QTest::keyClicks(f->Edit_K_Futan, "F-2040");
        QTest::keyClicks(f->Edit_K_Futan_X, "30");
        answerDate("7", "12", "31");
        clickBox(f->Edit_K_Futan_D2);

        // あり saves X_HOGO "1".
        click(f->R_Btn_S1);
        answerDate("10", "1", "31");
        // Only the expiry of the medical certificate is entered, so X_IRYOU_NO stays NULL.
        clickBox(f->Edit_Iryo);
        answerDate("7", "7", "31");
        clickBox(f->Edit_Iryo_Gendo);
        answerDate("11", "9", "30");
        clickBox(f->Edit_syogai);

        // 家族にて保管・管理 is saved as X_HOKAN "0", the facility as "1".
        click(f->R_Btn_Hokan_0);
        // A return date of an older era: its year is typed, and so is the era.
        answerDate("15", "4", "1", "平成");
        clickBox(f->Edit_H_Kaesu);
        // The staff picker's answer must be queued before the click that opens it. Row 1 followed
        // by Button2 picks staff code 2, whose name is saved in X_TANTO_NAME.
        modal.then(as<quenbar::TTantouF>([](quenbar::TTantouF* t) {
            t->ListBox1->setCurrentRow(1);
            click(t->Button2);
        }));
        clickBox(f->Edit_H_Tanto);
        // The two memo lines are stored as "一行目\r\n二行目\r\n", each ending in CRLF, and read back as
        // "一行目\n二行目".
        f->Memo_X->insertPlainText("一行目");
        QTest::keyClick(f->Memo_X, Qt::Key_Return);
        f->Memo_X->insertPlainText("二行目");
        click(f->Btn_OK);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    // Zero pending answers shows that every queued dialog answer was used, so each date box and
    // the picker really opened a dialog.
    EXPECT_EQ(modal.pending(), 0u);

    const QVariantMap r = row();
    const std::pair<const char*, QVariant> expected[] = {
        {"X_NAME_CODE", "1"},
        {"X_NAME_DATA", Resident},
        {"X_NAME_FURI", Reading},
        {"X_KAIGO_NO", "1000012345"},
        {"X_KAIGO_END", "令和08年03月31日"},
        {"X_KAIGODO", "2"},
        {"X_K_GENDO", "1"},
        {"X_K_D_S_DAY", QVariant()},
        {"X_K_D_E_DAY", "令和08年03月31日"},
        {"X_K_DANKAI", "2"},
        {"X_K_GENMEN", "1"},
        {"X_K_G_WARIAI", "15"},
        {"X_K_G_S_DAY", QVariant()},
        {"X_K_G_E_DAY", "令和09年04月30日"},
        {"X_K_F_GENMEN", "1"},
        {"X_K_F_NO", "F-2040"},
        {"X_K_F_WARIAI", "30"},
        {"X_K_F_S_DAY", QVariant()},
        {"X_K_F_E_DAY", "令和07年12月31日"},
        {"X_HOGO", "1"},
        {"X_IRYOU_NO", QVariant()},
        {"X_IRYOU_E_DAY", "令和10年01月31日"},
        {"X_I_GENMEN", QVariant()},
        {"X_I_G_E_DAY", "令和07年07月31日"},
        {"X_SYOUGAI", QVariant()},
        {"X_S_E_DAY", "令和11年09月30日"},
        {"X_HOKAN", "0"},
        {"X_HENKYAKU", "平成15年04月01日"},
        {"X_TANTOU", "2"},
        {"X_TANTO_NAME", "佐々木　健"},
        {"X_MEMODATA", "一行目\r\n二行目\r\n"},
        {"Z_YN", "1"},
    };
    // The size check and the values together pin down the exact column set, not just the listed
    // values.
    ASSERT_EQ(r.size(), int(std::size(expected)));
    for (const auto& [column, value] : expected)
        EXPECT_EQ(r.value(column), value) << column;

    // Opened again, the form shows everything as entered; saving it again changes nothing.
    quenbar::StaffCode = 0;
    openForm([](TInputF* f) {
        // With a row present, the form loads it and takes the update path.
        EXPECT_EQ(quenbar::CertificateExists, 1);
        EXPECT_TRUE(f->Check_K_Gendo->isChecked());
        EXPECT_EQ(f->Edit_K_Gendo->text(), "1000012345");
        EXPECT_TRUE(f->R_Btn_K3->isChecked());
        EXPECT_EQ(f->Edit_K_Dan_E_Day->text(), "令和08年03月31日");
        EXPECT_TRUE(f->ChecK_K_Menjyo->isChecked());
        // Both copies came from the same care insurance number, so B's number matches A's.
        EXPECT_EQ(f->Edit_K_Menjyo->text(), "1000012345");
        EXPECT_EQ(f->Edit_K_Menjyo_X->text(), "15");
        EXPECT_EQ(f->Edit_K_Menjyo_D2->text(), "令和09年04月30日");
        EXPECT_TRUE(f->Check_K_Futan->isChecked());
        EXPECT_EQ(f->Edit_K_Futan->text(), "F-2040");
        EXPECT_EQ(f->Edit_K_Futan_X->text(), "30");
        EXPECT_EQ(f->Edit_K_Futan_D2->text(), "令和07年12月31日");
        // C's inputs are enabled again because the ticked section is restored.
        EXPECT_TRUE(f->Edit_K_Futan->isEnabled());
        EXPECT_TRUE(f->R_Btn_S1->isChecked());
        EXPECT_EQ(f->Edit_Iryo->text(), "令和10年01月31日");
        EXPECT_EQ(f->Edit_Iryo_Gendo->text(), "令和07年07月31日");
        EXPECT_EQ(f->Edit_syogai->text(), "令和11年09月30日");
        EXPECT_TRUE(f->R_Btn_Hokan_0->isChecked());
        EXPECT_EQ(f->Edit_H_Kaesu->text(), "平成15年04月01日");
        EXPECT_EQ(f->Edit_H_Tanto->text(), "佐々木　健");
        EXPECT_EQ(quenbar::StaffCode, 2);
        EXPECT_EQ(f->Memo_X->toPlainText(), "一行目\n二行目");
        click(f->Btn_OK);
    });
    // Saving again with nothing changed leaves the row equal and still alone: an update, not a
    // second insert.
    EXPECT_EQ(row(), r);
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 1);
}

// ---- updates and removal -------------------------------------------------------------------------

// An update keeps the name, reading and number of the first save, and a removed registration stays
// removed even when the resident is shown again.
TEST_F(InputTest, UpdateKeepsTheFirstSavesNameNumberAndRegistration) {
    // A first record saved straight through the store, with a name, reading and number that differ
    // from the resident's. RemoveRegistration then sets Z_YN to 0, and commitRetaining makes both
    // changes permanent.
    store::Certificate first;
    first.nameCode = 1;
    first.nameData = "旧姓　花子";
    first.nameFuri = "ｷｭｳｾｲ";
    first.kaigoNo = "999";
    first.kaigoEnd = "令和07年03月31日";
    first.hokan = 1;
    store::SaveCertificate(dm->files(), first, std::nullopt);
    store::RemoveRegistration(dm->files(), 1);
    dm->IBTr1.commitRetaining();
    // The resident is registered again and gets a new care expiry, to show which values an update
    // refreshes.
    execName("update NAME set NAMEYN = 1, WEL_END_DATE = \"令和09年03月31日\" where NAME_CODE = 1");

    openForm([](TInputF* f) {
        EXPECT_EQ(quenbar::CertificateExists, 1);
        EXPECT_EQ(f->Edit_Kaigo_End->text(), "令和09年03月31日");
        // なし turns the stored X_HOGO to "0".
        click(f->R_Btn_S0);
        click(f->Btn_OK);
    });
    const QVariantMap r = row();
    // The name, reading and number stay as first saved, and Z_YN stays 0. The care expiry,
    // however, follows the resident's current value.
    EXPECT_EQ(r.value("X_NAME_DATA"), "旧姓　花子");
    EXPECT_EQ(r.value("X_NAME_FURI"), "ｷｭｳｾｲ");
    EXPECT_EQ(r.value("X_KAIGO_NO"), "999");
    EXPECT_EQ(r.value("Z_YN"), "0");
    EXPECT_EQ(r.value("X_KAIGO_END"), "令和09年03月31日");
    EXPECT_EQ(r.value("X_HOGO"), "0");
    EXPECT_EQ(r.value("X_HOKAN"), "1");
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 1);
}

// The first form saves a record and the second presses 登録削除.
TEST_F(InputTest, RemovalClearsBothFlagsInOneCommit) {
    openForm([](TInputF* f) { click(f->Btn_OK); });
    const int result = openForm([](TInputF* f) { click(f->Button1); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(row().value("Z_YN"), "0");
    // count returns the query's first value, which here is NAMEYN itself; 0 means the resident was
    // unregistered.
    EXPECT_EQ(count("select NAMEYN from NAME where NAME_CODE = 1"), 0);
    // Committed: another connection sees both.
    platform::db::Database other;
    other.setDatabaseName(dm->IBDB1_Name.databaseName());
    platform::db::Query q(&other);
    q.setSql("select h.Z_YN + n.NAMEYN from HOKENDATA h join NAME n on n.NAME_CODE = h.X_NAME_CODE");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0);
}

// With no HOKENDATA row, 登録削除 reports 未登録です, still closes the form as accepted, and leaves NAMEYN
// at 1.
TEST_F(InputTest, RemovalOfAnUnregisteredResidentSaysSoAndWritesNothing) {
    const int result = openForm([](TInputF* f) { click(f->Button1); });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages.texts(), QStringList({"未登録です"}));
    EXPECT_EQ(count("select NAMEYN from NAME where NAME_CODE = 1"), 1);
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 0);
}

// ---- boxes ---------------------------------------------------------------------------------------

TEST_F(InputTest, RateKeysAndEnter) {
    // Both rate boxes behave alike. Keys other than digits are dropped, so "1a5.0" becomes "150".
    // Enter on a value over 100 empties the box without a message, an empty box passes, and 100 is
    // kept, so the bound includes 100.
    openForm([](TInputF* f) {
        tick(f->ChecK_K_Menjyo);
        tick(f->Check_K_Futan);
        for (QLineEdit* rate : {f->Edit_K_Menjyo_X, f->Edit_K_Futan_X}) {
            QTest::keyClicks(rate, "1a5.0");
            EXPECT_EQ(rate->text(), "150");
            enter(rate);
            EXPECT_EQ(rate->text(), "");
            enter(rate); // an empty box is no value, not an error
            QTest::keyClicks(rate, "100");
            enter(rate);
            EXPECT_EQ(rate->text(), "100");
        }
    });
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// A first pick fills the box. Cancelling the dialog on the next click then empties it instead of
// keeping the old date.
TEST_F(InputTest, CancellingTheDateDialogEmptiesTheBox) {
    openForm([this](TInputF* f) {
        answerDate("8", "5", "31");
        clickBox(f->Edit_Iryo);
        EXPECT_EQ(f->Edit_Iryo->text(), "令和08年05月31日");
        cancelDate();
        clickBox(f->Edit_Iryo);
        EXPECT_EQ(f->Edit_Iryo->text(), "");
    });
}

// Button1 cancels the picker. StaffCode stays 0, and both staff columns are saved as NULL.
TEST_F(InputTest, StaffPickerCancelledLeavesNoStaff) {
    openForm([this](TInputF* f) {
        modal.then(as<quenbar::TTantouF>([](quenbar::TTantouF* t) { click(t->Button1); }));
        clickBox(f->Edit_H_Tanto);
        EXPECT_EQ(f->Edit_H_Tanto->text(), "");
        EXPECT_EQ(quenbar::StaffCode, 0);
        click(f->Btn_OK);
    });
    EXPECT_EQ(row().value("X_TANTOU"), QVariant());
    EXPECT_EQ(row().value("X_TANTO_NAME"), QVariant());
}

// Unticking a section loses what was typed in it, and the record then holds none of it.
TEST_F(InputTest, UntickingASectionEmptiesIt) {
    // Unticking B empties its number and rate and disables the rate box. The record then stores
    // X_K_GENMEN "0" with a NULL rate.
    openForm([](TInputF* f) {
        tick(f->ChecK_K_Menjyo);
        click(f->Btn_K_Menjyo);
        QTest::keyClicks(f->Edit_K_Menjyo_X, "20");
        tick(f->ChecK_K_Menjyo);
        EXPECT_EQ(f->Edit_K_Menjyo_X->text(), "");
        EXPECT_EQ(f->Edit_K_Menjyo->text(), "");
        EXPECT_FALSE(f->Edit_K_Menjyo_X->isEnabled());
        click(f->Btn_OK);
    });
    EXPECT_EQ(row().value("X_K_GENMEN"), "0");
    EXPECT_EQ(row().value("X_K_G_WARIAI"), QVariant());
}

// The care level is found by its code, whatever order YOUKAIGO returns its rows in; a code without a
// row shows nothing and is saved as it is.
TEST_F(InputTest, CareLevelNameByCode) {
    // The rows go in with codes 6 down to 0, so a lookup by row position would show the wrong
    // name. Code 1 must show 段階1.
    execName("delete from YOUKAIGO");
    for (int code = 6; code >= 0; --code)
        execName("insert into YOUKAIGO (KAIGODO_CODE, KAIGODO) values (:c, :n)",
                 {{"c", code}, {"n", QString("段階%1").arg(code)}});
    execName("update JYOHOU set KAOGODO_CODE = 1 where NAME_CODE = 1");
    openForm([](TInputF* f) { EXPECT_EQ(f->Edit_Kaigodo->text(), "段階1"); });
    // Code 9 has no YOUKAIGO row, so the name shows empty, but X_KAIGODO still saves "9".
    execName("update JYOHOU set KAOGODO_CODE = 9 where NAME_CODE = 1");
    openForm([](TInputF* f) {
        EXPECT_EQ(f->Edit_Kaigodo->text(), "");
        click(f->Btn_OK);
    });
    EXPECT_EQ(row().value("X_KAIGODO"), "9");
}

// ---- saves that store nothing --------------------------------------------------------------------

// A resident deleted after it was chosen: the form shows nobody and saves nothing.
TEST_F(InputTest, ResidentGoneSavesNothing) {
    // No resident has code 99. The header stays empty, and 入力/訂正 shows the message and keeps the
    // form open.
    quenbar::CurrentNameCode = 99;
    openForm([](TInputF* f) {
        EXPECT_EQ(f->Label_Code->text(), "");
        click(f->Btn_OK);
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(messages.texts(), QStringList({"利用者が見つかりません。画面を閉じて、利用者を選び直してください。"}));
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 0);
}

// One case of a save that must store nothing. arrange runs before the form opens, fill runs inside
// it, and says must appear within the single message.
struct TooLong {
    const char* name;
    std::function<void(InputTest&)> arrange;
    std::function<void(TInputF*)> fill;
    const char* says; // a part of the message
};

void PrintTo(const TooLong& c, std::ostream* os) {
    *os << c.name;
}

// Makes execName public so that an arrange lambda, which gets only InputTest&, can call it after a
// static_cast.
class TooLongTest : public InputTest, public ::testing::WithParamInterface<TooLong> {
public:
    using QuenbarTest::execName;
};

// The message count must be exactly 1, so the check is shown once, and the form stays open with
// nothing stored.
TEST_P(TooLongTest, SaysWhereToShortenAndKeepsTheForm) {
    GetParam().arrange(*this);
    openForm([&](TInputF* f) {
        GetParam().fill(f);
        click(f->Btn_OK);
        EXPECT_TRUE(f->isVisible());
    });
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().contains(QString::fromUtf8(GetParam().says))) << messages.lastText().toStdString();
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, TooLongTest,
    ::testing::Values(
        TooLong{"reading_41_bytes",
                [](InputTest& t) {
                    // A reading of 41 half-width katakana, which the case name counts as 41 bytes.
                    // The message points to the resident's basic data as the place to shorten it.
                    static_cast<TooLongTest&>(t).execName("update NAME set FURIGANA = :f where NAME_CODE = 1",
                                                          {{"f", QString(41, u'ｱ')}});
                },
                [](TInputF*) {}, "Tolvekの利用者基本情報でフリガナ"},
        TooLong{"expiry_22_bytes", [](InputTest&) {},
                [](TInputF* f) { f->Edit_Kaigo_End->setText("令和０８年０３月３１日まで"); },
                "「介護保険の有効期限」が長すぎます。全角10文字（半角20文字）以内で入力してください。"},
        TooLong{"social_welfare_number_16_bytes", [](InputTest&) {},
                [](TInputF* f) {
                    tick(f->Check_K_Futan);
                    // Sixteen digits against the 15 half-width characters allowed for C's number.
                    // The rate and expiry are valid, so only the length fails.
                    f->Edit_K_Futan->setText("1234567890123456");
                    f->Edit_K_Futan_X->setText("10");
                    f->Edit_K_Futan_D2->setText("令和08年03月31日");
                },
                "「社会福祉法人等利用者負担軽減確認証の番号」が長すぎます。全角7文字（半角15文字）以内で入力してください。"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rate messages for sections B and C; the bound 0 to 100 matches the Enter behaviour above.
const char* const RateB = "「介護保険利用者負担額減額・免除等認定書」の減額割合は、0から100までの数で入力してください。";
const char* const RateC = "「社会福祉法人等利用者負担軽減確認証」の減額割合は、0から100までの数で入力してください。";

// Section C complete but for its rate, which typeRate enters.
void fillFutan(TInputF* f, const std::function<void(QLineEdit*)>& typeRate) {
    tick(f->Check_K_Futan);
    f->Edit_K_Futan->setText("12345");
    typeRate(f->Edit_K_Futan_X);
    f->Edit_K_Futan_D2->setText("令和08年03月31日");
}

// Rates over 100 reach the save without Enter: typed, pasted, or past any integer.
INSTANTIATE_TEST_SUITE_P(
    Rates, TooLongTest,
    ::testing::Values(TooLong{"typed_150_without_enter", [](InputTest&) {},
                              [](TInputF* f) {
                                  tick(f->ChecK_K_Menjyo);
                                  f->Btn_K_Menjyo->click();
                                  // Without Enter the box still holds 150, which the save itself
                                  // must reject.
                                  QTest::keyClicks(f->Edit_K_Menjyo_X, "150");
                                  f->Edit_K_Menjyo_D2->setText("令和08年03月31日");
                              },
                              RateB},
                      TooLong{"pasted_12345", [](InputTest&) {},
                              [](TInputF* f) {
                                  fillFutan(f, [](QLineEdit* rate) {
                                      // A paste also passes the key filter and keeps all five
                                      // digits. The save then reports the range.
                                      QGuiApplication::clipboard()->setText("12345");
                                      rate->paste();
                                      EXPECT_EQ(rate->text(), "12345");
                                  });
                              },
                              RateC},
                      TooLong{"past_any_integer", [](InputTest&) {},
                              [](TInputF* f) {
                                  // Eleven nines exceed a 32-bit integer's 2147483647. The save
                                  // still reports the 0 to 100 range rather than failing in
                                  // another way.
                                  fillFutan(f, [](QLineEdit* rate) { QTest::keyClicks(rate, "99999999999"); });
                              },
                              RateC}),
    [](const auto& info) { return std::string(info.param.name); });

// A character the files cannot hold, said as a clerk would.
INSTANTIATE_TEST_SUITE_P(Characters, TooLongTest,
                         ::testing::Values(TooLong{"emoji_in_the_remarks", [](InputTest&) {},
                                                   [](TInputF* f) { f->Memo_X->setPlainText("笑顔😀"); },
                                                   "「😀」は保存できない文字です。別の文字に置き換えてください。"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving a rate box over 100 says so at once and keeps what was typed; a rate within 100 says nothing.
TEST_F(InputTest, LeavingARateOverAHundredSaysSo) {
    // The focus moves to the memo, and processEvents lets the rate box's focus-out handling run.
    // Both 80 and 150 stay as typed, and only 150 brings up the message.
    openForm([this](TInputF* f) {
        tick(f->ChecK_K_Menjyo);
        for (const char* typed : {"80", "150"}) {
            f->Edit_K_Menjyo_X->setFocus();
            f->Edit_K_Menjyo_X->clear();
            QTest::keyClicks(f->Edit_K_Menjyo_X, typed);
            f->Memo_X->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(f->Edit_K_Menjyo_X->text(), typed);
        }
        EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8(RateB)}));
    });
}

// A rate left over 100 for a date box, the staff box or 入力/訂正: its message comes once, before any
// dialog, and no dialog opens over it; the focus goes back to the rate.
TEST_F(InputTest, ARateOverAHundredIsSaidOnceAndBeforeAnyDialog) {
    // For each target, 150 is typed over the selected text and the target is clicked. Each time
    // exactly one rate message must appear, and the focus must return to the rate box.
    openForm([this](TInputF* f) {
        tick(f->ChecK_K_Menjyo);
        for (QWidget* next : std::initializer_list<QWidget*>{f->Edit_Iryo, f->Edit_H_Tanto, f->Btn_OK}) {
            SCOPED_TRACE(next->objectName().toStdString());
            messages.clear();
            f->Edit_K_Menjyo_X->setFocus();
            f->Edit_K_Menjyo_X->selectAll();
            QTest::keyClicks(f->Edit_K_Menjyo_X, "150");
            QTest::mouseClick(next, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(RateB)});
            EXPECT_EQ(f->focusWidget(), f->Edit_K_Menjyo_X);
        }
        EXPECT_TRUE(f->isVisible());
    });
    // Only the form itself was shown: neither the date dialog nor the staff picker opened over the
    // rate message.
    EXPECT_EQ(modal.shown(), QStringList{"quenbar::TInputF"});
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 0);
}

// A save the engine refuses: its error is shown, nothing is stored and the form stays open with
// everything typed; the next try stores it once.
TEST_F(InputTest, FailedSaveKeepsTheFormAndItsInput) {
    // The trigger refuses any insert whose X_HOGO is 1, which あり produces. Switching to なし then
    // lets the same save through.
    execName("CREATE EXCEPTION E_REFUSED 'refused by the test'");
    execName("CREATE TRIGGER T_REFUSE FOR HOKENDATA BEFORE INSERT AS BEGIN IF (NEW.X_HOGO = 1) THEN EXCEPTION "
             "E_REFUSED; END");
    const int result = openForm([&](TInputF* f) {
        click(f->R_Btn_S1);
        f->Memo_X->insertPlainText("大事なメモ");
        click(f->Btn_OK);
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(messages.count(), 1);
        // The engine's error text is expected in the message's details or text. The memo and radio
        // choice survive the refused save.
        EXPECT_TRUE(messages.lastTextAndDetails().contains("refused by the test")) << messages.lastText().toStdString();
        EXPECT_EQ(count("select count(*) from HOKENDATA"), 0);
        EXPECT_EQ(f->Memo_X->toPlainText(), "大事なメモ");
        EXPECT_TRUE(f->R_Btn_S1->isChecked());
        click(f->R_Btn_S0);
        click(f->Btn_OK);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 1);
    // The retried save stores the single memo line with its CRLF ending.
    EXPECT_EQ(row().value("X_MEMODATA"), "大事なメモ\r\n");
}

} // namespace
