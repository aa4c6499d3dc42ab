// The data grid over a real query: rows, titles, hidden columns, blob text, selection and current row
// both ways, flag colours, double-click, look-up columns, closing.
#include "data_fixture.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataLink.h"

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace platform;
using namespace platform::ui;
using uitest::kVitalCount;
using uitest::kVitals;

namespace {

// The flag colour and the selection colour, kept distinct so that a grabbed pixel tells them
// apart.
const QColor kPink(255, 102, 136);
const QColor kGreen(77, 253, 72);

// Column indexes in the order of the columns set up in SetUp.
enum Col { No, Day, Taion, Check, Note, Pic, Name };

// Shows the VITALS rows in a grid of seven declared columns, the last of which resolves NAMECODE
// to a name through a look-up list over NAMES.
class DataGridTest : public uitest::DataDbTest {
protected:
    void SetUp() override {
        query = vitals();
        names = db().open(QStringLiteral("select * from NAMES order by NAME_CODE"));
        lookup = std::make_unique<DataLookupList>(names.get(), QStringLiteral("NAME_CODE"),
                                                  QStringLiteral("NAME"));
        // The field name "day_string" is given in lower case yet fills the DAY_STRING column.
        // Width 0 hides CHECK_1. alignment applies to the cells and titleAlignment to the title.
        grid.setColumns({
            {.field = "VITAL_NO",
             .title = "番号",
             .width = 40,
             .alignment = Qt::AlignRight | Qt::AlignVCenter},
            {.field = "day_string", .title = "日　付", .width = 100, .titleAlignment = Qt::AlignCenter},
            {.field = "TAION", .title = "体　温", .width = 60},
            {.field = "CHECK_1", .title = "注意！", .width = 0},
            {.field = "NOTE", .title = "備　考", .width = 200},
            {.field = "PIC", .title = "画", .width = 60},
            {.field = "NAMECODE", .title = "利用者名", .width = 100, .lookup = lookup.get()},
        });
        grid.setQuery(query.get());
        grid.resize(700, 300);
        grid.show();
        // Waiting for exposure lets visualRect and viewport grabs see the laid-out grid.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint cellCentre(int row, int column) const {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }

    // A pixel near the right edge of a cell, where no text is drawn.
    QColor cellColour(int row, int column) {
        // The whole viewport is grabbed on each call, so the colour is what is painted now,
        // selection included.
        const QRect r = grid.visualRect(grid.model()->index(row, column));
        const QImage image = grid.viewport()->grab().toImage();
        return image.pixelColor(r.right() - 4, r.center().y());
    }

    int selectedRow() const {
        const auto rows = grid.selectionModel()->selectedRows();
        // Returns -1 unless exactly one row is selected.
        return rows.size() == 1 ? rows.front().row() : -1;
    }

    // Members are destroyed in reverse order, so the grid goes first, before the lookup list and
    // the queries it reads.
    std::unique_ptr<db::Query> query;
    std::unique_ptr<db::Query> names;
    std::unique_ptr<DataLookupList> lookup;
    DataGrid grid;
};

// A null pointer, which stands for NULL in kVitals, becomes an empty string.
QString expectedText(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

TEST_F(DataGridTest, ShowsEveryRowWithDeclaredTitlesAndWidths) {
    ASSERT_EQ(grid.rowCount(), kVitalCount);
    const QStringList titles = {"番号", "日　付", "体　温", "注意！", "備　考", "画", "利用者名"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid.columnTitle(c), titles[c]);
    EXPECT_EQ(grid.columnWidth(No), 40);
    EXPECT_EQ(grid.columnWidth(Note), 200);
    EXPECT_TRUE(grid.isColumnHidden(Check));
    EXPECT_FALSE(grid.isColumnHidden(Day));
    EXPECT_EQ(grid.model()->headerData(Day, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    EXPECT_EQ(grid.model()->index(0, No).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(DataGridTest, CellsShowTheFieldsAsText) {
    const QString taion[] = {"36.5", "37.0", "", "36.8", "36.2"}; // NUMERIC(9,1): one decimal always
    const QString name[] = {"山田　花子", "佐藤　一郎", "", "山田　花子", "佐藤　一郎"};
    for (int r = 0; r < kVitalCount; ++r) {
        SCOPED_TRACE(r);
        const auto& v = kVitals[r];
        EXPECT_EQ(grid.cellText(r, No), QString::number(v.no));
        EXPECT_EQ(grid.cellText(r, Day), QString::fromUtf8(v.day));
        EXPECT_EQ(grid.cellText(r, Taion), taion[r]);
        // Text blobs on one line; byte blobs decoded from Shift-JIS.
        EXPECT_EQ(grid.cellText(r, Note), expectedText(v.note).replace("\r\n", " "));
        EXPECT_EQ(grid.cellText(r, Pic), expectedText(v.pic));
        EXPECT_EQ(grid.cellText(r, Name), name[r]);
        // The model's display data agrees with cellText.
        EXPECT_EQ(grid.model()->index(r, Day).data().toString(), QString::fromUtf8(v.day));
    }
}

// Without declared columns, the grid makes one column per field, titled with the field name.
TEST_F(DataGridTest, WithoutDeclaredColumnsShowsEveryFieldByName) {
    DataGrid plain;
    plain.setQuery(query.get());
    ASSERT_EQ(plain.model()->columnCount(), query->fieldCount());
    EXPECT_EQ(plain.columnTitle(0), QStringLiteral("VITAL_NO"));
    EXPECT_EQ(plain.columnTitle(1), QStringLiteral("DAY_STRING"));
    EXPECT_EQ(plain.rowCount(), kVitalCount);
    EXPECT_EQ(plain.cellText(1, 1), QStringLiteral("2024/05/02"));
}

TEST_F(DataGridTest, TitleGivenAtRunTime) {
    grid.setColumnTitle(Check, QStringLiteral("責任者"));
    EXPECT_EQ(grid.columnTitle(Check), QStringLiteral("責任者"));
    EXPECT_EQ(grid.model()->headerData(Check, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("責任者"));
}

// The first row is selected on opening. Each move on the query selects exactly that one line and
// makes it the current index.
TEST_F(DataGridTest, QueryMovesSelectTheLine) {
    EXPECT_EQ(selectedRow(), 0);
    for (int recNo : {3, 5, 2, 1}) {
        query->moveTo(recNo);
        EXPECT_EQ(selectedRow(), recNo - 1);
        EXPECT_EQ(grid.currentIndex().row(), recNo - 1);
    }
    query->last();
    EXPECT_EQ(selectedRow(), kVitalCount - 1);
}

TEST_F(DataGridTest, ClicksAndKeysMoveTheQuery) {
    // The click on row 2 makes recNo 3 current. Down then goes to 4, Up twice goes to 2, and
    // Ctrl+End goes to the last row.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(2, Day));
    EXPECT_EQ(query->recNo(), 3);
    EXPECT_EQ(query->fieldByName("VITAL_NO").asInteger(), 3);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(query->recNo(), 4);
    QTest::keyClick(&grid, Qt::Key_Up);
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(query->recNo(), 2);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(query->recNo(), kVitalCount);
    EXPECT_EQ(selectedRow(), kVitalCount - 1);
}

TEST_F(DataGridTest, AfterScrollSeesTheClickedRow) {
    QStringList seen;
    // afterScroll is emitted once for the click, with the query already on the clicked row: row 3,
    // day 2024/05/04.
    QObject::connect(query.get(), &db::Query::afterScroll, &grid,
                     [&] { seen << query->fieldByName("DAY_STRING").asString(); });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(3, No));
    EXPECT_EQ(seen, QStringList{QStringLiteral("2024/05/04")});
}

TEST_F(DataGridTest, FlagColumnColoursItsRowOverTheSelection) {
    const int check = query->fieldIndex("CHECK_1");
    grid.setSelectionColors(kGreen, Qt::black);
    // The callback reads each row's CHECK_1 text and matches "y" exactly. When it returns nullopt,
    // the cell has no background data.
    grid.setCellBackground([&](int row0, int) -> std::optional<QColor> {
        if (dataCellText(query.get(), row0, check) == QLatin1String("y"))
            return kPink;
        return std::nullopt;
    });
    // Only NO 2 holds "y" ("Y" of NO 4 is another value).
    for (int r = 0; r < kVitalCount; ++r) {
        const QVariant bg = grid.model()->index(r, Note).data(Qt::BackgroundRole);
        EXPECT_EQ(bg.isValid(), r == 1) << r;
    }
    EXPECT_EQ(grid.model()->index(1, Day).data(Qt::BackgroundRole).value<QColor>(), kPink);

    // moveTo(2) selects row 1, whose pink shows instead of the green selection, while row 0 keeps
    // the base colour. Moving to 3 selects row 2, which is painted green, and row 1 stays pink.
    query->moveTo(2); // the flagged row is selected: its flag colour wins
    EXPECT_EQ(cellColour(1, Day), kPink);
    EXPECT_EQ(cellColour(0, Day), grid.palette().color(QPalette::Base));
    query->moveTo(3);
    EXPECT_EQ(cellColour(2, Day), kGreen);
    EXPECT_EQ(cellColour(1, Day), kPink);
}

TEST_F(DataGridTest, ForegroundColourFromCallback) {
    grid.setCellForeground([](int row0, int column) -> std::optional<QColor> {
        if (row0 == 0 && column == Note)
            return QColor(Qt::red);
        return std::nullopt;
    });
    // Only the cell the callback names has foreground data.
    EXPECT_EQ(grid.model()->index(0, Note).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.model()->index(0, Day).data(Qt::ForegroundRole).isValid());
}

TEST_F(DataGridTest, BoldCellsFromCallback) {
    grid.setCellBold([](int row0, int column) { return row0 == 1 && column == Day; });
    EXPECT_TRUE(grid.cellBold(1, Day));
    EXPECT_TRUE(grid.model()->index(1, Day).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid.cellBold(0, Day));
    EXPECT_FALSE(grid.cellBold(1, Note));
    // No foreground callback is set, so cellForeground has no colour.
    EXPECT_EQ(grid.cellForeground(1, Day), std::nullopt);
}

TEST_F(DataGridTest, DoubleClickMakesTheRowCurrentAndSignals) {
    QSignalSpy spy(&grid, &DataGrid::recordDoubleClicked);
    int recNoSeen = 0;
    QObject::connect(&grid, &DataGrid::recordDoubleClicked, [&] { recNoSeen = query->recNo(); });
    // Row 3 is current, with recNo 4, by the time recordDoubleClicked reaches the handler.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(3, Note));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(recNoSeen, 4);
}

TEST_F(DataGridTest, DoubleClickOnAnEmptyListStillSignals) {
    // With the query closed, a double-click still signals once and does not open the query.
    query->close();
    QSignalSpy spy(&grid, &DataGrid::recordDoubleClicked);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(query->isOpen());
}

TEST_F(DataGridTest, ClosingEmptiesTheGridAndReopeningRefills) {
    query->close();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.cellText(0, No), QString());
    // Closing keeps the declared columns, and a cell past the rows reads as empty.
    EXPECT_EQ(grid.columnTitle(Day), QStringLiteral("日　付")); // the columns stay

    // NAMECODE 12 matches NO 2 and 5, listed in descending order, and the first row is selected
    // again. Code 1000 matches nothing.
    query->setSql(QStringLiteral("select * from VITALS where NAMECODE = :parCODE order by VITAL_NO desc"));
    query->paramByName("parCODE").setInteger(12);
    query->open();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cellText(0, No), QStringLiteral("5"));
    EXPECT_EQ(grid.cellText(1, No), QStringLiteral("2"));
    EXPECT_EQ(selectedRow(), 0);

    query->paramByName("parCODE").setInteger(1000);
    query->close();
    query->open();
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(DataGridTest, LookupColumnFollowsItsList) {
    // Closing the list empties the look-up cells, and reopening fills them again.
    names->close();
    EXPECT_EQ(grid.cellText(0, Name), QString());
    names->open();
    EXPECT_EQ(grid.cellText(0, Name), QStringLiteral("山田　花子"));
}

TEST_F(DataGridTest, QueryDestroyedLeavesAnEmptyGrid) {
    // Destroying the query leaves the grid with no query and no rows, and painting still works.
    query.reset();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.query(), nullptr);
    grid.viewport()->grab(); // paints without a query
}

TEST_F(DataGridTest, ColumnMissingFromTheQueryShowsEmptyCells) {
    // A field that is not in the query gives empty cells, while the row count still comes from the
    // query.
    grid.setColumns({{.field = "VITAL_NO", .title = "番号"}, {.field = "NO_SUCH", .title = "無し"}});
    EXPECT_EQ(grid.cellText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(grid.cellText(0, 1), QString());
    EXPECT_EQ(grid.rowCount(), kVitalCount);
}

} // namespace

namespace {

// blobReads is a running count kept by Query. The first repaint reads the visible blobs, and later
// repaints reuse them.
TEST_F(DataGridTest, RepaintsReadEachBlobOnce) {
    grid.viewport()->repaint();
    const quint64 afterFirst = db::Query::blobReads();
    for (int i = 0; i < 5; ++i)
        grid.viewport()->repaint();
    EXPECT_EQ(db::Query::blobReads(), afterFirst);
    // Reopening reads them again: the rows may have changed.
    query->close();
    query->open();
    grid.viewport()->repaint();
    EXPECT_GT(db::Query::blobReads(), afterFirst);
}

// Each declared width of a plain column is raised to fit its widest text, so 20 grows to fit a
// date.
TEST_F(DataGridTest, ColumnsAreAtLeastAsWideAsTheirTexts) {
    grid.setColumns({{.field = "DAY_STRING", .title = "日付", .width = 20},
                     {.field = "NOTE", .title = "備考", .width = 30},
                     {.field = "VITAL_NO", .title = "番号", .width = 300}});
    const QFontMetrics fm = grid.fontMetrics();
    EXPECT_GE(grid.columnWidth(0), fm.horizontalAdvance("2024/05/01"));
    EXPECT_EQ(grid.columnWidth(1), 30);  // a blob's texts are long: the declared width holds
    EXPECT_EQ(grid.columnWidth(2), 300); // wider than needed stays as declared
}

// A list of thousands fits its columns to rows spread over it, its first and last among them.
TEST_F(DataGridTest, LongListFitsItsColumnsToItsFirstAndLastRows) {
    const QString firstWide = "あいうえおかきくけこさしすせそたちつてと";
    const QString lastWide = "なにぬねのはひふへほまみむめもやゆよらりるれろ";
    // N counts 0 to 49, and its cross join with itself gives 2500 rows numbered A * 50 + B, from 0
    // to 2499. FIRST_WIDE is long only where A + B = 0, which is row 0. LAST_WIDE is long only
    // where A + B = 98, which needs A = B = 49, which is row 2499.
    auto rows = db().open(
        "with recursive N (I) as (select 0 from RDB$DATABASE union all select I + 1 from N where I < 49) "
        "select A.I * 50 + B.I as ROW_NO, "
        "case when A.I + B.I = 0 then '" + firstWide + "' else 'x' end as FIRST_WIDE, "
        "case when A.I + B.I = 98 then '" + lastWide + "' else 'y' end as LAST_WIDE "
        "from N A cross join N B order by 1");
    DataGrid long_;
    // Every declared width of 20 is too narrow, so each width checked below comes from the
    // fitting.
    long_.setColumns({{.field = "ROW_NO", .title = "番号", .width = 20},
                      {.field = "FIRST_WIDE", .title = "先", .width = 20},
                      {.field = "LAST_WIDE", .title = "後", .width = 20}});
    long_.setQuery(rows.get());
    ASSERT_EQ(long_.rowCount(), 2500);
    const QFontMetrics fm = long_.fontMetrics();
    // The last row number, 2499, sets the least width of the first column.
    EXPECT_GE(long_.columnWidth(0), fm.horizontalAdvance("2499"));
    EXPECT_GE(long_.columnWidth(1), fm.horizontalAdvance(firstWide));
    EXPECT_GE(long_.columnWidth(2), fm.horizontalAdvance(lastWide));
}

} // namespace
