/*
 * Shows each resident that the store's resident-group query returns, one table row each with its
 * group's name, and lets the user set that resident's group from a combo box of group names. The
 * combo index is taken as the group number both when a row is shown and when a choice is written.
 * One query object serves both reads and is closed after each one. GridRowData, indexed by grid
 * row from 1, keeps each row's resident code and group number, and a choice is written at once
 * through store::SetResidentGroup in a guarded write.
 */
#include "maintenance/TGest_Group.h"

#include "store/Residents.h"
#include "maintenance/TDM1.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QEvent>
#include <QHeaderView>

namespace dravol {

TGest_Group::TGest_Group(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL(&dm.IBDB1_Name, &dm.IBTr1_Name), dm_(dm) {
    using platform::ui::placed;
    setObjectName("Gest_Group");
    setWindowTitle("利用者のグループ分け");
    platform::ui::ignoreEscape(this);
    setFixedSize(800, 600);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL.setObjectName("IBSQL");

    Label_1 = placed(new QLabel("利用者のグループ分け", this), "Label_1", 20, 12, 360, 36);
    QFont title = Label_1->font();
    title.setBold(true);
    title.setPixelSize(24);
    Label_1->setFont(title);
    Btn_Return = platform::ui::pushButton(this, "Btn_Return", "戻　る", 660, 12, 120, 36);

    SGrid1 = placed(new QTableWidget(this), "SGrid1", 20, 64, 350, 516);
    SGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    SGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGrid1->verticalHeader()->hide();

    auto* frame = platform::ui::raisedPanel(this, "Panel1", 400, 64, 380, 150);
    Label_NO = placed(new QLabel(frame), "Label_NO", 16, 16, 100, 22);
    Edit_Name = placed(new QLineEdit(frame), "Edit_Name", 16, 46, 200, 26);
    Edit_Name->setReadOnly(true);
    // A choice from the list only: typed text would name no group.
    ComboBox1 = placed(new QComboBox(frame), "ComboBox1", 16, 86, 240, 26);
    ComboBox1->setMaxVisibleItems(20);
    // Every choice is written at once: a wheel turned over the list on its way elsewhere must not
    // regroup the selected resident. The wheel acts only on the list that has the focus.
    ComboBox1->setFocusPolicy(Qt::StrongFocus);
    ComboBox1->installEventFilter(this);

    using platform::ui::guarded;
    connect(Btn_Return, &QPushButton::clicked, this, guarded([this] { Btn_ReturnClick(); }));
    connect(SGrid1, &QTableWidget::currentCellChanged, this,
            guarded([this](int row, int, int, int) { SGrid1SelectCell(row + 1); }));
    // activated fires only on a user's choice, not on setCurrentIndex, so showing a row's group in
    // SGrid1SelectCell writes nothing.
    connect(ComboBox1, &QComboBox::activated, this, guarded([this](int index) { ComboBox1Change(index); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

bool TGest_Group::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the wheel event, so an unfocused combo box keeps its choice.
    if (watched == ComboBox1 && event->type() == QEvent::Wheel && !ComboBox1->hasFocus())
        return true;
    return QDialog::eventFilter(watched, event);
}

void TGest_Group::FormShow() {
    SGrid1->setColumnCount(3);
    SGrid1->setHorizontalHeaderLabels({"ＮＯ", "利用者名", "グループ名"});
    SGrid1->setColumnWidth(0, 45);
    SGrid1->setColumnWidth(1, 150);
    SGrid1->setColumnWidth(2, 130);
    SGrid1->verticalHeader()->setDefaultSectionSize(20);
    Label_NO->clear();
    Edit_Name->clear();
    LoadGroupNames();
    CountActiveResidents();
}

void TGest_Group::LoadGroupNames() {
    store::OpenGroupList(IBSQL);
    platform::ui::fillComboFromQuery(ComboBox1, IBSQL, "GP_NAME");
    IBSQL.close();
}

void TGest_Group::CountActiveResidents() {
    FillGroupGrid();
    if (ActiveCount > 0) {
        // The rebuild ran with signals blocked, so the table may still hold row 0 as current, and
        // then setCurrentCell emits nothing. The explicit call makes sure the first resident is
        // shown either way.
        SGrid1->setCurrentCell(0, 0);
        SGrid1SelectCell(1);
    }
}

// The grid lists the shown residents themselves, each with its group's name, or none when its
// GROUP_NO has no row.
void TGest_Group::FillGroupGrid() {
    store::OpenResidentGroups(IBSQL);
    ActiveCount = IBSQL.recordCount();
    // Signals stay blocked while the rows are rebuilt, so currentCellChanged cannot reach
    // SGrid1SelectCell with a row whose item or GridRowData entry is not yet set.
    const QSignalBlocker block(SGrid1);
    SGrid1->clearContents();
    SGrid1->setRowCount(ActiveCount);
    // For example, three residents give four entries: 1 to 3 are used and 0 is left for the header
    // row.
    GridRowData.assign(ActiveCount + 1, RowData{});
    int i = 1;
    for (IBSQL.first(); !IBSQL.eof(); IBSQL.next(), ++i) {
        // A null GPNO means the resident's GROUP_NO matched no group row. The group cell then
        // stays empty and the row keeps group -1.
        const bool known = !IBSQL.fieldByName("GPNO").isNull();
        SGrid1->setItem(i - 1, 0, new QTableWidgetItem(QString::number(i)));
        SGrid1->setItem(i - 1, 1, new QTableWidgetItem(IBSQL.fieldByName("NAME").asString()));
        SGrid1->setItem(i - 1, 2,
                        new QTableWidgetItem(known ? IBSQL.fieldByName("GP_NAME").asString() : QString()));
        GridRowData[i] = {i, IBSQL.fieldByName("NAME_CODE").asInteger(),
                          known ? IBSQL.fieldByName("GROUP_NO").asInteger() : -1};
    }
    IBSQL.close();
}

int TGest_Group::SelectedRow() const {
    const int r = SGrid1->currentRow() + 1;
    // currentRow gives -1 when nothing is selected, so r is 0 and falls outside the range.
    return r >= 1 && r <= ActiveCount ? r : 0;
}

void TGest_Group::SGrid1SelectCell(int row) {
    if (row < 1 || row > ActiveCount)
        return;
    Label_NO->setText(QString::number(GridRowData[row].nameCode));
    Edit_Name->setText(SGrid1->item(row - 1, 1)->text());
    // Group -1, or any number not below the count of names, becomes -1, which empties the combo
    // box. With five names, group 7 shows nothing.
    ComboBox1->setCurrentIndex(GridRowData[row].groupNo < ComboBox1->count() ? GridRowData[row].groupNo : -1);
}

void TGest_Group::ComboBox1Change(int index) {
    const int row = SelectedRow();
    if (row == 0 || index < 0)
        return;
    // These are kept in members because the write in SaveResidentGroup reads them.
    SaveGroupNo = index;
    SaveNameCode = GridRowData[row].nameCode;
    SaveResidentGroup();
}

void TGest_Group::SaveResidentGroup() {
    platform::ui::startSave();
    const int row = SelectedRow();
    // On success only the table cell and the row data change, with no reload. For example,
    // choosing index 2 stores group 2 and puts the third name in the row's group cell.
    if (platform::ui::guardedWrite(dm_.IBTr1_Name,
                                   [this] { store::SetResidentGroup(dm_.files(), SaveNameCode, SaveGroupNo); })) {
        GridRowData[row].groupNo = SaveGroupNo;
        SGrid1->item(row - 1, 2)->setText(ComboBox1->itemText(SaveGroupNo));
    } else {
        // Nothing was stored: the list shows the stored group again.
        SGrid1SelectCell(row);
    }
}

void TGest_Group::Btn_ReturnClick() {
    close();
}

} // namespace dravol
