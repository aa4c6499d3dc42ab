// The new-note form: writes a care note for the resident in CurrentNameCode; the resident's previous
// latest note becomes history in the same commit.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tolvek {

class TDataM;

class TRyui_In : public QDialog {
    Q_OBJECT
public:
    explicit TRyui_In(TDataM& dm, QWidget* owner = nullptr);

    QLineEdit* Edit_Name;
    QLabel* Label1; // 記入日
    QLineEdit* Edit_Date;
    QPlainTextEdit* Memo1;
    QPushButton* Button1; // 入　力
    QPushButton* Button2; // 戻　る

    void FormShow();
    void Btn_In_Click();
    void Btn_Close_Click();

    // RYUI_NO of the note written in this showing; 0 until one is stored.
    int nextRyuiNo() const { return NextRyuiNo; }

private:
    TDataM& dm_;
    int NextRyuiNo = 0;
};

} // namespace tolvek
