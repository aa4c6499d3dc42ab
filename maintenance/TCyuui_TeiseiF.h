// Corrects the text of a resident's current care note, or takes the note out of use.
#pragma once
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace dravol {

class TDM1;

class TCyuui_TeiseiF : public QDialog {
    Q_OBJECT
public:
    explicit TCyuui_TeiseiF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Btn_Prro;
    QPushButton* Btn_Next;
    QLineEdit* Edit_Name;
    QLineEdit* Edit_Day;
    QLabel* Label_No;
    QPlainTextEdit* Memo_Data;
    QPushButton* Btn_CX;
    QLabel* Label3;
    QPushButton* Btn_Del;
    QPushButton* Btn_close;

    platform::db::Query IBSQL_OUT;
    platform::db::Query IBSQL_IN;

    void FormShow();
    void Btn_PrroClick();
    void Btn_NextClick();
    void Btn_CXClick();
    void Btn_DelClick();
    void Btn_closeClick();

private:
    void ShowNote();

    TDM1& dm_;
};

} // namespace dravol
