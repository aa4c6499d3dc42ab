// Care managers and their offices (KEAMANE): new entry, correction after a double-click, removal
// (KMANYN 0).
#pragma once
#include "maintenance/PersonForm.h"

namespace dravol {

class TKManF : public PersonForm {
    Q_OBJECT
public:
    explicit TKManF(TDM1& dm, QWidget* owner = nullptr);

    QLineEdit* Edit_J_Name;
    QLineEdit* Edit_K_Name;
    QLineEdit* Edit_K_ZNo;
    QLineEdit* Edit_K_Zip1;
    QLineEdit* Edit_K_Zip2;
    QLineEdit* Edit_K_Tel1;
    QLineEdit* Edit_K_Tel2;
    QLineEdit* Edit_K_Fax;

    int ChosenCareManagerCode = 0; // the care manager being corrected; 0 in new-entry mode

    void OpenCareManagerList() { OpenList(); }

protected:
    int& ChosenCode() override { return ChosenCareManagerCode; }
};

} // namespace dravol
