// Correction of any care record by its number: its texts, its importance marks, its day and the
// responsible person.
#pragma once
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

namespace dravol {

class TDM1;

class TNaiyo_TeiseF : public QDialog {
    Q_OBJECT
public:
    explicit TNaiyo_TeiseF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label7;
    QPushButton* Btn_Close;
    QPushButton* Btn_OK;
    QFrame* Panel1;
    QLabel* Label9;
    QLineEdit* Edit_NO;
    QLabel* Label1;
    QLineEdit* Edit_NAME;
    QLabel* Label_Name_CODE;
    QPushButton* Btn_Mae;
    QPushButton* Btn_Ushiro;
    QLineEdit* Edit_Day;
    QLineEdit* Edit_Time;
    QLabel* Label3;
    QLineEdit* Edit_CR;
    QLabel* Label4;
    QLineEdit* Edit_Naiyo;
    QLabel* Label5;
    QLineEdit* Edit_Basyo;
    QLabel* Label6;
    QLineEdit* Edit_Staff;
    QCheckBox* CBox_Case;
    QLabel* Label_Case;
    QLabel* Label8;
    QPlainTextEdit* Memo_Case;
    QLabel* Label_Mem_1;
    QLabel* Label2;
    QComboBox* ComboBox1; // managers
    QCheckBox* CBox_Shiji;
    QLabel* Label_Shiji;
    QLabel* Label10;
    QPlainTextEdit* Memo_Shiji;
    QLabel* Label_Mem_2;

    platform::db::Query IBSQL_Z;

    void FormShow();
    bool Edit_NOKeyPress(QKeyEvent* e);
    void Btn_MaeClick();
    void Btn_UshiroClick();
    void Memo_CaseChange();
    void Memo_ShijiChange();
    void CBox_CaseClick();
    void CBox_ShijiClick();
    bool Edit_DayKeyPress(QKeyEvent* e);
    void Btn_OKClick();
    void Btn_CloseClick();

    int loadedCaseNo() const { return LoadedCaseNo; }
    QString caseChanged() const { return CaseChanged; }
    QString shijiChanged() const { return ShijiChanged; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadCareRecord();
    // Loads the nearest existing record before (-1) or after (+1) the loaded one.
    void StepRecord(int direction);
    bool ShowRecord(); // the current row of IBSQL_Z; false when it has no resident

    TDM1& dm_;
    int RecordNameCode = 0;
    int LoadedCaseNo = 0; // the record the update writes to, whatever the number edit holds now
    QString CaseChanged = QStringLiteral("NO");
    QString ShijiChanged = QStringLiteral("NO");
};

} // namespace dravol
