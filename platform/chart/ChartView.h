// A chart on a form: draws its chart to fill the widget and prints it through the preview.
#pragma once
#include "platform/chart/Chart.h"

#include <QWidget>

namespace platform::chart {

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }
    // After the series changed.
    void refresh() { update(); }
    // The page as it would be printed, and its preview (landscape; the printer is set up from the
    // page each time, so no orientation is left behind).
    report::Page printPage(PrintFit fit) const;
    void print(PrintFit fit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Chart chart_;
};

} // namespace platform::chart
