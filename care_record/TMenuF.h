// Tolvek's main menu: run mode from the start switch, start-up progress, date, version and user level,
// and the buttons that open every screen.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/SpeedButton.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

namespace tolvek {

class TDataM;
class Tspr_F;

// A label that reports clicks (the user level).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TMenuF : public QWidget {
    Q_OBJECT
public:
    // params: the start parameters without the program's name.
    TMenuF(TDataM& dm, const QStringList& params, QWidget* parent = nullptr);
    ~TMenuF() override;

    int StartProgress = 0;
    // Wait of each of the 100 start-up progress rounds (tests shorten it).
    static int ProgressStepMs;

    QLabel* Label1;
    QLabel* Label_Today;
    QPushButton* Btn_Close;
    QLabel* Label2;
    QLabel* Label3;
    platform::ui::SpeedButton* S_Btn_Case_In;
    platform::ui::SpeedButton* S_Btn_Ryuui_In;
    platform::ui::SpeedButton* S_Btn_Haisetu;
    platform::ui::SpeedButton* S_Btn_No_Case;
    platform::ui::SpeedButton* S_Btn_Kihon_In;
    platform::ui::SpeedButton* S_Btn_Hikitugi_Show;
    platform::ui::SpeedButton* S_Btn_Case_Show;
    platform::ui::SpeedButton* S_Btn_Ryuui_Show;
    platform::ui::SpeedButton* S_Btn_Kihon_Show;
    platform::ui::SpeedButton* S_Btn_Clise;
    QFrame* Panel2;
    QLabel* Image1;
    QLabel* Label4;
    ClickLabel* Label_User;
    QLabel* LabeledEdit_Pass_Label;
    QLineEdit* LabeledEdit_Pass;
    QLabel* Label_Ver;

    platform::db::Query SQL_PASS;
    platform::db::Query IBSQL;
    platform::db::Query SQL_C;

    void FormCreate();
    void EnsureNameColumns();
    void Label_UserClick();
    void LabeledEdit_PassEnter(); // the Enter key of LabeledEdit_Pass
    void S_Btn_Case_InClick();
    void S_Btn_Case_ShowClick();
    void S_Btn_Hikitugi_ShowClick();
    void S_Btn_HaisetuClick();
    void S_Btn_Ryuui_InClick();
    void S_Btn_Ryuui_ShowClick();
    void S_Btn_No_CaseClick();
    void S_Btn_CliseClick();
    void Btn_Close_Click();

    // Shows the resident picker after clearing CurrentNameCode; true when a resident was chosen.
    bool PickResident();

private:
    void SetPassVisible(bool visible);
    void SetRunModeFromParams();
    TDataM& dm_;
    QStringList params_;
};

// The main menu, set as soon as its construction starts (the splash reads StartProgress through it).
extern TMenuF* MenuF;

} // namespace tolvek
