/*
 * Hosts a Chart on a white widget. Each paint rebuilds the page items at the widget's size in
 * millimetres. Printing passes the widget's pixel size, so a proportional print keeps the shape
 * seen on screen.
 */
#include "platform/chart/ChartView.h"

#include "platform/report/Render.h"

#include <QPainter>

namespace platform::chart {

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

report::Page ChartView::printPage(PrintFit fit) const {
    return chartPage(chart_, fit, QSizeF(width(), height()));
}

void ChartView::print(PrintFit fit) {
    previewChart(chart_, fit, QSizeF(width(), height()), this);
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Logical DPI converts pixels to millimetres, so the drawing, laid out in millimetres, fills
    // the widget exactly.
    const double mmX = 25.4 / logicalDpiX();
    const double mmY = 25.4 / logicalDpiY();
    report::Page page;
    page.sizeMm = QSizeF(width() * mmX, height() * mmY);
    page.items = drawChart(chart_, QRectF(QPointF(0, 0), page.sizeMm));
    report::renderPage(painter, page);
}

} // namespace platform::chart
