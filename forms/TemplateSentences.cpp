/*
 * Builds a one-column panel grid over a template-sentence query, each panel pairing the TEIKEI_NO
 * text with the TEIKEI_BN memo. A double-click on a memo is passed to the caller's callback.
 */
#include "forms/TemplateSentences.h"

#include "platform/ui/DataControlGrid.h"
#include "platform/ui/Guard.h"

namespace forms {

platform::ui::DataControlGrid* TemplateSentenceGrid(QWidget* parent, platform::db::Query* query, QRect place,
                                                    int lines, QSize panelSize,
                                                    std::function<void(int row0)> chosen) {
    auto* grid = new platform::ui::DataControlGrid(parent);
    grid->setObjectName("DBCtrlGrid1");
    grid->setGeometry(place);
    grid->setPanelLayout(lines, 1, panelSize);
    grid->setTextMemoPanels("TEIKEI_NO", "TEIKEI_BN", "DBText1", "DBMemo1");
    grid->setQuery(query);
    QObject::connect(grid, &platform::ui::DataControlGrid::panelDoubleClicked, parent,
                     platform::ui::guarded([chosen = std::move(chosen)](int row0, QWidget* widget) {
                         // Only the memo panel triggers chosen, with the zero-based row.
                         // Double-clicks on the number text, on any other widget or with no widget
                         // are ignored.
                         if (widget && widget->objectName() == "DBMemo1")
                             chosen(row0);
                     }));
    return grid;
}

} // namespace forms
