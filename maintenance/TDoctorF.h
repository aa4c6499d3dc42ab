// Doctors and their hospitals (DOCTOR): new entry, correction after a double-click, removal (DCYN 0).
#pragma once
#include "maintenance/PersonForm.h"

namespace dravol {

class TDoctorF : public PersonForm {
    Q_OBJECT
public:
    explicit TDoctorF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label14;
    QLineEdit* Edit_D_Name;
    QLineEdit* Edit_D_ZNo;
    QLineEdit* Edit_D_Zip1;
    QLineEdit* Edit_D_Zip2;
    QLineEdit* Edit_D_Tel1;
    QLineEdit* Edit_D_Tel2;
    QLineEdit* Edit_D_Fax;
    QLineEdit* Edit_H_Name;
    QLineEdit* Edit_H_ZNo;
    QLineEdit* Edit_H_Zip1;
    QLineEdit* Edit_H_Zip2;
    QLineEdit* Edit_H_Tel1;
    QLineEdit* Edit_H_Tel2;
    QLineEdit* Edit_H_Fax;

    int ChosenDoctorCode = 0; // the doctor being corrected; 0 in new-entry mode

    void OpenDoctorList() { OpenList(); }

protected:
    int& ChosenCode() override { return ChosenDoctorCode; }
};

} // namespace dravol
