/*
 * Shows a fixed grid of panels over a query, one row per panel, starting at the line in topLine_.
 * The query's open, close and scroll notices, the scroll bar, the wheel, clicks and keys all end
 * in the same few steps: the scroll range is recomputed, topLine_ is moved so the current row
 * stays in view, and the panels are filled again or only recoloured. Panels are built once per
 * layout by the builder and filled per row by the filler; rebuild must run again whenever the
 * layout or the builder changes. Moving the row goes through the query itself, and the grid
 * follows it through the watch.
 */
#include "platform/ui/DataControlGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace platform::ui {

DataControlGrid::DataControlGrid(QWidget* parent)
    : QFrame(parent), area_(new QWidget(this)), grid_(new QGridLayout(area_)),
      scroll_(new QScrollBar(Qt::Vertical, this)), selected_(204, 232, 255) {
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(area_, 1);
    layout->addWidget(scroll_);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    scroll_->setFocusPolicy(Qt::NoFocus);
    connect(scroll_, &QScrollBar::valueChanged, this, &DataControlGrid::scrolledTo);
    // Builds the default layout of 5 lines by 1 column, so the grid shows panels even before
    // setPanelLayout is called.
    rebuild();
}

void DataControlGrid::setQuery(db::Query* query) {
    query_ = query;
    auto reset = [this] { queryReset(); };
    // The first two callbacks both reset the grid, so an opening and a closing are handled alike;
    // the third follows a move within the rows.
    watch_.watch(query, this, {reset, reset, [this] { queryScrolled(); }});
    queryReset();
}

db::Query* DataControlGrid::query() const {
    return query_.data();
}

void DataControlGrid::setPanelLayout(int lines, int columns, QSize panelSize) {
    // Both counts are kept at 1 or more: columns_ divides in every row-to-line conversion, and a
    // zero count would leave the grid with no panels.
    lines_ = std::max(1, lines);
    columns_ = std::max(1, columns);
    panelSize_ = panelSize;
    rebuild();
}

void DataControlGrid::setPanels(PanelBuilder build, PanelFiller fill) {
    build_ = std::move(build);
    fill_ = std::move(fill);
    // Rebuilding is needed because the builder runs only when the panels are made.
    rebuild();
}

void DataControlGrid::setTextMemoPanels(const QString& textField, const QString& memoField,
                                        const QString& textName, const QString& memoName) {
    auto build = [textName, memoName](QFrame* panel) {
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(4, 2, 4, 4);
        layout->setSpacing(2);
        auto* text = new QLabel(panel);
        text->setObjectName(textName);
        text->setTextFormat(Qt::PlainText);
        auto* memo = new QPlainTextEdit(panel);
        memo->setObjectName(memoName);
        memo->setReadOnly(true);
        layout->addWidget(text);
        layout->addWidget(memo, 1);
    };
    // Field indexes are looked up at each fill because the query may have reopened with other
    // fields; the filler finds the widgets by the names the builder gave them.
    auto fill = [this, textField, memoField, textName, memoName](QFrame* panel, int row0) {
        const db::Query* q = query_.data();
        const int textColumn = q ? q->fieldIndex(textField) : -1;
        const int memoColumn = q ? q->fieldIndex(memoField) : -1;
        panel->findChild<QLabel*>(textName)->setText(dataCellText(q, row0, textColumn));
        setMemoStoredText(panel->findChild<QPlainTextEdit*>(memoName), dataCellText(q, row0, memoColumn));
    };
    setPanels(build, fill);
}

void DataControlGrid::setSelectedColor(const QColor& color) {
    selected_ = color;
    paintSelection();
}

QColor DataControlGrid::selectedColor() const {
    return selected_;
}

int DataControlGrid::panelCount() const {
    return static_cast<int>(panels_.size());
}

QFrame* DataControlGrid::panel(int index) const {
    return index >= 0 && index < panelCount() ? panels_[index] : nullptr;
}

int DataControlGrid::topRow() const {
    return topLine_ * columns_;
}

int DataControlGrid::panelRow(int index) const {
    if (index < 0 || index >= panelCount())
        return -1;
    // For example, with topRow 6 panel 4 shows row 10, or -1 when the query has 10 rows or fewer.
    const int row = topRow() + index;
    return row < dataRowCount(query_.data()) ? row : -1;
}

int DataControlGrid::panelOfRow(int row0) const {
    if (row0 < 0 || row0 >= dataRowCount(query_.data()))
        return -1;
    const int index = row0 - topRow();
    return index >= 0 && index < panelCount() ? index : -1;
}

int DataControlGrid::currentPanel() const {
    return panelOfRow(dataCurrentRow(query_.data()));
}

void DataControlGrid::refresh() {
    fillPanels();
}

void DataControlGrid::rebuild() {
    // Deleting the old panels also deletes the widgets the builder put in them.
    for (QFrame* p : panels_)
        delete p;
    panels_.clear();
    const int count = lines_ * columns_;
    for (int i = 0; i < count; ++i) {
        auto* p = new QFrame(area_);
        p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setAutoFillBackground(true);
        QSizePolicy policy = p->sizePolicy();
        // Panels past the last row are hidden, and keeping their size stops the remaining panels
        // from spreading into the freed space.
        policy.setRetainSizeWhenHidden(true);
        p->setSizePolicy(policy);
        if (panelSize_.isValid())
            p->setFixedSize(panelSize_);
        if (build_)
            build_(p);
        // The panels only show rows: the grid keeps the focus and takes the keys.
        p->installEventFilter(this);
        // Each child widget gets the filter too, so a click on a label or memo reaches eventFilter
        // and moves the row.
        for (QWidget* child : p->findChildren<QWidget*>()) {
            child->setFocusPolicy(Qt::NoFocus);
            child->installEventFilter(this);
        }
        grid_->addWidget(p, i / columns_, i % columns_);
        panels_.push_back(p);
    }
    updateScrollRange();
    fillPanels();
}

// Panels showing no row are hidden, not filled. After the first failing fill the loop stops, so
// one broken row does not report again for each panel.
void DataControlGrid::fillPanels() {
    for (int i = 0; i < panelCount(); ++i) {
        const int row = panelRow(i);
        panels_[i]->setVisible(row >= 0);
        if (row < 0 || !fill_)
            continue;
        try {
            fill_(panels_[i], row);
        } catch (const std::exception&) {
            // Told once, after the scroll or paint that filled the panel; a lost connection has
            // closed the query, and the panels are empty by now.
            reportViewReadError(std::current_exception(), &toldReadError_);
            break;
        }
    }
    paintSelection();
}

// Every panel gets the grid's palette and only the current one the selected colour; the panels
// fill their own background, so the Window colour is what shows.
void DataControlGrid::paintSelection() {
    const int current = currentPanel();
    for (int i = 0; i < panelCount(); ++i) {
        QPalette p = palette();
        if (i == current)
            p.setColor(QPalette::Window, selected_);
        panels_[i]->setPalette(p);
    }
}

// A reset allows a new read error to be told, and shows the rows from the top again, moved only as
// far as needed to show the current row.
void DataControlGrid::queryReset() {
    toldReadError_ = false;
    if (query_ && query_->isOpen())
        query_->fetchAll(); // the scroll range needs the row count
    topLine_ = 0;
    updateScrollRange();
    ensureCurrentVisible();
    fillPanels();
}

// Panels are refilled only when the window of rows moved; otherwise only the highlight follows the
// current row.
void DataControlGrid::queryScrolled() {
    const int top = topLine_;
    updateScrollRange();
    ensureCurrentVisible();
    if (top != topLine_)
        fillPanels();
    else
        paintSelection();
}

// For example, 23 rows in 2 columns make 12 lines; with 5 lines shown the top line ranges from 0
// to 7. The signal blocker keeps setValue from calling scrolledTo and refilling.
void DataControlGrid::updateScrollRange() {
    const int rows = dataRowCount(query_.data());
    const int lines = (rows + columns_ - 1) / columns_;
    const int maxTop = std::max(0, lines - lines_);
    topLine_ = std::clamp(topLine_, 0, maxTop);
    const QSignalBlocker block(scroll_);
    scroll_->setRange(0, maxTop);
    scroll_->setPageStep(lines_);
    scroll_->setValue(topLine_);
}

void DataControlGrid::ensureCurrentVisible() {
    const int current = dataCurrentRow(query_.data());
    if (current < 0)
        return;
    const int line = current / columns_;
    if (line < topLine_)
        topLine_ = line;
    else if (line >= topLine_ + lines_)
        topLine_ = line - lines_ + 1;
    const QSignalBlocker block(scroll_);
    scroll_->setValue(topLine_);
}

// Called by the scroll bar, whether dragged or moved by the wheel; the query's row does not move.
void DataControlGrid::scrolledTo(int line) {
    if (line == topLine_)
        return;
    topLine_ = line;
    fillPanels();
}

// The target is clamped to the rows, so Down on the last line or End lands on the last row. The
// query's moveTo counts rows from 1, hence the + 1.
void DataControlGrid::moveToRow(int row0) {
    db::Query* q = query_.data();
    const int rows = dataRowCount(q);
    if (rows == 0)
        return;
    row0 = std::clamp(row0, 0, rows - 1);
    if (row0 == dataCurrentRow(q))
        return;
    try {
        q->moveTo(row0 + 1);
    } catch (const std::exception& e) {
        showException(e);
    }
}

// Walks up from the clicked widget to the panel that holds it; child receives the widget just
// below the panel, or the panel itself when it was clicked directly.
int DataControlGrid::panelIndexOf(QObject* object, QWidget** child) const {
    auto* widget = qobject_cast<QWidget*>(object);
    QWidget* below = widget;
    while (widget) {
        for (int i = 0; i < panelCount(); ++i) {
            if (panels_[i] == widget) {
                if (child)
                    *child = below;
                return i;
            }
        }
        below = widget;
        widget = widget->parentWidget();
    }
    return -1;
}

// Presses on panels showing no row, and buttons other than the left, are passed on untouched. A
// single press returns false, so the clicked widget still gets it.
bool DataControlGrid::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return QFrame::eventFilter(watched, event);
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    QWidget* child = nullptr;
    const int index = panelIndexOf(watched, &child);
    const int row = panelRow(index);
    if (row < 0)
        return false;
    setFocus(Qt::MouseFocusReason);
    moveToRow(row);
    if (type == QEvent::MouseButtonDblClick) {
        emit panelDoubleClicked(row, child);
        return true; // the handler may close the form; the widget has nothing more to do with it
    }
    return false;
}

// Up and Down move by a whole line of columns_ rows, Left and Right by one row, and the page keys
// by every panel. For example, with 3 columns row 7 goes Down to 10, or to 8 when there are only 9
// rows.
void DataControlGrid::keyPressEvent(QKeyEvent* event) {
    const int rows = dataRowCount(query_.data());
    const int current = dataCurrentRow(query_.data());
    if (rows == 0 || current < 0) {
        QFrame::keyPressEvent(event);
        return;
    }
    const int page = lines_ * columns_;
    switch (event->key()) {
    case Qt::Key_Up:
        moveToRow(current - columns_);
        break;
    case Qt::Key_Down:
        moveToRow(current + columns_);
        break;
    case Qt::Key_Left:
        moveToRow(current - 1);
        break;
    case Qt::Key_Right:
        moveToRow(current + 1);
        break;
    case Qt::Key_PageUp:
        moveToRow(current - page);
        break;
    case Qt::Key_PageDown:
        moveToRow(current + page);
        break;
    case Qt::Key_Home:
        moveToRow(0);
        break;
    case Qt::Key_End:
        moveToRow(rows - 1);
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

// One line per wheel notch of 120; the scroll bar keeps the value within its range, and its
// valueChanged signal then calls scrolledTo.
void DataControlGrid::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        scroll_->setValue(scroll_->value() - steps);
    event->accept();
}

} // namespace platform::ui
