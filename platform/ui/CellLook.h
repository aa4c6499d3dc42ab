// String grids drawn by a rule: each cell's background, text colour, weight and alignment come from
// a callback, over the grid's normal and selected-row colours.
#pragma once
#include <QColor>
#include <functional>
#include <optional>

class QAbstractItemView;

namespace platform::ui {

struct CellLook {
    std::optional<QColor> background; // wins over the selected-row colour
    std::optional<QColor> text;       // nullopt: the grid's text colour (normal or selected)
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignCenter;
};

using CellLookRule = std::function<CellLook(int row, int column)>;

// Draws every cell of view through rule, each time it is painted. An exception of the rule leaves
// the cell in the grid's own look (painting cannot stop) and is told once (readForView).
void setCellLook(QAbstractItemView* view, CellLookRule rule);

} // namespace platform::ui
