// Care-record and vital input for one resident: the record text with its item, place and kind, a set
// of vital signs, the resident's lists newest first, and the correction of records of the last days.
#pragma once
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <optional>

class QCloseEvent;
class QKeyEvent;

namespace platform::ui {
class DataGrid;
} // namespace platform::ui

namespace tolvek {

class TDataM;

// Lives for the run (Case_InF); every showing prepares it afresh for CurrentNameCode.
class TCase_InF : public QDialog {
    Q_OBJECT
public:
    explicit TCase_InF(TDataM& dm, QWidget* owner = nullptr);

    // Top panel
    QLabel* Label_Title;
    QComboBox* CBox_Staff;
    QPushButton* Btn_Change;
    QPushButton* Btn_Cansel;
    QLineEdit* Edit_Name;
    QLabel* Label_NameCode;

    // Care part
    QLineEdit* Edit_Day_1;
    QLineEdit* Edit_Time_1;
    QComboBox* CBox_Koumoku;
    QComboBox* CBox_Basyo;
    QCheckBox* CheckBox1;
    QRadioButton* R_Bton1; // ケース
    QRadioButton* R_Bton2; // リスク
    QPlainTextEdit* Memo1;
    QPushButton* Btn_Teikei;
    QPushButton* Btn_In_OK;
    QPushButton* Btn_No_Clear;

    // Vital part
    QLineEdit* Edit_Day_2;
    QLineEdit* Edit_Time_2;
    QLineEdit* Edit_Taion;
    QLineEdit* Edit_Ketuatu_T;
    QLineEdit* Edit_Ketuatu_U;
    QLineEdit* Edit_Myaku;
    QCheckBox* CheckBox2;
    QLineEdit* Edit_Other;
    QPushButton* Btn_Vaital_In;

    platform::ui::DataGrid* DBGrid2; // vital signs
    platform::ui::DataGrid* DBGrid1; // care records

    platform::db::Query IBSQL_N;     // NAMEDATA: name and group
    platform::db::Query IBSQL_S;     // STAFNAME: writers
    platform::db::Query IBSQL_C;     // CASEDATA: lists, look-ups, inserts
    platform::db::Query IBSQL_Case;  // the resident's care records
    platform::db::Query IBSQL_Kango; // the resident's vital signs

    // Handlers
    void FormCreate();
    // The writers, read at each showing: another workstation may have added staff.
    void LoadStaffList();
    void FormShow();
    void Btn_In_OKClick();
    void Btn_Vaital_InClick();
    void Btn_No_ClearClick();
    void Btn_ChangeClick();
    void Btn_CanselClick();
    void Btn_TeikeiClick();
    void DBGrid1DblClick();
    void R_Bton1Click();
    void R_Bton2Click();
    bool Key_Check_DayKeyPress(QLineEdit* edit, QKeyEvent* e); // true: the key is swallowed
    bool Kazu_No_Check_KeyPress(QKeyEvent* e);
    void Edit_Day_00Exit(QLineEdit* edit);

    // Routines
    void SaveCaseInput();
    void ResetCaseInput();
    void ResetCaseKindOptions();
    void FillCaseItemCombo();
    void OpenResidentRecordGrids();

    // State, read by tests
    QString caseTimeText() const { return CaseTimeText; }
    int vitalKanren() const { return VitalKanren; }
    int caseSaved() const { return CaseSaved; }

protected:
    void closeEvent(QCloseEvent* event) override; // every way of closing leaves as "戻　る" does
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DayTime {
        QString day;  // "yyyy/mm/dd"
        QString time; // "hh:mm", or "--:--" when none was given
    };
    struct VitalValues {
        std::optional<double> taion;
        std::optional<int> ketuatu, ketuatuL, myaku;
        QString other;
    };
    std::optional<DayTime> CheckDayAndTime(QLineEdit* day, QLineEdit* time);
    bool CheckCaseText();
    std::optional<VitalValues> CheckVitalValues();
    bool AnyVitalText() const;
    struct CaseLinks {
        int group = 0, item = 0, place = 0, writer = 0; // looked up before the write; 0 when none
    };
    CaseLinks ReadCaseLinks();
    // Stores the care record (links given) and/or the vital row in one commit, then confirms.
    bool SaveRows(const DayTime& when, const CaseLinks* links, const VitalValues* vital);
    int InsertCaseRecord(const CaseLinks& links, const DayTime& when); // returns its KANREN
    void InsertVitalRecord(const VitalValues& values, const DayTime& when, int link);
    void ResetAfterSave(bool keepCase, bool keepVital);
    void NormaliseDayEdit(QLineEdit* edit, QLineEdit* mirror);
    void FinishDayTimeEdit();
    void LeaveDayTimeEdit(QLineEdit* edit);
    void LeaveCleanup();
    int ResidentCode() const;

    TDataM& dm_;
    QString CaseTimeText;
    int CaseKanren = 0;
    int VitalKanren = 0;
    int CaseSaved = 0;
    int keptStaff_ = -1;
    QLineEdit* editingDayTime_ = nullptr; // a day or time edit entered and not yet left
    QLineEdit* refusedDayEdit_ = nullptr;  // the day edit whose text was refused last, and that text
    QString refusedDay_;
};

// The instance that lives for the run (nullptr before it is created).
extern TCase_InF* Case_InF;

} // namespace tolvek
