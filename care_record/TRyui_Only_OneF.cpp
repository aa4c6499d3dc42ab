/*
 * Read-only dialog listing one resident's care notes. A control grid of note panels and the header
 * name text are both bound to IBSQL, so the header follows the grid's current note. FormShow
 * reopens the query on every opening.
 */
#include "care_record/TRyui_Only_OneF.h"

#include "store/CareNotes.h"
#include "care_record/TCyuuiF.h"
#include "care_record/TDataM.h"
#include "platform/ui/DataControlGrid.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"


namespace tolvek {

using platform::ui::placed;

TRyui_Only_OneF::TRyui_Only_OneF(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL(&dm.IBDB1_Name, &dm.IBTr1) {
    setObjectName("Ryui_Only_OneF");
    setWindowTitle("留意事項（個人別）");
    setFixedSize(960, 720);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL.setObjectName("IBSQL");

    Panel1 = platform::ui::raisedPanel(this, "Panel1", 0, 0, 960, 49);
    Label2 = placed(new QLabel("介護における留意事項　個人別表示", Panel1), "Label2", 12, 8, 440, 32);
    QFont title = Label2->font();
    title.setPixelSize(24);
    title.setBold(true);
    Label2->setFont(title);
    DBText1 = placed(new platform::ui::DataText(Panel1), "DBText1", 470, 12, 240, 26);
    QFont bold = DBText1->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    DBText1->setFont(bold);
    DBText1->bind(&IBSQL, "NAME");
    Btn_Close = platform::ui::pushButton(Panel1, "Btn_Close", "戻　　る", 844, 7, 104, 36);

    // The grid fills the window below the 49-pixel header panel: 49 + 671 = 720.
    DBCtrlGrid1 = placed(new platform::ui::DataControlGrid(this), "DBCtrlGrid1", 0, 49, 960, 671);
    SetNotePanels(DBCtrlGrid1, false);
    DBCtrlGrid1->setQuery(&IBSQL);

    connect(Btn_Close, &QPushButton::clicked, this, platform::ui::guarded([this] { Btn_CloseClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TRyui_Only_OneF::FormShow() {
    // Reopening on each showing uses the value NoteNameCode has at that moment and picks up notes
    // written since the last showing.
    store::OpenResidentNotes(IBSQL, NoteNameCode);
}

void TRyui_Only_OneF::Btn_CloseClick() {
    close();
}

} // namespace tolvek
