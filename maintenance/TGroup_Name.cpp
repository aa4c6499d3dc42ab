/*
 * Maintains the list of group names. Add mode (GroupEditMode 0) stores a typed name as a new
 * group, and rename mode (1) changes the name of a group chosen from the grid by double-click.
 * Btn_OKClick picks the action from GroupEditMode, while the double-click checks whether S_Btn_EX
 * is down, so FormShow and the click handlers set the mode together with the button. Both writes
 * run a length check first, inside the same guarded write on IBTr1_Name. On success the grid query
 * IBSQL_G is reopened and the inputs are cleared; a failed write leaves the inputs for another
 * try.
 */
#include "maintenance/TGroup_Name.h"

#include "store/Residents.h"
#include "maintenance/TDM1.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/TextLimits.h"


namespace dravol {

TGroup_Name::TGroup_Name(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL_G(&dm.IBDB1_Name, &dm.IBTr1_Name), dm_(dm) {
    using platform::ui::placed;
    using platform::ui::SpeedButton;
    setObjectName("Group_Name");
    setWindowTitle("グループ名のメンテナンス");
    platform::ui::ignoreEscape(this);
    setFixedSize(640, 480);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL_G.setObjectName("IBSQL_G");

    Label1 = placed(new QLabel("グループ名のメンテナンス", this), "Label1", 20, 12, 380, 36);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(24);
    Label1->setFont(title);
    Btn_Return = platform::ui::pushButton(this, "Btn_Return", "戻　　る", 500, 12, 120, 36);

    Label10 = platform::ui::label(this, "作業を選んでください", 20, 64, 200);
    Label10->setObjectName("Label10");
    S_Btn_IN = placed(new SpeedButton("追　加", this), "S_Btn_IN", 20, 86, 100, 34);
    S_Btn_EX = placed(new SpeedButton("訂　正", this), "S_Btn_EX", 124, 86, 100, 34);
    // Both speed buttons share group index 1, and S_Btn_IN starts down to match mode 0.
    for (SpeedButton* b : {S_Btn_IN, S_Btn_EX})
        b->setGroupIndex(1);
    S_Btn_IN->setDownState(true);

    Label9 = platform::ui::label(this, "登録済みグループ名一覧", 20, 134, 200);
    Label9->setObjectName("Label9");
    DBGrid_G = placed(new platform::ui::DataGrid(this), "DBGrid_G", 20, 156, 200, 304);
    DBGrid_G->setColumns(
        {platform::ui::DataColumn{"GPNO", "NO", 40}, platform::ui::DataColumn{"GP_NAME", "グループ名", 135}});
    DBGrid_G->setQuery(&IBSQL_G);

    auto* frame = platform::ui::raisedPanel(this, "Panel1", 250, 156, 370, 150);
    Label3 = placed(new QLabel(frame), "Label3", 16, 12, 300, 22);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Edit_Group = placed(new QLineEdit(frame), "Edit_Group", 16, 44, 300, 26);
    Label2 = platform::ui::label(frame, "コード番号", 16, 88, 80);
    Label2->setObjectName("Label2");
    Label_Code = placed(new QLabel(frame), "Label_Code", 100, 88, 80, 20);

    auto* buttons = platform::ui::raisedPanel(this, "Panel2", 250, 320, 370, 64);
    Btn_OK = platform::ui::pushButton(buttons, "Btn_OK", "適　用", 16, 12, 160, 40);
    Btn_NO = platform::ui::pushButton(buttons, "Btn_NO", "キャンセル", 192, 12, 160, 40);

    using platform::ui::guarded;
    connect(Btn_Return, &QPushButton::clicked, this, guarded([this] { Btn_ReturnClick(); }));
    connect(S_Btn_IN, &QToolButton::clicked, this, guarded([this] { S_Btn_INClick(); }));
    connect(S_Btn_EX, &QToolButton::clicked, this, guarded([this] { S_Btn_EXClick(); }));
    connect(DBGrid_G, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid_GDblClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_NO, &QPushButton::clicked, this, guarded([this] { Btn_NOClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TGroup_Name::OpenGroupList() {
    store::OpenGroupList(IBSQL_G);
}

void TGroup_Name::ClearInputs() {
    Label_Code->clear();
    Edit_Group->clear();
}

void TGroup_Name::FormShow() {
    OpenGroupList();
    // Each opening starts in add mode with empty inputs, whatever mode the dialog was left in.
    GroupEditMode = 0;
    S_Btn_IN->setDownState(true);
    ClearInputs();
    Label3->setText("新しいグループ名の追加");
    Btn_Return->setFocus();
}

void TGroup_Name::S_Btn_INClick() {
    GroupEditMode = 0;
    ClearInputs();
    Label3->setText("新しいグループ名の追加");
}

void TGroup_Name::S_Btn_EXClick() {
    GroupEditMode = 1;
    ClearInputs();
    Label3->setText("グループ名の訂正");
}

void TGroup_Name::DBGrid_GDblClick() {
    // A choice from the list counts only in rename mode; in add mode a double-click leaves the
    // inputs alone.
    if (!S_Btn_EX->downState() || !IBSQL_G.isOpen() || IBSQL_G.eof())
        return;
    // Group 0 cannot be renamed. The inputs are cleared, so a following OK finds no code and
    // RenameGroup refuses.
    if (IBSQL_G.fieldByName("GPNO").asString() == "0") {
        ClearInputs();
        platform::ui::showMessage("この番号は変更できません");
        return;
    }
    Label_Code->setText(IBSQL_G.fieldByName("GPNO").asString());
    Edit_Group->setText(IBSQL_G.fieldByName("GP_NAME").asString());
}

void TGroup_Name::Btn_OKClick() {
    platform::ui::startSave();
    // Any mode other than 0 renames.
    if (GroupEditMode == 0)
        AddGroup();
    else
        RenameGroup();
}

// A name of spaces only is no name: the store refuses it with its message, and the input stays.
void TGroup_Name::AddGroup() {
    const QString name = Edit_Group->text();
    // A failed save keeps the typed name for another try.
    if (!platform::ui::guardedWrite(dm_.IBTr1_Name, [&] {
            store::RefuseOverlong(dm_.files().name, {{"グループ名", "GROUP_NO", "GP_NAME", name}});
            // The new group's number is shown here, then cleared by ClearInputs once the list has
            // been reopened.
            Label_Code->setText(QString::number(store::AddGroup(dm_.files(), name)));
        }))
        return;
    OpenGroupList();
    ClearInputs();
}

void TGroup_Name::RenameGroup() {
    bool ok = false;
    // An empty code label, as left by ClearInputs, fails the conversion. For example, "" gives ok
    // false, while "3" gives group 3.
    const int groupNo = Label_Code->text().toInt(&ok);
    if (!ok || groupNo == 0) {
        // No group chosen from the list (group 0 is never chosen): nothing to rename, the input stays.
        platform::ui::showMessage("訂正するグループ名を一覧からダブルクリックで選んでください");
        return;
    }
    const QString name = Edit_Group->text();
    if (!platform::ui::guardedWrite(dm_.IBTr1_Name, [&] {
            store::RefuseOverlong(dm_.files().name, {{"グループ名", "GROUP_NO", "GP_NAME", name}});
            // The length check runs before the rename, inside the same write.
            store::RenameGroup(dm_.files(), groupNo, name);
        }))
        return;
    // The grid is reopened to show the new name. Because the code is cleared, another rename needs
    // a new double-click.
    OpenGroupList();
    ClearInputs();
}

void TGroup_Name::Btn_NOClick() {
    // Cancel clears only the inputs; the mode stays as it is.
    ClearInputs();
}

void TGroup_Name::Btn_ReturnClick() {
    close();
}

} // namespace dravol
