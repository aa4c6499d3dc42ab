// The certificate overview: which records each filter lists and in what order, the column sets, the
// cell texts, the expiry colours on a pinned clock, the grids moving together, the double-click into
// the certificate form, and the full print (page model, the empty print and one PDF).
#include "QuenbarFixture.h"
#include "tests/support/PdfText.h"

#include "insurance/TInputF.h"
#include "insurance/TMainF.h"
#include "insurance/TShowF.h"
#include "platform/report/PageModel.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>

using platform::ui::as;
using quenbar::TShowF;
using ColumnSet = TShowF::ColumnSet;

namespace {

namespace colors = platform::ui::colors;

// 令和08年12月14日: B1 令和09年01月01日, B2 令和09年02月01日, B3 令和09年03月01日.
const QDateTime Today(QDate(2026, 12, 14), QTime(10, 0));

// Fixture for the overview tests. Every test runs on the pinned clock with the tables and run
// forms in place. Print previews are captured, not shown: each one's pages land in previews, in
// the order the prints happened, so a test indexes its prints by position.
class OverviewTest : public QuenbarTest {
protected:
    // The clock is pinned before any form is made, so every expiry colour is judged against Today
    // and not the real date.
    void SetUp() override {
        QuenbarTest::SetUp();
        platform::calendar::setNow(Today);
        makeTables();
        makeRunForms();
        // This replaces the preview dialog. It stores the dialog's pages, then lets a test act on
        // the dialog through onPreview, for example by pressing its PDF button.
        platform::report::hooks().showPreview = [this](platform::report::PreviewDialog& d) {
            previews.push_back(d.pages());
            if (onPreview)
                onPreview(d);
        };
    }
    // The hooks are reset before the base teardown because the preview hook set above holds this
    // fixture's this pointer.
    void TearDown() override {
        platform::report::resetHooks();
        QuenbarTest::TearDown();
    }

    // Three listed residents, one of each case that no filter lists.
    void addRecords() {
        // The fourth argument is a care-level code: 2, 0 and 5 show as 要介護３, 要介護５ and 要支援 in
        // CellsShowTheRecords. This expiry equals B1 (blue), and X_K_D_E_DAY is the day before B1
        // (red). X_K_GENDO and X_I_G_E_DAY put this resident under the gendo and kouki filters.
        insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ", 2, "1000000001", "令和09年01月01日");
        insertCertificate(1, "青木　花子", "ｱｵｷ ﾊﾅｺ", 2,
                          {{"X_K_GENDO", 1}, // a burden limit without a stage
                           {"X_K_D_E_DAY", "令和08年12月31日"},
                           {"X_HOGO", 1},
                           {"X_I_G_E_DAY", "令和10年01月01日"},
                           {"X_MEMODATA", "一行目\r\n二行目"}});
        // The expiry equals B3, so it stays black. 令和09年02月15日 lies between B2 and B3 and shows
        // green. The reduction with rate 50 puts this resident under genmen, and X_I_G_E_DAY also
        // under kouki.
        insertResident(2, "井上　次郎", "ｲﾉｳｴ ｼﾞﾛｳ", 0, "1000000002", "令和09年03月01日");
        insertCertificate(2, "井上　次郎", "ｲﾉｳｴ ｼﾞﾛｳ", 0,
                          {{"X_KAIGO_NO", "1000000002"},
                           {"X_K_GENMEN", 1},
                           {"X_K_G_WARIAI", 50},
                           {"X_K_G_E_DAY", "令和09年02月15日"},
                           {"X_I_G_E_DAY", "令和10年02月01日"},
                           {"X_HOKAN", 1},
                           {"X_HENKYAKU", "令和08年11月01日"},
                           {"X_TANTO_NAME", "山口　恵子"}});
        // The empty expiry counts as due. X_K_F_GENMEN puts this resident under keigen and
        // X_S_E_DAY under syougai. Stage code 1 shows and prints as 第三段階.
        insertResident(3, "上田　三郎", "ｳｴﾀﾞ ｻﾌﾞﾛｳ", 5, "1000000003", "");
        insertCertificate(3, "上田　三郎", "ｳｴﾀﾞ ｻﾌﾞﾛｳ", 5,
                          {{"X_K_F_GENMEN", 1},
                           {"X_K_F_WARIAI", 25},
                           {"X_K_F_E_DAY", "平成31年04月30日"},
                           {"X_S_E_DAY", "令和09年06月30日"},
                           {"X_K_DANKAI", 1},
                           {"X_HOKAN", 0}});
        // A removed registration, a hidden resident and a care level without a YOUKAIGO row: in
        // no list, whatever they hold.
        const Params everything{{"X_K_GENDO", 1},        {"X_K_DANKAI", 0},
                                {"X_K_GENMEN", 1},       {"X_K_F_WARIAI", 10},
                                {"X_I_G_E_DAY", "令和09年01月01日"}, {"X_S_E_DAY", "令和09年01月01日"}};
        insertResident(4, "江藤　四郎", "ｴﾄｳ ｼﾛｳ");
        // The trailing 0 makes this the removed registration of the comment above.
        insertCertificate(4, "江藤　四郎", "ｴﾄｳ ｼﾛｳ", 2, everything, 0);
        insertResident(5, "小川　五郎", "ｵｶﾞﾜ ｺﾞﾛｳ");
        insertCertificate(5, "小川　五郎", "ｵｶﾞﾜ ｺﾞﾛｳ", 2, everything);
        // Resident 5 is hidden through NAME.NAMEYN, although its certificate holds every field
        // that lists.
        execName("update NAME set NAMEYN = 0 where NAME_CODE = 5");
        insertResident(6, "加藤　六子", "ｶﾄｳ ﾑﾂｺ");
        // Care level 9 is the code with no YOUKAIGO row.
        insertCertificate(6, "加藤　六子", "ｶﾄｳ ﾑﾂｺ", 9, everything);
    }

    // Shows the overview; fn runs while it is open.
    void showing(const std::function<void(TShowF*)>& fn) {
        // fn is queued for the next modal TShowF. The pending check proves the overview was
        // actually shown and fn ran, rather than the test passing with no checks made.
        modal.then(as<TShowF>(fn));
        platform::ui::showModal(new TShowF(*dm), nullptr);
        ASSERT_EQ(modal.pending(), 0u);
    }

    static QStringList column(const QTableWidget* grid, int c) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << (grid->item(r, c) ? grid->item(r, c)->text() : QString("<none>"));
        return texts;
    }
    // Indices of the data columns left visible. In every case below, 0 and 1 stay hidden because
    // the name grid shows them.
    static QList<int> visibleColumns(const TShowF* f) {
        QList<int> shown;
        for (int c = 0; c < TShowF::DataColumns; ++c)
            if (!f->S_Grid_Data->isColumnHidden(c))
                shown << c;
        return shown;
    }
    // Clicks the centre of the cell's visible rectangle, so the cell must exist and be scrolled
    // into view.
    static void clickCell(QTableWidget* grid, int row, int c) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, c)).center());
    }
    // A single click comes first, as a user's does, so the current cell is already that row when
    // the double-click handler runs.
    static void doubleClick(QTableWidget* grid, int row, int c) {
        clickCell(grid, row, c);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, c)).center());
    }

    std::vector<platform::report::Pages> previews;
    std::function<void(platform::report::PreviewDialog&)> onPreview;
};

// With an empty HOKENDATA, OverviewRowCount is 1 because it counts the header row.
TEST_F(OverviewTest, StateAfterShowing) {
    showing([](TShowF* f) {
        EXPECT_EQ(f->windowTitle(), "保健管理");
        EXPECT_EQ(f->minimumSize(), QSize(960, 720));
        EXPECT_EQ(f->Label1->text(), "各種保険管理　一覧表示");
        EXPECT_EQ(f->Label5->text(), "ダブルクリックにて訂正出来ます");
        EXPECT_EQ(f->Btn_Close->text(), "閉じる");
        EXPECT_EQ(f->Btn_Prn_All->text(), "全件印刷");
        EXPECT_EQ(f->Panel2->title(), "表示項目選択");
        EXPECT_EQ(f->Panel3->title(), "対象者のみ表示");
        const std::pair<QRadioButton*, const char*> radios[] = {
            {f->R_Bton1, "全データ"}, {f->R_Bton2, "介護保険関連"}, {f->R_Bton3, "医療保険関連"},
            {f->RX_Bton1, "全データ"}, {f->RX_BtnX, "(介)限度"},     {f->RX_Bton2, "(介)減免"},
            {f->RX_Bton3, "(福)軽減"}, {f->RX_Bton4, "(高)減額"},    {f->RX_Bton5, "障害"}};
        for (const auto& [radio, caption] : radios)
            EXPECT_EQ(radio->text(), QString::fromUtf8(caption));
        EXPECT_TRUE(f->R_Bton1->isChecked());
        EXPECT_TRUE(f->RX_Bton1->isChecked());
        EXPECT_EQ(f->S_Grid_Name->width(), 164);
        EXPECT_EQ(f->Panel4->size(), QSize(163, 17));
        // An empty HOKENDATA: the header rows only, in sky blue.
        EXPECT_EQ(f->S_Grid_Name->rowCount(), 1);
        EXPECT_EQ(f->S_Grid_Data->rowCount(), 1);
        EXPECT_EQ(f->OverviewRowCount, 1);
        EXPECT_EQ(column(f->S_Grid_Name, 1), QStringList{"名前"});
        EXPECT_EQ(f->S_Grid_Data->item(0, 7)->text(), "（介）減免　％");
        EXPECT_EQ(f->S_Grid_DataDrawCell(0, 4).background, colors::SkyBlue);
        EXPECT_EQ(f->S_Grid_NameDrawCell(0, 0).background, colors::SkyBlue);
        EXPECT_EQ(f->S_Grid_NameDrawCell(0, 0).text, colors::Black);
        EXPECT_EQ(f->Label_Hyouji->text(), "全データの表示");
        EXPECT_EQ(f->shownColumns(), ColumnSet::Fill);
    });
}

// radio is a pointer to member, so each case can be written before any form exists and bound to
// the shown TShowF through f->*radio. names is in reading order; columns lists the visible data
// columns.
struct FilterCase {
    const char* name;
    QRadioButton* TShowF::*radio;
    const char* title;
    QStringList names;
    QList<int> columns; // shown
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

class FilterTest : public OverviewTest, public ::testing::WithParamInterface<FilterCase> {};

// Both grids must list the same names under their header. After filtering, both current rows go
// back to the header row 0.
TEST_P(FilterTest, ListsItsRecordsByReadingUnderItsTitleAndColumns) {
    const FilterCase& c = GetParam();
    addRecords();
    showing([&](TShowF* f) {
        (f->*c.radio)->click();
        EXPECT_EQ(f->Label_Hyouji->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(column(f->S_Grid_Name, 1), QStringList{"名前"} + c.names);
        EXPECT_EQ(column(f->S_Grid_Data, 1), QStringList{"名前"} + c.names);
        EXPECT_EQ(f->OverviewRowCount, c.names.size() + 1);
        EXPECT_EQ(visibleColumns(f), c.columns);
        EXPECT_EQ(f->S_Grid_Data->currentRow(), 0);
        EXPECT_EQ(f->S_Grid_Name->currentRow(), 0);
        // The column-set radio buttons stay as they were.
        EXPECT_TRUE(f->R_Bton1->isChecked());
    });
}

// The expected names follow addRecords. For example, kouki lists 青木 and 井上 because both hold
// X_I_G_E_DAY. Residents 4 to 6 hold every listing field yet appear under no filter. Every filter
// shows columns 2, 3, 4 and 18.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(
        FilterCase{"all", &TShowF::RX_Bton1, "全データの表示", {"青木　花子", "井上　次郎", "上田　三郎"},
                   {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        FilterCase{"gendo", &TShowF::RX_BtnX, "介護保険特定負担限度額認定書", {"青木　花子"}, {2, 3, 4, 5, 6, 18}},
        FilterCase{"genmen", &TShowF::RX_Bton2, "介護保険利用者負担額減額・免除等認定書", {"井上　次郎"},
                   {2, 3, 4, 7, 8, 18}},
        FilterCase{"keigen", &TShowF::RX_Bton3, "社会福祉法人等利用者負担軽減確認証", {"上田　三郎"},
                   {2, 3, 4, 9, 10, 11, 18}},
        FilterCase{"kouki", &TShowF::RX_Bton4, "後期高齢者医療限度額適用・標準負担額減額認定証",
                   {"青木　花子", "井上　次郎"}, {2, 3, 4, 12, 13, 18}},
        FilterCase{"syougai", &TShowF::RX_Bton5, "高齢重度障害者医療費受給者証", {"上田　三郎"}, {2, 3, 4, 14, 18}}),
    [](const auto& info) { return std::string(info.param.name); });

// Data rows start at grid row 1, under the header. The remark's CRLF shows as one space.
TEST_F(OverviewTest, CellsShowTheRecords) {
    addRecords();
    showing([](TShowF* f) {
        EXPECT_EQ(column(f->S_Grid_Name, 0), QStringList({"No", "1", "2", "3"}));
        const QStringList aoki{"1", "青木　花子", "要介護３", "1000000001", "令和09年01月01日", "", "令和08年12月31日",
                               "",  "",           "",         "",           "保護あり",       "", "令和10年01月01日",
                               "",  "家族保管",   "",         "",           "一行目 二行目"};
        const QStringList inoue{"2",  "井上　次郎",       "要介護５",         "1000000002", "令和09年03月01日",
                                "",   "",                 "50",               "令和09年02月15日", "",
                                "",   "",                 "",                 "令和10年02月01日", "",
                                "施設保管", "令和08年11月01日", "山口　恵子", ""};
        const QStringList ueda{"3", "上田　三郎", "要支援", "1000000003", "", "第三段階", "", "", "", "25",
                               "平成31年04月30日", "", "", "", "令和09年06月30日", "家族保管", "", "", ""};
        const QStringList rows[] = {aoki, inoue, ueda};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < TShowF::DataColumns; ++c)
                EXPECT_EQ(f->S_Grid_Data->item(r + 1, c)->text(), rows[r][c]) << "row " << r + 1 << " column " << c;
        // The fill widths at showing: the storage column 100 pixels, the remarks 400.
        EXPECT_EQ(f->S_Grid_Data->columnWidth(15), 100);
        EXPECT_EQ(f->S_Grid_Data->columnWidth(18), 400);
        // R_Bton1 is already checked, yet clicking it again reapplies the set's widths: column 15
        // changes from 100 to 120.
        f->R_Bton1->click();
        EXPECT_EQ(f->S_Grid_Data->columnWidth(15), 120);
    });
}

// Today is 2026-12-14, so B1 to B3 are the first days of 2027-01 to 2027-03, as the comment at the
// top states. Traced cases: earlier than B1 is red, equal to B1 blue, between B2 and B3 green, all
// bold; B3 itself is black and not bold. No cell gets a background.
TEST_F(OverviewTest, ExpiryColoursByTheFirstDaysOfTheNextThreeMonths) {
    addRecords();
    showing([](TShowF* f) {
        struct Expect {
            int row, column;
            QColor colour;
            bool bold;
        };
        const Expect cells[] = {
            {1, 4, colors::Blue, true},   // equal to B1
            {1, 6, colors::Red, true},    // the day before B1
            {2, 4, colors::Black, false}, // equal to B3
            {2, 8, colors::Green, true},  // between B2 and B3
            {3, 4, colors::Red, true},    // empty: counts as due, shows nothing
            {3, 10, colors::Red, true},   // 平成 sorts before every 令和 date
            {1, 8, colors::Red, true},    // an empty expiry cell
        };
        for (const Expect& e : cells) {
            const platform::ui::CellLook look = f->S_Grid_DataDrawCell(e.row, e.column);
            EXPECT_EQ(look.text, e.colour) << e.row << "," << e.column;
            EXPECT_EQ(look.bold, e.bold) << e.row << "," << e.column;
            EXPECT_FALSE(look.background.has_value());
        }
        // Other columns keep the grid's colours; the remarks start at the left.
        EXPECT_FALSE(f->S_Grid_DataDrawCell(1, 3).text.has_value());
        EXPECT_EQ(f->S_Grid_DataDrawCell(1, 3).alignment, Qt::AlignCenter);
        EXPECT_EQ(f->S_Grid_DataDrawCell(1, 18).alignment, Qt::AlignLeft | Qt::AlignVCenter);
    });
}

// A filter and a column set combine. After genmen, the care set widens the columns to 2 through 11
// plus 18 while the names stay 井上 only. The medical set scrolls the grid back to its left edge.
TEST_F(OverviewTest, ColumnSetsChangeTheColumnsNotTheRecords) {
    addRecords();
    showing([](TShowF* f) {
        f->RX_Bton2->click();
        EXPECT_EQ(visibleColumns(f), QList<int>({2, 3, 4, 7, 8, 18}));
        f->R_Bton2->click();
        EXPECT_EQ(visibleColumns(f), QList<int>({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18}));
        EXPECT_EQ(column(f->S_Grid_Name, 1), QStringList({"名前", "井上　次郎"}));
        f->R_Bton3->click();
        EXPECT_EQ(visibleColumns(f), QList<int>({12, 13, 14, 15, 16, 17, 18}));
        EXPECT_EQ(f->S_Grid_Data->horizontalScrollBar()->value(), 0);
    });
}

// Sixty residents make the grids scroll. The readings are padded to three digits so reading order
// equals code order; unpadded, ｱ10 would sort before ｱ2.
TEST_F(OverviewTest, GridsSelectAndScrollTogether) {
    for (int code = 1; code <= 60; ++code) {
        const QString name = QString("利用者%1").arg(code);
        insertResident(code, name, QString("ｱ%1").arg(code, 3, 10, QChar('0')));
        insertCertificate(code, name, QString("ｱ%1").arg(code, 3, 10, QChar('0')), 2);
    }
    showing([](TShowF* f) {
        clickCell(f->S_Grid_Name, 3, 1);
        EXPECT_EQ(f->S_Grid_Data->currentRow(), 3);
        clickCell(f->S_Grid_Data, 5, 3);
        EXPECT_EQ(f->S_Grid_Name->currentRow(), 5);
        // Scrolling the data grid moves the name grid to the same value, so both show the same top
        // row.
        f->S_Grid_Data->verticalScrollBar()->setValue(20);
        EXPECT_EQ(f->S_Grid_Name->verticalScrollBar()->value(), 20);
        EXPECT_EQ(f->S_Grid_Name->rowAt(0), f->S_Grid_Data->rowAt(0));
    });
}

// No TInputF follows, and CurrentNameCode keeps its value of 0.
TEST_F(OverviewTest, DoubleClickOnTheHeaderRowOpensNothing) {
    addRecords();
    showing([](TShowF* f) {
        doubleClick(f->S_Grid_Data, 0, 3);
        EXPECT_EQ(f->S_Grid_Data->currentRow(), 0);
    });
    EXPECT_EQ(modal.shown(), QStringList({"quenbar::TShowF"}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    EXPECT_EQ(quenbar::CurrentNameCode, 0);
}

// Under kouki, row 1 is 青木 and row 2 is 井上. After the certificate form closes with OK, the
// overview reloads: the filter, its title and the column set stay, the added remark appears, and
// the current row returns to 0.
TEST_F(OverviewTest, DoubleClickCorrectsTheRowsResidentAndKeepsTheColumnsShown) {
    addRecords();
    showing([this](TShowF* f) {
        f->RX_Bton4->click();
        f->R_Bton2->click();
        modal.then(as<quenbar::TInputF>([](quenbar::TInputF* in) {
            EXPECT_EQ(in->Edit_Name->text(), "井上　次郎");
            // A remark is added; the overview shows it afterwards.
            in->Memo_X->setPlainText("追記");
            QTest::mouseClick(in->Btn_OK, Qt::LeftButton);
            EXPECT_FALSE(in->isVisible());
        }));
        doubleClick(f->S_Grid_Data, 2, 3);
        EXPECT_EQ(quenbar::CurrentNameCode, 2);
        EXPECT_EQ(visibleColumns(f), QList<int>({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18}));
        EXPECT_EQ(column(f->S_Grid_Data, 18), QStringList({"備考", "一行目 二行目", "追記 "}));
        EXPECT_EQ(f->S_Grid_Data->currentRow(), 0);
        EXPECT_EQ(f->Label_Hyouji->text(), "後期高齢者医療限度額適用・標準負担額減額認定証");
    });
    EXPECT_EQ(modal.shown(), QStringList({"quenbar::TShowF", "quenbar::TInputF"}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

// ---- the full print -------------------------------------------------------------------------

TEST_F(OverviewTest, FullPrintHoldsTheActiveFiltersRecordsOnLandscapePages) {
    // One A4 landscape page of 297 by 210 mm. Bands stack from the 10.0 mm margin: the title takes
    // 13.2 mm, so the first record starts at 23.2 and the second at 23.2+14.1 = 37.3. Texts sit at
    // a band top plus 1.8, 5.3 or 7.1 mm: 23.2+1.8 = 25.0, 23.2+5.3 = 28.5, 23.2+7.1 = 30.3, and
    // 37.3+5.3 = 42.6.
    addRecords();
    showing([](TShowF* f) {
        f->RX_Bton4->click(); // 青木 and 井上
        QTest::mouseClick(f->Btn_Prn_All, Qt::LeftButton);
    });
    ASSERT_EQ(previews.size(), 1u);
    ASSERT_EQ(previews[0].size(), 1u);
    EXPECT_EQ(previews[0][0].sizeMm, QSizeF(297, 210));
    const QString page = platform::report::dumpPages(previews[0]);
    // The title band at the top margin, framed, 13.2 mm; then one framed 14.1 mm band per record.
    for (const char* expected :
         {"p1 rect 10.0,10.0 277.0x13.2 LTRB", "p1 rect 10.0,23.2 277.0x14.1 LTRB", "p1 rect 10.0,37.3 277.0x14.1 LTRB",
          "p1 text 11.8,11.8 ", "\"名　前\"", "p1 text 11.8,17.1 ", "\"介護度\"", "\"１：保護あり\"",
          "\"０：保護なし\"", "\"１：施設保管\"", "p1 text 11.8,25.0 ", "\"青木　花子\"", "p1 text 11.8,30.3 ",
          "\"要介護３\"", "\"井上　次郎\"", "\"要介護５\"", "\"一行目 二行目\""})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains("上田")) << "another filter's record";
    // 青木: no stage (nothing printed in its place), public assistance printed as its digit.
    EXPECT_TRUE(page.contains("p1 text 65.1,25.0 25.0x4.6 \"\"")) << page.toStdString();
    EXPECT_TRUE(page.contains("p1 text 144.5,28.5 ") && page.contains("\"1\"")) << page.toStdString();
    // 井上: the rate in its 8.8 mm box, the storage digit.
    EXPECT_TRUE(page.contains("p1 text 96.4,42.6 8.8x")) << page.toStdString();
    EXPECT_TRUE(page.contains("p1 text 223.9,39.1 ")) << page.toStdString();
}

// The first print is syougai, where 上田's stage fills the slot left empty for 青木 at 65.1,25.0.
// Clearing 青木's Z_YN and clicking the already-checked gendo filter again reruns the query, so the
// second print has no records and keeps only the title band.
TEST_F(OverviewTest, StageNamesAndAnEmptyPrint) {
    addRecords();
    showing([this](TShowF* f) {
        f->RX_Bton5->click(); // 上田: stage 1
        QTest::mouseClick(f->Btn_Prn_All, Qt::LeftButton);
        f->RX_BtnX->click(); // 青木 only
        execName("update HOKENDATA set Z_YN = 0 where X_NAME_CODE = 1");
        f->RX_BtnX->click(); // now nobody
        QTest::mouseClick(f->Btn_Prn_All, Qt::LeftButton);
    });
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_TRUE(platform::report::dumpPages(previews[0]).contains("p1 text 65.1,25.0 ") &&
                platform::report::dumpPages(previews[0]).contains("\"第三段階\""));
    const QString empty = platform::report::dumpPages(previews[1]);
    EXPECT_EQ(empty.count("rect"), 1) << empty.toStdString(); // the title band only
    EXPECT_TRUE(empty.contains("\"名　前\""));
}

using testsupport::pdfText;

// The save hook supplies the file name and onPreview presses the PDF button, so the preview writes
// the file without any dialog.
TEST_F(OverviewTest, FullPrintToPdf) {
    addRecords();
    const QString file = QDir::current().filePath("all.pdf");
    platform::report::hooks().chooseSaveFile = [&](QWidget*, const QString&) { return file; };
    onPreview = [](platform::report::PreviewDialog& d) { d.Btn_Pdf->click(); };
    showing([](TShowF* f) { QTest::mouseClick(f->Btn_Prn_All, Qt::LeftButton); });
    ASSERT_TRUE(QFile::exists(file));
    const QString text = pdfText(file);
    for (const char* expected : {"介護保険番号", "減免有効期限", "返却日", "青木", "花子", "井上", "上田", "1000000002",
                                 "令和09年03月01日", "第三段階", "平成31年04月30日", "山口"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // Each value reads apart from its neighbours: every date, number and name is a word of its own,
    // the dates of neighbouring columns on one line among them.
    const QStringList words = text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // Splitting the extracted text on whitespace means each value must be a whole word. A value
    // glued to its neighbour column's text would fail here.
    for (const char* value : {"令和09年01月01日", "令和08年12月31日", "令和10年01月01日", "令和09年03月01日",
                              "令和09年02月15日", "令和10年02月01日", "令和08年11月01日", "1000000001", "50"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(value))) << value << "\n" << text.toStdString();
}

// 4 is the header plus the three listed residents; residents 4 to 6 stay out.
TEST_F(OverviewTest, MainFormOpensTheOverview) {
    addRecords();
    quenbar::TMainF mainF(*dm);
    modal.then(as<TShowF>([](TShowF* f) { EXPECT_EQ(f->OverviewRowCount, 4); }));
    QTest::mouseClick(mainF.Btn_W_Show, Qt::LeftButton);
    EXPECT_EQ(modal.shown(), QStringList({"quenbar::TShowF"}));
}

} // namespace
