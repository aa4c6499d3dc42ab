// The care-record display: one resident's records, newest first, with the current record's details,
// its linked vital row, the resident's vital signs, the sign-offs, the item filter and the prints.
#pragma once
#include "care_record/TSignOffView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace tolvek {

class TCase_OutF : public TSignOffView {
    Q_OBJECT
public:
    explicit TCase_OutF(TDataM& dm, QWidget* owner = nullptr);
    ~TCase_OutF() override;

    // Top panel.
    QPushButton* Btn_Select;
    QPushButton* Btn_New_In;
    QPushButton* Btn_Print;
    QPushButton* Btn_Prn_1;
    QPushButton* Btn_Close;
    // Second panel: the resident, the print count and the item filter.
    QLineEdit* Edit_Name;
    QLabel* Label_Name_Code;
    QGroupBox* RGroup1;
    QButtonGroup* RGroup1Items; // "８件", "20件", "40件", "100件", "全て" with ids 0 to 4
    QGroupBox* GroupBox_Item;
    QCheckBox* ChBox_CorR;
    QRadioButton* RBton1;
    QRadioButton* RBton2;
    QComboBox* ComboBox1;

    platform::db::Query IBSQL_C_Prn; // the records to print

    int CaseItemId = 0; // CASENAIYOUID of the item chosen in the filter

    void InitCaseView();
    void OpenCaseRecords(int nameCode);
    void FillCaseItemFilter();
    void Btn_SelectClick();
    void Btn_New_InClick();
    void Btn_CloseClick();
    void Btn_TeiseiClick();
    void Btn_VaitalClick();
    void Btn_PrintClick();
    void RGroup1Click(int index);
    void Btn_Prn_1Click();
    void ChBox_CorRClick();
    void ComboBox1Change();
    void RBton1Click();
    void RBton2Click();

    // Record counts of the print choice, by its index.
    static int PrintCount(int index);

protected:
    void closeEvent(QCloseEvent* event) override; // every way of closing leaves as "閉　じ　る" does
    void FormShow() override;
    void ReloadRecords() override;
    int SignOffNameCode() const override;
    QString LinkedVitalName() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The resident's records newest first, of the chosen item while the filter is ticked; the first
    // that many only (0: every record).
    void OpenResidentRecords(platform::db::Query& q, int first, int nameCode);
    void OpenCasePrintQuery(int count);
    void PrintCaseRecords();
    void CheckRBton1();
};

// The display while it exists; the printed layout reads its print query and resident's name.
extern TCase_OutF* Case_OutF;

} // namespace tolvek
