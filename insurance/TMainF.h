// Quenbar's main form: a button per screen, and the check that makes the program's own tables
// (HOKENDATA, GENMEN_WARIAI) when they are missing.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace quenbar {

class TDM1;

class TMainF : public QWidget {
    Q_OBJECT
public:
    explicit TMainF(TDM1& dm, QWidget* parent = nullptr);
    ~TMainF() override;

    QLabel* Image1;
    QLabel* Label1;
    QPushButton* Btn_Close;
    QPushButton* Btn_Input;
    QPushButton* Btn_W_Show;
    QPushButton* Btn_kaigo;
    QPushButton* Btn_Hoken_Etc;
    QPushButton* Btn_Heikin;
    QLabel* Label3;
    QFrame* Bevel1;
    QPushButton* Button1;
    QPushButton* Btn_Hoken_Sya;
    QPushButton* Btn_K_Yuukou_Old;
    QPushButton* Btn_In_Day;
    QPlainTextEdit* Memo1;
    QLabel* Label2;
    QLabel* Label_Ver;

    void FormCreate();
    void FormShow();

    void Btn_CloseClick();
    void Btn_InputClick();
    void Btn_W_ShowClick();
    void Btn_HeikinClick();
    void Btn_kaigoClick();
    void Btn_Hoken_EtcClick();
    void Btn_Hoken_SyaClick();
    void Btn_K_Yuukou_OldClick();
    void Btn_In_DayClick();
    void Button1Click();

    // CurrentNameCode := 0, then the resident picker; true when a resident was chosen.
    bool PickResident();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The same check at creation and at the first showing: HOKENDATA, its Z_YN, GENMEN_WARIAI.
    void CheckTables();
    void EnsureZynColumn();

    TDM1& dm_;
};

// The main form (nullptr before and after its life).
extern TMainF* MainF;

} // namespace quenbar
