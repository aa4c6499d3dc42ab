/*
 * Lets staff mark which residents of a group are under excretion management and print a blank
 * record sheet for a group. A group chosen in the lookup combo, filled by IBSQL_Mt_Gp, fills
 * DBGrid_Haisetu from IBSQL_Haisetu_Name. A double click on a row switches that resident's flag
 * through a guarded write in IBTr1, reads the list again and returns to the same row. All three
 * queries run in the data module's program-long IBTr1, so the double-click handler first reopens
 * either list when it finds it closed. The print button fills IBSQL_Hai_Prn, which the sheet
 * hosted by TPrnCase1N reads through the global Eiyo_Hai_Mt_F.
 */
#include "care_record/TEiyo_Hai_Mt_F.h"

#include "store/ExcretionRecords.h"
#include "store/Residents.h"
#include "care_record/TDataM.h"
#include "care_record/TPrnCase1N.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <memory>

namespace tolvek {

using platform::ui::placed;

// Set by the constructor; the destructor clears it only while it still names that instance, so a
// later form's pointer survives an earlier form's destruction.
TEiyo_Hai_Mt_F* Eiyo_Hai_Mt_F = nullptr;

// All three queries read the NAME database in IBTr1; dm_ is kept for files() and for IBTr1 in the
// flag switch.
TEiyo_Hai_Mt_F::TEiyo_Hai_Mt_F(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL_Mt_Gp(&dm.IBDB1_Name, &dm.IBTr1), IBSQL_Haisetu_Name(&dm.IBDB1_Name, &dm.IBTr1),
      IBSQL_Hai_Prn(&dm.IBDB1_Name, &dm.IBTr1), dm_(dm) {
    Eiyo_Hai_Mt_F = this;
    setObjectName("Eiyo_Hai_Mt_F");
    setWindowTitle("栄養管理・排泄管理メンテナンス");
    setFixedSize(500, 600);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL_Mt_Gp.setObjectName("IBSQL_Mt_Gp");
    IBSQL_Haisetu_Name.setObjectName("IBSQL_Haisetu_Name");
    IBSQL_Hai_Prn.setObjectName("IBSQL_Hai_Prn");
    QFont bold = font();
    bold.setBold(true);

    Panel1 = platform::ui::raisedPanel(this, "Panel1", 0, 0, 500, 52);
    Label2 = placed(new QLabel("栄養管理・排泄管理メンテナンス", Panel1), "Label2", 12, 12, 330, 28);
    QFont title = bold;
    title.setPixelSize(19);
    Label2->setFont(title);
    platform::ui::setTextColour(Label2, platform::ui::fromBgr(8388608)); // navy
    Btn_Return = platform::ui::pushButton(Panel1, "Btn_Return", "戻　　る", 380, 9, 108, 34);
    Btn_Return->setFont(bold);

    Panel2 = platform::ui::raisedPanel(this, "Panel2", 0, 52, 500, 46);
    Label1 = placed(new QLabel("グループ選択", Panel2), "Label1", 12, 13, 100, 20);
    Label1->setFont(bold);
    DBLookupCBox1 = placed(new platform::ui::DataLookupCombo(Panel2), "DBLookupCBox1", 116, 10, 200, 26);
    DBLookupCBox1->setList(&IBSQL_Mt_Gp, "GPNO", "GP_NAME");
    DBLookupCBox1->setMaxVisibleItems(20);

    PageControl1 = placed(new QTabWidget(this), "PageControl1", 0, 100, 500, 500);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet1, "栄養管理　　利用者登録");
    PageControl1->addTab(TabSheet2, "排泄管理　　利用者登録");
    // The nutrition tab stays in the widget but hidden, and TabSheet2 is made current so the
    // dialog opens on the excretion register.
    PageControl1->setTabVisible(0, false);
    PageControl1->setCurrentWidget(TabSheet2);

    DBGrid_Haisetu = placed(new platform::ui::DataGrid(TabSheet2), "DBGrid_Haisetu", 8, 8, 240, 452);
    DBGrid_Haisetu->setQuery(&IBSQL_Haisetu_Name);
    // Width 0 keeps NAME_CODE and HAISET_YN out of sight, so only the resident's name shows.
    DBGrid_Haisetu->setColumns({{.field = "NAME_CODE", .title = "NAME_CODE", .width = 0},
                                {.field = "NAME",
                                 .title = "利用者名",
                                 .width = 180,
                                 .titleAlignment = Qt::AlignHCenter | Qt::AlignVCenter},
                                {.field = "HAISET_YN", .title = "HAISET_YN", .width = 0}});
    // Decided per row from the query, not the grid: a closed query or a missing HAISET_YN field
    // gives -1 and every row keeps the default background; "Y" keeps it too; any other value,
    // empty included, gets NotManagedColour.
    DBGrid_Haisetu->setCellBackground([this](int row0, int) -> std::optional<QColor> {
        const int flag = IBSQL_Haisetu_Name.isOpen() ? IBSQL_Haisetu_Name.fieldIndex("HAISET_YN") : -1;
        if (flag < 0 || platform::ui::dataCellText(&IBSQL_Haisetu_Name, row0, flag) == "Y")
            return std::nullopt;
        return NotManagedColour();
    });

    Memo1 = placed(new QPlainTextEdit(TabSheet2), "Memo1", 260, 8, 200, 170);
    Memo1->setReadOnly(true);
    Memo1->setPlainText(
        "利用者名をダブルク\nリックすることにより\n排泄管理の要・不要\nが変わります。\n\nグレーの利用"
        "者は管\n理不要です");
    Btn_Hai_Prn = platform::ui::pushButton(TabSheet2, "Btn_Hai_Prn", "記録用紙印刷", 260, 200, 150, 34);

    using platform::ui::guarded;
    connect(Btn_Return, &QPushButton::clicked, this, guarded([this] { Btn_Return_Click(); }));
    connect(Btn_Hai_Prn, &QPushButton::clicked, this, guarded([this] { Btn_Haisetu_Prn_Click(); }));
    connect(DBLookupCBox1, &platform::ui::DataLookupCombo::keyValueChosen, this,
            guarded([this] { DBLookupCBox1Click(); }));
    connect(DBGrid_Haisetu, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid_HaisetuDblClick(); }));
    // Each time the group query opens, all its rows are fetched, so the combo gets the whole group
    // list.
    connect(&IBSQL_Mt_Gp, &platform::db::Query::afterOpen, this, guarded([this] { IBSQL_Mt_GpAfterOpen(); }));

    // FormShow runs when the dialog opens, not here, after all widgets and connections exist.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

TEiyo_Hai_Mt_F::~TEiyo_Hai_Mt_F() {
    if (Eiyo_Hai_Mt_F == this)
        Eiyo_Hai_Mt_F = nullptr;
}

QColor TEiyo_Hai_Mt_F::NotManagedColour() {
    return platform::ui::fromBgr(8421504);
}

void TEiyo_Hai_Mt_F::FormShow() {
    store::OpenExcretionGroups(IBSQL_Mt_Gp);
    DBLookupCBox1->setKeyValue(QVariant()); // the grid stays empty until a group is chosen
}

void TEiyo_Hai_Mt_F::IBSQL_Mt_GpAfterOpen() {
    IBSQL_Mt_Gp.fetchAll();
}

// An invalid key means no group. Both the double click and the print stop on it.
bool TEiyo_Hai_Mt_F::GroupChosen() const {
    return DBLookupCBox1->keyValue().isValid();
}

void TEiyo_Hai_Mt_F::DBLookupCBox1Click() {
    OpenExcretionResidentList();
}

// Called when a group is chosen, after a flag switch and from ReadListsAgain; the key is read as
// an int.
void TEiyo_Hai_Mt_F::OpenExcretionResidentList() {
    store::OpenExcretionRegister(IBSQL_Haisetu_Name, DBLookupCBox1->keyValue().toInt());
}

void TEiyo_Hai_Mt_F::ReadListsAgain() {
    // Opening the first starts the transaction, which reads the other again on its row.
    if (!IBSQL_Mt_Gp.isOpen())
        store::OpenExcretionGroups(IBSQL_Mt_Gp);
    if (!IBSQL_Haisetu_Name.isOpen())
        OpenExcretionResidentList();
}

void TEiyo_Hai_Mt_F::DBGrid_HaisetuDblClick() {
    if (!GroupChosen())
        return;
    // A switch whose commit met a full disk let the lists go with the transaction: this click only reads
    // them again (a read: it stores nothing), and the next one switches the resident it shows.
    if (!IBSQL_Mt_Gp.isOpen() || !IBSQL_Haisetu_Name.isOpen()) {
        ReadListsAgain();
        return;
    }
    platform::ui::startSave();
    // An empty list has no row to switch.
    if (IBSQL_Haisetu_Name.isEmpty())
        return;
    // Taken before the write, because reading the list again loses the position; returnTo puts the
    // highlight back on the same resident.
    const platform::db::RecordMark mark = IBSQL_Haisetu_Name.recordMark();
    const int code = IBSQL_Haisetu_Name.fieldByName("NAME_CODE").asInteger();
    const QString flag = IBSQL_Haisetu_Name.fieldByName("HAISET_YN").asString();
    // A failed switch stored nothing and the list stays; once stored, a failure of the list read
    // says so, and another double-click would turn the flag back.
    if (!platform::ui::guardedWrite(dm_.IBTr1, [&] { store::SwitchExcretionFlag(dm_.files(), code, flag); }))
        return;
    // Read again so the row shows the new flag and its background.
    OpenExcretionResidentList();
    IBSQL_Haisetu_Name.returnTo(mark);
}

void TEiyo_Hai_Mt_F::Btn_Haisetu_Prn_Click() {
    if (!GroupChosen()) {
        platform::ui::showMessage("グループを選択してください");
        return;
    }
    // Filled before the sheet is built, since the sheet reads this form's print query.
    OpenExcretionPrintList();
    const std::unique_ptr<TPrnCase1N> host(new TPrnCase1N(this)); // freed when the preview closes
    host->QRep_Haisetu.preview(this);
}

void TEiyo_Hai_Mt_F::OpenExcretionPrintList() {
    store::OpenExcretionSheetResidents(IBSQL_Hai_Prn, DBLookupCBox1->keyValue().toInt());
}

void TEiyo_Hai_Mt_F::Btn_Return_Click() {
    close();
}

} // namespace tolvek
