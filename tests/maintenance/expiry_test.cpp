// The care-insurance expiry lists on a pinned clock in 令和, the correction of one resident's expiry
// and care level, and the print of a list.
#include "DravolFixture.h"
#include "tests/support/PdfText.h"

#include "store/Expiry.h"
#include "maintenance/TMainF.h"
#include "forms/TYukouChangeF.h"
#include "forms/TYuukouKigen_F.h"
#include "platform/calendar/Clock.h"
#include "platform/report/Hooks.h"
#include "platform/report/Preview.h"

#include "forms/TName_GF.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <array>

using forms::TYukouChangeF;
using forms::TYuukouKigen_F;
using platform::ui::as;

namespace {

// Tests the care-insurance expiry lists and the correction form against resident rows written
// straight into the name file. SetUp pins the clock to a mid-December day and swaps the preview
// hook, so each previewed report's pages are stored in previews instead of being shown; TearDown
// clears both before the base teardown. The helpers add residents with an expiry text and
// insurance number and add care levels. showing runs a test body on the list form while it is
// shown modally, and stored and level read columns back. The one free test checks the month
// patterns and the expired bound on their own.
class ExpiryTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        // Every list window below is reckoned from this date, so the residents' dates are chosen
        // around it.
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); // 令和08年12月
        platform::report::resetHooks();
        // Keeping the pages here keeps printing from opening a window; tests read them back with
        // dumpPages.
        platform::report::hooks().showPreview = [this](platform::report::PreviewDialog& d) {
            previews.push_back(d.pages());
        };
    }
    void TearDown() override {
        // Cleared here so the pinned date does not reach later tests.
        platform::calendar::setNow({});
        platform::report::resetHooks();
        DravolTest::TearDown();
    }

    // kaigoNo defaults to K and the code, e.g. code 3 gives K3, which is how the expected lines
    // name each resident; shown is passed to insertResident, 0 making the resident hidden.
    void addInsured(int code, const QString& name, const QVariant& endDate, int shown = 1,
                    const QString& kaigoNo = QString()) {
        insertResident(code, name, "ﾃｽﾄ", shown);
        // endDate is a QVariant so that an empty text and a NULL can be stored as separate cases.
        execName(
            "update NAME set WEL_END_DATE = :d, KAIGONO = :k where NAME_CODE = :c",
            {{"d", endDate}, {"k", kaigoNo.isEmpty() ? QString("K%1").arg(code) : kaigoNo}, {"c", code}});
    }
    void addLevel(int code, int level) {
        execName("insert into JYOHOU (NAME_CODE, KAOGODO_CODE) values (:c, :l)", {{"c", code}, {"l", level}});
    }
    // Residents in each window, of the previous era, with an empty and a NULL expiry, and hidden.
    void addResidents() {
        // Due later this month.
        addInsured(1, "山田花子", "令和08年12月20日");
        addInsured(2, "川上一郎", "令和08年12月03日"); // earlier this month: still this month's
        // The last day of next month, so it is listed under next month.
        addInsured(3, "佐藤次郎", "令和09年01月31日");
        // The first day of the month after next.
        addInsured(4, "鈴木三郎", "令和09年02月01日");
        // The day before this month began, so already expired.
        addInsured(5, "高橋四郎", "令和08年11月30日");
        // A date in the previous era, also expired.
        addInsured(6, "田中五郎", "平成30年03月31日");
        addInsured(7, "伊藤六郎", "");
        // A NULL expiry appears in no list, unlike the empty text above, which the expired list
        // shows first.
        addInsured(8, "渡辺七郎", QVariant());
        // Due this month but hidden, so no list shows it.
        addInsured(9, "中村八郎", "令和08年12月10日", 0);
        // Beyond the month after next, so it is in no list.
        addInsured(10, "小林九郎", "令和09年03月01日");
    }
    static QStringList lines(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // fn runs on the form while it is shown modally; the form is built with the current resident
    // code.
    void showing(const std::function<void(TYuukouKigen_F*)>& fn) {
        modal.then(as<TYuukouKigen_F>(fn));
        platform::ui::showModal(new TYuukouKigen_F(dm->files(), dravol::CurrentNameCode), nullptr);
    }
    // column is pasted into the SQL text, so only column names written in the tests may be passed.
    QString stored(int code, const char* column) {
        return scalar(dm->IBDB1_Name, QString("select %1 from NAME where NAME_CODE = :c").arg(column),
                      {{"c", code}})
            .toString();
    }
    int level(int code) {
        return scalar(dm->IBDB1_Name, "select KAOGODO_CODE from JYOHOU where NAME_CODE = :c", {{"c", code}})
            .toInt();
    }

    std::vector<platform::report::Pages> previews;
};

// The month is written in the era that holds it. From 2019-04-10, no months ahead stays 平成31年04月,
// while one ahead is May, the first 令和 month. From 2019-03-31, two ahead also gives 令和01年05月, and
// 2026-12-31 plus two gives 令和09年02月, not a later month. The day is left as two underscores.
TEST(ExpiryPatterns, EachMonthInItsOwnEra) {
    struct Case {
        QDate today;
        int ahead;
        const char* pattern;
    };
    const Case cases[] = {
        {QDate(2026, 12, 14), 0, "令和08年12月__日"}, {QDate(2026, 12, 14), 1, "令和09年01月__日"},
        {QDate(2026, 12, 31), 2, "令和09年02月__日"}, {QDate(2019, 4, 10), 0, "平成31年04月__日"},
        {QDate(2019, 4, 10), 1, "令和01年05月__日"},  {QDate(2019, 3, 31), 2, "令和01年05月__日"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store::ExpiryMonthPattern(c.today, c.ahead), QString::fromUtf8(c.pattern))
            << c.today.toString().toStdString() << " +" << c.ahead;
    // The bound is the first day of today's month, written in that month's era.
    EXPECT_EQ(store::ExpiredBound(QDate(2026, 12, 14)), "令和08年12月01日");
    EXPECT_EQ(store::ExpiredBound(QDate(2019, 5, 15)), "令和01年05月01日");
}

// Built without residents and without being shown, so only captions, sizes and empty lists are
// checked.
TEST_F(ExpiryTest, ConstructionShowsFourEmptyListsAndThreePrintButtons) {
    TYuukouKigen_F f(dm->files(), dravol::CurrentNameCode);
    EXPECT_EQ(f.windowTitle(), "介護保険の有効期限");
    EXPECT_EQ(f.size(), QSize(800, 600));
    const std::pair<const char*, const char*> captions[] = {
        {"Label1", "有効期限の管理"},
        {"Label4", "当月が有効期限"},
        {"Label5", "来月が有効期限"},
        {"Label6", "再来月が有効期限"},
        {"Label2", "有効期限が終了している利用者"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(f.findChild<QLabel*>(name)->text(), text) << name;
    EXPECT_EQ(f.findChild<QPushButton*>("Button1")->text(), "戻　る");
    for (const char* name : {"Btn_0", "Btn_1", "Btn_2"})
        EXPECT_EQ(f.findChild<QPushButton*>(name)->text(), "印　刷") << name;
    for (const char* name : {"ListBox_A", "ListBox_B", "ListBox_C", "ListBox_X"})
        EXPECT_EQ(f.findChild<QListWidget*>(name)->count(), 0) << name;
}

TEST_F(ExpiryTest, ListsOfThisMonthTheNextTwoAndTheExpired) {
    addResidents();
    showing([&](TYuukouKigen_F* f) {
        // Each line is the expiry text, the insurance number and the name, each joined by space,
        // space, colon, space, space. The order is not by date: the 20th comes before the 3rd.
        EXPECT_EQ(lines(f->ListBox_A), QStringList({"令和08年12月20日  :  K1  :  山田花子",
                                                    "令和08年12月03日  :  K2  :  川上一郎"}));
        EXPECT_EQ(lines(f->ListBox_B), QStringList({"令和09年01月31日  :  K3  :  佐藤次郎"}));
        EXPECT_EQ(lines(f->ListBox_C), QStringList({"令和09年02月01日  :  K4  :  鈴木三郎"}));
        // The empty text sorts first; the previous era's texts sort before 令和's, as in the database.
        EXPECT_EQ(lines(f->ListBox_X),
                  QStringList({"  :  K7  :  伊藤六郎", "平成30年03月31日  :  K6  :  田中五郎",
                               "令和08年11月30日  :  K5  :  高橋四郎"}));
    });
    // Filling the lists raises no message, even for the empty and NULL expiries.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ExpiryTest, ClickingOneListTakesTheHighlightOffTheOthers) {
    addResidents();
    showing([&](TYuukouKigen_F* f) {
        QTest::mouseClick(f->ListBox_A->viewport(), Qt::LeftButton, {},
                          f->ListBox_A->visualItemRect(f->ListBox_A->item(0)).center());
        EXPECT_EQ(f->ListBox_A->selectedItems().size(), 1);
        // Picking the second expired line takes the highlight off this month's list, as the checks
        // below show.
        QTest::mouseClick(f->ListBox_X->viewport(), Qt::LeftButton, {},
                          f->ListBox_X->visualItemRect(f->ListBox_X->item(1)).center());
        EXPECT_TRUE(f->ListBox_A->selectedItems().isEmpty());
        EXPECT_EQ(f->ListBox_X->selectedItems().size(), 1);
    });
}

// The code comes with the line: a hidden resident of the same name, stored first, is not the one
// corrected.
TEST_F(ExpiryTest, DoubleClickCorrectsTheResidentOfTheLineNotANamesake) {
    // Added first, hidden, with a this-month date that the correction must leave alone.
    addInsured(20, "山田花子", "令和08年12月05日", 0);
    addResidents();
    addLevel(1, 2);
    showing([&](TYuukouKigen_F* f) {
        modal.then(as<TYukouChangeF>([&](TYukouChangeF* c) {
            EXPECT_EQ(c->Label_Name_No->text(), "1");
            EXPECT_EQ(c->Edit_K_No->text(), "K1");
            // Year 9, month 1, day 5 are typed without padding and come back stored as
            // 令和09年01月05日.
            c->Edit_New_Nenn->setText("9");
            c->Edit_New_Tuki->setText("1");
            c->Edit_New_Hi->setText("5");
            QTest::mouseClick(c->Btn_OK, Qt::LeftButton);
            EXPECT_FALSE(c->isVisible());
        }));
        const QPoint at = f->ListBox_A->visualItemRect(f->ListBox_A->item(0)).center();
        QTest::mouseClick(f->ListBox_A->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(f->ListBox_A->currentRow(), 0);
        QTest::mouseDClick(f->ListBox_A->viewport(), Qt::LeftButton, {}, at);
        // Every queued handler has run, so the double-click did open the correction form.
        EXPECT_EQ(modal.pending(), 0u);
        // The lists are read again: the resident stands under next month with the stored date.
        EXPECT_EQ(lines(f->ListBox_A), QStringList({"令和08年12月03日  :  K2  :  川上一郎"}));
        EXPECT_EQ(lines(f->ListBox_B).filter("山田花子"), QStringList({"令和09年01月05日  :  K1  :  山田花子"}));
    });
    EXPECT_EQ(stored(1, "WEL_END_DATE"), "令和09年01月05日");
    // The hidden namesake keeps its date, and the current resident code ends on the corrected
    // resident.
    EXPECT_EQ(stored(20, "WEL_END_DATE"), "令和08年12月05日");
    EXPECT_EQ(dravol::CurrentNameCode, 1);
}

TEST_F(ExpiryTest, CorrectionFromTheExpiredListRefillsAllFour) {
    addResidents();
    // Code 5 is the third expired line, the one picked below, so it gets a level for the
    // correction form to read.
    addLevel(5, 1);
    showing([&](TYuukouKigen_F* f) {
        modal.then(as<TYukouChangeF>([&](TYukouChangeF* c) {
            EXPECT_EQ(c->Edit_Name->text(), "高橋四郎");
            // 令和08年12月24日 falls later this month, so the resident moves from the expired list to
            // this month's: 2 lines become 3 there, and 3 become 2 in the expired list.
            c->Edit_New_Nenn->setText("08");
            c->Edit_New_Tuki->setText("12");
            c->Edit_New_Hi->setText("24");
            c->Btn_OKClick();
        }));
        f->ListBox_X->setCurrentRow(2);
        f->ListBox_XDblClick();
        EXPECT_EQ(lines(f->ListBox_A).size(), 3);
        EXPECT_EQ(lines(f->ListBox_X).size(), 2);
        // No line highlighted: nothing opens, the lists are refilled all the same.
        f->ListBox_X->clearSelection();
        f->ListBox_XDblClick();
        // Over both double-clicks, only one correction form was shown.
        EXPECT_EQ(modal.shown().filter("TYukouChangeF").size(), 1);
    });
}

TEST_F(ExpiryTest, CorrectionShowsTheOldExpiryInItsOwnEraAndTheStoredLevel) {
    addInsured(6, "田中五郎", "平成30年03月31日");
    addLevel(6, 2);
    // The correction form reads the resident whose code it is given, here 6.
    dravol::CurrentNameCode = 6;
    TYukouChangeF c(dm->files(), dravol::CurrentNameCode);
    EXPECT_EQ(c.windowTitle(), "介護保険有効期限メンテナンス");
    EXPECT_EQ(c.size(), QSize(400, 300));
    EXPECT_EQ(c.Label1->text(), "介護保険の有効期限の変更");
    EXPECT_EQ(c.Btn_OK->text(), "変　更");
    EXPECT_EQ(c.Btn_No->text(), "キャンセル");
    EXPECT_EQ(c.Btn_Close->text(), "戻　る");
    EXPECT_EQ(c.Edit_Name->text(), "田中五郎");
    EXPECT_EQ(c.Edit_K_No->text(), "K6");
    // The old date is split into era, year, month and day and keeps its older era's name, while
    // the new era is fixed to 令和 and cannot be edited.
    EXPECT_EQ(QStringList({c.Edit_Old_Warki->text(), c.Edit_Old_Nenn->text(), c.Edit_Old_Tuki->text(),
                           c.Edit_Old_Hi->text()}),
              QStringList({"平成", "30", "03", "31"}));
    EXPECT_EQ(c.Edit_New_Warki->text(), "令和");
    EXPECT_TRUE(c.Edit_New_Warki->isReadOnly());
    // Stored level 2 selects the combo's index 2 and fills the level text; the combo holds 7
    // entries.
    EXPECT_EQ(c.Edit_Kaigo->text(), "要介護３");
    EXPECT_EQ(c.ComboBox1->count(), 7);
    EXPECT_EQ(c.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ExpiryTest, WrongDatesAndAMissingLevelStoreNothing) {
    addInsured(3, "佐藤次郎", "令和09年01月31日");
    dravol::CurrentNameCode = 3; // no JYOHOU row: no level to preselect
    modal.then(as<TYukouChangeF>([&](TYukouChangeF* c) {
        EXPECT_EQ(c->ComboBox1->currentIndex(), -1);
        EXPECT_TRUE(c->Edit_Kaigo->text().isEmpty());
        // The last column: the era's range that follows the message for a day before 令和 began.
        const std::array<const char*, 4> wrong[] = {{"9", "13", "1", ""},
                                                    {"9", "4", "31", ""},
                                                    {"", "1", "1", ""},
                                                    {"9", "2", "", ""},
                                                    {"1", "4", "30", "\n令和の日付は令和元年5月1日からです"}};
        // Month 13, April 31, an empty year and an empty day are each refused with the same
        // message; year 1, April 30 also gets the era's range line.
        for (const auto& [y, m, d, range] : wrong) {
            c->Edit_New_Nenn->setText(y);
            c->Edit_New_Tuki->setText(m);
            c->Edit_New_Hi->setText(d);
            messages.clear();
            c->Btn_OKClick();
            EXPECT_EQ(messages.texts(),
                      QStringList{QString::fromUtf8("日付が間違っています") + QString::fromUtf8(range)})
                << y << "/" << m << "/" << d;
        }
        // A valid date with no level chosen is still refused, and the form keeps what was typed.
        c->Edit_New_Nenn->setText("5");
        c->Edit_New_Tuki->setText("3");
        c->Edit_New_Hi->setText("1");
        messages.clear();
        c->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"新しい要介護度を選んでください"});
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->Edit_New_Nenn->text(), "5");
        // Btn_No clears the new date but leaves the form open, so the stored expiry checked after
        // the form closes is untouched.
        c->Btn_NoClick();
        EXPECT_TRUE(c->Edit_New_Nenn->text().isEmpty());
        EXPECT_TRUE(c->isVisible());
    }));
    platform::ui::showModal(new TYukouChangeF(dm->files(), dravol::CurrentNameCode), nullptr);
    EXPECT_EQ(stored(3, "WEL_END_DATE"), "令和09年01月31日");
}

TEST_F(ExpiryTest, SavedDateHasTwoDigitsAndTheChosenLevel) {
    addInsured(1, "山田花子", "令和08年12月20日");
    addLevel(1, 0);
    dravol::CurrentNameCode = 1;
    modal.then(as<TYukouChangeF>([&](TYukouChangeF* c) {
        // The new year box takes focus; the check is waived when no window is active, since focus
        // is only given within an active window.
        EXPECT_TRUE(c->Edit_New_Nenn->hasFocus() || !QApplication::activeWindow());
        // The letter is dropped as it is typed, so 1a0 leaves 10.
        QTest::keyClicks(c->Edit_New_Nenn, "1a0");
        EXPECT_EQ(c->Edit_New_Nenn->text(), "10");
        c->Edit_New_Nenn->setText("5");
        c->Edit_New_Tuki->setText("3");
        c->Edit_New_Hi->setText("1");
        // Index 4 is stored as level 4, as the check after the form closes reads.
        c->ComboBox1->setCurrentIndex(4);
        c->Btn_OKClick();
    }));
    platform::ui::showModal(new TYukouChangeF(dm->files(), dravol::CurrentNameCode), nullptr);
    // Year 5, month 3, day 1 are stored padded to two digits, as 令和05年03月01日.
    EXPECT_EQ(stored(1, "WEL_END_DATE"), "令和05年03月01日");
    EXPECT_EQ(level(1), 4);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ExpiryTest, UnreadableOldExpiryIsSaidAndTheFormOpens) {
    addInsured(1, "山田花子", "12月まで");
    dravol::CurrentNameCode = 1;
    TYukouChangeF c(dm->files(), dravol::CurrentNameCode);
    // A stored expiry that is not a date is named in one message when the form is built; the old
    // year box stays empty, yet the resident is still shown.
    EXPECT_EQ(messages.texts(), QStringList{"有効期限「12月まで」は日付として読めません"});
    EXPECT_TRUE(c.Edit_Old_Nenn->text().isEmpty());
    EXPECT_EQ(c.Edit_Name->text(), "山田花子");
}

using testsupport::pdfText;

TEST_F(ExpiryTest, EachListPrintsItsResidentsUnderItsTitle) {
    addResidents();
    showing([&](TYuukouKigen_F* f) {
        // Btn_0 prints this month's list, whose two residents are checked below.
        QTest::mouseClick(f->Btn_0, Qt::LeftButton);
        ASSERT_EQ(previews.size(), 1u);
        const QString page = platform::report::dumpPages(previews[0]);
        const QStringList expected{
            "p1 text 10.0,12.0 ",
            "\"有効期限が　今月　の利用者\" 14pt bold",
            "\"2026/12/14\" 9pt right",
            "\"利用者名\"",
            "\"有効期限\"",
            "\"介護保険番号\"",
            "p1 text 14.0,35.0 58.0x5.1 \"山田花子\" 10pt clip",
            "p1 text 74.0,35.0 58.0x5.1 \"令和08年12月20日\" 10pt clip",
            "p1 text 134.0,35.0 60.0x5.1 \"K1\" 10pt clip",
            "p1 text 14.0,42.0 58.0x5.1 \"川上一郎\" 10pt clip",
        };
        for (const QString& e : expected)
            EXPECT_TRUE(page.contains(e)) << e.toStdString() << "\n" << page.toStdString();
        EXPECT_EQ(page.count("10pt clip"), 6);                     // two residents of three texts
        EXPECT_EQ(f->findChildren<QWidget*>("Print_F").size(), 0); // the host is freed

        QTest::mouseClick(f->Btn_2, Qt::LeftButton);
        ASSERT_EQ(previews.size(), 2u);
        const QString next = platform::report::dumpPages(previews[1]);
        EXPECT_TRUE(next.contains("\"有効期限が　再来月　の利用者\""));
        EXPECT_TRUE(next.contains("\"鈴木三郎\""));
        EXPECT_EQ(next.count("10pt clip"), 3);
        // The list's query stays where it was for the next double-click.
        EXPECT_EQ(f->IBSQL_P2.recNo(), 1);
    });
}

TEST_F(ExpiryTest, AnEmptyListStillPrintsItsTitleAndPdfHoldsTheLines) {
    addResidents();
    const QString file = QDir::current().filePath("expiry.pdf");
    // The PDF path is fixed here so no save dialog asks for one.
    platform::report::hooks().chooseSaveFile = [&](QWidget*, const QString&) { return file; };
    platform::report::hooks().showPreview = [&](platform::report::PreviewDialog& d) {
        previews.push_back(d.pages());
        // Only the second preview, this month's list, is sent to PDF; the first, the empty
        // next-month list, is only kept.
        if (previews.size() == 2)
            d.Btn_Pdf->click();
    };
    // Hiding code 3 empties next month's list, and a full ten-digit insurance number checks that
    // the PDF keeps the whole value.
    execName("update NAME set NAMEYN = 0 where NAME_CODE = 3");
    execName("update NAME set KAIGONO = \"1234567890\" where NAME_CODE = 1");
    showing([&](TYuukouKigen_F* f) {
        QTest::mouseClick(f->Btn_1, Qt::LeftButton);
        ASSERT_EQ(previews.size(), 1u);
        const QString empty = platform::report::dumpPages(previews[0]);
        EXPECT_TRUE(empty.contains("\"有効期限が　来月　の利用者\""));
        EXPECT_EQ(empty.count("10pt clip"), 0);
        QTest::mouseClick(f->Btn_0, Qt::LeftButton);
    });
    ASSERT_TRUE(QFile::exists(file));
    const QString text = pdfText(file);
    // The PDF's text must hold the title words, the headings, the printed date and both residents'
    // texts.
    for (const char* expected : {"有効期限が", "今月", "利用者名", "有効期限", "介護保険番号", "2026/12/14",
                                 "山田花子", "令和08年12月20日", "1234567890", "川上一郎"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

// Btn_Yuukou opens the lists. Btn_Yuukou_Chenge first opens the picker set in Name_GF, then the
// correction form for the code the pick set.
TEST_F(ExpiryTest, MenuButtonsOpenTheListsAndTheCorrectionOfAPickedResident) {
    addResidents();
    dravol::TMainF menu(*dm);
    EXPECT_TRUE(menu.Btn_Yuukou->isEnabled());
    EXPECT_TRUE(menu.Btn_Yuukou_Chenge->isEnabled());
    modal.then(as<TYuukouKigen_F>([](TYuukouKigen_F* f) { EXPECT_EQ(f->ListBox_A->count(), 2); }));
    QTest::mouseClick(menu.Btn_Yuukou, Qt::LeftButton);
    EXPECT_EQ(modal.shown(), QStringList{"forms::TYuukouKigen_F"});

    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1_Name, dravol::CurrentNameCode,
                            forms::TName_GF::Variant::Dravol, &menu);
    // The menu finds the picker through this global; it is cleared at the end so no later test
    // sees a destroyed picker.
    dravol::Name_GF = &picker;
    modal.then(as<forms::TName_GF>([](forms::TName_GF* f) {
        f->ListBox1->setCurrentRow(0);
        f->Btn_NAMESelect_Click();
    }));
    modal.then(as<TYukouChangeF>([](TYukouChangeF* c) {
        EXPECT_GT(dravol::CurrentNameCode, 0);
        EXPECT_EQ(c->Label_Name_No->text(), QString::number(dravol::CurrentNameCode));
    }));
    QTest::mouseClick(menu.Btn_Yuukou_Chenge, Qt::LeftButton);
    // Both queued handlers ran, the picker's first and then the correction form's.
    EXPECT_EQ(modal.pending(), 0u);
    dravol::Name_GF = nullptr;
}

} // namespace
