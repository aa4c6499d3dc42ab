// The chart drawing as page items: the fixed axis, the title, the bottom labels (two lines, thinned
// out when crowded), lines broken at gaps, a mark per point in its colour; the printed page's fit;
// the widget's drawing.
#include "platform/chart/ChartView.h"
#include "platform/report/Hooks.h"
#include "platform/report/Preview.h"

#include <QImage>
#include <gtest/gtest.h>

using platform::chart::Chart;
using platform::chart::PrintFit;
using platform::report::PageItem;

namespace {

using Items = std::vector<PageItem>;

// Collects only the text items' strings, in drawing order, so a test can compare the exact
// sequence of title, axis labels and bottom labels.
QStringList texts(const Items& items) {
    QStringList out;
    for (const PageItem& i : items)
        if (i.kind == PageItem::Kind::Text)
            out << i.text;
    return out;
}

// Counts items of one kind drawn in one colour; kind and colour together pick out line segments
// (Line) or point marks (Rect).
int count(const Items& items, PageItem::Kind kind, const QColor& color) {
    int n = 0;
    for (const PageItem& i : items)
        n += i.kind == kind && i.color == color;
    return n;
}

// The vertical axis runs from 35.0 to 40.0 with a label every 0.5, as the first test expects, and
// the single red series starts without points.
Chart temperatureChart() {
    Chart c;
    c.title = "体　温";
    c.vertical = {35.0, 40.0, 0.5, 1};
    c.series = {{"Series2", Qt::red, {}}};
    return c;
}

TEST(ChartDrawing, FixedAxisTitleAndTwoLineLabels) {
    Chart c = temperatureChart();
    c.series[0].add(36.5, "2009/02/14\r\n08:00", Qt::red);
    c.series[0].add(37.2, "2009/02/15\r\n09:30", Qt::red);
    const QStringList t = texts(platform::chart::drawChart(c, QRectF(0, 0, 277, 190)));
    QStringList expected{"体　温"};
    // Eleven axis labels: (40.0 − 35.0) / 0.5 = 10 steps plus both ends, each with one decimal,
    // e.g. i = 3 gives "36.5". They follow the title, and each point's label then follows as two
    // texts, split at "\r\n".
    for (int i = 0; i <= 10; ++i)
        expected << QString::number(35.0 + i * 0.5, 'f', 1);
    expected << "2009/02/14"
             << "08:00"
             << "2009/02/15"
             << "09:30";
    EXPECT_EQ(t, expected);
}

TEST(ChartDrawing, GapsBreakTheLineAndEachPointKeepsItsColour) {
    Chart c;
    c.vertical = {0, 200, 50, 0};
    c.series = {{"Series1", Qt::red, {}}, {"Series4", Qt::green, {}}};
    for (int i = 0; i < 4; ++i)
        c.series[0].add(120 + i, QString("d%1").arg(i), Qt::red);
    c.series[1].add(80, {}, Qt::blue);
    c.series[1].addGap();
    c.series[1].add(82, {}, Qt::blue);
    c.series[1].add(83, {}, Qt::blue);
    const Items items = platform::chart::drawChart(c, QRectF(0, 0, 277, 190));
    // Four red points joined in order give 4 − 1 = 3 segments.
    EXPECT_EQ(count(items, PageItem::Kind::Line, Qt::red), 3);
    EXPECT_EQ(count(items, PageItem::Kind::Line, Qt::green), 1); // only between the last two
    // Marks take each point's own colour, not the series colour: the green series' three marks are
    // blue, and the blue count of 3 shows the gap adds no mark.
    EXPECT_EQ(count(items, PageItem::Kind::Rect, Qt::red), 4);
    EXPECT_EQ(count(items, PageItem::Kind::Rect, Qt::blue), 3);
    // Four positions run along the bottom axis here, and a label is asked for by its position.
    EXPECT_EQ(c.positionCount(), 4);
    EXPECT_EQ(c.labelAt(2), "d2"); // the lower series has no labels of its own
}

TEST(ChartDrawing, ValuesOutsideTheAxisStayInsideThePlot) {
    Chart c = temperatureChart();
    c.series[0].add(33.0, "a", Qt::red);
    c.series[0].add(41.5, "b", Qt::red);
    const Items items = platform::chart::drawChart(c, QRectF(0, 0, 200, 100));
    QRectF plot;
    // The black rectangle is taken as the plot frame; if there are several, the last one is kept.
    for (const PageItem& i : items) {
        if (i.kind == PageItem::Kind::Rect && i.color == Qt::black)
            plot = i.rect;
    }
    ASSERT_FALSE(plot.isEmpty());
    for (const PageItem& i : items) {
        if (i.kind == PageItem::Kind::Rect && i.color == Qt::red) {
            // The points at 33.0 and 41.5 lie below and above the 35–40 axis, yet their mark
            // centres must fall within the frame grown by one unit on each side.
            EXPECT_TRUE(plot.adjusted(-1, -1, 1, 1).contains(i.rect.center()));
        }
    }
}

TEST(ChartDrawing, CrowdedLabelsAreThinnedOut) {
    Chart c = temperatureChart();
    // Every one of the 100 labels has the same second line, "09:00", so counting texts that
    // contain it counts the labels actually drawn.
    for (int i = 0; i < 100; ++i)
        c.series[0].add(36.5, QString("L%1\r\n09:00").arg(i), Qt::red);
    const QStringList t = texts(platform::chart::drawChart(c, QRectF(0, 0, 277, 190)));
    const int labels = int(t.filter("09:00").size());
    // The bounds check thinning only loosely: more than 5 but fewer than 30 of the 100 labels on a
    // 277-wide area.
    EXPECT_GT(labels, 5);
    EXPECT_LT(labels, 30);
    EXPECT_TRUE(t.contains("L0")); // the first position is always labelled
}

TEST(ChartDrawing, AnEmptyChartHasItsAxisOnly) {
    const QStringList t = texts(platform::chart::drawChart(temperatureChart(), QRectF(0, 0, 200, 100)));
    // With no points there are no bottom labels, which leaves 1 title + 11 axis labels.
    EXPECT_EQ(t.size(), 12); // the title and eleven axis labels
}

TEST(ChartPage, LandscapeStretchedOrInProportion) {
    Chart c = temperatureChart();
    c.series[0].add(36.5, "x", Qt::red);
    // A page's first item is its ground rectangle, the area the chart is laid into.
    const auto ground = [](const platform::report::Page& p) { return p.items.front().rect; };
    const platform::report::Page stretched =
        platform::chart::chartPage(c, PrintFit::Stretch, QSizeF(760, 420));
    // Stretch fills a landscape A4 page of 297 × 210 mm minus 10 mm margins on every side: 277 ×
    // 190.
    EXPECT_EQ(stretched.sizeMm, QSizeF(297, 210));
    EXPECT_EQ(ground(stretched), QRectF(10, 10, 277, 190));
    const platform::report::Page proportional =
        platform::chart::chartPage(c, PrintFit::Proportional, QSizeF(760, 420));
    const QRectF r = ground(proportional);
    EXPECT_DOUBLE_EQ(r.width(), 277);
    // Proportional keeps the 760 × 420 aspect at the full 277 width: 277 × 420 / 760 ≈ 150.3,
    // still placed at the 10 mm top margin.
    EXPECT_NEAR(r.height(), 277 * 420.0 / 760.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.top(), 10);
}

TEST(ChartView, PrintGoesThroughThePreviewAndTheWidgetDraws) {
    platform::chart::ChartView view;
    view.resize(400, 300);
    view.chart() = temperatureChart();
    view.chart().series[0].add(38.0, "d", Qt::red);
    std::vector<platform::report::Pages> shown;
    // The hook records the preview's pages instead of showing a dialog, so print() returns at
    // once; resetHooks runs before the assertions, so a failing one cannot leave the hook set.
    platform::report::hooks().showPreview = [&](platform::report::PreviewDialog& d) {
        shown.push_back(d.pages());
    };
    view.print(PrintFit::Proportional);
    platform::report::resetHooks();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 1u);
    EXPECT_EQ(shown[0][0].sizeMm, QSizeF(297, 210));
    EXPECT_TRUE(texts(shown[0][0].items).contains("体　温"));

    // Grabbing the widget renders it to an image; any pixel exactly red is counted as the mark of
    // the point at 38.0.
    const QImage image = view.grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(red, 0); // the point's mark
}

} // namespace
