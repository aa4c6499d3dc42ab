// The correction of one care record: its text, its instruction, the two importance marks and the
// approving manager; Dravol's variant also loads any record by its number and corrects its day.
#pragma once
#include "platform/db/Query.h"
#include "store/Files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

class QKeyEvent;

namespace store {
struct CareRecordRow;
}

namespace forms {

class TNaiyo_TeiseF : public QDialog {
    Q_OBJECT
public:
    enum class Variant { Tolvek, Dravol };

    // Tolvek's callers name the record in their program-wide variables, which the form reads when it
    // shows (the record) and when it saves (whether a manager must be chosen); it writes none of them.
    struct Handover {
        const int& caseNo;           // CASECT of the record
        const int& nameCode;         // its resident
        const int& skipManagerCheck; // 1: it may save without a manager
    };

    // Tolvek: the record its caller names. Callers show it with platform::ui::showModal and reload
    // their lists afterwards.
    TNaiyo_TeiseF(const store::Files& files, const Handover& handover, QWidget* owner = nullptr);
    // Dravol: any record, loaded by its number.
    explicit TNaiyo_TeiseF(const store::Files& files, QWidget* owner = nullptr);

    Variant variant() const { return variant_; }

    QLabel* Label7; // title
    QPushButton* Btn_OK;
    QPushButton* Btn_Close;
    // The record number and the stepping: Dravol's variant only (null in Tolvek's).
    QFrame* Panel1 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Edit_NO = nullptr;
    QLabel* Label_Name_CODE = nullptr;
    QPushButton* Btn_Mae = nullptr;
    QPushButton* Btn_Ushiro = nullptr;

    QLabel* Label1;
    QLineEdit* Edit_NAME;
    QLineEdit* Edit_Day; // editable in Dravol's variant only
    QLineEdit* Edit_Time;
    QLabel* Label6;
    QLineEdit* Edit_Staff;
    QLabel* Label3;
    QLineEdit* Edit_CR;
    QLabel* Label4;
    QLineEdit* Edit_Naiyo;
    QLabel* Label5;
    QLineEdit* Edit_Basyo;
    QLabel* Label8;
    QLabel* Label_Mem_1;
    QCheckBox* CBox_Case;
    QLabel* Label_Case;
    QPlainTextEdit* Memo_Case;
    QLabel* Label2;
    QComboBox* ComboBox1; // managers
    QLabel* Label10;      // the note to keep the reason of the correction
    QLabel* Label_Mem_2;
    QCheckBox* CBox_Shiji;
    QLabel* Label_Shiji;
    QPlainTextEdit* Memo_Shiji;

    platform::db::Query IBSQL_Z;

    void FormShow();
    void Memo_CaseChange();
    void Memo_ShijiChange();
    void CBox_CaseClick();
    void CBox_ShijiClick();
    void Btn_OKClick();
    void Btn_CloseClick();
    // Dravol's variant:
    bool Edit_NOKeyPress(QKeyEvent* e);
    void Btn_MaeClick();
    void Btn_UshiroClick();
    bool Edit_DayKeyPress(QKeyEvent* e);

    int loadedCaseNo() const { return LoadedCaseNo; }
    QString caseChanged() const { return CaseChanged; }
    QString shijiChanged() const { return ShijiChanged; }

private:
    TNaiyo_TeiseF(const store::Files& files, Variant variant, const Handover* handover, QWidget* owner);
    void FillManagers();
    void ShowFields(const store::CareRecordRow& row);
    void ResetChanges(); // after the memos were filled: only the user's own edits count
    // Dravol's variant:
    void LoadCareRecord();
    void StepRecord(int direction);                   // the nearest stored record before (-1) or after (+1)
    bool ShowRecord(const store::CareRecordRow& row); // false when the record has no resident

    store::Files files_;
    Variant variant_;
    // Tolvek's program-wide variables (null in Dravol's variant).
    const int* caseNo_ = nullptr;
    const int* nameCode_ = nullptr;
    const int* skipManagerCheck_ = nullptr;

    int RecordNameCode = 0;
    int LoadedCaseNo = 0; // the record Dravol's update writes to, whatever the number edit holds now
    QString CaseChanged = QStringLiteral("NO");
    QString ShijiChanged = QStringLiteral("NO");
};

} // namespace forms
