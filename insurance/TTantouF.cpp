#include "insurance/TTantouF.h"

#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/People.h"

#include <QEvent>

namespace quenbar {

TTantouF::TTantouF(TDM1& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    setObjectName("TantouF");
    setWindowTitle("担当者選択");
    setFixedSize(434, 364);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    ListBox1 = platform::ui::placed(new QListWidget(this), "ListBox1", 12, 12, 410, 290);
    // Three columns of names, filled top to bottom.
    ListBox1->setFlow(QListView::TopToBottom);
    ListBox1->setWrapping(true);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->setGridSize(QSize(134, 20));
    ListBox1->setUniformItemSizes(true);
    Button1 = platform::ui::pushButton(this, "Button1", "キャンセル", 92, 316, 110, 34);
    Button2 = platform::ui::pushButton(this, "Button2", "選　択", 232, 316, 110, 34);

    using platform::ui::guarded;
    ListBox1->viewport()->installEventFilter(this);
    platform::ui::onEnterKey(ListBox1, [this] { ListBox1DblClick(); });
    connect(Button2, &QPushButton::clicked, this, guarded([this] { ListBox1DblClick(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));

    platform::ui::loadOnCreate(this, [this] { FormCreate(); });
}

int TTantouF::Choose() {
    // The reset makes Choose return 0 when the dialog is closed from its title bar, because
    // QDialog's close only rejects and leaves StaffCode as it is. With no TantouF instance, Choose
    // returns 0 without showing anything.
    StaffCode = 0;
    if (TantouF)
        platform::ui::showModalKeep(TantouF, platform::ui::Placement::ScreenCentre);
    return StaffCode;
}

bool TTantouF::eventFilter(QObject* watched, QEvent* event) {
    // The double-click is watched on the viewport, where the list receives mouse events. Returning
    // true keeps the list from also handling it.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        platform::ui::runGuarded([this] { ListBox1DblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TTantouF::FormCreate() {
    ListBox1->clear();
    StaffCodes.clear();
    StaffCount = 0;
    const std::vector<store::StaffMember> staff = store::ActiveStaff(dm_.files());
    StaffCount = int(staff.size());
    // Row i of the list and StaffCodes[i] describe the same member; ListBox1DblClick relies on
    // this.
    for (const store::StaffMember& m : staff) {
        StaffCodes.push_back(m.code);
        ListBox1->addItem(m.name);
    }
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

void TTantouF::ListBox1DblClick() {
    const int row = ListBox1->currentRow();
    // An empty list chooses nobody.
    if (row < 0 || row >= int(StaffCodes.size())) {
        StaffCode = 0;
        reject();
        return;
    }
    // For example, row 2 gives StaffCodes[2] and the text of list item 2.
    StaffCode = StaffCodes[size_t(row)];
    StaffName = ListBox1->item(row)->text();
    accept();
}

void TTantouF::Button1Click() {
    StaffCode = 0;
    reject();
}

} // namespace quenbar
