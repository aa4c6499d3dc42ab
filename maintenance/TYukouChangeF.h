// Correction of one resident's care-insurance expiry date and care level (the resident in
// CurrentNameCode, set by the caller before creating the form).
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace dravol {

class TDM1;

class TYukouChangeF : public QDialog {
    Q_OBJECT
public:
    explicit TYukouChangeF(TDM1& dm, QWidget* owner = nullptr);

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList KaigoNames; // the care-level texts, by item position
    TDM1& dm_;
};

} // namespace dravol
