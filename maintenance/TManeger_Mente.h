// Staff or managers, as the main menu's ManagerMode chose: adding (numbered highest + 1 over all
// kinds), renaming and retiring (SYOKUINYN 0).
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/SpeedButton.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace platform::ui {
class DataGrid;
}

namespace dravol {

class TDM1;

class TManeger_Mente : public QDialog {
    Q_OBJECT
public:
    explicit TManeger_Mente(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label_Top;
    QLabel* Label10;
    platform::ui::SpeedButton* S_Btn_IN;
    platform::ui::SpeedButton* S_Btn_EX;
    platform::ui::SpeedButton* S_Btn_Del;
    QLabel* Label9;
    platform::ui::DataGrid* DBGrid_Staff;
    QLabel* Label3;
    QLineEdit* Edit_Staff;
    QLabel* Label2;
    QLabel* Label_Code;
    QPushButton* Btn_OK;
    QPushButton* Btn_NO;
    QPushButton* Btn_Return;

    platform::db::Query IBSQL_M; // the list
    int StaffEditMode = 0;       // 0 add, 1 rename, 2 retire

    void FormShow();
    void S_Btn_INClick();
    void S_Btn_EXClick();
    void S_Btn_DelClick();
    void DBGrid_StaffDblClick();
    void Btn_OKClick();
    void Btn_NOClick();
    void Btn_ReturnClick();

private:
    void OpenStaffList();
    void AddStaff();
    void RenameStaff();
    void RetireStaff();
    void SetMode(int mode);
    // Runs one write of the chosen person; afterwards the list is reopened on its row position.
    void Store(const std::function<void()>& write);
    bool ChosenCode(int& code);

    TDM1& dm_;
};

} // namespace dravol
