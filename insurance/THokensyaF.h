// Correction of the insurer (NAME.HOKENSYA) of the resident in CurrentNameCode: chosen from the
// insurers of the shown residents or typed.
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quenbar {

class TDM1;

class THokensyaF : public QDialog {
    Q_OBJECT
public:
    explicit THokensyaF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* Edit_Name;
    QLabel* Label2;
    QLineEdit* Edit_Hoken; // the insurer before the correction
    QComboBox* C_Box1;     // the insurers, or a typed one
    QPushButton* Btn_No;
    QPushButton* Btn_OK;

    void FormShow();
    void Btn_OKClick();
    void Btn_NoClick();

private:
    TDM1& dm_;
};

} // namespace quenbar
