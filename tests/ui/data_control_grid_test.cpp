// The control grid over the template sentences: one panel per row in view, the current row's panel,
// clicks, double-clicks with the widget clicked, keys, fewer rows than panels, several columns.
#include "data_fixture.h"

#include "platform/ui/DataControlGrid.h"
#include "platform/ui/DataLink.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace platform;
using namespace platform::ui;
using uitest::kTemplateCount;

namespace {

// Runs over CASE_TEIKEI, seven template rows in TEIKEI_NO order, with a grid of five panels in one
// column, so the last two rows start out of view.
class DataControlGridTest : public uitest::DataDbTest {
protected:
    void SetUp() override {
        query = db().open(QStringLiteral(" select * from CASE_TEIKEI order by TEIKEI_NO "));
        grid.setPanelLayout(5, 1);
        grid.setTextMemoPanels(QStringLiteral("TEIKEI_NO"), QStringLiteral("TEIKEI_BN"));
        grid.setQuery(query.get());
        grid.resize(640, 480);
        grid.show();
        // The grid is shown and exposed before each test, since the clicks and key presses below
        // go to real widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Each panel holds a label named DBText1 and a memo named DBMemo1, and these helpers find them
    // by those names.
    QLabel* number(int panel) const { return grid.panel(panel)->findChild<QLabel*>("DBText1"); }
    QPlainTextEdit* memo(int panel) const { return grid.panel(panel)->findChild<QPlainTextEdit*>("DBMemo1"); }

    // Panels show rows top .. top + 4, the current one highlighted.
    void expectWindow(int top, int currentRow0) {
        SCOPED_TRACE(top);
        EXPECT_EQ(grid.topRow(), top);
        for (int i = 0; i < grid.panelCount(); ++i) {
            const int row = top + i;
            // A panel past the query's last row is hidden.
            if (row >= query->recordCount()) {
                EXPECT_TRUE(grid.panel(i)->isHidden()) << i;
                continue;
            }
            EXPECT_EQ(grid.panelRow(i), row);
            EXPECT_EQ(number(i)->text(), QString::number(row + 1));
            EXPECT_EQ(memo(i)->toPlainText(), uitest::templateText(row + 1).replace("\r\n", "\n"));
            const bool current = row == currentRow0;
            // A panel counts as highlighted when its window colour equals the grid's selected
            // colour.
            EXPECT_EQ(grid.panel(i)->palette().color(QPalette::Window) == grid.selectedColor(), current) << i;
        }
        // The current panel is the current row less the top row: row 6 with top 2 is panel 4.
        EXPECT_EQ(grid.currentPanel(), currentRow0 - top);
    }

    std::unique_ptr<db::Query> query;
    DataControlGrid grid;
};

TEST_F(DataControlGridTest, OnePanelPerRowInView) {
    ASSERT_EQ(grid.panelCount(), 5);
    expectWindow(0, 0);
}

TEST_F(DataControlGridTest, CurrentRowIsKeptInView) {
    query->last(); // as the template list opens: the newest sentences shown
    // With seven rows and five panels, last() puts the top at 7 - 5 = 2 and the current row on the
    // last panel. Moving to row4, which is row0 3, stays within 2..6, so the top does not move.
    expectWindow(2, 6);
    query->moveTo(4);
    expectWindow(2, 3);
    query->first();
    expectWindow(0, 0);
}

TEST_F(DataControlGridTest, ClickSelectsAndDoubleClickReportsTheWidget) {
    // Panel 2 with top 0 holds row0 2, so the click makes recNo 3 current.
    QTest::mouseClick(memo(2)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(query->recNo(), 3);
    expectWindow(0, 2);

    QSignalSpy spy(&grid, &DataControlGrid::panelDoubleClicked);
    QString chosen;
    QObject::connect(&grid, &DataControlGrid::panelDoubleClicked,
                     [&](int, QWidget*) { chosen = query->fieldByName("TEIKEI_BN").asString(); });
    // The row of panel 3 is already current when panelDoubleClicked is emitted, because the
    // handler reads template 4's text.
    QTest::mouseDClick(memo(3)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(0).at(1).value<QWidget*>(), memo(3));
    EXPECT_EQ(chosen, uitest::templateText(4)); // the whole sentence, as stored
    EXPECT_EQ(query->recNo(), 4);

    QTest::mouseDClick(number(1), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(1).at(1).value<QWidget*>()->objectName(), QStringLiteral("DBText1"));
}

TEST_F(DataControlGridTest, KeysMoveTheCurrentRow) {
    struct Step {
        Qt::Key key;
        int recNo;
        int top;
    };
    // From recNo 1: Down twice reaches 3, and End goes to 7 with top 2. Up goes to 6, PageUp goes
    // back five rows to 1, and Up on the first row stays there. PageDown goes forward five to 6
    // with the top moving to 1, so row0 5 sits on the last panel. Home goes back to 1.
    const Step steps[] = {{Qt::Key_Down, 2, 0},     {Qt::Key_Down, 3, 0},   {Qt::Key_End, 7, 2},
                          {Qt::Key_Up, 6, 2},       {Qt::Key_PageUp, 1, 0}, {Qt::Key_Up, 1, 0},
                          {Qt::Key_PageDown, 6, 1}, {Qt::Key_Home, 1, 0}};
    grid.setFocus();
    for (const Step& s : steps) {
        QTest::keyClick(&grid, s.key);
        EXPECT_EQ(query->recNo(), s.recNo) << s.key;
        EXPECT_EQ(grid.topRow(), s.top) << s.key;
    }
}

// Three rows leave panels 3 and 4 with no row: their row is -1 and they are hidden. A closed query
// hides every panel and leaves no current panel, and a click then selects nothing.
TEST_F(DataControlGridTest, FewerRowsThanPanelsAndClosedQuery) {
    query->close();
    query->setSql(QStringLiteral("select * from CASE_TEIKEI where TEIKEI_NO <= :parNO order by TEIKEI_NO"));
    query->paramByName("parNO").setInteger(3);
    query->open();
    expectWindow(0, 0);
    EXPECT_EQ(grid.panelRow(3), -1);
    EXPECT_TRUE(grid.panel(4)->isHidden());

    query->close();
    for (int i = 0; i < grid.panelCount(); ++i) {
        EXPECT_TRUE(grid.panel(i)->isHidden());
        EXPECT_EQ(grid.panelRow(i), -1);
    }
    EXPECT_EQ(grid.currentPanel(), -1);
    QTest::mouseClick(grid.panel(0), Qt::LeftButton); // nothing to select
}

TEST_F(DataControlGridTest, SeveralColumnsOfPanels) {
    // Two rows of three columns make six panels of the given size. Down moves a whole line of
    // three, from recNo 1 to 4, and Right moves one, to 5.
    grid.setPanelLayout(2, 3, QSize(200, 120));
    ASSERT_EQ(grid.panelCount(), 6);
    EXPECT_EQ(grid.panel(0)->size(), QSize(200, 120));
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(query->recNo(), 4);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(query->recNo(), 5);
    query->last(); // seven rows on three lines: the last two lines in view
    EXPECT_EQ(grid.topRow(), 3);
    EXPECT_EQ(grid.currentPanel(), 3);
    EXPECT_EQ(grid.panelRow(4), -1);
}

TEST_F(DataControlGridTest, PanelsBuiltAndFilledByTheForm) {
    const int no = query->fieldIndex("TEIKEI_NO");
    // The first function builds each panel's widgets. The second fills them for the row a panel
    // shows, given its row0.
    grid.setPanels(
        [](QFrame* panel) {
            auto* label = new QLabel(panel);
            label->setObjectName("Flag");
            label->setGeometry(4, 4, 100, 20);
        },
        [&](QFrame* panel, int row0) {
            auto* label = panel->findChild<QLabel*>("Flag");
            label->setText(QStringLiteral("No.%1").arg(dataCellText(query.get(), row0, no)));
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, row0 % 2 ? Qt::red : Qt::black);
            label->setPalette(p);
        });
    query->moveTo(6);
    const int panel = grid.currentPanel();
    ASSERT_GE(panel, 0);
    auto* label = grid.panel(panel)->findChild<QLabel*>("Flag");
    // moveTo(6) makes row0 5 current, and its TEIKEI_NO is 6. Because 5 is odd, the filler paints
    // the label red.
    EXPECT_EQ(label->text(), QStringLiteral("No.6"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The grid leaves the widgets added by the builder with NoFocus.
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

} // namespace
