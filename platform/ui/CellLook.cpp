/*
 * Installs an item delegate on a view that asks a caller's rule for each cell's look on every
 * paint. setCellLook hands the rule to a new delegate parented to the view and repaints the
 * viewport. Each paint copies the option, fills it from the model, and then overrides the
 * background, text colours, weight and alignment with the rule's answer before the widget's style
 * draws it.
 */
#include "platform/ui/CellLook.h"

#include "platform/ui/DataLink.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace platform::ui {

namespace {

class CellLookDelegate : public QStyledItemDelegate {
public:
    CellLookDelegate(CellLookRule rule, QObject* parent) : QStyledItemDelegate(parent), rule_(std::move(rule)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const CellLook look =
            readForView([&] { return rule_(index.row(), index.column()); }, CellLook(), &told_);
        if (look.background) {
            opt.backgroundBrush = *look.background;
            // Without clearing the selected state, the style would paint the selection colour over
            // the rule's background.
            opt.state &= ~QStyle::State_Selected;
        }
        if (look.text) {
            opt.palette.setColor(QPalette::Text, *look.text);
            // HighlightedText is set as well, so the rule's text colour also holds on a selected
            // row.
            opt.palette.setColor(QPalette::HighlightedText, *look.text);
        }
        opt.font.setBold(look.bold);
        opt.displayAlignment = look.alignment;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        else
            QStyledItemDelegate::paint(painter, opt, index);
    }

private:
    CellLookRule rule_;
    mutable bool told_ = false; // a failing rule is reported once, not at every repaint
};

} // namespace

void setCellLook(QAbstractItemView* view, CellLookRule rule) {
    view->setItemDelegate(new CellLookDelegate(std::move(rule), view));
    view->viewport()->update();
}

} // namespace platform::ui
