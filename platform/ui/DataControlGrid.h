// A grid of panels over a dataset: a fixed number of panels shows a window of the rows, one row per
// panel, the current row's panel highlighted; clicks, double-clicks and keys move or report the row.
#pragma once
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QSize>
#include <functional>
#include <vector>

#include "platform/ui/DataLink.h"

class QGridLayout;
class QScrollBar;

namespace platform::db {
class Query;
}

namespace platform::ui {

class DataControlGrid : public QFrame {
    Q_OBJECT
public:
    // Builds the widgets of one panel (once per panel); the filler shows a row in them.
    using PanelBuilder = std::function<void(QFrame* panel)>;
    using PanelFiller = std::function<void(QFrame* panel, int row0)>;

    explicit DataControlGrid(QWidget* parent = nullptr);

    void setQuery(db::Query* query); // reads the whole result when the query opens
    db::Query* query() const;

    // Panels shown at once: lines of columns, filled left to right, then down. A panel size fixes
    // the panels' size; without one they share the grid's area.
    void setPanelLayout(int lines, int columns, QSize panelSize = {});
    void setPanels(PanelBuilder build, PanelFiller fill);
    // The common panel: a number (a label named textName) above a read-only memo (memoName).
    void setTextMemoPanels(const QString& textField, const QString& memoField,
                           const QString& textName = QStringLiteral("DBText1"),
                           const QString& memoName = QStringLiteral("DBMemo1"));
    void setSelectedColor(const QColor& color); // background of the current row's panel
    QColor selectedColor() const;

    int panelCount() const;
    QFrame* panel(int index) const;
    int panelRow(int index) const;  // row0 shown by the panel; -1 when it shows none
    int panelOfRow(int row0) const; // -1 when the row is not in view
    int topRow() const;             // row0 in the first panel
    int currentPanel() const;       // panel of the current row; -1 when not in view or none
    void refresh();                 // fill every panel again (after a rule of the filler changed)

signals:
    // A double-click on a panel: its row (now current) and the panel's own widget that was clicked
    // (the panel itself when clicked between its widgets).
    void panelDoubleClicked(int row0, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void rebuild();
    void fillPanels();
    void paintSelection();
    void queryReset();
    void queryScrolled();
    void scrolledTo(int line);
    void ensureCurrentVisible();
    void updateScrollRange();
    void moveToRow(int row0);
    int panelIndexOf(QObject* object, QWidget** child) const;

    QPointer<db::Query> query_;
    DatasetWatch watch_;
    QWidget* area_;
    QGridLayout* grid_;
    QScrollBar* scroll_;
    std::vector<QFrame*> panels_;
    int lines_ = 5;
    int columns_ = 1;
    QSize panelSize_;
    int topLine_ = 0;
    QColor selected_;
    PanelBuilder build_;
    PanelFiller fill_;
    bool toldReadError_ = false; // a failed fill was reported since the rows were read
};

} // namespace platform::ui
