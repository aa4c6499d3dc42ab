// The page model: bands placed on pages, data from a real query, page breaks, stretching memos,
// before-print hooks, empty datasets and landscape paper.
#include "ReportTest.h"
#include "platform/db/Error.h"

#include <QFontMetricsF>

namespace reporttest {
namespace {

// Title, column header, one detail band per record and a summary, as the record lists print.
void buildList(Report& r) {
    Band& title = r.title();
    title.height = 12;
    // A zero width and height let the label take its measured text size, 19.7 × 7.1 mm in the
    // expected dump for 14 pt bold; band positions land 10 mm right and down on the 210 × 297
    // page.
    title.add<Label>("QRLabel_Title", QRectF(0, 2, 0, 0), "介護記録", Font::sans(14, true));
    // At 130 mm this 60 mm field ends at 190, the printable width, so right alignment puts the
    // date against the right margin; the caption prints just before the date that SetUp fixes with
    // setNow.
    title.add<SysData>("QRSysData1", QRectF(130, 4, 60, 0), SysData::Data::Date, "印刷日", Font::sans(9))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    // The image keeps the 8 × 8 mm box given here, and the dump also lists its own 40 × 30 pixel
    // size.
    title.add<Image>("Logo", QRectF(100, 1, 8, 8), QImage(40, 30, QImage::Format_RGB32));

    Band& head = r.columnHeader();
    head.height = 7;
    // The header starts under the 12 mm title, at 22 mm on the page, and its frame spans the full
    // 190 mm width.
    head.frame = Borders::all();
    // The grey fill comes out as its own rect with no sides, listed before the labels, so the
    // labels print over it.
    head.add<Frame>("Shade", QRectF(0, 0, 18, 7), Borders::none()).fill = QColor(225, 225, 225);
    head.add<Label>("H_No", QRectF(2, 1, 14, 0), "番号");
    head.add<Label>("H_Name", QRectF(20, 1, 45, 0), "氏名");
    head.add<Label>("H_Note", QRectF(70, 1, 110, 0), "記録");

    Band& detail = r.detail();
    detail.height = 7;
    // Left, right and bottom only, shown as LRB in the dump, so each row adds the rule under
    // itself and the header's bottom side closes the first row above.
    detail.frame = Borders{true, false, true, true};
    DataText& number = detail.add<DataText>("D_No", QRectF(2, 1, 14, 0), "ID");
    number.alignment = Qt::AlignRight | Qt::AlignTop;
    // The formatter gets the raw field value and pads it to three digits, so ID 1 prints as 001
    // and ID 8 as 008.
    number.formatter = [](const QVariant& id) {
        return QStringLiteral("%1").arg(id.toInt(), 3, 10, QChar(u'0'));
    };
    detail.add<DataText>("D_Name", QRectF(20, 1, 45, 0), "NAME");
    detail.add<DataText>("D_Note", QRectF(70, 1, 110, 0), "NOTE");
    // A zero-width rect gives a vertical line at x 18, which lands at 28 on the page and runs the
    // band's full 7 mm.
    detail.add<Line>("D_Rule", QRectF(18, 0, 0, 7));

    Band& summary = r.summary();
    summary.height = 10;
    summary.add<Label>("S_End", QRectF(0, 2, 0, 0), "以上");
    // When the summary prints, a data text reads the last row, 中村幸子 for these eight records.
    summary.add<DataText>("S_Last", QRectF(20, 2, 45, 0), "NAME"); // the last row
}

TEST_F(ReportTest, SmallListGivesThePageModel) {
    insertEight();
    Report r;
    buildList(r);
    r.setDataset(&records());

    // Each dump line reads page, kind, position and size in millimetres, then text, font size and
    // flags; clip shows on items given a width, while labels sized to their text have none.
    QString expected = QStringLiteral("p1 page 210.0x297.0\n"
                                      "p1 text 10.0,12.0 19.7x7.1 \"介護記録\" 14pt bold\n"
                                      "p1 text 140.0,14.0 60.0x4.6 \"印刷日2026/01/05\" 9pt right clip\n"
                                      "p1 image 110.0,11.0 8.0x8.0 40x30\n"
                                      "p1 rect 10.0,22.0 190.0x7.0 LTRB 0.2mm\n"
                                      "p1 rect 10.0,22.0 18.0x7.0 - fill=#e1e1e1\n"
                                      "p1 text 12.0,23.0 14.0x5.1 \"番号\" 10pt clip\n"
                                      "p1 text 30.0,23.0 45.0x5.1 \"氏名\" 10pt clip\n"
                                      "p1 text 80.0,23.0 110.0x5.1 \"記録\" 10pt clip\n");
    const QStringList names{"山田太郎", "佐藤花子", "鈴木一郎", "高橋美咲",
                            "田中健二", "伊藤静子", "渡辺正男", "中村幸子"};
    for (int i = 0; i < 8; ++i) {
        // Rows start at 29 mm, the header's 22 plus its 7, and step by the 7 mm detail height,
        // with texts 1 mm lower; row 3, for example, starts at 43 and its texts at 44.
        const QString y = QString::number(29.0 + 7 * i, 'f', 1);
        const QString textY = QString::number(30.0 + 7 * i, 'f', 1);
        expected += QStringLiteral("p1 rect 10.0,%1 190.0x7.0 LRB 0.2mm\n").arg(y);
        expected +=
            QStringLiteral("p1 text 12.0,%1 14.0x5.1 \"00%2\" 10pt right clip\n").arg(textY).arg(i + 1);
        expected += QStringLiteral("p1 text 30.0,%1 45.0x5.1 \"%2\" 10pt clip\n").arg(textY, names[i]);
        expected += QStringLiteral("p1 text 80.0,%1 110.0x5.1 \"特記なし\" 10pt clip\n").arg(textY);
        expected +=
            QStringLiteral("p1 line 28.0,%1 28.0,%2 0.2mm\n").arg(y, QString::number(36.0 + 7 * i, 'f', 1));
    }
    // The summary follows the eighth row, which ends at 29 + 8 × 7 = 85, and its labels sit 2 mm
    // into the band.
    expected += QStringLiteral("p1 text 10.0,87.0 7.1x5.1 \"以上\" 10pt\n"
                               "p1 text 30.0,87.0 45.0x5.1 \"中村幸子\" 10pt clip\n");
    // Comparing the whole dump checks the order of the items as well as their places.
    EXPECT_EQ(dumpPages(r.layout()).toStdString(), expected.toStdString());
}

// Forty rows of 8 mm: thirty fit under the headers of page 1, ten go to page 2.
TEST_F(ReportTest, LongListBreaksPagesAndRepeatsHeadersAndFooters) {
    std::vector<Record> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({i, QStringLiteral("利用者%1").arg(i, 2, 10, QChar(u'0')), {}, {}});
    insert(rows);

    struct Case {
        bool firstPageHeader;
        bool lastPageFooter;
    };
    // Each case sets both flags together, so the trace shows the first flag only.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.firstPageHeader);
        Report r;
        r.firstPageHeader = c.firstPageHeader;
        r.lastPageFooter = c.lastPageFooter;
        r.pageHeader().height = 10;
        r.pageHeader().add<Label>("PH", QRectF(0, 2, 60, 0), "介護記録一覧");
        r.pageHeader().add<SysData>("PN", QRectF(150, 2, 40, 0), SysData::Data::PageOfPages).alignment =
            Qt::AlignRight;
        r.pageFooter().height = 8;
        r.pageFooter().add<SysData>("PF", QRectF(80, 1, 30, 0), SysData::Data::PageNumber, "- ").alignment =
            Qt::AlignHCenter;
        labelBand(r.title(), 12, QRectF(0, 2, 60, 0), "利用者一覧");
        labelBand(r.columnHeader(), 7, QRectF(2, 1, 40, 0), "氏名");
        r.detail().height = 8;
        r.detail().add<DataText>("NAME", QRectF(2, 1, 40, 0), "NAME");
        labelBand(r.summary(), 10, QRectF(2, 1, 40, 0), "合計40名");
        r.setDataset(&records());

        const Pages pages = r.layout();
        ASSERT_EQ(pages.size(), 2u);
        // With the first page header, page 1's content starts at 10 + 10 = 20 mm; without it, at
        // the 10 mm margin.
        const double top = c.firstPageHeader ? 20 : 10; // page 1 below its header
        EXPECT_EQ(texts(pages, "利用者一覧").size(), 1u);
        EXPECT_EQ(texts(pages, "利用者一覧")[0].rect.top(), top + 2);
        const auto header = texts(pages, "氏名");
        ASSERT_EQ(header.size(), 2u);
        EXPECT_EQ(header[0].rect.top(), top + 12 + 1);
        EXPECT_EQ(header[1].page, 2);
        // On page 2 the 10 mm page header ends at 20, so the column header's label sits at 21 and
        // rows start at 27.
        EXPECT_EQ(header[1].rect.top(), 20 + 1); // page 2: page header, then the column header
        // PageOfPages prints the page number and the page count, so 1 / 2 exists only when page 1
        // carries its header.
        EXPECT_EQ(texts(pages, "1 / 2").size(), c.firstPageHeader ? 1u : 0u);
        ASSERT_EQ(texts(pages, "2 / 2").size(), 1u);
        EXPECT_EQ(texts(pages, "- 1").size(), 1u);
        // The footer band sits at the bottom of the page area, 297 − 10 − 8 = 279, and its label 1
        // mm lower.
        EXPECT_EQ(texts(pages, "- 1")[0].rect.top(), 297 - 10 - 8 + 1);
        EXPECT_EQ(texts(pages, "- 2").size(), c.lastPageFooter ? 1u : 0u);

        // Rows may run down to 279, the footer's top: from a first row at 39 that is (279 − 39) /
        // 8 = 30 rows; from 29 it is 31.25, so 31 rows.
        const int onFirst = c.firstPageHeader ? 30 : 31;
        const double firstRow = top + 12 + 7;
        for (int i = 1; i <= 40; ++i) {
            const auto hit = texts(pages, QStringLiteral("利用者%1").arg(i, 2, 10, QChar(u'0')));
            ASSERT_EQ(hit.size(), 1u) << i;
            const bool first = i <= onFirst;
            EXPECT_EQ(hit[0].page, first ? 1 : 2) << i;
            // Page 2 rows start at 27; with 30 on page 1, record 31 has its text at 27 + 1 = 28.
            EXPECT_DOUBLE_EQ(hit[0].rect.top(),
                             (first ? firstRow + 8 * (i - 1) : 27 + 8 * (i - onFirst - 1)) + 1)
                << i;
        }
        const auto end = texts(pages, "合計40名");
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(end[0].page, 2);
        // The summary follows the last row: with 10 rows on page 2 the band starts at 27 + 80 =
        // 107 and its label at 108.
        EXPECT_DOUBLE_EQ(end[0].rect.top(), 27 + 8 * (40 - onFirst) + 1);
    }
}

TEST_F(ReportTest, MemoWrapsAndStretchesItsBand) {
    const QString longNote = QStringLiteral(
        "昼食は全量摂取され、午後はご家族と中庭を散歩されました。夕方から微熱あり、様子を見ています。");
    insert({{1, "山田太郎", longNote, {}},
            {2, "佐藤花子", "特記なし", {}},
            {3, "鈴木一郎", "一行目\n二行目", {}}});

    Report r;
    Band& d = r.detail();
    d.height = 14;
    d.add<DataText>("NAME", QRectF(2, 1, 40, 0), "NAME");
    // The memo's box is 6 mm high, but the long note wraps to more lines, and the memo and its
    // frame grow to hold them.
    d.add<Memo>("NOTE", QRectF(60, 1, 40, 6), "NOTE").frame = Borders::all();
    // This label lies below the memo, so moveWithStretch shifts it down by the memo's growth in
    // the first row.
    d.add<Label>("CHECK", QRectF(60, 8, 20, 0), "確認欄").moveWithStretch = true;
    d.add<Label>("SIDE", QRectF(2, 8, 20, 0), "固定").moveWithStretch = true; // not below the memo
    // stretchWithBand makes the rule follow the band's final height instead of the 14 mm set
    // above.
    d.add<Line>("RULE", QRectF(55, 0, 0, 14)).stretchWithBand = true;
    Memo& fixed = d.add<Memo>("FIXED", QRectF(110, 1, 20, 6));
    // The fixed memo prints set text rather than a field, and with stretch off it keeps its 6 mm
    // box, so the text beyond the first line is dropped.
    fixed.text = "固定のメモで二行目は入らない";
    fixed.stretch = false;
    r.setDataset(&records());
    const Pages pages = r.layout();
    ASSERT_EQ(pages.size(), 1u);

    // Row 1: the memo's lines hold the whole note, each within the memo's width, one under another.
    std::vector<const PageItem*> lines;
    // Memo lines are told apart by their page column, x 70 and 40 mm wide; the loop stops at row
    // 2's note so only row 1's lines are kept.
    for (const PageItem& item : pages[0].items) {
        if (item.kind != PageItem::Kind::Text || item.rect.left() != 70 || item.rect.width() != 40)
            continue;
        if (item.text == "特記なし")
            break; // row 2
        lines.push_back(&item);
    }
    ASSERT_GE(lines.size(), 3u);
    QString joined;
    const double lineHeight = lines[0]->rect.height();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i]->text;
        EXPECT_EQ(lines[i]->rect.width(), 40);
        // Each line sits one line height below the one before, starting at 11, the 10 mm margin
        // plus the memo's 1 mm offset.
        EXPECT_DOUBLE_EQ(lines[i]->rect.top(), 11 + i * lineHeight);
        // The drawn width is the font's advance in pixels turned into millimetres through the
        // font's dots per inch, and 0.05 mm of slack allows for rounding.
        const double drawn = QFontMetricsF(Font::sans(10).toQFont()).horizontalAdvance(lines[i]->text) *
                             25.4 / QFontMetricsF(Font::sans(10).toQFont()).fontDpi();
        EXPECT_LE(drawn, 40.05) << lines[i]->text.toStdString();
    }
    // Joining the lines gives the note back unchanged, so wrapping neither drops nor adds
    // characters.
    EXPECT_EQ(joined, longNote);
    const double memoHeight = lines.size() * lineHeight;
    const auto frame = std::find_if(pages[0].items.begin(), pages[0].items.end(), [](const PageItem& item) {
        return item.kind == PageItem::Kind::Rect && item.rect.left() == 70;
    });
    ASSERT_NE(frame, pages[0].items.end());
    EXPECT_DOUBLE_EQ(frame->rect.height(), memoHeight); // the memo's frame stretches with it
    EXPECT_TRUE(frame->sides.isAll());
    // grow is how far the memo outgrew its 6 mm; three lines of 5.1 mm, for example, make 15.3 and
    // a growth of 9.3.
    const double grow = memoHeight - 6;
    const auto check = texts(pages, "確認欄");
    ASSERT_EQ(check.size(), 3u);
    EXPECT_DOUBLE_EQ(check[0].rect.top(), 10 + 8 + grow);
    // SIDE also has moveWithStretch, yet it stays at y 8 because it lies left of the memo.
    EXPECT_DOUBLE_EQ(texts(pages, "固定")[0].rect.top(), 10 + 8);
    // band1 measures row 1 from its top down to the moved check label's bottom.
    const double band1 = 8 + grow + check[0].rect.height();

    // The rule grows with the band; the next row starts under the stretched band.
    std::vector<QRectF> rules;
    for (const PageItem& item : pages[0].items)
        if (item.kind == PageItem::Kind::Line)
            rules.push_back(item.rect);
    ASSERT_EQ(rules.size(), 3u);
    // Row 1's rule spans the whole stretched band, and row 2's rule starts where that band ends.
    EXPECT_DOUBLE_EQ(rules[0].height(), band1);
    EXPECT_DOUBLE_EQ(rules[1].top(), 10 + band1);
    // Row 2's short note fits its box, so that band keeps the 14 mm set above.
    EXPECT_DOUBLE_EQ(rules[1].height(), 14);
    EXPECT_DOUBLE_EQ(texts(pages, "佐藤花子")[0].rect.top(), 10 + band1 + 1);
    EXPECT_DOUBLE_EQ(check[1].rect.top(), 10 + band1 + 8); // a short memo moves nothing

    // The text's own line breaks; a memo that may not stretch keeps to its height.
    const auto first = texts(pages, "一行目"), second = texts(pages, "二行目");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // A newline in the data forces a break: the two parts print as separate lines one line height
    // apart.
    EXPECT_DOUBLE_EQ(second[0].rect.top() - first[0].rect.top(), lineHeight);
    int fixedLines = 0;
    for (const PageItem& item : pages[0].items)
        if (item.kind == PageItem::Kind::Text && item.rect.left() == 120 && item.rect.top() < 20)
            ++fixedLines;
    EXPECT_EQ(fixedLines, 1);
}

TEST_F(ReportTest, PaddedMemoKeepsItsTextInsideTheFrame) {
    const QString longNote = QStringLiteral(
        "昼食は全量摂取され、午後はご家族と中庭を散歩されました。夕方から微熱あり、様子を見ています。");
    insert({{1, "山田太郎", longNote, {}}});
    Report r;
    r.detail().height = 8;
    Memo& memo = r.detail().add<Memo>("NOTE", QRectF(60, 1, 40, 6), "NOTE");
    memo.frame = Borders::all();
    // Padding insets the text on every side while the frame keeps the memo's box: 1.5 mm each side
    // leaves 40 − 3 = 37 mm for text.
    memo.padding = 1.5;
    r.setDataset(&records());
    const Pages pages = r.layout();
    ASSERT_EQ(pages.size(), 1u);

    QString joined;
    int lines = 0;
    double lineHeight = 0;
    for (const PageItem& item : pages[0].items) {
        if (item.kind != PageItem::Kind::Text)
            continue;
        // Only the memo makes text here, so every text item is one of its lines, the first at 70 +
        // 1.5 across and 11 + 1.5 down.
        EXPECT_DOUBLE_EQ(item.rect.left(), 71.5);
        EXPECT_DOUBLE_EQ(item.rect.width(), 37);
        EXPECT_DOUBLE_EQ(item.rect.top(), 12.5 + lines * item.rect.height());
        lineHeight = item.rect.height();
        joined += item.text;
        ++lines;
    }
    EXPECT_EQ(joined, longNote);
    ASSERT_GE(lines, 3);
    const auto frame = std::find_if(pages[0].items.begin(), pages[0].items.end(),
                                    [](const PageItem& item) { return item.kind == PageItem::Kind::Rect; });
    ASSERT_NE(frame, pages[0].items.end());
    EXPECT_EQ(frame->rect.topLeft(), QPointF(70, 11));
    EXPECT_DOUBLE_EQ(frame->rect.width(), 40);
    // The frame wraps the lines plus 1.5 mm above and below; three lines of 5.1 mm, for example,
    // give 18.3 mm.
    EXPECT_DOUBLE_EQ(frame->rect.height(), lines * lineHeight + 3);
}

// A fixed-width line that shrinks to fit: a wider text is set smaller until it fits its width; a
// text that fits, and one that does not shrink, keep their size.
TEST_F(ReportTest, ShrinkToFitSetsOnlyAWiderLineSmaller) {
    Report r;
    Band& title = r.title();
    title.height = 20;
    const struct {
        const char* text;
        bool shrink;
        bool smaller;
    } cases[] = {{"令和08年11月30日", true, true}, {"令和", true, false}, {"令和08年11月30日", false, false}};
    for (int i = 0; i < 3; ++i)
        title.add<Label>(QString::number(i), QRectF(0, 5 * i, 20, 0), cases[i].text, Font::sans(10))
            .shrinkToFit = cases[i].shrink;
    // No dataset is set, yet the title band still makes a page.
    const Pages pages = r.layout();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].text);
        const PageItem& item = pages[0].items[size_t(i)];
        EXPECT_DOUBLE_EQ(item.rect.width(), 20);
        EXPECT_EQ(item.font.pointSize < 10, cases[i].smaller) << item.font.pointSize;
        const QFontMetricsF metrics(item.font.toQFont());
        const double drawn = metrics.horizontalAdvance(item.text) * 25.4 / metrics.fontDpi();
        // A label that may shrink ends within 20 mm; the third, not allowed to shrink, stays wider
        // than its box.
        EXPECT_EQ(drawn <= 20, cases[i].shrink) << drawn;
        if (cases[i].smaller) {
            EXPECT_GT(drawn, 19); // no smaller than it must be
        }
    }
}

TEST_F(ReportTest, BeforePrintHookSkipsRowsAndChangesTexts) {
    // Two rows carry n, so only rows 1 and 3 should print.
    insert({{1, "山田太郎", "", "y"},
            {2, "佐藤花子", "", "n"},
            {3, "鈴木一郎", "", ""},
            {4, "高橋美咲", "", "n"}});
    db::Query& q = records();
    const QString shownName = QStringLiteral("表示中の利用者"); // what the calling form shows

    Report r;
    Band& d = r.detail();
    d.height = 6;
    d.add<Label>("QRLabel_NAME", QRectF(0, 0, 40, 0), "");
    d.add<DataText>("QRDBText_NAME", QRectF(50, 0, 40, 0), "NAME");
    int calls = 0;
    // The hook runs once per row, with the query already on that row and the data text already
    // holding its value, which the star prefix relies on.
    d.beforePrint = [&](Band& band) {
        ++calls;
        // A label's text can be set from code for each row; here it shows the form's value on
        // every printed row.
        band.find<Label>("QRLabel_NAME")->text = shownName;
        const QString mark = q.fieldByName("MARK").asString();
        // Returning false skips the row and its space, so row 3 prints at 16 mm, right under row
        // 1's 6 mm band.
        if (mark == "n")
            return false;
        auto* name = band.find<DataText>("QRDBText_NAME");
        // The colour is set on every printed row, red for y and black otherwise.
        name->color = mark == "y" ? QColor(Qt::red) : QColor(Qt::black);
        if (mark == "y")
            name->text = "★" + name->text;
        return true;
    };
    r.setDataset(&q);
    const Pages pages = r.layout();

    // The hook runs for the two skipped rows too, four calls in all.
    EXPECT_EQ(calls, 4);
    // The report's find reaches the same item as the band's own find.
    EXPECT_EQ(r.find<Label>("QRLabel_NAME"), d.find<Label>("QRLabel_NAME"));
    // The red row adds #ff0000 to its dump line, and the black one adds nothing.
    EXPECT_EQ(dumpPages(pages).toStdString(), "p1 page 210.0x297.0\n"
                                              "p1 text 10.0,10.0 40.0x5.1 \"表示中の利用者\" 10pt clip\n"
                                              "p1 text 60.0,10.0 40.0x5.1 \"★山田太郎\" 10pt clip #ff0000\n"
                                              "p1 text 10.0,16.0 40.0x5.1 \"表示中の利用者\" 10pt clip\n"
                                              "p1 text 60.0,16.0 40.0x5.1 \"鈴木一郎\" 10pt clip\n");
}

// Reports print their title and summary also without rows; a report without any dataset prints its
// detail once, its data texts reading the queries they name.
TEST_F(ReportTest, EmptyAndMissingDatasets) {
    insertEight();
    enum class Data { EmptyQuery, ClosedQuery, None };
    struct Case {
        Data data;
        bool printIfEmpty;
        bool detailWithoutDataset;
        std::vector<QString> texts; // on the one page; no page at all when empty
    };
    // Only the case with no dataset and detailWithoutDataset prints the detail: OWN reads the
    // first row of its open query, and CLOSED gives an empty text from its unopened one.
    const std::vector<Case> cases{
        {Data::EmptyQuery, true, true, {"題", "見出し", "集計"}},
        {Data::EmptyQuery, false, true, {}},
        {Data::ClosedQuery, true, true, {"題", "見出し", "集計"}},
        {Data::None, true, true, {"題", "見出し", "明細", "山田太郎", "", "集計"}},
        {Data::None, true, false, {"題", "見出し", "集計"}},
    };
    for (const Case& c : cases) {
        // The trace value joins kind and flag; ClosedQuery with printing, for example, gives 11.
        SCOPED_TRACE(int(c.data) * 10 + c.printIfEmpty);
        Report r;
        r.printIfEmpty = c.printIfEmpty;
        r.detailWithoutDataset = c.detailWithoutDataset;
        labelBand(r.title(), 10, QRectF(0, 0, 30, 0), "題");
        labelBand(r.columnHeader(), 6, QRectF(0, 0, 30, 0), "見出し");
        labelBand(r.detail(), 6, QRectF(0, 0, 30, 0), "明細");
        DataText& own = r.detail().add<DataText>("OWN", QRectF(40, 0, 30, 0), "NAME");
        DataText& closed = r.detail().add<DataText>("CLOSED", QRectF(80, 0, 30, 0), "NAME");
        // Both data texts name their own queries, apart from the report's dataset.
        own.dataset = &records();
        closed.dataset = &records(false);
        labelBand(r.summary(), 6, QRectF(0, 0, 30, 0), "集計");
        // An open query that finds no rows and a query never opened both count as empty.
        if (c.data == Data::EmptyQuery) {
            db::Query& q = records(false);
            // The new select matches no row, since the IDs start at 1.
            q.setSql("select * from RECORDS where ID < 0");
            q.open();
            r.setDataset(&q);
        } else if (c.data == Data::ClosedQuery) {
            r.setDataset(&records(false));
        }

        const Pages pages = r.layout();
        if (c.texts.empty()) {
            // With printIfEmpty off, an empty dataset gives no pages at all, not even the title.
            EXPECT_TRUE(pages.empty());
            continue;
        }
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(textsOnPage(pages, 1), c.texts);
    }
}

TEST_F(ReportTest, LandscapePages) {
    insertEight();
    Report r;
    // Landscape swaps the paper to 297 × 210, so the printable width becomes 297 − 20 = 277 mm.
    r.orientation = Orientation::Landscape;
    r.pageFrame = Borders{false, false, false, true}; // a rule along the bottom of the page area
    r.detail().height = 14.1;
    r.detail().frame = Borders::all();
    // The 12-pixel font shows as 9 pt in the dump.
    r.detail().add<DataText>("X_NAME_DATA", QRectF(1.8, 1.8, 0, 0), "NAME", Font::pixels(12));
    r.pageFooter().height = 6;
    r.pageFooter().add<SysData>("P", QRectF(0, 0, 277, 0), SysData::Data::PageNumber).alignment =
        Qt::AlignRight;
    r.setDataset(&records());
    const Pages pages = r.layout();

    EXPECT_EQ(r.printableWidth(), 277);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList dump = dumpPages(pages).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(dump.value(0), "p1 page 297.0x210.0");
    // The page frame covers the page area, 277 × 190 mm, and is listed before any band.
    EXPECT_EQ(dump.value(1), "p1 rect 10.0,10.0 277.0x190.0 B 0.2mm");
    EXPECT_EQ(dump.value(2), "p1 rect 10.0,10.0 277.0x14.1 LTRB 0.2mm");
    // The text lies 1.8 mm inside the detail frame, at 10 + 1.8; its size depends on the font, so
    // only the line's start and end are compared.
    EXPECT_TRUE(dump.value(3).startsWith("p1 text 11.8,11.8 ")) << dump.value(3).toStdString();
    EXPECT_TRUE(dump.value(3).endsWith("\"山田太郎\" 9pt")) << dump.value(3).toStdString();
    // The 6 mm footer sits at 210 − 10 − 6 = 194; eight rows of 14.1 mm end at 122.8, so they all
    // fit on one page.
    EXPECT_EQ(dump.last(), "p1 text 10.0,194.0 277.0x5.1 \"1\" 10pt right clip");
}

// The report walks a query that belongs to a form and puts its current row back.
TEST_F(ReportTest, DatasetKeepsItsCurrentRow) {
    insertEight();
    db::Query& q = records();
    Report r;
    r.detail().height = 6;
    r.detail().add<DataText>("NAME", QRectF(0, 0, 40, 0), "NAME");
    r.setDataset(&q);

    struct Case {
        // Each case moves the form's query, then the report must print all eight rows and put the
        // query back.
        std::function<void()> move;
        int recNo;
        bool eof;
    };
    const std::vector<Case> cases{
        {[&] { q.moveTo(3); }, 3, false},
        {[&] { q.first(); }, 1, false},
        {[&] {
             // next past the last row sets eof while recNo stays 8, a state the report must also
             // restore.
             q.last();
             q.next();
         },
         8, true},
    };
    for (const Case& c : cases) {
        c.move();
        // The eighth name prints once from every starting point, eof included.
        EXPECT_EQ(texts(r.layout(), "中村幸子").size(), 1u);
        EXPECT_EQ(q.recNo(), c.recNo);
        EXPECT_EQ(q.eof(), c.eof);
        // The field reads the restored row as well, so the query is back on that record and not
        // only on its number.
        EXPECT_EQ(q.fieldByName("ID").asInteger(), c.recNo);
    }
}

// A field the query does not have is a mistake in the layout: the database layer's error, and the
// query still stands where it stood.
TEST_F(ReportTest, UnknownFieldIsAnErrorAndLeavesTheRowInPlace) {
    insertEight();
    db::Query& q = records();
    q.moveTo(4);
    Report r;
    r.detail().height = 6;
    // NAME_KANA is not a column of RECORDS.
    r.detail().add<DataText>("BAD", QRectF(0, 0, 40, 0), "NAME_KANA");
    r.setDataset(&q);
    // The database layer's UsageError leaves layout unchanged.
    EXPECT_THROW(r.layout(), db::UsageError);
    // recNo 4 shows the row was put back even though layout ended by throwing.
    EXPECT_EQ(q.recNo(), 4);
}

} // namespace
} // namespace reporttest
