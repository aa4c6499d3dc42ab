// Correction of one resident's care-insurance expiry date and care level: the resident in the
// program's current-resident variable, set by the caller before creating the form. Dravol's
// TYukouChangeF; Quenbar's TY_ChangeF is its variant.
#pragma once
#include "store/Files.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace forms {

class TYukouChangeF : public QDialog {
    Q_OBJECT
public:
    enum class Variant { Dravol, Quenbar };

    // currentNameCode: the program's variable naming the resident; read, never written.
    TYukouChangeF(const store::Files& files, const int& currentNameCode, Variant variant = Variant::Dravol,
                  QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* Edit_Name;
    QLineEdit* Edit_K_No; // shown, never saved
    QLabel* Label_Name_No;
    QLineEdit* Edit_Old_Warki;
    QLineEdit* Edit_Old_Nenn;
    QLineEdit* Edit_Old_Tuki;
    QLineEdit* Edit_Old_Hi;
    QLineEdit* Edit_New_Warki;
    QLineEdit* Edit_New_Nenn;
    QLineEdit* Edit_New_Tuki;
    QLineEdit* Edit_New_Hi;
    QLabel* Label13;
    QLineEdit* Edit_Kaigo;
    QComboBox* ComboBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_No;
    QPushButton* Btn_Close;

    void FormCreate();
    void FormShow();
    void Btn_OKClick();
    void Btn_NoClick();
    void Btn_CloseClick();

private:
    store::Files files_;
    const int& CurrentNameCode;
    Variant variant_;
    QStringList KaigoNames; // the care-level texts, by item position
};

} // namespace forms
