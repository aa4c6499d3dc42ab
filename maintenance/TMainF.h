// Dravol's main menu: three columns of buttons, one per maintenance screen.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace dravol {

class TDM1;

class TMainF : public QWidget {
    Q_OBJECT
public:
    explicit TMainF(TDM1& dm, QWidget* parent = nullptr);
    ~TMainF() override;

    QLabel* Label1;
    QPushButton* Btn_close;
    QLabel* Label7;
    QFrame* Panel1; // left column
    QFrame* Panel2; // middle column
    QFrame* Panel3; // right column

    // Left column.
    QLabel* Label6;
    QPushButton* Btn_Naiyo_CX;
    QPushButton* Btn_NAME_CX;
    QPushButton* Btn_Ryuui;
    QPushButton* Btn_Case_Dell;
    QLabel* Label2;
    QPushButton* Btn_Gest_Group;
    QPushButton* Btn_Gest_Dell;
    QLabel* Label8;
    QPushButton* Btn_Yuukou;
    QPushButton* Btn_Yuukou_Chenge;
    // Middle column.
    QLabel* Label3;
    QPushButton* Btn_Group_Name;
    QPushButton* Btn_Redar;
    QPushButton* Btn_Staff_Mente;
    QPushButton* Btn_Maneger_Mente;
    QPushButton* Btn_Ishi;
    QPushButton* Btn_K_Man;
    QPushButton* Btn_Kurashi_sel;
    QPushButton* Button9;
    QPushButton* Button10;
    QPushButton* Button3;
    // Right column.
    QLabel* Label5;
    QPushButton* Btn_Master_File;
    QPushButton* Btn_Teikei_Bunn;
    QPushButton* Btn_Pass;
    QPushButton* Btn_Teikei;
    QPushButton* Btn_Kurashi;
    QLabel* Label4;
    QPushButton* Btn_Gest_FULL_Dell;
    QPushButton* Btn_BakUp;
    QPushButton* Button13;
    QPushButton* Button11;

    void FormShow();
    void Btn_closeClick();

    void Btn_Naiyo_CXClick();
    void Btn_NAME_CXClick();
    void Btn_RyuuiClick();
    void Btn_Case_DellClick();
    void Btn_Gest_GroupClick();
    void Btn_Gest_DellClick();
    void Btn_YuukouClick();
    void Btn_Yuukou_ChengeClick();
    void Btn_Group_NameClick();
    void Btn_RedarClick();
    void Btn_Staff_MenteClick();
    void Btn_Maneger_MenteClick();
    void Btn_IshiClick();
    void Btn_K_ManClick();
    void Btn_Master_FileClick();
    void Btn_Teikei_BunnClick();
    void Btn_PassClick();
    void Btn_TeikeiClick();
    void Btn_Gest_FULL_DellClick();

    // CurrentNameCode := 0, then the resident picker; true when a resident was chosen.
    bool PickResident();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows a screen modally with the menu as owner and frees it when it closes.
    void OpenScreen(QWidget* form);

    TDM1& dm_;
};

// The main menu (nullptr before and after its life).
extern TMainF* MainF;

} // namespace dravol
