/*
 * Turns a Chart into report page items measured in millimetres. drawChart estimates text sizes
 * from the fonts' point sizes and lays out, in order, the ground, the title, the axis grid and
 * labels, the plot frame, the thinned bottom labels, the lines and the marks. chartPage places
 * that drawing on a landscape A4 page, optionally keeping the on-screen aspect ratio. previewChart
 * hands the page to the report hooks' preview.
 */
#include "platform/chart/Chart.h"

#include "platform/report/Hooks.h"
#include "platform/report/Preview.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform::chart {

using report::PageItem;

namespace {

// A point is 1/72 inch: 25.4 / 72 ≈ 0.353 mm, so a 12 pt font is about 4.23 mm before the line
// factor of 1.35.
constexpr double kMmPerPoint = 25.4 / 72.0;

// Line height and the width of a digit of a font, in mm: enough to place the labels without a
// paint device (the same figures on the screen and on paper).
double lineHeight(const report::Font& f) {
    return f.pointSize * kMmPerPoint * 1.35;
}
double charWidth(const report::Font& f) {
    return f.pointSize * kMmPerPoint * 0.62;
}

PageItem text(const QRectF& rect, const QString& s, const report::Font& font, Qt::Alignment alignment) {
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.rect = rect;
    item.text = s;
    item.font = font;
    item.alignment = alignment;
    return item;
}

PageItem line(QPointF from, QPointF to, const QColor& color, double width) {
    PageItem item;
    item.kind = PageItem::Kind::Line;
    // A line's two ends travel as the rectangle's corners; QRectF(from, to) keeps them in that
    // order without normalising.
    item.rect = QRectF(from, to);
    item.color = color;
    item.penWidth = width;
    return item;
}

PageItem box(const QRectF& rect, const QColor& pen, const QColor& fill, double width) {
    PageItem item;
    item.kind = PageItem::Kind::Rect;
    item.rect = rect;
    item.sides = report::Borders::all();
    item.color = pen;
    item.fill = fill;
    item.penWidth = width;
    return item;
}

QStringList labelLines(const QString& label) {
    QString s = label;
    // Windows line ends become single ones first, so the first line keeps no stray '\r'.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s.split(u'\n');
}

} // namespace

Series* Chart::find(const QString& name) {
    for (Series& s : series)
        if (s.name == name)
            return &s;
    return nullptr;
}

int Chart::positionCount() const {
    std::size_t n = 0;
    for (const Series& s : series)
        n = std::max(n, s.points.size());
    return int(n);
}

QString Chart::labelAt(int position) const {
    // Series are tried in order, and the first non-empty label at the position wins. A position
    // outside every series, or a negative one, yields empty text.
    for (const Series& s : series)
        if (position >= 0 && position < int(s.points.size()) && !s.points[position].label.isEmpty())
            return s.points[position].label;
    return {};
}

std::vector<PageItem> drawChart(const Chart& chart, const QRectF& area) {
    std::vector<PageItem> items;
    items.push_back(box(area, Qt::white, Qt::white, 0.1));

    const double pad = 2;
    const double titleHeight = chart.title.isEmpty() ? 0 : lineHeight(chart.titleFont) + 1;
    const double axisLine = lineHeight(chart.axisFont);
    const Axis& axis = chart.vertical;
    // Rounding the interval count keeps a division such as 0.9 / 0.1 = 8.999… at 9. A step of zero
    // or less gives 0 intervals, so only the minimum is labelled.
    const int steps = axis.step > 0 ? int(std::lround((axis.maximum - axis.minimum) / axis.step)) : 0;
    int widest = 1;
    for (int i = 0; i <= steps; ++i)
        widest =
            std::max<int>(widest, QString::number(axis.minimum + i * axis.step, 'f', axis.decimals).size());
    // The gutter is the widest label's digit count times the estimated digit width, plus 2 mm of
    // space before the plot.
    const double axisWidth = widest * charWidth(chart.axisFont) + 2;

    if (titleHeight > 0)
        items.push_back(text(QRectF(area.left(), area.top() + pad, area.width(), titleHeight), chart.title,
                             chart.titleFont, Qt::AlignHCenter | Qt::AlignTop));
    // The plot leaves half a line above it so the top label is not clipped, and one line on the
    // right for the last bottom label. It also leaves two lines plus 1 mm below it for two-line
    // bottom labels.
    const QRectF plot(area.left() + pad + axisWidth, area.top() + pad + titleHeight + axisLine / 2,
                      area.width() - 2 * pad - axisWidth - axisLine,
                      area.height() - 2 * pad - titleHeight - axisLine / 2 - 2 * axisLine - 1);
    // An area too small for a plot yields only the ground and the title.
    if (plot.width() <= 0 || plot.height() <= 0)
        return items;

    // The fixed vertical axis: a grid line and a label at every step.
    const double span = axis.maximum - axis.minimum;
    const auto yOf = [&](double v) {
        // Values are clamped to the axis, so outliers sit on the frame. A span of zero or less
        // puts every value on the bottom edge.
        const double t = span > 0 ? (std::clamp(v, axis.minimum, axis.maximum) - axis.minimum) / span : 0;
        return plot.bottom() - t * plot.height();
    };
    for (int i = 0; i <= steps; ++i) {
        const double v = axis.minimum + i * axis.step;
        const double y = yOf(v);
        // The first and last grid lines are skipped because the frame drawn afterwards lies on
        // them.
        if (i > 0 && i < steps)
            items.push_back(line({plot.left(), y}, {plot.right(), y}, QColor(192, 192, 192), 0.1));
        items.push_back(text(QRectF(area.left() + pad, y - axisLine / 2, axisWidth - 1.5, axisLine),
                             QString::number(v, 'f', axis.decimals), chart.axisFont,
                             Qt::AlignRight | Qt::AlignVCenter));
    }
    items.push_back(box(plot, Qt::black, QColor(), 0.2));

    // Positions 0, 1, 2 ... each in the middle of its slot.
    const int count = chart.positionCount();
    // With no points in any series, only the frame and the axis are drawn.
    if (count == 0)
        return items;
    const double slot = plot.width() / count;
    const auto xOf = [&](int i) { return plot.left() + (i + 0.5) * slot; };

    // Bottom labels: every k-th, so that they do not run into one another.
    int longest = 1;
    for (int i = 0; i < count; ++i)
        for (const QString& l : labelLines(chart.labelAt(i)))
            longest = std::max<int>(longest, l.size());
    const double labelWidth = longest * charWidth(chart.axisFont) + 1.5;
    // For example, labels 5 characters long at 2 mm per character need 11.5 mm. With 4 mm slots,
    // every = ceil(2.875) = 3, so positions 0, 3, 6 … are labelled.
    const int every = std::max(1, int(std::ceil(labelWidth / slot)));
    for (int i = 0; i < count; i += every) {
        const QStringList lines = labelLines(chart.labelAt(i));
        // Only the first two lines of a label are drawn, matching the two lines reserved under the
        // plot.
        for (int l = 0; l < lines.size() && l < 2; ++l)
            items.push_back(
                text(QRectF(xOf(i) - labelWidth / 2, plot.bottom() + 1 + l * axisLine, labelWidth, axisLine),
                     lines[l], chart.axisFont, Qt::AlignHCenter | Qt::AlignTop));
    }

    // The lines, broken where a point has no value, and each point's mark in its own colour.
    const double mark = std::min(1.2, slot * 0.6);
    // Marks are 1.2 mm square, shrinking to 60% of the slot when slots are narrow. Lines are drawn
    // before marks, so the marks lie on top.
    for (const Series& s : chart.series) {
        // A segment needs values at both of its ends, so a single valueless point removes the
        // segments on both sides of it.
        for (std::size_t i = 1; i < s.points.size(); ++i)
            if (s.points[i - 1].value && s.points[i].value)
                items.push_back(line({xOf(int(i - 1)), yOf(*s.points[i - 1].value)},
                                     {xOf(int(i)), yOf(*s.points[i].value)}, s.color, 0.4));
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            const Point& p = s.points[i];
            if (!p.value)
                continue;
            // A point without a valid colour of its own takes the series' colour.
            const QColor c = p.color.isValid() ? p.color : s.color;
            items.push_back(
                box(QRectF(xOf(int(i)) - mark / 2, yOf(*p.value) - mark / 2, mark, mark), c, c, 0.1));
        }
    }
    return items;
}

report::Page chartPage(const Chart& chart, PrintFit fit, const QSizeF& shown) {
    report::Page page;
    page.number = 1;
    page.sizeMm = QSizeF(297, 210);
    const double margin = 10;
    QRectF area(margin, margin, page.sizeMm.width() - 2 * margin, page.sizeMm.height() - 2 * margin);
    // The screen size is fitted into the 277 × 190 mm area. For example, 400 × 200 scales to 277 ×
    // 138.5 mm, which is centred across the page and kept at the top margin.
    if (fit == PrintFit::Proportional && shown.width() > 0 && shown.height() > 0) {
        const QSizeF size = shown.scaled(area.size(), Qt::KeepAspectRatio);
        area =
            QRectF(area.left() + (area.width() - size.width()) / 2, area.top(), size.width(), size.height());
    }
    page.items = drawChart(chart, area);
    return page;
}

void previewChart(const Chart& chart, PrintFit fit, const QSizeF& shown, QWidget* owner) {
    report::PreviewDialog dialog({chartPage(chart, fit, shown)}, chart.title, 1, 0.5, owner);
    report::hooks().showPreview(dialog);
}

} // namespace platform::chart
