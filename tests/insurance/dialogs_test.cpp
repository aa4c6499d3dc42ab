// The dialogs that live for the run: the era date dialog on a pinned clock, the staff picker and
// Quenbar's resident picker.
#include "QuenbarFixture.h"

#include "platform/ui/SpeedButton.h"

#include <QDialog>

using platform::ui::as;
using quenbar::TNengoF;
using quenbar::TTantouF;

namespace {

class DialogsTest : public QuenbarTest {
protected:
    void pin(const QDate& day) { platform::calendar::setNow(QDateTime(day, QTime(9, 0))); }
    // Shows the date dialog through its entry point; fill runs while it is open.
    QString pick(bool freeYear, const std::function<void(TNengoF*)>& fill) {
        modal.then(as<TNengoF>(fill));
        return TNengoF::Pick(freeYear);
    }
    // April 1st of the year shown, built with Enter.
    static void buildAprilFirst(TNengoF* d) {
        QTest::keyClicks(d->Edit_Tuki, "4");
        QTest::keyClicks(d->Edit_Hi, "1");
        enter(d->Edit_Hi);
    }
};

TEST_F(DialogsTest, DateDialogStateAfterConstruction) {
    makeRunForms();
    TNengoF& d = *nengoF;
    EXPECT_EQ(d.windowTitle(), "日付入力");
    EXPECT_EQ(d.size(), QSize(295, 149));
    EXPECT_EQ(d.Btn_OK->text(), "入力");
    EXPECT_EQ(d.Btn_No->text(), "キャンセル");
    EXPECT_EQ(d.Label3->text(), "年");
    EXPECT_EQ(d.Label2->text(), "月");
    EXPECT_EQ(d.Label1->text(), "日");
    EXPECT_FALSE(d.Edit_Heisei->isReadOnly());
    EXPECT_EQ(tabOrder(&d),
              QStringList({"Edit_Heisei", "CBox_Nen", "Edit_Nen", "Edit_Tuki", "Edit_Hi", "Btn_OK", "Btn_No"}));
}

// Tab as the user presses it: era, the year box in use, month, day; leaving the day box with Tab
// builds the date as Enter does and lands on 入力 (never on キャンセル, which would empty the form's
// date), and Enter there enters it. An empty day is told and keeps the focus.
TEST_F(DialogsTest, TabOutOfTheDayBuildsTheDateAndLandsOnTheInputButton) {
    pin(QDate(2025, 6, 1));
    makeRunForms();
    auto focused = [](TNengoF* d) { return d->focusWidget() ? d->focusWidget()->objectName() : QString(); };
    auto tab = [&](TNengoF* d) {
        QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        return focused(d);
    };
    for (const bool freeYear : {true, false}) {
        SCOPED_TRACE(freeYear ? "free year" : "year list");
        messages.clear();
        const QString year = freeYear ? "Edit_Nen" : "CBox_Nen";
        const QString picked = pick(freeYear, [&](TNengoF* d) {
            EXPECT_EQ(focused(d), year);
            if (freeYear)
                QTest::keyClicks(d->focusWidget(), "6");
            EXPECT_EQ(tab(d), "Edit_Tuki");
            QTest::keyClicks(d->focusWidget(), "4");
            EXPECT_EQ(tab(d), "Edit_Hi");
            EXPECT_EQ(tab(d), "Edit_Hi");
            EXPECT_EQ(messages.texts(), QStringList{"日を入力してください。"});
            EXPECT_FALSE(d->Btn_OK->isEnabled());
            QTest::keyClicks(d->focusWidget(), "1");
            EXPECT_EQ(tab(d), "Btn_OK");
            EXPECT_TRUE(d->Btn_OK->isEnabled());
            EXPECT_EQ(tab(d), "Btn_No");
            EXPECT_EQ(tab(d), "Edit_Heisei");
            EXPECT_EQ(tab(d), year);
            EXPECT_EQ(tab(d), "Edit_Tuki");
            EXPECT_EQ(tab(d), "Edit_Hi");
            EXPECT_EQ(tab(d), "Btn_OK");
            enter(d->focusWidget());
            EXPECT_FALSE(d->isVisible());
        });
        EXPECT_EQ(picked, freeYear ? "令和06年04月01日" : "令和07年04月01日");
        EXPECT_EQ(messages.count(), 1);
    }
}

// A box changed after the date was built: 入力 is disabled again until the date is built anew, so it
// never enters a date other than the one shown.
TEST_F(DialogsTest, ChangingABoxAfterTheDateWasBuiltTakesTheDateBack) {
    pin(QDate(2025, 6, 1));
    makeRunForms();
    const QString picked = pick(false, [](TNengoF* d) {
        buildAprilFirst(d);
        ASSERT_TRUE(d->Btn_OK->isEnabled());
        QTest::keyClicks(d->Edit_Hi, "2");
        EXPECT_FALSE(d->Btn_OK->isEnabled());
        EXPECT_EQ(quenbar::PickedDate, "");
        enter(d->Edit_Hi);
        enter(d->Btn_OK);
    });
    EXPECT_EQ(picked, "令和07年04月12日");
}

// The year list counts from today's era year, in today's era: in 平成21 and in 令和7.
struct YearCase {
    const char* name;
    QDate today;
    QStringList years;
    const char* era;
    const char* choose;
    const char* picked; // choosing `choose`, month 3, day 31
};

void PrintTo(const YearCase& c, std::ostream* os) {
    *os << c.name;
}

class YearListTest : public DialogsTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearListTest, ListsTodaysEraYearAndTheFourAfter) {
    const YearCase& c = GetParam();
    pin(c.today);
    makeRunForms();
    const QString picked = pick(false, [&](TNengoF* d) {
        QStringList years;
        for (int i = 0; i < d->CBox_Nen->count(); ++i)
            years << d->CBox_Nen->itemText(i);
        EXPECT_EQ(years, c.years);
        EXPECT_EQ(d->CBox_Nen->currentIndex(), 0);
        EXPECT_EQ(d->Edit_Heisei->text(), QString::fromUtf8(c.era));
        EXPECT_EQ(d->CBox_Nen->geometry(), QRect(64, 24, 57, 23));
        EXPECT_EQ(d->Edit_Nen->size(), QSize(0, 0));
        EXPECT_FALSE(d->Btn_OK->isEnabled());
        EXPECT_EQ(d->focusWidget(), d->CBox_Nen);
        d->CBox_Nen->setCurrentIndex(d->CBox_Nen->findText(c.choose));
        QTest::keyClicks(d->Edit_Tuki, "3");
        QTest::keyClicks(d->Edit_Hi, "31");
        enter(d->Edit_Hi);
        EXPECT_TRUE(d->Btn_OK->isEnabled());
        EXPECT_EQ(d->focusWidget(), d->Btn_OK);
        click(d->Btn_OK);
    });
    EXPECT_EQ(picked, QString::fromUtf8(c.picked));
}

INSTANTIATE_TEST_SUITE_P(
    Eras, YearListTest,
    ::testing::Values(YearCase{"heisei21", QDate(2009, 6, 1), {"21", "22", "23", "24", "25"}, "平成", "22",
                               "平成22年03月31日"},
                      YearCase{"reiwa7", QDate(2025, 6, 1), {"7", "8", "9", "10", "11"}, "令和", "8",
                               "令和08年03月31日"}),
    [](const auto& info) { return std::string(info.param.name); });

// Boxes that make no date: what is wrong is told, the focus goes to the box to correct, 入力 stays
// disabled and nothing is picked; with Enter and with Tab out of the day box alike.
TEST_F(DialogsTest, WrongDatesAreToldAndBuildNothing) {
    pin(QDate(2025, 6, 1));
    makeRunForms();
    struct Case {
        const char *month, *day;
        Qt::Key key; // pressed in the day box
        const char *message, *focus;
    };
    const Case cases[] = {
        {"2", "30", Qt::Key_Return, "令和7年2月30日という日はありません（2月は28日までです）。", "Edit_Hi"},
        {"4", "31", Qt::Key_Tab, "令和7年4月31日という日はありません（4月は30日までです）。", "Edit_Hi"},
        {"2", "0", Qt::Key_Return, "令和7年2月0日という日はありません（2月は28日までです）。", "Edit_Hi"},
        {"13", "1", Qt::Key_Tab, "月は1から12までの数で入力してください。", "Edit_Tuki"},
        {"", "1", Qt::Key_Return, "月を入力してください。", "Edit_Tuki"},
        {"4", "", Qt::Key_Tab, "日を入力してください。", "Edit_Hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.month) + "/" + c.day);
        messages.clear();
        const QString picked = pick(false, [&](TNengoF* d) {
            QTest::keyClicks(d->Edit_Tuki, c.month);
            QTest::keyClicks(d->Edit_Hi, c.day);
            d->Edit_Hi->setFocus();
            QTest::keyClick(d->Edit_Hi, c.key);
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(d->focusWidget()->objectName(), c.focus);
            EXPECT_FALSE(d->Btn_OK->isEnabled());
            EXPECT_EQ(quenbar::PickedDate, "");
            click(d->Btn_No);
        });
        EXPECT_EQ(picked, "");
    }
    // Enter in the month box before the day is typed walks on to the day box without a word.
    messages.clear();
    pick(false, [](TNengoF* d) {
        QTest::keyClicks(d->Edit_Tuki, "4");
        enter(d->Edit_Tuki);
        EXPECT_EQ(d->focusWidget(), d->Edit_Hi);
        click(d->Btn_No);
    });
    EXPECT_TRUE(messages.texts().isEmpty());
}

// A year typed into the list counts only when it is one of the list's years (令和8年 to 12年 here);
// another is told and builds no date, never the year the list showed.
TEST_F(DialogsTest, AYearTypedIntoTheListMustBeOneOfItsYears) {
    pin(QDate(2026, 6, 1));
    makeRunForms();
    const std::pair<const char*, const char*> cases[] = {
        {"7", "7年は一覧にありません。年は一覧の年（8～12）から選んでください。"},
        {"", "年は一覧の年（8～12）から選んでください。"},
        {"09", "令和09年04月01日"},
        {"12", "令和12年04月01日"},
    };
    for (const auto& c : cases) {
        const char* typed = c.first;
        const char* result = c.second;
        SCOPED_TRACE(typed);
        messages.clear();
        const QString picked = pick(false, [&](TNengoF* d) {
            ASSERT_EQ(d->focusWidget(), d->CBox_Nen);
            QTest::keyClick(d->CBox_Nen, Qt::Key_Delete); // the shown year is selected: typing replaces it
            QTest::keyClicks(d->CBox_Nen, typed);
            EXPECT_EQ(d->CBox_Nen->currentText(), typed);
            QTest::keyClicks(d->Edit_Tuki, "4");
            QTest::keyClicks(d->Edit_Hi, "1");
            enter(d->Edit_Hi);
            if (d->Btn_OK->isEnabled()) {
                enter(d->Btn_OK);
                return;
            }
            EXPECT_EQ(d->focusWidget(), d->CBox_Nen);
            click(d->Btn_No);
        });
        const bool built = QString::fromUtf8(result).startsWith("令和");
        EXPECT_EQ(picked, built ? QString::fromUtf8(result) : QString());
        EXPECT_EQ(messages.texts(), built ? QStringList() : QStringList{QString::fromUtf8(result)});
    }
}

TEST_F(DialogsTest, KeysOtherThanDigitsAreDropped) {
    makeRunForms();
    pick(false, [](TNengoF* d) {
        QTest::keyClicks(d->Edit_Tuki, "1a-2");
        EXPECT_EQ(d->Edit_Tuki->text(), "12");
        click(d->Btn_No);
    });
}

TEST_F(DialogsTest, CancelAfterAValidDateGivesNothing) {
    pin(QDate(2025, 6, 1));
    makeRunForms();
    const QString picked = pick(false, [](TNengoF* d) {
        buildAprilFirst(d);
        EXPECT_EQ(quenbar::PickedDate, "令和07年04月01日");
        click(d->Btn_No);
    });
    EXPECT_EQ(picked, "");
}

// A return date: the year is typed, in today's era or one typed over it.
TEST_F(DialogsTest, FreeYearInTodaysOrAnOlderEra) {
    pin(QDate(2025, 6, 1));
    makeRunForms();
    struct Case {
        const char* era; // typed over the era box; nullptr: left as shown
        const char* year;
        const char* picked;
    };
    const Case cases[] = {{"平成", "15", "平成15年04月01日"}, {nullptr, "3", "令和03年04月01日"}};
    for (const Case& c : cases) {
        const QString picked = pick(true, [&](TNengoF* d) {
            EXPECT_EQ(d->Edit_Nen->geometry(), QRect(64, 24, 57, 23));
            EXPECT_EQ(d->CBox_Nen->size(), QSize(0, 0));
            EXPECT_EQ(d->focusWidget(), d->Edit_Nen);
            EXPECT_EQ(d->Edit_Heisei->text(), "令和");
            if (c.era)
                d->Edit_Heisei->setText(QString::fromUtf8(c.era));
            QTest::keyClicks(d->Edit_Nen, c.year);
            QTest::keyClicks(d->Edit_Tuki, "4");
            QTest::keyClicks(d->Edit_Hi, "1");
            enter(d->Edit_Hi);
            click(d->Btn_OK);
        });
        EXPECT_EQ(picked, QString::fromUtf8(c.picked));
    }
}

// A day outside the era it names: its range is told, 入力 stays disabled and nothing is picked.
TEST_F(DialogsTest, DayOutsideItsEraIsToldAndNotPicked) {
    pin(QDate(2025, 6, 1));
    makeRunForms();
    struct Case {
        const char *era, *year, *month, *range;
    };
    const Case cases[] = {
        {"令和", "1", "4", "令和の日付は令和元年5月1日からです"},
        {"平成", "35", "1", "平成の日付は平成元年1月8日から平成31年4月30日までです"},
    };
    for (const Case& c : cases) {
        messages.clear();
        const QString picked = pick(true, [&](TNengoF* d) {
            d->Edit_Heisei->setText(QString::fromUtf8(c.era));
            QTest::keyClicks(d->Edit_Nen, c.year);
            QTest::keyClicks(d->Edit_Tuki, c.month);
            QTest::keyClicks(d->Edit_Hi, "30");
            enter(d->Edit_Hi);
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.range)});
            EXPECT_FALSE(d->Btn_OK->isEnabled());
            EXPECT_EQ(quenbar::PickedDate, "");
            click(d->Btn_No);
        });
        EXPECT_EQ(picked, "");
    }
}

// ---- staff picker ---------------------------------------------------------------------------------

TEST_F(DialogsTest, StaffPickerListsActiveStaffInCodeOrder) {
    insertStaff(5, "佐藤　五郎", 1);
    insertStaff(2, "鈴木　二郎", 1);
    insertStaff(3, "高橋　三郎", 2);
    insertStaff(4, "田中　四郎", 0);
    makeRunForms();
    TTantouF& t = *tantouF;
    EXPECT_EQ(t.windowTitle(), "担当者選択");
    EXPECT_EQ(t.size(), QSize(434, 364));
    EXPECT_EQ(t.Button1->text(), "キャンセル");
    EXPECT_EQ(t.Button2->text(), "選　択");
    QStringList lines;
    for (int i = 0; i < t.ListBox1->count(); ++i)
        lines << t.ListBox1->item(i)->text();
    EXPECT_EQ(lines, QStringList({"鈴木　二郎", "佐藤　五郎"}));
    EXPECT_EQ(quenbar::StaffCodes, std::vector<int>({2, 5}));
    EXPECT_EQ(quenbar::StaffCount, 2);

    modal.then(as<TTantouF>([](TTantouF* p) {
        p->ListBox1->setCurrentRow(1);
        click(p->Button2);
    }));
    EXPECT_EQ(TTantouF::Choose(), 5);
    EXPECT_EQ(quenbar::StaffName, "佐藤　五郎");

    modal.then(as<TTantouF>([](TTantouF* p) { click(p->Button1); }));
    EXPECT_EQ(TTantouF::Choose(), 0);
    // Closed by its window's close button.
    modal.then(as<TTantouF>([](TTantouF* p) { p->close(); }));
    EXPECT_EQ(TTantouF::Choose(), 0);
}

TEST_F(DialogsTest, EmptyStaffListChoosesNobody) {
    makeRunForms();
    EXPECT_EQ(tantouF->ListBox1->count(), 0);
    modal.then(as<TTantouF>([](TTantouF* p) { click(p->Button2); }));
    EXPECT_EQ(TTantouF::Choose(), 0);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// ---- resident picker --------------------------------------------------------------------------------

TEST_F(DialogsTest, ResidentPickerHasQuenbarsCaptions) {
    makeRunForms();
    forms::TName_GF& p = *nameF;
    EXPECT_EQ(p.windowTitle(), "名前の選択");
    EXPECT_EQ(p.objectName(), "NameF");
    EXPECT_EQ(p.S_Bton_Kyotaku->text(), "グループホーム");
    EXPECT_EQ(p.S_Bton_Kyotaku->tag(), 103);
    EXPECT_EQ(p.S_Bton_ALL_S->text(), "全登録者");
    EXPECT_EQ(p.S_Bton_ALL_S->tag(), 105);
    EXPECT_EQ(p.S_Bton_Toku->text(), "特養入所");
    EXPECT_EQ(p.Btn_Cansel->text(), "キャンセル");
    EXPECT_EQ(p.Btn_Select->text(), "選　択");
    EXPECT_EQ(p.size(), QSize(640, 480));
    EXPECT_EQ(p.placement(), platform::ui::Placement::ScreenCentre);
    EXPECT_EQ(p.font().pixelSize(), 12);
    // The smaller form font changes nothing the user sees.
    forms::TName_GF tolvek(&dm->IBDB1_Name, &dm->IBTr1, quenbar::CurrentNameCode, forms::TName_GF::Variant::Tolvek);
    for (const char* name : {"Btn_Select", "Btn_Cansel", "Label2", "C_Box_GP", "ListBox1", "S_Btn_A"})
        EXPECT_EQ(p.findChild<QWidget*>(name)->font(), tolvek.findChild<QWidget*>(name)->font()) << name;
    QStringList order;
    for (const QString& name : tabOrder(&p))
        if (QStringList({"Btn_Cansel", "Btn_Select", "C_Box_GP", "ListBox1"}).contains(name))
            order << name;
    EXPECT_EQ(order, QStringList({"Btn_Cansel", "Btn_Select", "C_Box_GP", "ListBox1"}));
}

// グループホーム (Tag 103) lists the residents with OUTKAIGO 1; 全登録者 (Tag 105) those of every service;
// with 全ての利用者 also one whose reading was stored in kanji.
TEST_F(DialogsTest, ResidentPickerServiceButtons) {
    insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ", 2, "1", "", 1, 0);
    insertResident(2, "石井　正雄", "ｲｼｲ ﾏｻｵ", 2, "2", "", 0, 1);
    insertResident(3, "上田　キヨ", "ｳｴﾀﾞ ｷﾖ", 2, "3", "", 0, 1);
    insertResident(4, "森　一郎", "森", 2, "4", "", 0, 1);
    makeRunForms();
    auto names = [](forms::TName_GF* p) {
        QStringList list;
        for (int i = 0; i < p->ListBox1->count(); ++i)
            list << p->ListBox1->item(i)->text();
        return list;
    };
    modal.then([&](QWidget* w) {
        auto* p = static_cast<forms::TName_GF*>(w);
        EXPECT_EQ(names(p), QStringList({"青木　花子"}));
        click(p->S_Bton_Kyotaku);
        EXPECT_EQ(names(p), QStringList({"森　一郎", "石井　正雄", "上田　キヨ"}));
        click(p->S_Bton_ALL_S);
        EXPECT_EQ(names(p), QStringList({"森　一郎", "青木　花子", "石井　正雄", "上田　キヨ"}));
        p->ListBox1->setCurrentRow(3);
        click(p->Btn_Select);
    });
    quenbar::CurrentNameCode = 0;
    platform::ui::showModalKeep(nameF.get(), nameF->placement());
    EXPECT_EQ(quenbar::CurrentNameCode, 3);
}

} // namespace
