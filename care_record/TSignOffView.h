// The part that the care-record display and the handover view share: the current record's details,
// its linked vital row, the record grid's colours and the sign-off family (two responsible persons
// armed by password, six department heads).
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/SpeedButton.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <vector>

namespace tolvek {

class TDataM;

class TSignOffView : public QDialog {
    Q_OBJECT
public:
    ~TSignOffView() override;

    // Shared queries on the case database.
    platform::db::Query IBSQL_C;   // the record list (DS_Case)
    platform::db::Query IBSQL_V;   // the vital list (DS_V)
    platform::db::Query IBSQL_V2C; // the vital row linked to the current record
    platform::db::Query IBSQL_UP;  // the sign-off updates

    // The form's own top part: its title and buttons, and below them a panel of choices.
    QFrame* Panel_Top;
    QLabel* Label_Title;
    QFrame* Panel_Choice;

    // Details of the current record.
    QFrame* Panel_Detail;
    platform::ui::DataEdit* DBEdit_Kubun;   // 区　分: the kind's name
    platform::ui::DataEdit* DBEdit_Naiyo;   // 内　容　: the item
    platform::ui::DataEdit* DBEdit_Staff;   // 記入者
    platform::ui::DataEdit* DBEdit_Day;     // 記入日
    platform::ui::DataEdit* DBEdit_Time;    // 時　間
    platform::ui::DataEdit* DBEdit_Basyo;   // 場　所
    platform::ui::DataEdit* DBEdit_Manager; // 責任者
    platform::ui::DataCheckBox* DBCheck_Case;
    QLabel* Label_Jyu_1;
    platform::ui::DataCheckBox* DBCheck_Shiji;
    QLabel* Label_Jyu_2;
    platform::ui::DataText* DBText_CT;
    platform::ui::DataMemo* DBMemo1;
    platform::ui::DataMemo* DBMemo2;

    // Vital panel: the linked row, the vital list and its navigator.
    QFrame* Panel_Vital;
    QLineEdit* Edit_V_Name;
    QLineEdit* Edit_V_Day;
    QLineEdit* Edit_V_Time;
    QLineEdit* Edit_V_Taion;
    QLineEdit* Edit_V_Ketu_U;
    QLineEdit* Edit_V_Ketu_L;
    QLineEdit* Edit_V_Myaku;
    QLabel* Label_V_List;
    platform::ui::DataGrid* DBGrid2;
    platform::ui::DataNavigator* DBNavigator1;
    QPushButton* Btn_Vaital;

    // Sign-off panel of the two responsible persons.
    QFrame* Panel_SignOff;
    QLabel* Label_A01;
    QLabel* Label_A02;
    QPushButton* Btn_A01;
    QPushButton* Btn_A02;
    QFrame* Panel_A01;
    QFrame* Panel_A02;
    platform::ui::SpeedButton* SpBton_A01;
    platform::ui::SpeedButton* SpBton_A02;
    QPushButton* Btn_Teisei;

    // Navigation and the six department heads.
    QFrame* Panel_Move;
    platform::ui::DataNavigator* DBNavigator2;
    QFrame* Panel_Dept;
    std::array<QLabel*, 6> Label_B{};                     // Label_B01 ... Label_B06
    std::array<QFrame*, 6> Panel_B{};                     // Panel_B01 ... Panel_B06
    std::array<platform::ui::SpeedButton*, 6> SpBton_B{}; // SpBton_B01 ... SpBton_B06

    platform::ui::DataGrid* DBGrid1;

    void ClearVitalEdits();
    void ShowImportanceMarks();
    void ShowManagerConfirmButtons();
    void ShowDeptConfirmButtons();
    void DS_CaseDataChange();
    void IBSQL_CAfterScroll();
    void Btn_A01Click() { ArmManagerButton(1); }
    void Btn_A02Click() { ArmManagerButton(2); }
    void SpBton_A01Click() { SignWithButton(SpBton_A01, "CHECK_1"); }
    void SpBton_A02Click() { SignWithButton(SpBton_A02, "CHECK_2"); }
    void SpBton_B01Click() { SignWithButton(SpBton_B[0], "CHECK_10"); }
    void SpBton_B02Click() { SignWithButton(SpBton_B[1], "CHECK_20"); }
    void SpBton_B03Click() { SignWithButton(SpBton_B[2], "CHECK_30"); }
    void SpBton_B04Click() { SignWithButton(SpBton_B[3], "CHECK_40"); }
    void SpBton_B05Click() { SignWithButton(SpBton_B[4], "CHECK_50"); }
    void SpBton_B06Click() { SignWithButton(SpBton_B[5], "CHECK_60"); }
    void DBGrid1DblClick();
    // Signs the shown record off in one column and reloads the list, standing on the same record.
    void ConfirmCaseCheck(const QString& column);

protected:
    // owner: the form that shows the view; the shared panels sit below the top and choice panels.
    TSignOffView(TDataM& dm, const char* objectName, const QString& caption, QWidget* owner);

    QPushButton* AddTopButton(const char* name, const QString& caption, int x, int w);
    // The columns of both grids; with a name look-up the lists hold many residents.
    void SetGridColumns(const platform::ui::DataLookupList* names);

    // Reloads the record list after a sign-off.
    virtual void ReloadRecords() = 0;
    // The resident whose record is signed off.
    virtual int SignOffNameCode() const = 0;
    // The resident's name shown with the linked vital row.
    virtual QString LinkedVitalName() const = 0;

    // Both responsible persons' buttons disarmed.
    void DisarmManagerButtons();
    // Titles of the sign-offs from PASSTABLE's first row: labels and the record grid's first two columns.
    void LoadSignOffTitles();
    // The current record's field, "" when the list is closed or empty.
    QString RecordText(const QString& field) const;
    bool RecordShown() const { return !DBText_CT->text().isEmpty(); }
    virtual void FormShow() = 0;

    TDataM& dm_;

private:
    void ArmManagerButton(int n);
    void SignWithButton(const platform::ui::SpeedButton* button, const QString& column);
    void BuildDetails();
    void BuildVital();
    void BuildSignOff();
    void ColourGrids();
};

} // namespace tolvek
