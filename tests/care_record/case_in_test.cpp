// The care-record and vital input, driven through its widgets: the saves and the rows they write,
// the checks before anything is stored, the day and time edits, the lists and the correction rule.
#include "CaseData.h"
#include "CaseInTexts.h"

#include "care_record/TCase_InF.h"
#include "forms/TNaiyo_TeiseF.h"
#include "forms/TName_GF.h"
#include "platform/db/Text.h"
#include "platform/ui/DataGrid.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <functional>

using platform::ui::Answer;
using platform::ui::as;
using platform::ui::MessageKind;
using tolvek::TCase_InF;

namespace {

// The sole box text the tests expect when a day or time fails its check, both for the care part
// (the stop table) and for the vital part on its own.
const QString BadDayOrTime = QStringLiteral("日付または時刻の値が間違っています");
const QString NoWriter = QStringLiteral("記入者を選択してください");
const QString NoItem = QStringLiteral("項目を選択してください");
// The whole question is compared, including its "\r" separators, so any change to its wording or
// line breaks shows up in the two tests that use it.
const QString TooLong =
    QStringLiteral("記録が長すぎます、分けて入力してください\r「はい」を選択すると入力画面に戻ります\r"
                   "「無視」を選択するとそのまま入力します");
// Expected both for a double-click on a record outside the correction window and for a
// double-click on an empty list.
const QString TooOld = QStringLiteral("記録を入力してから時間が経過していますので追加・訂正できません");

// Each test gets a new form, built over the base fixture's data module, with resident code 1 as
// the current resident.
class CaseInTest : public CaseDataTest {
protected:
    void SetUp() override {
        CaseDataTest::SetUp();
        // Set before the form is built. Tests that change it between showings see the new resident
        // at the next showing, because the form reads it when shown.
        tolvek::CurrentNameCode = 1;
        form = std::make_unique<TCase_InF>(*dm);
    }
    void TearDown() override {
        // The form holds a reference to *dm, so it is destroyed before the base fixture tears the
        // data down.
        form.reset();
        CaseDataTest::TearDown();
    }

    // Shows the form as the menu does and runs fn while it is shown.
    void showing(const std::function<void(TCase_InF*)>& fn) {
        // The queued callback runs once the form is shown modally, and showModalKeep returns when
        // the form closes. fn therefore runs inside the modal loop, and the form object survives
        // for the next showing.
        modal.then(as<TCase_InF>(fn));
        platform::ui::showModalKeep(form.get());
    }
    // A real press and release, so the clicked and toggled handlers run as they would for a user,
    // which setChecked alone would not give.
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void choose(QComboBox* box, const QString& text) {
        // findText needs an exact match. A fatal assertion here returns only from this helper, so
        // the calling lambda carries on after a missing entry.
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
    }
    // A record ready to save: writer 佐々木, item 排泄, place 食堂, the given text.
    static void fillCare(TCase_InF* f, const QString& text) {
        // Every field the care save checks is filled, so a click on 入力 stores a record unless a
        // test changes one of them.
        choose(f->CBox_Staff, "佐々木");
        choose(f->CBox_Koumoku, "排泄");
        choose(f->CBox_Basyo, "食堂");
        f->Memo1->setPlainText(text);
    }
    static void fillVital(TCase_InF* f, const QString& taion, const QString& upper, const QString& lower,
                          const QString& pulse, const QString& remark) {
        // The text is set directly, not typed, so no key handling runs on it. An empty string
        // leaves that measurement blank.
        f->Edit_Taion->setText(taion);
        f->Edit_Ketuatu_T->setText(upper);
        f->Edit_Ketuatu_U->setText(lower);
        f->Edit_Myaku->setText(pulse);
        f->Edit_Other->setText(remark);
    }
    static QStringList items(const QComboBox* box) {
        // Copies the entries in list order, so comparisons also check the order the form filled
        // them in.
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static void doubleClickRecord(TCase_InF* f, int row) {
        // Column 1 of the given row. The double-click goes to the viewport at the cell's centre,
        // because item views take their mouse events there.
        const QRect r = f->DBGrid1->visualRect(f->DBGrid1->model()->index(row, 1));
        QTest::mouseDClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    }

    std::unique_ptr<TCase_InF> form;
};

TEST_F(CaseInTest, ListsAreFilledOnCreationAndEachShowingStartsAfresh) {
    // Expected right after construction, before any showing, so the lists are filled by the
    // constructor.
    EXPECT_EQ(items(form->CBox_Staff), QStringList({"山田", "佐々木"})); // staff only, by code
    EXPECT_EQ(items(form->CBox_Koumoku), QStringList({"その他", "食事", "排泄", "入浴", "睡眠", "健康状態",
                                                      "レクリエーション", "面会"}));
    // Only the count and one entry of the place list are pinned down.
    EXPECT_EQ(form->CBox_Basyo->count(), 9);
    EXPECT_EQ(form->CBox_Basyo->itemText(1), "居室");

    showing([&](TCase_InF* f) {
        EXPECT_EQ(f->windowTitle(), "介護記録　入力");
        EXPECT_EQ(f->size(), QSize(960, 720));
        // Inside the facility screen, typing in the record's text.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(f->frameGeometry()));
        // The cursor starts in the record text.
        EXPECT_EQ(f->focusWidget(), f->Memo1);
        EXPECT_EQ(f->Label_NameCode->text(), "1");
        EXPECT_EQ(f->Edit_Name->text(), "青木");
        EXPECT_EQ(f->Edit_Day_1->text(), "2024/05/20");
        EXPECT_EQ(f->Edit_Day_2->text(), "2024/05/20");
        // Index -1 means no writer is chosen yet.
        EXPECT_EQ(f->CBox_Staff->currentIndex(), -1);
        EXPECT_TRUE(f->CBox_Koumoku->currentText().isEmpty());
        EXPECT_TRUE(f->R_Bton1->isChecked());
        EXPECT_FALSE(f->R_Bton2->isChecked());
        // Every input is dirtied before cancelling, so the next showing can prove that each of
        // them is reset.
        choose(f->CBox_Staff, "山田");
        f->Edit_Time_1->setText("10:00");
        f->Memo1->setPlainText("書きかけ");
        click(f->R_Bton2);
        f->CheckBox1->setChecked(true);
        click(f->Btn_Cansel);
        EXPECT_FALSE(f->isVisible());
    });
    // The next showing starts without a writer, text, time or marks.
    tolvek::CurrentNameCode = 2;
    // In the first showing the risk option was clicked last. Seeing 食事 at index 1 here shows the
    // item list is back to care items.
    showing([&](TCase_InF* f) {
        EXPECT_EQ(f->Label_NameCode->text(), "2");
        EXPECT_EQ(f->Edit_Name->text(), "加藤");
        EXPECT_EQ(f->CBox_Staff->currentIndex(), -1);
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(f->Edit_Time_1->text().isEmpty());
        EXPECT_TRUE(f->R_Bton1->isChecked());
        EXPECT_FALSE(f->CheckBox1->isChecked());
        EXPECT_EQ(f->CBox_Koumoku->itemText(1), "食事");
    });
}

TEST_F(CaseInTest, WritersAreReadAgainAtEachShowing) {
    // A first showing reads the writers once, before the staff row is added.
    showing([&](TCase_InF* f) { click(f->Btn_Cansel); });
    // Another workstation adds a staff member.
    staff(9, "新人", 1);
    // The staff row added between showings appears without a new form, so the writer list is read
    // at each showing.
    showing([&](TCase_InF* f) {
        EXPECT_EQ(items(f->CBox_Staff), QStringList({"山田", "佐々木", "新人"}));
        EXPECT_EQ(f->CBox_Staff->currentIndex(), -1);
    });
}

TEST_F(CaseInTest, CareRecordAloneWritesEveryColumnAndResetsTheInputs) {
    // That row has KANREN 1. The new record's KANREN of 2 shows the next link number is counted
    // over the whole table, not per resident.
    caseRecord({.nameCode = 2, .day = Day(5)}); // KANREN 1 of another resident
    showing([&](TCase_InF* f) {
        fillCare(f, "一行目\n二行目");
        f->CheckBox1->setChecked(true);
        // Focus is moved away first, so the check below proves the save puts the cursor back in
        // Memo1.
        f->CBox_Staff->setFocus();
        click(f->Btn_In_OK);
        // Only the care confirmation appears, since every vital input is empty.
        EXPECT_EQ(messages.texts(), QStringList({Saved}));
        // Inputs reset, the writer kept, the cursor back where the next record is typed.
        EXPECT_EQ(QApplication::focusWidget(), f->Memo1);
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(f->CBox_Koumoku->currentText().isEmpty());
        EXPECT_TRUE(f->CBox_Basyo->currentText().isEmpty());
        EXPECT_FALSE(f->CheckBox1->isChecked());
        EXPECT_EQ(f->CBox_Staff->currentText(), "佐々木");
        EXPECT_EQ(f->Edit_Day_1->text(), "2024/05/20");
        // The link number of the record just saved, waiting to be carried by the next vital entry.
        EXPECT_EQ(f->vitalKanren(), 2);
        EXPECT_EQ(f->caseSaved(), 1);
        // Only resident 1's record is listed; the other resident's row is not.
        EXPECT_EQ(f->DBGrid1->rowCount(), 1);
    });
    const auto rows = caseRows();
    ASSERT_EQ(rows.size(), 2u);
    // Traced from the inputs: the "\n" typed becomes "\r\n", CheckBox1 gives CASEJYUUYOU "y", no
    // time gives "--:--", and the day comes from Edit_Day_1.
    expectColumns(rows[1], {{"NAMECODE", "1"},
                            {"SYOKUIN_CODE", "2"},
                            {"CASEKIROKU", "一行目\r\n二行目"},
                            {"CASENAIYOIID", "2"},
                            {"CASEJYUUYOU", "y"},
                            {"SHIJI_CODE", "0"},
                            {"CSAESHIJI", ""},
                            {"YNCSHIJI", "n"},
                            {"GP_NO", "2"},
                            {"KANREN", "2"},
                            {"CASE_RISK", "0"},
                            {"PLACE_CODE", "2"},
                            {"CHECK_1", ""},
                            {"CHECK_2", ""},
                            {"TIME_STRING", "--:--"},
                            {"CHECK_10", "n"},
                            {"CHECK_20", "n"},
                            {"CHECK_30", "n"},
                            {"CHECK_40", "n"},
                            {"CHECK_50", "n"},
                            {"CHECK_60", "n"},
                            {"DAY_STRING", "2024/05/20"},
                            {"STAFF_NAME", "佐々木"},
                            {"MNEGER_NAME", ""}});
    // No vital input was filled, so no vital row exists.
    EXPECT_TRUE(vitalRows().empty());
}

TEST_F(CaseInTest, CareRecordWithVitalsLinksTheVitalRowToTheRecord) {
    // A vital row of another resident with KANGONO 7, so the new row's 8 shows vital numbers
    // follow the table's highest one.
    execCase("insert into KANGODATA (KANGONO, NAMECODE, DAY_STRING) values (7, 2, :d)", {{"d", Day(9)}});
    showing([&](TCase_InF* f) {
        fillCare(f, "入浴後");
        // Typed unpadded; the save stores and shows it as "09:05".
        f->Edit_Time_1->setText("9:5");
        fillVital(f, "36.5", "120", "80", "72", "食後");
        f->CheckBox2->setChecked(true);
        click(f->Btn_In_OK);
        // Two boxes, the care confirmation first.
        EXPECT_EQ(messages.texts(), QStringList({Saved, VitalSaved}));
        EXPECT_EQ(f->caseTimeText(), "09:05");
        // Back to 0 because the vital row saved in the same click already used the link.
        EXPECT_EQ(f->vitalKanren(), 0);
        EXPECT_TRUE(f->Edit_Taion->text().isEmpty());
        EXPECT_TRUE(f->Edit_Other->text().isEmpty());
        EXPECT_TRUE(f->Edit_Time_1->text().isEmpty());
        EXPECT_FALSE(f->CheckBox2->isChecked());
        // Only resident 1's vital row is listed.
        EXPECT_EQ(f->DBGrid2->rowCount(), 1);
        EXPECT_EQ(f->DBGrid2->cellText(0, 2), "36.5");
    });
    const auto cases = caseRows();
    ASSERT_EQ(cases.size(), 1u);
    expectColumns(cases[0], {{"KANREN", "1"}, {"TIME_STRING", "09:05"}, {"CASEKIROKU", "入浴後"}});
    const auto vitals = vitalRows();
    ASSERT_EQ(vitals.size(), 2u);
    // V_KANREN "1" equals the care record's KANREN, and CheckBox2 is stored as CHECK_1 "y".
    expectColumns(vitals[1], {{"KANGONO", "8"},
                              {"NAMECODE", "1"},
                              {"STAFF_NAME", "佐々木"},
                              {"DAY_STRING", "2024/05/20"},
                              {"TIME_STRING", "09:05"},
                              {"TAION", "36.5"},
                              {"KETUATU", "120"},
                              {"KETUATU_L", "80"},
                              {"MYAKUHAKU", "72"},
                              {"KANGODATA", "食後"},
                              {"CHECK_1", "y"},
                              {"CHECK_2", "n"},
                              {"V_KANREN", "1"}});
}

TEST_F(CaseInTest, NextVitalEntryCarriesTheLastRecordsLinkOnceAndResetsTheInputs) {
    showing([&](TCase_InF* f) {
        fillCare(f, "記録だけ");
        click(f->Btn_In_OK);
        // The care-only save leaves link 1 for the next vital entry.
        EXPECT_EQ(f->vitalKanren(), 1);

        f->Edit_Time_2->setText("14:30");
        fillVital(f, "", "130", "", "", "");
        // Text typed before the vital-only button. It is cleared without being stored.
        f->Memo1->setPlainText("保存されない");
        click(f->Btn_Vaital_In);
        // The link is handed on once: after this entry it is 0.
        EXPECT_EQ(f->vitalKanren(), 0);
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(f->Edit_Ketuatu_T->text().isEmpty());
        EXPECT_TRUE(f->Edit_Time_2->text().isEmpty());

        fillVital(f, "37", "", "", "", "");
        click(f->Btn_Vaital_In);
    });
    EXPECT_EQ(messages.texts(), QStringList({Saved, VitalSaved, VitalSaved}));
    EXPECT_EQ(caseRows().size(), 1u);
    const auto vitals = vitalRows();
    ASSERT_EQ(vitals.size(), 2u);
    // Blank measurements are stored as null, but the blank remark is stored as an empty string.
    expectColumns(vitals[0], {{"V_KANREN", "1"},
                              {"TIME_STRING", "14:30"},
                              {"KETUATU", "130"},
                              {"TAION", DbNull},
                              {"KETUATU_L", DbNull},
                              {"MYAKUHAKU", DbNull},
                              {"KANGODATA", ""},
                              {"CHECK_1", "n"}});
    // The second vital-only entry is unlinked, and with no time it gets "--:--".
    expectColumns(vitals[1], {{"V_KANREN", "0"}, {"TIME_STRING", "--:--"}, {"TAION", "37"}});
}

// A save without text drops the link to the last record before its vital values are checked, so a
// bad value there still leaves the next vital row unlinked.
TEST_F(CaseInTest, SaveWithoutTextDropsTheLinkAlsoWhenAVitalValueStopsIt) {
    showing([&](TCase_InF* f) {
        fillCare(f, "記録だけ");
        click(f->Btn_In_OK);
        // Memo1 was cleared by this save, so the next click has no care text.
        ASSERT_EQ(f->vitalKanren(), 1);

        messages.clear();
        // "7.2" is not an integer pulse, so the save stops with an error.
        fillVital(f, "", "", "", "7.2", "");
        click(f->Btn_In_OK);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
        // The link is gone even though nothing was stored.
        EXPECT_EQ(f->vitalKanren(), 0);

        f->Edit_Myaku->setText("72");
        // The corrected value stored through the vital button carries V_KANREN 0.
        click(f->Btn_Vaital_In);
    });
    const auto vitals = vitalRows();
    ASSERT_EQ(vitals.size(), 1u);
    expectColumns(vitals[0], {{"MYAKUHAKU", "72"}, {"V_KANREN", "0"}});
}

TEST_F(CaseInTest, RemarkAloneWritesAVitalRowWithoutMeasurements) {
    showing([&](TCase_InF* f) {
        choose(f->CBox_Staff, "山田");
        // A remark with no care text and no measurements.
        f->Edit_Other->setText("入浴を拒否");
        click(f->Btn_In_OK);
    });
    // Only the vital confirmation: no care row is written when Memo1 is empty.
    EXPECT_EQ(messages.texts(), QStringList({VitalSaved}));
    EXPECT_TRUE(caseRows().empty());
    const auto vitals = vitalRows();
    ASSERT_EQ(vitals.size(), 1u);
    // KANGONO starts at 1 on an empty table, and the writer's name is stored with the row.
    expectColumns(vitals[0], {{"KANGONO", "1"},
                              {"TAION", DbNull},
                              {"KETUATU", DbNull},
                              {"KETUATU_L", DbNull},
                              {"MYAKUHAKU", DbNull},
                              {"KANGODATA", "入浴を拒否"},
                              {"V_KANREN", "0"},
                              {"STAFF_NAME", "山田"},
                              {"TIME_STRING", "--:--"}});
}

TEST_F(CaseInTest, EmptySaveStoresNothingAndResetsOnlyAfterAnEarlierInsertSucceeded) {
    showing([&](TCase_InF* f) {
        choose(f->CBox_Staff, "山田");
        choose(f->CBox_Koumoku, "入浴");
        // A writer and an item but no text and no vital value: no box and nothing stored.
        click(f->Btn_In_OK);
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(f->CBox_Koumoku->currentText(), "入浴"); // no insert succeeded yet in this run

        fillCare(f, "一件目");
        click(f->Btn_In_OK);
        // After a successful insert, the same empty save resets the item but keeps the writer.
        choose(f->CBox_Koumoku, "入浴");
        click(f->Btn_In_OK);
        // The only box is the confirmation of 一件目; the empty save adds none.
        EXPECT_EQ(messages.texts(), QStringList({Saved}));
        EXPECT_TRUE(f->CBox_Koumoku->currentText().isEmpty());
        EXPECT_EQ(f->CBox_Staff->currentText(), "佐々木");
    });
    EXPECT_EQ(caseRows().size(), 1u);
    EXPECT_TRUE(vitalRows().empty());
}

// day and time are typed into Edit_Day_1 and Edit_Time_1, and the item is typed into the combo's
// edit. message is the only box expected, and dayAfter and timeAfter are the edits' texts after
// the refused click.
struct StopCase {
    const char* name;
    const char* day;
    const char* time;
    const char* writer; // nullptr: none chosen
    const char* item;
    QString message;
    const char* dayAfter;
    const char* timeAfter;
};

// Lets gtest print the case's name rather than the struct's bytes when a case fails.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class CaseInStopTest : public CaseInTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CaseInStopTest, ChecksStopTheSaveBeforeAnythingIsStored) {
    const StopCase& c = GetParam();
    showing([&](TCase_InF* f) {
        if (c.writer)
            choose(f->CBox_Staff, c.writer);
        // Typed, not chosen, so the empty string of NoItem leaves no item at all.
        f->CBox_Koumoku->setEditText(c.item);
        f->Edit_Day_1->setText(c.day);
        f->Edit_Time_1->setText(c.time);
        f->Memo1->setPlainText("本文");
        // A vital value is filled too, so the test proves neither part is stored.
        fillVital(f, "36.8", "", "", "", "");
        click(f->Btn_In_OK);
        EXPECT_EQ(messages.texts(), QStringList({c.message}));
        // A day or time failure resets the day to the form's starting day and clears the time. A
        // missing writer or item leaves both as typed.
        EXPECT_EQ(f->Edit_Day_1->text(), c.dayAfter);
        EXPECT_EQ(f->Edit_Time_1->text(), c.timeAfter);
        EXPECT_EQ(f->Memo1->toPlainText(), "本文");
        EXPECT_EQ(f->Edit_Taion->text(), "36.8");
    });
    EXPECT_TRUE(caseRows().empty());
    EXPECT_TRUE(vitalRows().empty());
}

// BadDay is 30 February, EmptyDay has no day at all, and BadTime is 25:00. The last two cases each
// have one missing choice.
INSTANTIATE_TEST_SUITE_P(
    Stops, CaseInStopTest,
    ::testing::Values(
        StopCase{"BadDay", "2024/02/30", "10:00", "山田", "食事", BadDayOrTime, "2024/05/20", ""},
        StopCase{"EmptyDay", "", "", "山田", "食事", BadDayOrTime, "2024/05/20", ""},
        StopCase{"BadTime", "2024/05/19", "25:00", "山田", "食事", BadDayOrTime, "2024/05/20", ""},
        StopCase{"NoWriter", "2024/05/19", "10:00", nullptr, "食事", NoWriter, "2024/05/19", "10:00"},
        StopCase{"NoItem", "2024/05/19", "10:00", "山田", "", NoItem, "2024/05/19", "10:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaseInTest, TextOverSixHundredSixtyBytesAsksAndALineBreakCountsTwo) {
    // 164 + 165 full-width characters around one line break: 328 + 2 + 330 = 660 bytes.
    const QString text660 = QString(164, QChar(0x3042)) + "\n" + QString(165, QChar(0x3044));
    // The byte count is asserted first, so the test rests on 164×2 + 2 for "\r\n" + 165×2 = 660,
    // as counted in cp932.
    ASSERT_EQ(platform::db::cp932Length(QString(text660).replace("\n", "\r\n")), 660);
    // One ASCII byte more, 661, crosses the limit and must raise the question.
    const QString text661 = text660 + "a";
    showing([&](TCase_InF* f) {
        fillCare(f, text660);
        click(f->Btn_In_OK);
        EXPECT_EQ(messages.texts(), QStringList({Saved}));

        messages.clear();
        fillCare(f, text661);
        // The answer is queued before the click that asks the question.
        messages.answer(Answer::Yes);
        click(f->Btn_In_OK);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, MessageKind::QuestionYesIgnore);
        EXPECT_EQ(messages.lastText(), TooLong);
        // Answering Yes returns to the input with nothing stored and nothing cleared.
        EXPECT_EQ(f->Memo1->toPlainText(), text661); // back to the input with everything kept
        EXPECT_EQ(f->CBox_Koumoku->currentText(), "排泄");

        messages.clear();
        // Ignore stores the long text anyway, after the same question.
        messages.answer(Answer::Ignore);
        click(f->Btn_In_OK);
        EXPECT_EQ(messages.texts(), QStringList({TooLong, Saved}));
    });
    const auto rows = caseRows();
    ASSERT_EQ(rows.size(), 2u);
    // Both rows store the line break as "\r\n".
    EXPECT_EQ(rows[0].at("CASEKIROKU"), QString(text660).replace("\n", "\r\n"));
    EXPECT_EQ(rows[1].at("CASEKIROKU"), QString(text661).replace("\n", "\r\n"));
}

// risk clicks R_Bton2; item and place are typed. firstListed is the item expected first once the
// kind is set, and the last three fields are the expected CASENAIYOIID, CASE_RISK and PLACE_CODE.
struct KindCase {
    const char* name;
    bool risk;
    const char* item;
    const char* place;
    const char* firstListed;
    const char* caseNaiyo;
    const char* caseRisk;
    const char* placeCode;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class CaseInKindTest : public CaseInTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // Calls CaseDataTest::SetUp directly, not CaseInTest::SetUp, so the extra item row exists
    // before the form is built and reads its lists.
    void SetUp() override {
        // The same item text under both kinds: the kind chooses the code.
        CaseDataTest::SetUp();
        execCase("insert into CASEBETU (CASENAIYOUID, CASENAIYOU, CASE_RISK) values (14, :t, 1)",
                 {{"t", QString("転倒")}});
        tolvek::CurrentNameCode = 1;
        form = std::make_unique<TCase_InF>(*dm);
    }
};

TEST_P(CaseInKindTest, KindsCodeTheItemListAndTheRecordOppositely) {
    const KindCase& c = GetParam();
    showing([&](TCase_InF* f) {
        choose(f->CBox_Staff, "山田");
        // A real click, so the kind's handler relists the items.
        if (c.risk)
            click(f->R_Bton2);
        EXPECT_EQ(f->R_Bton1->isChecked(), !c.risk);
        EXPECT_EQ(f->CBox_Koumoku->itemText(0), c.firstListed);
        f->CBox_Koumoku->setEditText(c.item);
        f->CBox_Basyo->setEditText(c.place);
        f->Memo1->setPlainText("内容");
        click(f->Btn_In_OK);
        // Whatever kind was saved under, the reset goes back to R_Bton1.
        EXPECT_TRUE(f->R_Bton1->isChecked()); // the reset returns to care records
    });
    const auto rows = caseRows();
    ASSERT_EQ(rows.size(), 1u);
    expectColumns(rows[0],
                  {{"CASENAIYOIID", c.caseNaiyo}, {"CASE_RISK", c.caseRisk}, {"PLACE_CODE", c.placeCode}});
}

// Traced: 転倒 under care gives 14 and under risk gives 8. The unknown 散歩 and 食事 under risk give 0.
// Place 浴室 gives 3, while an empty place or 屋上 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CaseInKindTest,
    ::testing::Values(KindCase{"CareItem", false, "転倒", "浴室", "その他", "14", "0", "3"},
                      KindCase{"RiskItem", true, "転倒", "浴室", "転倒", "8", "1", "3"},
                      KindCase{"TypedItemNoPlace", false, "散歩", "", "その他", "0", "0", "0"},
                      KindCase{"CareItemUnderRisk", true, "食事", "屋上", "転倒", "0", "1", "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A kind option acts only when it becomes chosen: choosing the other kind clears the item and
// lists that kind's items; clicking the chosen one again leaves the item as it is.
TEST_F(CaseInTest, KindOptionActsOnlyWhenItBecomesChosen) {
    execCase("insert into CASEBETU (CASENAIYOUID, CASENAIYOU, CASE_RISK) values (14, :t, 1)",
             {{"t", QString("転倒")}});
    showing([&](TCase_InF* f) {
        choose(f->CBox_Koumoku, "排泄");
        // Clicking the option that is already chosen leaves the chosen item.
        click(f->R_Bton1);
        EXPECT_TRUE(f->R_Bton1->isChecked());
        EXPECT_EQ(f->CBox_Koumoku->currentText(), "排泄");

        // Choosing the other kind clears the item and puts the risk list first.
        click(f->R_Bton2);
        EXPECT_FALSE(f->R_Bton1->isChecked());
        EXPECT_TRUE(f->CBox_Koumoku->currentText().isEmpty());
        EXPECT_EQ(f->CBox_Koumoku->itemText(0), "転倒");
        f->CBox_Koumoku->setEditText("転倒");
        // Clicking R_Bton2 again keeps the typed 転倒.
        click(f->R_Bton2);
        EXPECT_EQ(f->CBox_Koumoku->currentText(), "転倒");

        // Saved under the kind still chosen.
        choose(f->CBox_Staff, "山田");
        f->Memo1->setPlainText("つまずき");
        click(f->Btn_In_OK);
        EXPECT_TRUE(f->R_Bton1->isChecked());
        EXPECT_EQ(f->CBox_Koumoku->itemText(0), "その他"); // back to the care items
    });
    const auto rows = caseRows();
    ASSERT_EQ(rows.size(), 1u);
    // The same codes as the RiskItem case: 8 and risk 1.
    expectColumns(rows[0], {{"CASENAIYOIID", "8"}, {"CASE_RISK", "1"}});
}

TEST_F(CaseInTest, DayEditsNormaliseAndMirrorOnEnterAndTimesMirrorUnchanged) {
    showing([&](TCase_InF* f) {
        f->Edit_Day_2->clear();
        // Typed unpadded; Return pads it and copies it to the other day edit.
        QTest::keyClicks(f->Edit_Day_2, "2005/1/5");
        QTest::keyClick(f->Edit_Day_2, Qt::Key_Return);
        EXPECT_EQ(f->Edit_Day_2->text(), "2005/01/05");
        EXPECT_EQ(f->Edit_Day_1->text(), "2005/01/05");

        f->Edit_Day_1->clear();
        QTest::keyClicks(f->Edit_Day_1, "2006/12/31");
        // The keypad Enter acts like Return.
        QTest::keyClick(f->Edit_Day_1, Qt::Key_Enter);
        EXPECT_EQ(f->Edit_Day_2->text(), "2006/12/31");

        QTest::keyClicks(f->Edit_Time_1, "9:5");
        QTest::keyClick(f->Edit_Time_1, Qt::Key_Return);
        // Times are copied to the other edit exactly as typed, with no padding.
        EXPECT_EQ(f->Edit_Time_2->text(), "9:5");
        f->Edit_Time_2->setText("18:30");
        QTest::keyClick(f->Edit_Time_2, Qt::Key_Return);
        EXPECT_EQ(f->Edit_Time_1->text(), "18:30");

        // Letters are dropped; the date keys pass.
        f->Edit_Day_1->clear();
        // Letters are dropped while digits, ':', '.' and '/' pass, so "2a0b0:7.x/" becomes
        // "200:7./".
        QTest::keyClicks(f->Edit_Day_1, "2a0b0:7.x/");
        EXPECT_EQ(f->Edit_Day_1->text(), "200:7./");
        f->Edit_Taion->clear();
        // The temperature edit filters keys the same way.
        QTest::keyClicks(f->Edit_Taion, "3x6.5/");
        EXPECT_EQ(f->Edit_Taion->text(), "36.5");

        // A day that does not exist: the conversion error, the text as typed.
        f->Edit_Day_1->setText("2005/13/1");
        QTest::keyClick(f->Edit_Day_1, Qt::Key_Return);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(messages.lastText(), "'2005/13/1' は有効な日付ではありません");
        EXPECT_EQ(f->Edit_Day_1->text(), "2005/13/1");
        EXPECT_EQ(f->Edit_Day_2->text(), "2006/12/31");

        // Left unchanged, again and again: told once. Ctrl+A and a new day replace the old one.
        for (int i = 0; i < 2; ++i) {
            f->Edit_Day_1->setFocus();
            f->Edit_Time_1->setFocus();
        }
        EXPECT_EQ(messages.count(), 1);
        f->Edit_Day_1->setFocus();
        // Ctrl+A selects the old text, so typing replaces it, and leaving then reports the new bad
        // day.
        QTest::keyClick(f->Edit_Day_1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f->Edit_Day_1, "2005/2/30");
        f->Edit_Time_1->setFocus();
        EXPECT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.lastText(), "'2005/2/30' は有効な日付ではありません");
    });
}

TEST_F(CaseInTest, LeavingADayEditNormalisesIt) {
    showing([&](TCase_InF* f) {
        f->Edit_Day_1->setFocus();
        f->Edit_Day_1->setText("2007/3/4");
        // Leaving the edit, not only Return, pads the day and copies it.
        f->Edit_Time_1->setFocus();
        EXPECT_EQ(f->Edit_Day_1->text(), "2007/03/04");
        EXPECT_EQ(f->Edit_Day_2->text(), "2007/03/04");
        f->Edit_Time_1->setText("7:00");
        // Leaving a time edit copies it unchanged as well.
        f->Memo1->setFocus();
        EXPECT_EQ(f->Edit_Time_2->text(), "7:00");
    });
}

TEST_F(CaseInTest, SavedDayIsTheNormalisedDayAlsoWithoutLeavingTheEdit) {
    showing([&](TCase_InF* f) {
        fillCare(f, "過去の記録");
        // The focus stays in the day edit until the click; the row still stores the padded day.
        f->Edit_Day_1->setText("2024/5/3");
        click(f->Btn_In_OK);
    });
    const auto rows = caseRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DAY_STRING"), "2024/05/03");
}

TEST_F(CaseInTest, ListsShowTheResidentsRecordsNewestFirst) {
    caseRecord({.day = Day(1), .text = "昨日一", .time = "08:00"});
    caseRecord({.day = Day(0), .text = "今日", .item = 8, .kind = 1});
    caseRecord({.day = Day(1), .text = "昨日二", .time = "07:00"});
    caseRecord({.nameCode = 2, .day = Day(0), .text = "他の人"});
    // This row has no RISKPLACE row, so it is not listed.
    caseRecord({.day = Day(0), .text = "場所なし", .place = 99}); // no RISKPLACE row: not listed
    execCase("insert into KANGODATA (KANGONO, NAMECODE, DAY_STRING, TIME_STRING, TAION) values (1, 1, :d, "
             "\"08:00\", 36.1)",
             {{"d", Day(0)}});
    execCase("insert into KANGODATA (KANGONO, NAMECODE, DAY_STRING, TIME_STRING, TAION) values (2, 1, :d, "
             "\"09:00\", 36.2)",
             {{"d", Day(0)}});
    execCase("insert into KANGODATA (KANGONO, NAMECODE, DAY_STRING, TIME_STRING, TAION) values (3, 1, :d, "
             "\"10:00\", 36.3)",
             {{"d", Day(1)}});
    // The other resident's row and the placeless row are both left out of the list.
    showing([&](TCase_InF* f) {
        QStringList texts, kinds;
        for (int r = 0; r < f->DBGrid1->rowCount(); ++r) {
            kinds << f->DBGrid1->cellText(r, 0);
            texts << f->DBGrid1->cellText(r, 4);
        }
        // 昨日二 (07:00, inserted later) sits above 昨日一 (08:00), so the time column does not set this
        // order within a day.
        EXPECT_EQ(texts, QStringList({"今日", "昨日二", "昨日一"}));
        // Column 0 shows the kind: リスク for kind 1, ケース otherwise.
        EXPECT_EQ(kinds, QStringList({"リスク", "ケース", "ケース"}));
        QStringList taion;
        for (int r = 0; r < f->DBGrid2->rowCount(); ++r)
            taion << f->DBGrid2->cellText(r, 2);
        // Today's vitals, 09:00 before 08:00, then yesterday's.
        EXPECT_EQ(taion, QStringList({"36.2", "36.1", "36.3"}));
    });
}

TEST_F(CaseInTest, OnlyRecordsOfTheLastThreeDaysOpenTheCorrection) {
    // caseRecord returns the record's number, checked below against CurrentCaseNo.
    const int recent = caseRecord({.day = Day(2), .text = "二日前"});
    caseRecord({.day = Day(3), .text = "三日前"});
    showing([&](TCase_InF* f) {
        ASSERT_EQ(f->DBGrid1->rowCount(), 2);
        // Row 1 is the record from three days ago, since the list is newest first.
        doubleClickRecord(f, 1); // three days ago
        EXPECT_EQ(messages.texts(), QStringList({TooOld}));
        // The refusal leaves SkipManagerCheck at 0.
        EXPECT_EQ(tolvek::SkipManagerCheck, 0);

        // The correction dialog's handler is queued before the double-click that opens it.
        modal.then(as<forms::TNaiyo_TeiseF>([&](forms::TNaiyo_TeiseF* c) {
            EXPECT_EQ(tolvek::CurrentCaseNo, recent);
            EXPECT_EQ(c->Memo_Case->toPlainText(), "二日前");
            c->Memo_Case->setPlainText("二日前（訂正）");
            c->ComboBox1->setCurrentIndex(0);
            click(c->Btn_OK);
        }));
        doubleClickRecord(f, 0);
        // SkipManagerCheck is 1 after a correction while the form is shown, and cancelling the
        // form puts it back to 0.
        EXPECT_EQ(tolvek::SkipManagerCheck, 1);
        EXPECT_EQ(f->DBGrid1->cellText(0, 4), "二日前（訂正）"); // the list was reloaded

        click(f->Btn_Cansel);
        EXPECT_EQ(tolvek::SkipManagerCheck, 0);
    });
    // modal.shown records each modal form in order: only the correction opened over this form.
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::TCase_InF", "forms::TNaiyo_TeiseF"}));
}

TEST_F(CaseInTest, DoubleClickOnAnEmptyListIsRefused) {
    showing([&](TCase_InF* f) {
        // Called directly, since an empty grid has no cell to click.
        f->DBGrid1DblClick();
        EXPECT_EQ(messages.texts(), QStringList({TooOld}));
    });
}

TEST_F(CaseInTest, OtherResidentKeepsTheWriterAndCancellingKeepsTheResident) {
    // The picker must outlive its use, so the global pointer is cleared at the end of the test.
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    tolvek::Name_GF = &picker;
    caseRecord({.nameCode = 2, .day = Day(0), .text = "加藤さんの記録"});
    showing([&](TCase_InF* f) {
        choose(f->CBox_Staff, "佐々木");
        f->Memo1->setPlainText("消える");
        // Cancelling the picker keeps resident 1 but still clears the record text.
        modal.then(as<forms::TName_GF>([](forms::TName_GF* p) { click(p->Btn_Cansel); }));
        click(f->Btn_Change);
        EXPECT_EQ(f->Label_NameCode->text(), "1");
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());

        modal.then(as<forms::TName_GF>([](forms::TName_GF* p) {
            ASSERT_EQ(p->ListBox1->count(), 2);
            p->ListBox1->setCurrentRow(1);
            click(p->Btn_Select);
        }));
        // A double-click on the name opens the same picker as Btn_Change.
        QTest::mouseDClick(f->Edit_Name, Qt::LeftButton);
        EXPECT_EQ(f->Label_NameCode->text(), "2");
        EXPECT_EQ(f->Edit_Name->text(), "加藤");
        // The writer survives the change of resident, and the list is read again for resident 2.
        EXPECT_EQ(f->CBox_Staff->currentText(), "佐々木");
        ASSERT_EQ(f->DBGrid1->rowCount(), 1);
        EXPECT_EQ(f->DBGrid1->cellText(0, 4), "加藤さんの記録");
    });
    tolvek::Name_GF = nullptr;
}

// A bad measurement is found before the first insert: nothing is stored, nothing is lost, and the
// corrected save stores the record once.
TEST_F(CaseInTest, BadVitalValueStoresNothingAndTheCorrectedSaveStoresOnce) {
    struct Bad {
        // A pointer to member, so one loop can put a bad value into each of the four edits.
        QLineEdit* TCase_InF::*edit;
        const char* text;
        const char* message;
    };
    const Bad bads[] = {
        {&TCase_InF::Edit_Ketuatu_T, "120.5", "'120.5' は有効な整数値ではありません"},
        {&TCase_InF::Edit_Ketuatu_U, "99999999999", "'99999999999' は有効な整数値ではありません"},
        {&TCase_InF::Edit_Myaku, "7.2", "'7.2' は有効な整数値ではありません"},
        {&TCase_InF::Edit_Taion, "36..5", "'36..5' は有効な数値ではありません"}};
    showing([&](TCase_InF* f) {
        fillCare(f, "測定あり");
        for (const Bad& b : bads) {
            messages.clear();
            // Every value is refilled on each pass, so only the one edit under test holds a bad
            // value.
            fillVital(f, "36.5", "120", "80", "70", "");
            (f->*b.edit)->setText(b.text);
            click(f->Btn_In_OK);
            ASSERT_EQ(messages.count(), 1) << b.text;
            EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
            EXPECT_EQ(messages.lastText(), b.message);
            EXPECT_EQ(f->Memo1->toPlainText(), "測定あり");
            EXPECT_EQ((f->*b.edit)->text(), b.text);
        }
        // Checked while the form is still open: no care row was written ahead of the failed vital
        // check.
        EXPECT_TRUE(caseRows().empty());
        EXPECT_TRUE(vitalRows().empty());

        messages.clear();
        // Valid values again, and the same text now stores once.
        fillVital(f, "36.5", "120", "80", "70", "");
        click(f->Btn_In_OK);
        EXPECT_EQ(messages.texts(), QStringList({Saved, VitalSaved}));
    });
    EXPECT_EQ(caseRows().size(), 1u);
    EXPECT_EQ(vitalRows().size(), 1u);
}

TEST_F(CaseInTest, RemarkTooLongOrNotShiftJisStoresNothing) {
    showing([&](TCase_InF* f) {
        fillCare(f, "備考つき");
        // 21 full-width characters are 42 bytes, over the 40 the box allows.
        f->Edit_Other->setText(QString(21, QChar(0x3042))); // 42 bytes
        click(f->Btn_In_OK);
        EXPECT_EQ(messages.texts(),
                  QStringList({"「バイタル情報　備考」が長すぎます。全角20文字（半角40文字）以内で入力してください。"}));
        messages.clear();
        // 20 characters are exactly 40 bytes and pass, so the next box comes from the emoji in the
        // record text.
        f->Edit_Other->setText(QString(20, QChar(0x3042)));
        f->Memo1->setPlainText("絵文字😀");
        click(f->Btn_In_OK);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastText().contains("保存できない文字")) << messages.lastText().toStdString();
        EXPECT_EQ(f->Memo1->toPlainText(), "絵文字😀");
    });
    EXPECT_TRUE(caseRows().empty());
    EXPECT_TRUE(vitalRows().empty());
}

// One click stores its care record and its vital row together or not at all: when either insert
// fails nothing of the click is stored, nothing is confirmed and every input stays for another try.
struct FailedSaveCase {
    const char* name;
    // Passed to failInserts. The test expects an error box whose details contain "refused by the
    // test".
    const char* refusedTable;
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) {
    *os << c.name;
}

class CaseInFailedSaveTest : public CaseInTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(CaseInFailedSaveTest, StoresNothingOfTheClickAndKeepsEveryInput) {
    showing([&](TCase_InF* f) {
        // The first save takes link 1, so the refused click would take link 2.
        fillCare(f, "一件目");
        click(f->Btn_In_OK);
        ASSERT_EQ(f->vitalKanren(), 1);

        failInserts(GetParam().refusedTable);
        messages.clear();
        choose(f->CBox_Staff, "山田");
        // The risk kind and every other input differ from their reset state, so keeping them is
        // visible.
        click(f->R_Bton2);
        choose(f->CBox_Koumoku, "誤薬");
        choose(f->CBox_Basyo, "トイレ");
        f->CheckBox1->setChecked(true);
        f->Edit_Time_1->setText("11:15");
        f->Memo1->setPlainText("保存できない記録");
        fillVital(f, "37.2", "", "", "", "様子見");
        f->CheckBox2->setChecked(true);
        click(f->Btn_In_OK);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
        EXPECT_TRUE(messages.messages()[0].details.contains("refused by the test"));
        // Nothing is counted as saved, and the link is gone after the refused click.
        EXPECT_EQ(f->caseSaved(), 0);
        EXPECT_EQ(f->vitalKanren(), 0);
        EXPECT_EQ(f->Memo1->toPlainText(), "保存できない記録");
        EXPECT_TRUE(f->R_Bton2->isChecked());
        EXPECT_EQ(f->CBox_Koumoku->currentText(), "誤薬");
        EXPECT_EQ(f->CBox_Basyo->currentText(), "トイレ");
        EXPECT_TRUE(f->CheckBox1->isChecked());
        EXPECT_EQ(f->Edit_Time_1->text(), "11:15");
        EXPECT_EQ(f->Edit_Taion->text(), "37.2");
        EXPECT_EQ(f->Edit_Other->text(), "様子見");
        EXPECT_TRUE(f->CheckBox2->isChecked());
        EXPECT_EQ(f->CBox_Staff->currentText(), "山田");

        allowInserts(GetParam().refusedTable);
        messages.clear();
        // The same inputs, clicked again, now store both rows.
        click(f->Btn_In_OK);
        EXPECT_EQ(messages.texts(), QStringList({Saved, VitalSaved}));
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
        EXPECT_TRUE(f->Edit_Taion->text().isEmpty());
    });
    const auto cases = caseRows();
    ASSERT_EQ(cases.size(), 2u);
    // KANREN 2: the refused click used up no link number.
    expectColumns(cases[1], {{"CASEKIROKU", "保存できない記録"},
                             {"KANREN", "2"},
                             {"CASE_RISK", "1"},
                             {"CASENAIYOIID", "10"},
                             {"PLACE_CODE", "4"},
                             {"TIME_STRING", "11:15"},
                             {"CASEJYUUYOU", "y"},
                             {"STAFF_NAME", "山田"}});
    const auto vitals = vitalRows();
    ASSERT_EQ(vitals.size(), 1u);
    // The vital row links to KANREN 2 and carries the checked CHECK_1.
    expectColumns(vitals[0], {{"V_KANREN", "2"}, {"TAION", "37.2"}, {"CHECK_1", "y"}});
}

INSTANTIATE_TEST_SUITE_P(Refused, CaseInFailedSaveTest,
                         ::testing::Values(FailedSaveCase{"care_record", "CASEDATA"},
                                           FailedSaveCase{"vital_row", "KANGODATA"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The confirmation is shown only once the rows are committed: another connection sees them then.
TEST_F(CaseInTest, ConfirmationComesAfterTheCommit) {
    // On each box a second connection counts the rows of both tables, showing what others can see
    // when the box appears.
    struct SeenByOthers : platform::ui::MessageBackend {
        QString file;
        QStringList seen;
        platform::ui::Answer show(platform::ui::MessageKind, const QString& text) override {
            platform::db::Database other;
            other.setDatabaseName(file);
            platform::db::Query q(&other);
            q.setSql("select (select count(*) from CASEDATA) || '/' || (select count(*) from KANGODATA) "
                     "from RDB$DATABASE");
            q.open();
            seen << text + " " + q.field(0).asString();
            return platform::ui::Answer::Ok;
        }
    } observer;
    observer.file = dm->IBDB2_Case.databaseName();
    // The previous backend is put back after the showing, so later tests see their usual recorder.
    platform::ui::MessageBackend* const previous = platform::ui::setMessageBackend(&observer);
    showing([&](TCase_InF* f) {
        fillCare(f, "本文");
        fillVital(f, "36.5", "", "", "", "");
        click(f->Btn_In_OK);
    });
    platform::ui::setMessageBackend(previous);
    // "1/1" at both boxes: both rows were committed before the first confirmation.
    EXPECT_EQ(observer.seen, QStringList({Saved + " 1/1", VitalSaved + " 1/1"}));
}

// A commit the engine refuses (here a commit trigger; a full disk or a lost server alike) shows its
// error, stores nothing of the click and keeps the input.
TEST_F(CaseInTest, FailedCommitStoresNothingAndKeepsTheInput) {
    execCase("create exception E_COMMIT 'commit refused by the test'");
    // Fires only while a vital row with remark 'refuse' is pending, so only the click below is
    // refused.
    execCase("create trigger REFUSE_COMMIT on transaction commit as begin "
             "if (exists(select 1 from KANGODATA where KANGODATA = 'refuse')) then exception E_COMMIT; end");
    showing([&](TCase_InF* f) {
        fillCare(f, "本文");
        fillVital(f, "36.5", "", "", "", "refuse");
        click(f->Btn_In_OK);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
        // Text and details are both searched, since the engine's message may be in either.
        EXPECT_TRUE(messages.lastTextAndDetails().contains("commit refused by the test"))
            << messages.lastText().toStdString();
        EXPECT_EQ(f->caseSaved(), 0);
        EXPECT_EQ(f->Memo1->toPlainText(), "本文");
        EXPECT_EQ(f->Edit_Other->text(), "refuse");
    });
    EXPECT_TRUE(caseRows().empty());
    EXPECT_TRUE(vitalRows().empty());
}

// The vital part alone: a row that could not be stored keeps its values for another try; the care
// text is not saved there and is cleared either way.
TEST_F(CaseInTest, FailedVitalEntryAloneKeepsItsValues) {
    showing([&](TCase_InF* f) {
        // Set before the click, so the vital insert is refused from the start.
        failInserts("KANGODATA");
        choose(f->CBox_Staff, "山田");
        f->Edit_Time_2->setText("15:10");
        fillVital(f, "38.2", "140", "90", "88", "発熱");
        f->CheckBox2->setChecked(true);
        f->Memo1->setPlainText("保存されない");
        click(f->Btn_Vaital_In);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(f->caseSaved(), 0);
        // The record text is cleared even though the vital row failed.
        EXPECT_TRUE(f->Memo1->toPlainText().isEmpty());
        EXPECT_EQ(f->Edit_Taion->text(), "38.2");
        EXPECT_EQ(f->Edit_Myaku->text(), "88");
        EXPECT_EQ(f->Edit_Other->text(), "発熱");
        EXPECT_TRUE(f->CheckBox2->isChecked());
        EXPECT_EQ(f->Edit_Time_2->text(), "15:10");
        EXPECT_EQ(f->CBox_Staff->currentText(), "山田");

        // With inserts allowed again, the same values store and the inputs reset.
        allowInserts("KANGODATA");
        messages.clear();
        click(f->Btn_Vaital_In);
        EXPECT_EQ(messages.texts(), QStringList({VitalSaved}));
        EXPECT_TRUE(f->Edit_Taion->text().isEmpty());
        EXPECT_TRUE(f->Edit_Time_2->text().isEmpty());
        EXPECT_FALSE(f->CheckBox2->isChecked());
        EXPECT_EQ(f->DBGrid2->rowCount(), 1);
    });
    EXPECT_TRUE(caseRows().empty());
    const auto vitals = vitalRows();
    ASSERT_EQ(vitals.size(), 1u);
    expectColumns(vitals[0], {{"TAION", "38.2"},
                              {"KETUATU", "140"},
                              {"KETUATU_L", "90"},
                              {"MYAKUHAKU", "88"},
                              {"KANGODATA", "発熱"},
                              {"CHECK_1", "y"},
                              {"TIME_STRING", "15:10"},
                              {"V_KANREN", "0"}});
}

TEST_F(CaseInTest, VitalPartChecksItsOwnDayAndTime) {
    showing([&](TCase_InF* f) {
        choose(f->CBox_Staff, "山田");
        // 31 April does not exist, so the vital part's own day check stops the save.
        f->Edit_Day_2->setText("2024/04/31");
        f->Edit_Time_2->setText("12:00");
        fillVital(f, "36.0", "", "", "", "");
        click(f->Btn_Vaital_In);
        EXPECT_EQ(messages.texts(), QStringList({BadDayOrTime}));
        // As in the care part, the day is reset to the starting day and the time cleared, while
        // the values stay.
        EXPECT_EQ(f->Edit_Day_2->text(), "2024/05/20");
        EXPECT_TRUE(f->Edit_Time_2->text().isEmpty());
        EXPECT_EQ(f->Edit_Taion->text(), "36.0");

        messages.clear();
        // Index -1 clears the writer; the vital button then asks for one.
        f->CBox_Staff->setCurrentIndex(-1);
        click(f->Btn_Vaital_In);
        EXPECT_EQ(messages.texts(), QStringList({NoWriter}));
    });
    // Neither refused click stored a vital row.
    EXPECT_TRUE(vitalRows().empty());
}

} // namespace
