// Hiding a resident (deleted or discharged, with a date) and showing a hidden one again.
#pragma once
#include "platform/db/Query.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform::ui {
class DataGrid;
}

namespace dravol {

class TDM1;

class TGest_Dell : public QDialog {
    Q_OBJECT
public:
    TGest_Dell(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* Btn_Return;
    QGroupBox* RadioGroup1; // 利用サービス: items 0 to 5
    QButtonGroup* RadioGroup1Items;
    QGroupBox* RadioGroup2; // 既削除者: items 0 and 1
    QButtonGroup* RadioGroup2Items;
    QLabel* Label7;
    QLabel* Label2;
    QLabel* Label3;
    platform::ui::DataGrid* DBGrid1;
    QLineEdit* Edit_Name;
    QLabel* Label43;
    QLabel* Label_Code;
    QCheckBox* CheckBox1; // 削除
    QCheckBox* CheckBox2; // 退所
    QLabel* Label40;
    QLineEdit* Edit_Day;
    QPushButton* Btn_OK;
    QPushButton* Btn_No;

    platform::db::Query IBSQL_N;

    int RadioGroup1Index() const;
    int RadioGroup2Index() const;
    void SetRadioGroup1Index(int i); // as the user's click: runs its handler
    void SetRadioGroup2Index(int i);

    void FormShow();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void DBGrid1DblClick();
    void Edit_DayExit(); // the day is checked when the field is left
    void Btn_OKClick();
    void Btn_NoClick();
    void Btn_ReturnClick();

private:
    void OpenResidentList();
    void ResetChoice();
    void SetListEnabled(bool enabled);
    TDM1& dm_;
};

} // namespace dravol
