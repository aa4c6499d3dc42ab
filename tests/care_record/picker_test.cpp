// The resident picker, driven through its buttons, combo and list as a user would.
#include "TolvekFixture.h"

#include "forms/TName_GF.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using forms::TName_GF;

namespace {

struct Resident {
    int code;
    const char* name;
    const char* furigana;
    int tokuyo, shortStay, days, kaigo, kango;
    int shown;
    int group;
};

// Readings chosen for the row bounds: ｶ alone stands in two rows, ｶﾜﾀ in one, ｦﾀﾞ and ﾝｱ in none
// (全ての利用者 lists them).
const Resident Residents[] = {
    {1, "青木", "ｱｵｷ", 1, 0, 0, 0, 0, 1, 1},  {2, "加藤", "ｶ", 1, 0, 0, 0, 0, 1, 0},
    {3, "川田", "ｶﾜﾀ", 1, 0, 0, 0, 0, 1, 2},  {4, "小川", "ｦﾀﾞ", 1, 0, 0, 0, 0, 1, 0},
    {5, "佐藤", "ｻﾄｳ", 0, 1, 0, 0, 0, 1, 1},  {6, "田中", "ﾀﾅｶ", 0, 0, 1, 0, 0, 1, 0},
    {7, "中村", "ﾅｶﾑﾗ", 0, 0, 0, 1, 0, 1, 2}, {8, "原田", "ﾊﾗﾀﾞ", 0, 0, 0, 0, 1, 1, 1},
    {9, "松本", "ﾏﾂﾓﾄ", 1, 0, 0, 0, 0, 0, 1}, {10, "渡辺", "ﾜﾀﾅﾍﾞ", 1, 1, 0, 0, 0, 1, 0},
    {11, "ン某", "ﾝｱ", 1, 0, 0, 0, 0, 1, 0},
};

class PickerTest : public TolvekTest {
protected:
    void SetUp() override {
        TolvekTest::SetUp();
        for (const Resident& r : Residents)
            insertResident({r.code, QString::fromUtf8(r.name), QString::fromUtf8(r.furigana), r.tokuyo,
                            r.shortStay, r.days, r.kaigo, r.kango, r.shown, r.group});
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (1, :n)", {{"n", QString("東棟")}});
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (2, :n)", {{"n", QString("西棟")}});
        picker = std::make_unique<forms::TName_GF>(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    }
    void TearDown() override {
        picker.reset();
        TolvekTest::TearDown();
    }

    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < picker->ListBox1->count(); ++i)
            names << picker->ListBox1->item(i)->text();
        return names;
    }
    // Shows the picker as the programs do and runs fn while it is shown.
    void showing(const std::function<void(forms::TName_GF*)>& fn) {
        modal.then(platform::ui::as<forms::TName_GF>(fn));
        platform::ui::showModalKeep(picker.get());
    }
    platform::ui::SpeedButton* button(const char* name) {
        return picker->findChild<platform::ui::SpeedButton*>(name);
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void chooseGroup(int index) {
        picker->C_Box_GP->setCurrentIndex(index);
        emit picker->C_Box_GP->activated(index);
    }

    std::unique_ptr<forms::TName_GF> picker;
};

TEST_F(PickerTest, FirstShowingListsActiveSpecialNursingHomeResidentsInReadingOrder) {
    showing([&](forms::TName_GF* f) {
        EXPECT_EQ(listed(), QStringList({"小川", "青木", "加藤", "川田", "渡辺", "ン某"}));
        EXPECT_TRUE(f->S_Bton_Toku->downState());
        EXPECT_TRUE(f->S_Btn_ALL->downState());
        EXPECT_EQ(f->ListBox1->currentRow(), 0);
        EXPECT_EQ(f->C_Box_GP->count(), 3);
    });
}

TEST_F(PickerTest, KanaRowsUseInclusiveBounds) {
    struct Row {
        const char* button;
        QStringList names;
    };
    const Row rows[] = {
        {"S_Btn_A", {"青木", "加藤"}}, // ｶ alone is the upper bound of ア
        {"S_Btn_KA", {"加藤", "川田"}},
        {"S_Btn_SA", {}},
        {"S_Btn_WA", {"渡辺"}},
        {"S_Btn_ALL", {"小川", "青木", "加藤", "川田", "渡辺", "ン某"}}, // also ｦﾀﾞ and ﾝｱ, in no row
    };
    showing([&](forms::TName_GF*) {
        for (const Row& r : rows) {
            SCOPED_TRACE(r.button);
            click(r.button);
            EXPECT_EQ(listed(), r.names);
        }
    });
}

TEST_F(PickerTest, ServiceButtons) {
    showing([&](forms::TName_GF*) {
        click("S_Bton_Short");
        EXPECT_EQ(listed(), QStringList({"佐藤", "渡辺"}));
        click("S_Bton_Day");
        EXPECT_EQ(listed(), QStringList({"田中"}));
        click("S_Bton_Kyotaku");
        EXPECT_EQ(listed(), QStringList({"中村"}));
        // The last button takes every service; hidden residents stay out.
        click("S_Bton_ALL_S");
        EXPECT_EQ(listed(),
                  QStringList({"小川", "青木", "加藤", "川田", "佐藤", "田中", "中村", "原田", "渡辺", "ン某"}));
        // The kana row stays when the service changes.
        click("S_Btn_SA");
        click("S_Bton_Short");
        EXPECT_EQ(listed(), QStringList({"佐藤"}));
    });
}

TEST_F(PickerTest, GroupFilterGreysKanaButtonsAndPersistsToTheNextShowing) {
    showing([&](forms::TName_GF* f) {
        chooseGroup(1);
        EXPECT_EQ(listed(), QStringList({"青木", "佐藤", "原田"}));
        EXPECT_TRUE(f->S_Bton_ALL_S->downState());
        EXPECT_TRUE(f->S_Btn_ALL->downState());
        for (auto* b : f->KanaButtons)
            EXPECT_EQ(b->isEnabled(), b == f->S_Btn_ALL) << b->objectName().toStdString();
    });
    showing([&](forms::TName_GF* f) {
        // Services and kana are reset, the group stays, the kana buttons stay grey.
        EXPECT_EQ(f->C_Box_GP->currentIndex(), 1);
        EXPECT_EQ(listed(), QStringList({"青木"}));
        EXPECT_FALSE(button("S_Btn_KA")->isEnabled());
        chooseGroup(0);
        EXPECT_TRUE(button("S_Btn_KA")->isEnabled());
        chooseGroup(2);
        EXPECT_EQ(listed(), QStringList({"川田", "中村"}));
        // A service button returns to no group.
        click("S_Bton_Toku");
        EXPECT_EQ(f->C_Box_GP->currentIndex(), 0);
        EXPECT_TRUE(button("S_Btn_KA")->isEnabled());
        EXPECT_EQ(listed(), QStringList({"小川", "青木", "加藤", "川田", "渡辺", "ン某"}));
    });
}

TEST_F(PickerTest, GroupNamesAreReadAgainAtEachShowing) {
    showing([&](forms::TName_GF*) { chooseGroup(2); });
    // Another workstation renames the chosen group and adds one.
    execName("update GROUP_NO set GP_NAME = :n where GPNO = 2", {{"n", QString("南棟")}});
    execName("insert into GROUP_NO (GPNO, GP_NAME) values (3, :n)", {{"n", QString("北棟")}});
    showing([&](forms::TName_GF* f) {
        EXPECT_EQ(f->C_Box_GP->count(), 4);
        EXPECT_EQ(f->C_Box_GP->currentIndex(), 2);
        EXPECT_EQ(f->C_Box_GP->currentText(), "南棟");
        EXPECT_EQ(f->C_Box_GP->itemText(3), "北棟");
    });
}

TEST_F(PickerTest, TypedGroupTextMatchesNoGroup) {
    showing([&](forms::TName_GF* f) {
        f->C_Box_GP->lineEdit()->clear();
        QTest::keyClicks(f->C_Box_GP->lineEdit(), "xyz");
        EXPECT_EQ(f->GroupIndex(), -1);
        EXPECT_TRUE(listed().isEmpty());
    });
}

TEST_F(PickerTest, ServiceButtonShowsTheFirstGroupAgainAfterTypedText) {
    showing([&](forms::TName_GF* f) {
        f->C_Box_GP->lineEdit()->clear();
        QTest::keyClicks(f->C_Box_GP->lineEdit(), "xyz");
        ASSERT_TRUE(listed().isEmpty());
        click("S_Bton_Toku");
        EXPECT_EQ(f->C_Box_GP->currentText(), "全グループ");
        EXPECT_EQ(f->GroupIndex(), 0);
        EXPECT_EQ(listed(), QStringList({"小川", "青木", "加藤", "川田", "渡辺", "ン某"}));
    });
}

TEST_F(PickerTest, SelectStoresTheHighlightedResident) {
    tolvek::CurrentNameCode = 0;
    showing([&](forms::TName_GF* f) {
        f->ListBox1->setCurrentRow(3);
        QTest::mouseClick(f->Btn_Select, Qt::LeftButton);
    });
    EXPECT_EQ(tolvek::CurrentNameCode, 3);
    // A double-click on a name chooses it as well.
    showing([&](forms::TName_GF* f) {
        click("S_Bton_ALL_S");
        f->ListBox1->doItemsLayout();
        const QRect item = f->ListBox1->visualItemRect(f->ListBox1->item(5));
        // The first click of a double-click highlights the name.
        QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(f->ListBox1->viewport(), Qt::LeftButton, {}, item.center());
    });
    EXPECT_EQ(tolvek::CurrentNameCode, 6);
}

TEST_F(PickerTest, DoubleClickBelowTheNamesTakesTheHighlightedResident) {
    tolvek::CurrentNameCode = 0;
    showing([&](forms::TName_GF* f) {
        f->ListBox1->setCurrentRow(2);
        f->ListBox1->doItemsLayout();
        const QPoint blank(f->ListBox1->viewport()->width() - 5, f->ListBox1->viewport()->height() - 5);
        ASSERT_EQ(f->ListBox1->itemAt(blank), nullptr);
        QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, blank);
        QTest::mouseDClick(f->ListBox1->viewport(), Qt::LeftButton, {}, blank);
    });
    EXPECT_EQ(tolvek::CurrentNameCode, 2);
}

TEST_F(PickerTest, EnterInTheListChoosesLikeADoubleClick) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        tolvek::CurrentNameCode = 77;
        showing([&](forms::TName_GF* f) {
            f->ListBox1->setFocus();
            f->ListBox1->setCurrentRow(2);
            QTest::keyClick(f->ListBox1, key);
            EXPECT_FALSE(f->isVisible());
        });
        EXPECT_EQ(tolvek::CurrentNameCode, 2);
    }
}

// Staff narrow the list with a button and press Enter, wherever the focus was: the list's highlighted
// name is chosen, never the cancel.
TEST_F(PickerTest, EnterAfterAFilterButtonChoosesTheHighlightedResident) {
    struct Path {
        std::function<void(forms::TName_GF*)> before; // where the focus was before the button
        const char* button;
        int chosen;
    };
    const Path paths[] = {
        {[](forms::TName_GF*) {}, "S_Btn_KA", 2},
        {[](forms::TName_GF* f) { f->ListBox1->setFocus(); }, "S_Btn_WA", 10},
        {[](forms::TName_GF* f) { f->Btn_Cansel->setFocus(); }, "S_Btn_KA", 2},
        {[](forms::TName_GF* f) { f->C_Box_GP->setFocus(); }, "S_Bton_Short", 5},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.button);
        tolvek::CurrentNameCode = 77;
        showing([&](forms::TName_GF* f) {
            f->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            p.before(f);
            click(p.button);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(f->isVisible());
        });
        EXPECT_EQ(tolvek::CurrentNameCode, p.chosen);
    }
}

// A reading stored before readings were checked (kanji, letters, full-width kana, none) is in no kana
// row: 全ての利用者 lists every shown resident of the chosen service whatever the reading, so that the
// resident is chosen there to have the reading corrected.
TEST_F(PickerTest, AllResidentsListsEveryReading) {
    insertResident({20, "山本", "山本"});
    insertResident({21, "スミス", "SMITH"});
    insertResident({22, "森", "モリ"});
    insertResident({23, "空木", ""});
    insertResident({24, "隠木", "隠木", 1, 0, 0, 0, 0, 0}); // hidden
    execName("insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, OUTKANGO, "
             "NAMEYN, GROUP_NO) values (25, :n, NULL, 0, 1, 0, 0, 0, 1, 1)",
             {{"n", QString("無名")}});
    const QStringList home = {"空木", "スミス", "森", "山本", "小川", "青木", "加藤", "川田", "渡辺", "ン某"};
    tolvek::CurrentNameCode = 0;
    showing([&](forms::TName_GF* f) {
        EXPECT_EQ(listed(), home);
        for (auto* b : f->KanaButtons) {
            if (b == f->S_Btn_ALL)
                continue;
            QTest::mouseClick(b, Qt::LeftButton);
            for (const char* name : {"空木", "スミス", "森", "山本"})
                EXPECT_FALSE(listed().contains(name)) << b->objectName().toStdString() << name;
        }
        QTest::mouseClick(f->S_Btn_ALL, Qt::LeftButton);
        EXPECT_EQ(listed(), home);
        click("S_Bton_Short");
        EXPECT_EQ(listed(), QStringList({"無名", "佐藤", "渡辺"}));
        chooseGroup(1);
        EXPECT_EQ(listed(), QStringList({"無名", "青木", "佐藤", "原田"}));
        click("S_Bton_Toku");
        f->ListBox1->setFocus();
        f->ListBox1->setCurrentRow(int(home.indexOf("山本")));
        QTest::keyClick(f->ListBox1, Qt::Key_Return);
    });
    EXPECT_EQ(tolvek::CurrentNameCode, 20);
}

TEST_F(PickerTest, CancelAndEmptyChoice) {
    tolvek::CurrentNameCode = 77;
    showing([&](forms::TName_GF* f) { QTest::mouseClick(f->Btn_Cansel, Qt::LeftButton); });
    EXPECT_EQ(tolvek::CurrentNameCode, 77);
    showing([&](forms::TName_GF* f) {
        click("S_Btn_SA");
        QTest::mouseClick(f->Btn_Select, Qt::LeftButton);
    });
    EXPECT_EQ(tolvek::CurrentNameCode, 0);
}

TEST_F(PickerTest, MenuButtonClearsTheResidentAndShowsThePicker) {
    tolvek::TMenuF menu(*dm, {});
    tolvek::Name_GF = picker.get();
    tolvek::CurrentNameCode = 9;
    modal.then(platform::ui::as<forms::TName_GF>([&](forms::TName_GF* f) {
        EXPECT_EQ(tolvek::CurrentNameCode, 0);
        QTest::mouseClick(f->Btn_Cansel, Qt::LeftButton);
    }));
    QTest::mouseClick(menu.S_Btn_Case_In, Qt::LeftButton);
    tolvek::Name_GF = nullptr;
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(tolvek::CurrentNameCode, 0);
}

TEST_F(PickerTest, DravolVariantCaption) {
    forms::TName_GF dravol(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode, forms::TName_GF::Variant::Dravol);
    EXPECT_EQ(dravol.S_Bton_ALL_S->text(), "全登録者");
    EXPECT_EQ(picker->S_Bton_ALL_S->text(), "グループホーム");
}

// The groups cannot be read when the picker is made: it says so once and does not open; kept for the
// run, it reads them again at each showing and opens once they are there.
class PickerWithoutGroupsTest : public TolvekTest {};

TEST_F(PickerWithoutGroupsTest, PickerOpensOnlyOnceTheGroupsAreRead) {
    execName("insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, NAMEYN, GROUP_NO) values (1, :n, :f, 1, "
             "1, 0)",
             {{"n", QString("青木")}, {"f", QString("ｱｵｷ")}});
    execName("drop table GROUP_NO");
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(platform::ui::showModalKeep(&picker), platform::ui::NotOpened);
    EXPECT_EQ(messages.count(), 1); // said once, when it was made
    EXPECT_EQ(platform::ui::showModalKeep(&picker), platform::ui::NotOpened);
    EXPECT_EQ(messages.count(), 2); // read again, and still missing
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(modal.notOpened().size(), 2);
}

} // namespace
