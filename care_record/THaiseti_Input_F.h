// The daily excretion record: per managed resident and day the hours of urination, the hours and
// amounts of bowel movements, the amounts and a remark; the three-day bowel notice and the month print.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <array>

namespace tolvek {

class TDataM;

// The working state of the excretion input; it outlives the form.
extern QString DataMode;  // "" no day loaded, "NEW" the shown day has no row, "OLD" it has one
extern QString TodayText; // today, yesterday and three days ago as "yyyy/mm/dd", fixed while open
extern QString YesterdayText;
extern QString ThreeDaysAgoText;
extern QString LoadedUrinePattern; // as last loaded or saved: the base of the change check
extern QString LoadedBowelPattern;
extern QString LoadedUrineAmount;
extern QString LoadedStoolAmount;
// Back to the values at program start (tests).
void ResetExcretionInputVariables();

class THaiseti_Input_F : public QDialog {
    Q_OBJECT
public:
    explicit THaiseti_Input_F(TDataM& dm, QWidget* owner = nullptr);
    ~THaiseti_Input_F() override;

    static constexpr int Hours = 24;

    QFrame* Panel_Top;
    QLabel* Label61;
    QLabel* Label_New_Old;
    QPushButton* Btn_Mente;
    QPushButton* Btn_Prn;
    QPushButton* Btn_Return;
    QFrame* Bevel1;
    QLabel* Label_GP;
    platform::ui::DataLookupCombo* DBLookupComboBox1; // groups (GPNO, GP_NAME)
    QListWidget* ListBox1; // each item keeps its resident's NAME_CODE (Qt::UserRole)
    QLineEdit* Ed_Name;
    QLabel* Label_N_Code;
    QLabel* Label_Day;
    QPushButton* Btn_MAE;
    QLineEdit* Ed_Day;
    QPushButton* Btn_USH;
    QLabel* Label_Today;
    QGroupBox* RG_Today;
    QButtonGroup* RG_TodayItems; // 0 "本日のデータ", 1 "昨日のデータ"
    QPushButton* Btn_OK;
    QPushButton* Btn_NO;
    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    std::array<QCheckBox*, Hours> UrineBoxes{}; // CB_101 ... CB_124
    std::array<QCheckBox*, Hours> BowelBoxes{}; // CB_01 ... CB_24
    std::array<QSlider*, Hours> AmountBars{};   // TB_01 ... TB_24: 0 top "多" to 4 bottom "少"
    QLineEdit* Ed_Nyo;
    QLineEdit* Ed_Ben;
    QPlainTextEdit* Memo_Input;
    QFrame* Panel_Check;
    QLabel* Label_Check;
    QPlainTextEdit* Memo_Show;

    platform::db::Query IBSQL_Group_Get_H;
    platform::db::Query IBSQL_Prn; // the month print's rows

    void FormShow();
    void IBSQL_Group_Get_HAfterOpen();
    void DBLookupComboBox1Click();
    void Ed_NameClick();
    void ListBox1DblClick();
    void CB_nnClick(int hour); // CB_01Click ... CB_24Click: the bar follows its box
    void RG_TodayClick();
    void Btn_MAE_Click();
    void Btn_USHIR_Click();
    void Btn_OK_Click();
    void Btn_NO_Click();
    void Btn_Return_Click();
    void Btn_Mente_Click();
    void Btn_Prn_Click();

    QString BuildUrinationPattern() const;
    QString BuildBowelPattern() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ClearExcretionInputs();
    void FillExcretionResidentList();
    void LoadExcretionDay();
    void CheckBowelLastThreeDays();
    // false when a save was asked for and failed: the step that asked is abandoned.
    bool ConfirmSaveIfChanged();
    bool SaveExcretionDay();
    void UpdateDayNavigation();
    void MoveDay(int days);
    void SetTodayChoice(int index); // -1 shows no item; a change runs RG_TodayClick
    int NameCode() const;
    void SetResidentInputsEnabled(bool enabled); // Ed_Nyo, Ed_Ben, Memo_Input
    bool DayLoaded() const;
    // The list's highlight on the resident the form shows (when listed).
    void HighlightShownResident();

    TDataM& dm_;
    int todayChoice_ = 0;
    QVariant groupKey_; // the group choice before the user changed it
};

// The input while it exists; the month print reads its print query and resident's name.
extern THaiseti_Input_F* Haiseti_Input_F;

} // namespace tolvek
