// The titles under which leaders and responsible persons sign off care records (PASSTABLE READER1
// to READER6, READER9, READER10); the passwords stay as they are.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dravol {

class TDM1;

class TReaderF : public QDialog {
    Q_OBJECT
public:
    explicit TReaderF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label9;
    QLineEdit* Edit_M1; // READER9
    QLineEdit* Edit_M2; // READER10
    QLineEdit* Edit_R1;
    QLineEdit* Edit_R2;
    QLineEdit* Edit_R3;
    QLineEdit* Edit_R4;
    QLineEdit* Edit_R5;
    QLineEdit* Edit_R6;
    QPushButton* Btn_OK;
    QPushButton* Btn_Close;

    void FormShow();
    void Btn_OKClick();
    void Btn_CloseClick();

private:
    TDM1& dm_;
};

} // namespace dravol
