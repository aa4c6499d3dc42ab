// Moves a care record written for the wrong resident to the right one.
#pragma once
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform::ui {
class DataText;
class DataEdit;
class DataMemo;
} // namespace platform::ui

namespace dravol {

class TDM1;

class TCase_Name_Cxx : public QDialog {
    Q_OBJECT
public:
    explicit TCase_Name_Cxx(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* Btn_Close;
    QLabel* Label2;
    QPushButton* Btn_SEL;
    QLabel* Label6;
    platform::ui::DataText* DBText1; // CASECT
    QLabel* Label4;
    QLineEdit* Edit2; // the wrong resident
    QLabel* Label8;
    platform::ui::DataEdit* DBEdit1; // DAY_STRING
    QLabel* Label9;
    platform::ui::DataEdit* DBEdit2; // STAFF_NAME
    platform::ui::DataMemo* DBMemo1; // CASEKIROKU
    QPushButton* Button5;
    QPushButton* Button6;
    QLabel* Label5; // the wrong resident's NAMECODE
    QLabel* Label3;
    QLineEdit* Edit1; // the right resident
    QLabel* Label7;   // the right resident's NAMECODE
    QPushButton* Btn_NAME;
    QPushButton* Btn_No;
    QPushButton* Btn_OK;

    platform::db::Query IBSQL_CX;
    platform::db::Query IBSQL_UP;
    platform::db::Query IBSQL_N;

    void FormShow();
    void Btn_SELClick();
    void Button5Click();
    void Button6Click();
    void Btn_NAMEClick();
    void Btn_OKClick();
    void Btn_NoClick();
    void Btn_CloseClick();

private:
    QString ResidentName(int code);
    void Reset();

    TDM1& dm_;
    int WrongNameCode = 0;
    int RightNameCode = 0;
};

} // namespace dravol
