// Group names: adding a group (numbered highest + 1) and renaming one; group 0 stays as it is.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/SpeedButton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform::ui {
// Only forward-declared, since the header holds DataGrid just through the DBGrid_G pointer.
class DataGrid;
}

namespace dravol {

class TDM1;

// The widgets are public pointer members and the handlers are plain member functions, not declared
// slots, so whatever connects clicks to them relies on these names.
class TGroup_Name : public QDialog {
    Q_OBJECT
public:
    TGroup_Name(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* Btn_Return;
    QLabel* Label10;
    platform::ui::SpeedButton* S_Btn_IN;
    platform::ui::SpeedButton* S_Btn_EX;
    QLabel* Label9;
    platform::ui::DataGrid* DBGrid_G;
    QLabel* Label3;
    QLineEdit* Edit_Group;
    QLabel* Label2;
    QLabel* Label_Code;
    QPushButton* Btn_OK;
    QPushButton* Btn_NO;

    platform::db::Query IBSQL_G;
    int GroupEditMode = 0; // 0 = add, 1 = rename

    void FormShow();
    void S_Btn_INClick();
    void S_Btn_EXClick();
    void DBGrid_GDblClick();
    void Btn_OKClick();
    void Btn_NOClick();
    void Btn_ReturnClick();

private:
    void OpenGroupList();
    void AddGroup();
    void RenameGroup();
    void ClearInputs();
    // A reference, so the TDM1 handed to the constructor has to outlive this dialog.
    TDM1& dm_;
};

} // namespace dravol
