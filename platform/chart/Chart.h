// Line charts of values at successive positions (vital signs by day and time): a fixed vertical
// axis, a title, labelled points with a colour each. Drawn into the report layer's page model, so the
// screen, the preview, the printer and PDF show the same chart.
#pragma once
#include "platform/report/PageModel.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace platform::chart {

// One position of a series. A point without a value leaves a gap in the line.
struct Point {
    std::optional<double> value;
    QString label; // under the bottom axis; a line break ("\r\n" or "\n") gives two lines
    QColor color;  // the point's mark
};

// A fast line: its points at positions 0, 1, 2 ... in the order added.
struct Series {
    QString name;
    QColor color; // the line
    std::vector<Point> points;

    void add(double value, const QString& label, const QColor& color) {
        points.push_back({value, label, color});
    }
    void addGap(const QString& label = {}) { points.push_back({std::nullopt, label, {}}); }
    void clear() { points.clear(); }
};

// A fixed axis from minimum to maximum with a labelled grid line every step.
struct Axis {
    double minimum = 0;
    double maximum = 100;
    double step = 10;
    int decimals = 0; // of the labels
};

struct Chart {
    QString title;
    Axis vertical;
    std::vector<Series> series;
    report::Font titleFont = report::Font::sans(12, true);
    report::Font axisFont = report::Font::pixels(12);

    Series* find(const QString& name);
    int positionCount() const; // the longest series' points
    // The label at a position: the first series' with a label there.
    QString labelAt(int position) const;
};

// The chart drawn into a rectangle of a page (millimetres): white ground, frame, title, grid with
// the axis labels, bottom labels (thinned out where they would overlap), lines and point marks.
std::vector<report::PageItem> drawChart(const Chart& chart, const QRectF& area);

enum class PrintFit {
    Stretch,      // the whole printable area of the page
    Proportional, // as the chart is shown on the screen, scaled to fit the page
};

// One landscape A4 page (10 mm margins) holding the chart; shown: the size of the chart on screen.
report::Page chartPage(const Chart& chart, PrintFit fit, const QSizeF& shown);
// The page in the report layer's preview (modal), from where it is printed or saved as PDF.
void previewChart(const Chart& chart, PrintFit fit, const QSizeF& shown, QWidget* owner);

} // namespace platform::chart
