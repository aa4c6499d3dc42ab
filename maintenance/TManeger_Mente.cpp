/*
 * Maintains the staff list or the manager list, whichever the global ManagerMode selects, in one
 * dialog. Three speed buttons choose add, rename or retire through SetMode, which clears the
 * inputs, stores the mode in StaffEditMode and relabels the prompt; a double-click on the list
 * copies the row's name and code into the inputs. OK dispatches on StaffEditMode to a method that
 * checks the inputs and hands its write to Store. Store runs the write under the staff
 * transaction, reopens the list and returns to the previous row. FormShow, run by loadOnOpen,
 * resets to add mode each time the dialog opens.
 */
#include "maintenance/TManeger_Mente.h"

#include "maintenance/Globals.h"
#include "store/People.h"
#include "maintenance/TDM1.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/TextLimits.h"

#include <algorithm>

namespace dravol {

// The list query works on the staff database and its transaction, the same transaction Store
// writes under.
TManeger_Mente::TManeger_Mente(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL_M(&dm.IBDB4_Staff, &dm.IBTr4_Staff), dm_(dm) {
    using platform::ui::placed;
    using platform::ui::SpeedButton;
    setObjectName("Maneger_Mente");
    setWindowTitle("職員・責任者のメンテナンス");
    platform::ui::ignoreEscape(this);
    setFixedSize(640, 480);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL_M.setObjectName("IBSQL_M");

    Label_Top = placed(new QLabel(this), "Label_Top", 20, 12, 380, 36);
    QFont title = Label_Top->font();
    title.setBold(true);
    title.setPixelSize(24);
    Label_Top->setFont(title);
    Btn_Return = platform::ui::pushButton(this, "Btn_Return", "戻　　る", 500, 12, 120, 36);

    Label10 = placed(new QLabel("作業を選んでください", this), "Label10", 20, 64, 200, 20);
    S_Btn_IN = placed(new SpeedButton("追　加", this), "S_Btn_IN", 20, 86, 100, 34);
    S_Btn_EX = placed(new SpeedButton("訂　正", this), "S_Btn_EX", 124, 86, 100, 34);
    S_Btn_Del = placed(new SpeedButton("削　除", this), "S_Btn_Del", 228, 86, 100, 34);
    for (SpeedButton* b : {S_Btn_IN, S_Btn_EX, S_Btn_Del})
        b->setGroupIndex(1);
    S_Btn_IN->setDownState(true);

    Label9 = placed(new QLabel("登録済み名一覧", this), "Label9", 20, 134, 200, 20);
    DBGrid_Staff = placed(new platform::ui::DataGrid(this), "DBGrid_Staff", 20, 156, 230, 304);
    const Qt::Alignment centred = Qt::AlignCenter;
    DBGrid_Staff->setColumns(
        {platform::ui::DataColumn{"SYOKUIN_CODE", "CODE", 50, Qt::AlignLeft | Qt::AlignVCenter, centred},
         platform::ui::DataColumn{"SYOKUINNAME", "名　前", 150, Qt::AlignLeft | Qt::AlignVCenter, centred}});
    DBGrid_Staff->setQuery(&IBSQL_M);

    auto* frame = platform::ui::raisedPanel(this, "Panel1", 270, 156, 350, 150);
    Label3 = placed(new QLabel(frame), "Label3", 16, 12, 300, 22);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Edit_Staff = placed(new QLineEdit(frame), "Edit_Staff", 16, 44, 300, 26);
    Label2 = placed(new QLabel("コード番号", frame), "Label2", 16, 88, 80, 20);
    Label_Code = placed(new QLabel(frame), "Label_Code", 100, 88, 80, 20);

    auto* buttons = platform::ui::raisedPanel(this, "Panel2", 270, 320, 350, 64);
    Btn_OK = platform::ui::pushButton(buttons, "Btn_OK", "適　用", 16, 12, 150, 40);
    Btn_NO = platform::ui::pushButton(buttons, "Btn_NO", "キャンセル", 182, 12, 150, 40);

    using platform::ui::guarded;
    connect(Btn_Return, &QPushButton::clicked, this, guarded([this] { Btn_ReturnClick(); }));
    connect(S_Btn_IN, &QToolButton::clicked, this, guarded([this] { S_Btn_INClick(); }));
    connect(S_Btn_EX, &QToolButton::clicked, this, guarded([this] { S_Btn_EXClick(); }));
    connect(S_Btn_Del, &QToolButton::clicked, this, guarded([this] { S_Btn_DelClick(); }));
    connect(DBGrid_Staff, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid_StaffDblClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_NO, &QPushButton::clicked, this, guarded([this] { Btn_NOClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TManeger_Mente::OpenStaffList() {
    // The list follows ManagerMode, read again on every reopen.
    store::OpenStaffList(IBSQL_M, ManagerMode);
}

void TManeger_Mente::SetMode(int mode) {
    Edit_Staff->clear();
    Label_Code->clear();
    StaffEditMode = mode;
    const bool managers = ManagerMode == 1;
    // Rows are the modes 0 to 2 and columns staff or managers, so mode must stay in 0..2:
    // SetMode(1) with ManagerMode 1 shows 責任者名の訂正.
    const char* prompts[3][2] = {{"新しい職員名の追加", "新しい責任者名の追加"},
                                 {"職員名の訂正", "責任者名の訂正"},
                                 {"職員名の削除", "責任者名の削除"}};
    Label3->setText(QString::fromUtf8(prompts[mode][managers ? 1 : 0]));
}

void TManeger_Mente::FormShow() {
    OpenStaffList();
    // Forces the add button down and mode 0, so every opening starts in add mode whatever was
    // chosen last time.
    S_Btn_IN->setDownState(true);
    SetMode(0);
    Label_Top->setText(ManagerMode == 1 ? "責任者のメンテナンス" : "職員名のメンテナンス");
    Btn_Return->setFocus();
}

void TManeger_Mente::S_Btn_INClick() {
    SetMode(0);
}

void TManeger_Mente::S_Btn_EXClick() {
    SetMode(1);
}

void TManeger_Mente::S_Btn_DelClick() {
    SetMode(2);
}

void TManeger_Mente::DBGrid_StaffDblClick() {
    // In add mode a double-click does nothing, and a closed or exhausted list has no current row
    // to copy; otherwise the grid's current row is the query's current record.
    if (S_Btn_IN->downState() || !IBSQL_M.isOpen() || IBSQL_M.eof())
        return;
    Edit_Staff->setText(IBSQL_M.fieldByName("SYOKUINNAME").asString());
    Label_Code->setText(IBSQL_M.fieldByName("SYOKUIN_CODE").asString());
}

void TManeger_Mente::Btn_OKClick() {
    switch (StaffEditMode) {
    case 0:
        AddStaff();
        break;
    case 1:
        RenameStaff();
        break;
    // Mode 2 and any other value retire.
    default:
        RetireStaff();
        break;
    }
}

void TManeger_Mente::Store(const std::function<void()>& write) {
    platform::ui::startSave();
    // Taken before the write, since OpenStaffList reopens the query and loses its position.
    const platform::db::RecordMark mark = IBSQL_M.recordMark();
    const bool stored = platform::ui::guardedWrite(dm_.IBTr4_Staff, write);
    OpenStaffList();
    // Inputs are cleared only after a stored write, so a refused one leaves the entry in place to
    // correct.
    if (stored) {
        Edit_Staff->clear();
        Label_Code->clear();
    }
    // Back on the member of staff; one retired leaves his row position (the last row at the end).
    IBSQL_M.returnTo(mark);
}

bool TManeger_Mente::ChosenCode(int& code) {
    bool ok = false;
    // An empty or non-numeric code gives ok false: "12" yields 12 and true, while "" falls through
    // to the message.
    code = Label_Code->text().toInt(&ok);
    if (ok && code > 0)
        return true;
    // Only rename (1) and retire call this, so any mode other than 1 gets the removal prompt.
    platform::ui::showMessage(StaffEditMode == 1 ? "訂正する名前を一覧からダブルクリックで選んでください"
                                                 : "削除する名前を一覧からダブルクリックで選んでください");
    return false;
}

void TManeger_Mente::AddStaff() {
    const QString name = Edit_Staff->text();
    if (name.isEmpty()) {
        platform::ui::showMessage("データの入力または選択してください");
        return;
    }
    Store([&] {
        // The length check on SYOKUINNAME comes first inside the write, before AddStaff; the
        // field's caption follows ManagerMode.
        store::RefuseOverlong(dm_.files().staff, {{ManagerMode == 1 ? "責任者名" : "職員名", "SYOKUIN", "SYOKUINNAME", name}});
        const int code = store::AddStaff(dm_.files(), ManagerMode, name);
        // Shows the code store::AddStaff returned.
        Label_Code->setText(QString::number(code));
    });
}

void TManeger_Mente::RenameStaff() {
    const QString name = Edit_Staff->text();
    int code = 0;
    if (name.isEmpty()) {
        platform::ui::showMessage("データの入力または選択してください");
        return;
    }
    // Renaming needs both the new name and a code chosen from the list.
    if (!ChosenCode(code))
        return;
    Store([&] {
        store::RefuseOverlong(dm_.files().staff, {{ManagerMode == 1 ? "責任者名" : "職員名", "SYOKUIN", "SYOKUINNAME", name}});
        store::RenameStaff(dm_.files(), code, name);
    });
}

void TManeger_Mente::RetireStaff() {
    int code = 0;
    // The name is checked only for being present; the row to retire is the code in Label_Code.
    if (Edit_Staff->text().isEmpty()) {
        platform::ui::showMessage("データの入力または選択してください");
        return;
    }
    if (!ChosenCode(code))
        return;
    Store([&] { store::RetireStaff(dm_.files(), code); });
}

void TManeger_Mente::Btn_NOClick() {
    Edit_Staff->clear();
    Label_Code->clear();
}

void TManeger_Mente::Btn_ReturnClick() {
    // Closes the list query before the dialog itself.
    IBSQL_M.close();
    close();
}

} // namespace dravol
