// The data-aware controls over a real query: they follow the navigator's moves, show empty with no
// row, tick for "y", and the look-up combo shows the name for a key.
#include "data_fixture.h"

#include "platform/ui/DataControls.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

using namespace platform;
using namespace platform::ui;
using uitest::kVitalCount;
using uitest::kVitals;

namespace {

// Binds one control of each kind to the VITALS rows, with a look-up combo and a text that both
// resolve NAMECODE through the NAMES list.
class DataControlsTest : public uitest::DataDbTest {
protected:
    void SetUp() override {
        query = vitals();
        names = db().open(QStringLiteral("select * from NAMES order by NAME_CODE"));
        bindAll(query.get());
    }

    // nameText is bound to the code field but shares the combo's lookup, so it shows the name for
    // the code rather than the number.
    void bindAll(db::Query* q) {
        no.bind(q, QStringLiteral("VITAL_NO"));
        day.bind(q, QStringLiteral("DAY_STRING"));
        taion.bind(q, QStringLiteral("TAION"));
        note.bind(q, QStringLiteral("NOTE"));
        check.bind(q, QStringLiteral("CHECK_1"));
        nav.setQuery(q);
        name.setList(names.get(), QStringLiteral("NAME_CODE"), QStringLiteral("NAME"));
        name.bind(q, QStringLiteral("NAMECODE"));
        nameText.bind(q, QStringLiteral("NAMECODE"));
        nameText.setLookup(&name.lookup());
    }

    // Every control shows row row0 of the vital list, or nothing for -1.
    void expectShows(int row0) {
        SCOPED_TRACE(row0);
        // A row of -1 stands for no row: every control is empty, the combo has no current item,
        // and all four moving buttons are disabled.
        if (row0 < 0) {
            EXPECT_EQ(no.text(), QString());
            EXPECT_EQ(day.text(), QString());
            EXPECT_EQ(taion.text(), QString());
            EXPECT_EQ(note.toPlainText(), QString());
            EXPECT_FALSE(check.isChecked());
            EXPECT_EQ(name.currentIndex(), -1);
            EXPECT_EQ(name.currentText(), QString());
            EXPECT_EQ(nameText.text(), QString());
            for (auto b :
                 {DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last})
                EXPECT_FALSE(nav.button(b)->isEnabled()) << b;
            return;
        }
        const auto& v = kVitals[row0];
        // These are the names for the codes 5, 12, 99, 5 and 12. NAMES has no 99, so row 2 shows
        // an empty name.
        const QString names[] = {"山田　花子", "佐藤　一郎", "", "山田　花子", "佐藤　一郎"};
        EXPECT_EQ(no.text(), QString::number(v.no));
        EXPECT_EQ(day.text(), QString::fromUtf8(v.day));
        // A NULL temperature shows as empty text.
        EXPECT_EQ(taion.text(), v.taion ? QString::number(*v.taion) : QString());
        EXPECT_EQ(note.toPlainText(), QString::fromUtf8(v.note ? v.note : "").replace("\r\n", "\n"));
        // The box ticks for "y" in either case, so row 3, which holds "Y", is ticked too.
        EXPECT_EQ(check.isChecked(), QString::fromUtf8(v.check1).toLower() == "y");
        EXPECT_EQ(name.currentText(), names[row0]);
        EXPECT_EQ(nameText.text(), names[row0]);
        // First and Prior are enabled except on the first row, and Next and Last except on the
        // last row.
        EXPECT_EQ(nav.button(DataNavigator::First)->isEnabled(), row0 > 0);
        EXPECT_EQ(nav.button(DataNavigator::Prior)->isEnabled(), row0 > 0);
        EXPECT_EQ(nav.button(DataNavigator::Next)->isEnabled(), row0 < kVitalCount - 1);
        EXPECT_EQ(nav.button(DataNavigator::Last)->isEnabled(), row0 < kVitalCount - 1);
    }

    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::Query> names;
    DataText no;
    DataEdit day;
    DataEdit taion;
    DataMemo note;
    DataCheckBox check;
    DataNavigator nav;
    DataLookupCombo name;
    DataText nameText;
};

TEST_F(DataControlsTest, ControlsFollowTheNavigator) {
    expectShows(0);
    struct Step {
        DataNavigator::Button button;
        int row0;
    };
    // From row 0 the clicks go Next to 1 and 2, Last to 4, Prior to 3, First to 0 and Next to 1,
    // with recNo being row0 + 1.
    const Step steps[] = {{DataNavigator::Next, 1},  {DataNavigator::Next, 2},  {DataNavigator::Last, 4},
                          {DataNavigator::Prior, 3}, {DataNavigator::First, 0}, {DataNavigator::Next, 1}};
    QSignalSpy moved(&nav, &DataNavigator::moved);
    for (const Step& s : steps) {
        nav.button(s.button)->click();
        EXPECT_EQ(query->recNo(), s.row0 + 1);
        expectShows(s.row0);
    }
    // moved is emitted once per click.
    EXPECT_EQ(moved.count(), int(std::size(steps)));
}

// Prior on the first row and Next on the last row are disabled, so clicking them leaves the row as
// it was.
TEST_F(DataControlsTest, DisabledButtonsDoNotMove) {
    nav.button(DataNavigator::Prior)->click();
    EXPECT_EQ(query->recNo(), 1);
    query->last();
    nav.button(DataNavigator::Next)->click();
    EXPECT_EQ(query->recNo(), kVitalCount);
    expectShows(kVitalCount - 1);
}

TEST_F(DataControlsTest, ControlsFollowMovesMadeElsewhere) {
    // The controls follow moves made on the query itself, not only moves made through the
    // navigator.
    for (int recNo : {4, 2, 5, 3}) {
        query->moveTo(recNo);
        expectShows(recNo - 1);
    }
}

TEST_F(DataControlsTest, NoRowShowsEmpty) {
    query->close();
    expectShows(-1);
    // VITAL_NO < 0 matches no row, so the open but empty query shows as no row. With 3 it matches
    // rows 1 and 2, so the first row shows and Next is enabled.
    query->setSql(QStringLiteral("select * from VITALS where VITAL_NO < :parNO"));
    query->paramByName("parNO").setInteger(0);
    query->open();
    EXPECT_TRUE(query->isEmpty());
    expectShows(-1);
    query->paramByName("parNO").setInteger(3);
    query->close();
    query->open();
    EXPECT_EQ(no.text(), QStringLiteral("1"));
    EXPECT_TRUE(nav.button(DataNavigator::Next)->isEnabled());
    // Destroying the bound query leaves every control showing no row.
    query.reset(); // destroyed: nothing to show
    expectShows(-1);
}

TEST_F(DataControlsTest, WithoutAQueryTheNavigatorIsDisabled) {
    DataNavigator alone;
    for (auto b : {DataNavigator::First, DataNavigator::Prior, DataNavigator::Next, DataNavigator::Last})
        EXPECT_FALSE(alone.button(b)->isEnabled());
}

TEST_F(DataControlsTest, MemoShowsStoredLinesAsLines) {
    // Row 0's note holds a CRLF, which the memo shows as two blocks. The memo is read-only unless
    // set otherwise.
    EXPECT_EQ(note.blockCount(), 2);
    EXPECT_EQ(note.document()->findBlockByNumber(1).text(), QStringLiteral("二行目"));
    EXPECT_TRUE(note.isReadOnly());
}

TEST_F(DataControlsTest, CheckBoxCheckedValueAndReadOnly) {
    // With "n" as the checked value, row 0 ("n") is ticked and row 1 ("y") is not. After switching
    // back to "y", row 1 is ticked.
    check.setCheckedValue(QStringLiteral("n"));
    EXPECT_TRUE(check.isChecked());
    query->next();
    EXPECT_FALSE(check.isChecked());
    check.setCheckedValue(QStringLiteral("y"));
    EXPECT_TRUE(check.isChecked());

    // A click on the read-only box changes nothing. Once the box is editable, a click unticks it,
    // but leaving the row and coming back shows the stored "y" again.
    check.click(); // read-only: the row's value stands
    EXPECT_TRUE(check.isChecked());
    check.setReadOnly(false);
    check.click();
    EXPECT_FALSE(check.isChecked());
    query->next();
    query->prior();
    EXPECT_TRUE(check.isChecked()); // the row is shown again as it is
}

TEST_F(DataControlsTest, EditableEditKeepsTypingUntilTheRowMoves) {
    day.setReadOnly(false);
    // Typed text stands while the row stays put; moving to row 1 replaces it with that row's day.
    day.setText(QStringLiteral("2024/06/01"));
    EXPECT_EQ(day.text(), QStringLiteral("2024/06/01"));
    query->next();
    EXPECT_EQ(day.text(), QStringLiteral("2024/05/02"));
}

TEST_F(DataControlsTest, UnboundLookupComboByKey) {
    // An unbound combo only needs its list. Ordered by NAME_CODE, the items are codes 5, 7 and 12,
    // and no item is current until a key is set.
    DataLookupCombo group;
    group.setList(names.get(), QStringLiteral("NAME_CODE"), QStringLiteral("NAME"));
    ASSERT_EQ(group.count(), 3);
    EXPECT_EQ(group.itemText(0), QStringLiteral("山田　花子"));
    EXPECT_EQ(group.currentIndex(), -1);

    group.setKeyValue(12);
    EXPECT_EQ(group.currentText(), QStringLiteral("佐藤　一郎"));
    // An unknown key selects no item, but keyValue still returns it.
    group.setKeyValue(99); // no such row: nothing shown, the key kept
    EXPECT_EQ(group.currentIndex(), -1);
    EXPECT_EQ(group.keyValue().toInt(), 99);

    group.setKeyValue(5);
    QSignalSpy chosen(&group, &DataLookupCombo::keyValueChosen);
    // From key 5 at item 0, Down picks item 1, code 7, and keyValueChosen carries that key.
    QTest::keyClick(&group, Qt::Key_Down);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 7);
    EXPECT_EQ(group.keyValue().toInt(), 7);
    EXPECT_EQ(group.currentText(), QStringLiteral("鈴木　次郎"));
}

TEST_F(DataControlsTest, LookupComboFollowsItsListQuery) {
    // Row 1 has code 12. Closing the list query empties both the combo and the text bound through
    // it, and reopening shows the name again.
    query->moveTo(2);
    names->close();
    EXPECT_EQ(name.count(), 0);
    EXPECT_EQ(name.currentText(), QString());
    EXPECT_EQ(nameText.text(), QString());
    names->open();
    EXPECT_EQ(name.count(), 3);
    EXPECT_EQ(name.currentText(), QStringLiteral("佐藤　一郎"));
    EXPECT_EQ(nameText.text(), QStringLiteral("佐藤　一郎"));
}

} // namespace
