// Correction of one care record: its text, its instruction, the two importance marks and the
// approving manager. The record comes in through CurrentCaseNo and CurrentNameCode.
#pragma once
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

namespace tolvek {

class TDataM;

// Callers set CurrentCaseNo (and CurrentNameCode), show it with platform::ui::showModal and reload
// their lists afterwards. SkipManagerCheck = 1 lets it save without a manager.
class TNaiyo_TeiseF : public QDialog {
    Q_OBJECT
public:
    explicit TNaiyo_TeiseF(TDataM& dm, QWidget* owner = nullptr);

    QLabel* Label_Title;
    QPushButton* Btn_OK;
    QPushButton* Btn_Close;
    QLineEdit* Edit_NAME;
    QLineEdit* Edit_Day;
    QLineEdit* Edit_Time;
    QLineEdit* Edit_CR;
    QLineEdit* Edit_Naiyo;
    QLineEdit* Edit_Basyo;
    QLineEdit* Edit_Staff;
    QPlainTextEdit* Memo_Case;
    QCheckBox* CBox_Case;
    QLabel* Label_Case;
    QLabel* Label_Mem_1;
    QComboBox* ComboBox1; // managers
    QPlainTextEdit* Memo_Shiji;
    QCheckBox* CBox_Shiji;
    QLabel* Label_Shiji;
    QLabel* Label_Mem_2;
    QLabel* Label_Note;

    platform::db::Query IBSQL_Z;

    void FormShow();
    void Memo_CaseChange();
    void Memo_ShijiChange();
    void CBox_CaseClick();
    void CBox_ShijiClick();
    void Btn_OKClick();
    void Btn_CloseClick();

    QString caseChanged() const { return CaseChanged; }
    QString shijiChanged() const { return ShijiChanged; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDataM& dm_;
    QString CaseChanged = QStringLiteral("NO");
    QString ShijiChanged = QStringLiteral("NO");
};

} // namespace tolvek
