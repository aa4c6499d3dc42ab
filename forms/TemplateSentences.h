// The template sentences (CASE_TEIKEI) as a grid of panels, each with the sentence's number (DBText1)
// and text (DBMemo1), over the query that lists them: Tolvek's picker chooses from it, Dravol's
// template maintenance edits what is chosen in it.
#pragma once
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace platform::db {
class Query;
}
namespace platform::ui {
class DataControlGrid;
}

namespace forms {

// The grid DBCtrlGrid1 in parent at its place, `lines` panels high (of panelSize, or filling the
// grid). A double-click on a sentence's text calls chosen with its row (from 0), guarded.
platform::ui::DataControlGrid* TemplateSentenceGrid(QWidget* parent, platform::db::Query* query, QRect place,
                                                    int lines, QSize panelSize,
                                                    std::function<void(int row0)> chosen);

} // namespace forms
