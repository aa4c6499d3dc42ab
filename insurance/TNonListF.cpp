/*
 * Lists the home's residents that have no certificate record in a grid bound to IBSQL1. The list
 * is reread each time the dialog opens. A double-click stores the row's NAME_CODE in the shared
 * CurrentNameCode and shows TInputF modally; the list is then reread, so a resident stored there
 * drops out.
 */
#include "insurance/TNonListF.h"

#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/TInputF.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Certificates.h"


namespace quenbar {

// IBSQL1 runs on dm's name database and transaction; dm_ is passed on to the certificate form.
TNonListF::TNonListF(TDM1& dm, QWidget* owner) : QDialog(owner), IBSQL1(&dm.IBDB1_Name, &dm.IBTr1), dm_(dm) {
    using platform::ui::placed;
    setObjectName("NonListF");
    setWindowTitle("未登録利用者");
    setFixedSize(300, 560);
    IBSQL1.setObjectName("IBSQL1");

    Label1 = placed(new QLabel("登録していない", this), "Label1", 16, 10, 160, 20);
    Label2 = placed(new QLabel("利用者　一覧", this), "Label2", 16, 32, 160, 24);
    QFont bold = Label2->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    Label2->setFont(bold);
    Button1 = platform::ui::pushButton(this, "Button1", "閉じる", 190, 14, 94, 36);
    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 16, 64, 268, 480);
    DBGrid1->setColumns({
        {.field = "NAME_CODE", .title = "CODE", .width = 60, .alignment = Qt::AlignCenter, .titleAlignment = Qt::AlignCenter},
        {.field = "NAME", .title = "名　前", .width = 150, .alignment = Qt::AlignCenter, .titleAlignment = Qt::AlignCenter},
    });
    // The grid shows whatever IBSQL1 currently holds, so reopening the query refreshes it.
    DBGrid1->setQuery(&IBSQL1);

    using platform::ui::guarded;
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this, guarded([this] { DBGrid1DblClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TNonListF::FormShow() {
    RefreshUnregistered();
}

// One refresh is used both when the dialog opens and after each certificate edit.
void TNonListF::RefreshUnregistered() {
    store::OpenUnregisteredResidents(IBSQL1);
}

void TNonListF::DBGrid1DblClick() {
    // Both a closed query and an empty one give code 0, which the check below turns away.
    const int code = IBSQL1.isOpen() && !IBSQL1.isEmpty() ? IBSQL1.fieldByName("NAME_CODE").asInteger() : 0;
    // An empty list names no resident.
    if (code <= 0)
        return;
    // The chosen resident is published through CurrentNameCode before the certificate form opens.
    CurrentNameCode = code;
    platform::ui::showModal(new TInputF(dm_, this), this, platform::ui::Placement::ScreenCentre);
    // A resident whose record has just been stored leaves the list.
    RefreshUnregistered();
}

void TNonListF::Button1Click() {
    close();
}

} // namespace quenbar
