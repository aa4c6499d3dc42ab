// The vital-sign list: one resident's latest rows or a seven-day window, or every resident's rows of
// the last days; the correction of one row, three line charts of the rows listed and their prints,
// and the list prints. The mode comes from VitalAllResidents when the form is shown.
#pragma once
#include "platform/chart/ChartView.h"
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tolvek {

class TDataM;

// Callers set VitalAllResidents (and CurrentNameCode for one resident) and show it with
// platform::ui::showModal.
class TVaitalF : public QDialog {
    Q_OBJECT
public:
    explicit TVaitalF(TDataM& dm, QWidget* owner = nullptr);

    QFrame* Panel_Top;
    QLabel* Label1;
    QLabel* Label3;
    platform::ui::DataText* DBText1; // the current row's KANGONO, drawn in the panel's colour
    QPushButton* Btn_Teisei;
    QPushButton* Btn_Close;

    QLabel* Label2;
    platform::ui::DataEdit* DBEdit1;
    QGroupBox* RadioGroup1;
    QButtonGroup* RadioGroup1Items; // "２０件" ... "日付指定" with ids 0 to 5
    QLineEdit* Edit_Day;
    QLabel* Label_DAY;
    QPushButton* Btn_Day;
    QPushButton* Btn_Grph1;
    QPushButton* Btn_Print;

    QFrame* Panel2;
    QGroupBox* RadioGroup2;
    QButtonGroup* RadioGroup2Items; // "２日間", "３日間", "４日間" with ids 0 to 2
    QPushButton* Btn_Print_ALL;

    platform::ui::DataGrid* DBGrid1;

    QFrame* Panel_Teisei;
    QLabel* Panel6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QPushButton* Btn_Closer_2;
    QPushButton* Btn_No;

    QFrame* Panel3;
    QFrame* Panel4;
    QLabel* Label4;
    QPushButton* Btn_return;
    QTabWidget* PageControl1;
    QWidget* Taion_Sheet;
    QWidget* Ketuatu_Sheet;
    QWidget* Myaku_Sheet;
    platform::chart::ChartView* Chart1;
    platform::chart::ChartView* Chart2;
    platform::chart::ChartView* Chart3;
    platform::chart::Series* Series1; // upper pressure (Chart2)
    platform::chart::Series* Series2; // temperature (Chart1)
    platform::chart::Series* Series3; // pulse (Chart3)
    platform::chart::Series* Series4; // lower pressure (Chart2)
    QPushButton* Btn_Prn_taion;
    QPushButton* Btn_Prn_Ketuatu;
    QPushButton* Btn_Prn_Myaku;

    platform::db::Query IBSQL_V;
    platform::db::Query IBSQL_Name;
    platform::db::Query IBSQL_UP;
    platform::db::Query IBSQL_DATA_UP;
    platform::ui::DataLookupList* name_x; // a row's NAMECODE to the resident's NAME

    int vitalTotal() const { return VitalTotal; }
    int vitalSkip() const { return VitalSkip; }

    void FormShow();
    void RadioGroup1Click(int index);
    void Btn_Day_Click();
    void RadioGroup2Click(int index);
    void Btn_Teisei_Click();
    void Btn_Closer2_Click();
    void Btn_No_Click();
    void Btn_Grph1_Click();
    void Btn_Return_Click();
    void Btn_Prn_taion_Click();
    void Btn_Print_KetuatuClick();
    void Btn_Prn_Myaku_Click();
    void Btn_Print_Click();
    void Btn_Print_ALL_Click();
    void Btn_Close_Click();

private:
    void BuildTop();
    void BuildCorrection();
    void BuildGraphs();
    void OpenVitalList();
    void CountResidentVitals();
    void OpenResidentVitalsSkip();
    bool OpenResidentVitalsWeek();
    void ShowLatest(int count);
    // The row's stored text of a field of IBSQL_UP.
    QString StoredText(const char* field) const;

    TDataM& dm_;
    bool AllResidents = false; // the mode, fixed when the form is shown
    int VitalTotal = 0;
    int VitalSkip = 0;
};

} // namespace tolvek
