// The residents without recent care records: the seven- and three-day windows on a pinned day, the
// service kinds, room numbers and hidden residents, long lists, and the input opened by a double-click.
#include "TolvekFixture.h"

#include "care_record/TCase_InF.h"
#include "care_record/TNo_CaseF.h"
#include "platform/calendar/Clock.h"

#include <QTest>

using platform::ui::as;
using tolvek::TNo_CaseF;

namespace {

class NoCaseTest : public TolvekTest {
protected:
    void SetUp() override {
        TolvekTest::SetUp();
        // Every window below counts back from this pinned morning: seven days ending 2009/02/15
        // begin on 02/09, and three days begin on 02/13.
        platform::calendar::setNow(QDateTime(QDate(2009, 2, 15), QTime(9, 0)));
    }
    void TearDown() override {
        // The pin is undone before the base teardown, in the reverse order of SetUp.
        platform::calendar::setNow({});
        TolvekTest::TearDown();
    }
    // room: NULL when invalid.
    void addResident(ResidentRow r, const QVariant& room = 101) {
        insertResident(r);
        // The room is written by a separate update after the insert, so a null QVariant stores
        // NULL, 0 stores room zero, and the default gives each resident room 101.
        execName("update NAME set ROOM_NO = :r where NAME_CODE = :c", {{"r", room}, {"c", r.code}});
    }
    void addRecord(int code, const QString& day) { insertRecord({.nameCode = code, .day = day}); }
    // Returns the item texts in the list's own order, so the expectations below check order as
    // well as membership.
    static QStringList listed(TNo_CaseF* f) {
        QStringList out;
        for (int i = 0; i < f->ListBox1->count(); ++i)
            out << f->ListBox1->item(i)->text();
        return out;
    }
    void showing(const std::function<void(TNo_CaseF*)>& fn) {
        // The callback is queued before showModal, so it runs while the form is open.
        modal.then(as<TNo_CaseF>(fn));
        platform::ui::showModal(new TNo_CaseF(*dm), nullptr);
    }
};

TEST_F(NoCaseTest, FormStartsWithItsNamedChildrenAndAnEmptyList) {
    TNo_CaseF f(*dm);
    EXPECT_EQ(f.objectName(), "No_CaseF");
    EXPECT_EQ(f.windowTitle(), "直近で介護記録のない利用者一覧");
    EXPECT_EQ(f.size(), QSize(640, 480));
    EXPECT_EQ(f.Label1->text(), "直近で介護記録のない利用者一覧");
    EXPECT_EQ(f.Btn_Tokuyo->text(), "特養入所者");
    EXPECT_EQ(f.Btn_Tokuyo->toolTip(), "１週間記録がない利用者");
    EXPECT_EQ(f.Btn_Short->text(), "ショート利用者");
    EXPECT_EQ(f.Btn_Short->toolTip(), "３日間記録がない利用者");
    EXPECT_EQ(f.Btn_Return->text(), "戻　る");
    EXPECT_EQ(f.Label_Wait->text(), "処理に時間がかかる場合があります・・・・お待ちください！！");
    // isVisibleTo is used because the form itself is never shown in this test.
    EXPECT_TRUE(f.Label_Wait->isVisibleTo(&f));
    EXPECT_EQ(f.ListBox1->count(), 0);
    // The lookup by object name checks that the names are set, since other code finds these
    // children by name.
    for (const char* name : {"Label1", "Btn_Tokuyo", "Btn_Short", "Btn_Return", "Label_Wait", "ListBox1"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(NoCaseTest, WindowsOfSevenAndThreeDaysEndingToday) {
    // Special nursing home: the window is 2009/02/09 to 2009/02/15.
    addResident({.code = 1, .name = "八日前", .furigana = "ｱ"});
    // 02/08 is one day before the seven-day window opens, so resident 1 is listed.
    addRecord(1, "2009/02/08");
    addResident({.code = 2, .name = "七日目", .furigana = "ｲ"});
    addRecord(2, "2009/02/09");
    addResident({.code = 3, .name = "今日", .furigana = "ｳ"});
    addRecord(3, "2009/02/15");
    addResident({.code = 4, .name = "明日付", .furigana = "ｴ"});
    // A record dated after the pinned day does not count, so resident 4 is listed like resident 5,
    // who has no record.
    addRecord(4, "2009/02/16");
    addResident({.code = 5, .name = "記録なし", .furigana = "ｵ"});
    // Short stay: 2009/02/13 to 2009/02/15.
    addResident({.code = 11, .name = "短四日前", .furigana = "ｶ", .tokuyo = 0, .shortStay = 1});
    // 02/12 falls outside the three-day window, so resident 11 is listed under short stay.
    addRecord(11, "2009/02/12");
    addResident({.code = 12, .name = "短三日目", .furigana = "ｷ", .tokuyo = 0, .shortStay = 1});
    addRecord(12, "2009/02/13");
    // Both services: each button looks with its own window.
    addResident({.code = 21, .name = "両方", .furigana = "ｸ", .tokuyo = 1, .shortStay = 1});
    addRecord(21, "2009/02/10");
    // Never listed: no room, room 0, hidden, day service only.
    addResident({.code = 31, .name = "部屋なし", .furigana = "ｹ"}, QVariant());
    addResident({.code = 32, .name = "部屋零", .furigana = "ｺ"}, 0);
    addResident({.code = 33, .name = "非表示", .furigana = "ｻ", .shown = 0});
    addResident({.code = 34, .name = "通所", .furigana = "ｼ", .tokuyo = 0, .days = 1});

    showing([&](TNo_CaseF* f) {
        QTest::mouseClick(f->Btn_Tokuyo, Qt::LeftButton);
        EXPECT_TRUE(f->ListBox1->isVisible());
        EXPECT_EQ(listed(f), QStringList({"八日前", "明日付", "記録なし"}));
        EXPECT_EQ(f->ListedCodes, std::vector<int>({1, 4, 5}));
        // The count takes every record inside the seven-day window, whoever made it: residents 11
        // and 12 are short-stay only, yet they are counted here.
        EXPECT_EQ(f->RecordedCount, 5); // 2, 3, 11, 12 and 21
        QTest::mouseClick(f->Btn_Short, Qt::LeftButton);
        // Resident 21's record of 02/10 lies inside seven days but outside three, so it shows only
        // under this button.
        EXPECT_EQ(listed(f), QStringList({"短四日前", "両方"}));
        EXPECT_EQ(f->ListedCodes, std::vector<int>({11, 21}));
        // Resident 4's record of 02/16 still does not count in the three-day window.
        EXPECT_EQ(f->RecordedCount, 2); // 3 and 12
    });
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

TEST_F(NoCaseTest, LongListKeepsEveryCodeAndDoubleClickOpensTheInputForThatResident) {
    // More residents than the hundred places the list once had.
    for (int code = 1; code <= 130; ++code)
        addResident({.code = code,
                     .name = QString("利用者%1").arg(code),
                     .furigana = QString("ｱ%1").arg(code, 3, 10, QChar('0'))});
    // Resident 50's record of 02/14 is the only one, so 129 of the 130 residents are listed.
    addRecord(50, "2009/02/14");
    tolvek::TCase_InF runLong(*dm);
    // The double-click below must open its own input form, not this installed one; it is checked
    // inside the handler.
    tolvek::Case_InF = &runLong;
    QString opened;
    showing([&](TNo_CaseF* f) {
        QTest::mouseClick(f->Btn_Tokuyo, Qt::LeftButton);
        // Forces the layout so that item rectangles and itemAt give real positions before clicking
        // at coordinates.
        f->ListBox1->doItemsLayout();
        ASSERT_EQ(f->ListBox1->count(), 129);
        ASSERT_EQ(f->ListedCodes.size(), 129u);
        // Code 130 at the end shows that codes past the hundredth entry are kept.
        EXPECT_EQ(f->ListedCodes.back(), 130);

        // Nothing selected: nothing happens.
        const QPoint blank(f->ListBox1->viewport()->width() - 3, f->ListBox1->viewport()->height() - 3);
        ASSERT_EQ(f->ListBox1->itemAt(blank), nullptr);
        QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, blank);
        QTest::mouseDClick(f->ListBox1->viewport(), Qt::LeftButton, {}, blank);
        // Only the list form itself has been shown; the blank double-click opened no input.
        EXPECT_EQ(modal.shown().size(), 1);

        // Codes 1 to 49 sit at indices 0 to 48, and from 51 onward index i holds code i + 2, so
        // index 119 holds resident 121.
        QListWidgetItem* item = f->ListBox1->item(119); // resident 121 (50 is not listed)
        // The item is scrolled into view so that the centre of its rectangle lies inside the
        // viewport.
        f->ListBox1->scrollToItem(item);
        modal.then(as<tolvek::TCase_InF>([&](tolvek::TCase_InF* in) {
            EXPECT_NE(in, &runLong);
            opened = in->Edit_Name->text();
        }));
        const QPoint at = f->ListBox1->visualItemRect(item).center();
        // The first click of a double-click highlights the name.
        QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f->ListBox1->viewport(), Qt::LeftButton, {}, at);
        // The double-click stores the chosen code in the global before it opens the input form.
        EXPECT_EQ(tolvek::CurrentNameCode, 121);
        EXPECT_EQ(f->ListBox1->count(), 129); // not refreshed
    });
    // Cleared because the pointer would otherwise outlive the local form.
    tolvek::Case_InF = nullptr;
    EXPECT_EQ(opened, "利用者121");
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::TNo_CaseF", "tolvek::TCase_InF"}));
    EXPECT_EQ(tolvek::CurrentNameCode, 121); // kept after the form closes
    EXPECT_FALSE(runLong.isVisible());
}

TEST_F(NoCaseTest, MenuButtonsOpenTheNotesAndTheListAndAreEnabled) {
    tolvek::TMenuF menu(*dm, {});
    for (auto* b : {menu.S_Btn_Ryuui_In, menu.S_Btn_Ryuui_Show, menu.S_Btn_No_Case})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(menu.S_Btn_Ryuui_Show, Qt::LeftButton);
    QTest::mouseClick(menu.S_Btn_No_Case, Qt::LeftButton);
    // Without a resident chosen (no picker here) no new-note form.
    QTest::mouseClick(menu.S_Btn_Ryuui_In, Qt::LeftButton);
    // The list holds only two forms: the new-note click adds nothing.
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::TCyuuiF", "tolvek::TNo_CaseF"}));
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

} // namespace
