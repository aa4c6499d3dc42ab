// The three passwords Tolvek asks for (PASS1, PASS2 for the sign-offs, PASS3 for the responsible
// person's menu level), typed masked, with the titles of the same row.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dravol {

class TDM1;

class TPass_Mente_F : public QDialog {
    Q_OBJECT
public:
    explicit TPass_Mente_F(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label10;
    QLabel* Label12;
    QLabel* Label3;   // present but hidden
    QLineEdit* Edit9; // READER9
    QLabel* Label1;
    QLineEdit* Edit1;  // PASS1
    QLineEdit* Edit10; // READER10
    QLabel* Label2;
    QLineEdit* Edit2; // PASS2
    QLabel* Label13;
    QLineEdit* Edit12; // READER7
    QLabel* Label11;
    QLineEdit* Edit11; // PASS3
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLineEdit* Edit3; // READER1 to READER6
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QPushButton* Button1;
    QPushButton* Button2;

    void FormShow();
    void Button1Click();
    void Button2Click();

private:
    TDM1& dm_;
};

} // namespace dravol
