// The care-record template sentences that Tolvek's care-record input offers: new, corrected and
// deleted here. Creates CASE_TEIKEI when it is missing.
#pragma once
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace platform::ui {
class DataControlGrid;
}

namespace dravol {

class TDM1;

class TCase_TeikeiF : public QDialog {
    Q_OBJECT
public:
    explicit TCase_TeikeiF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    platform::ui::DataControlGrid* DBCtrlGrid1;
    QLabel* Label_New;
    QPlainTextEdit* Memo1;
    QLabel* Label_NO;
    QPushButton* Btn_IN;
    QPushButton* Btn_Dell;
    QPushButton* Button1;

    platform::db::Query IBSQL;
    platform::db::Query IBSQL_X;

    void FormShow();
    void DBMemo1DblClick(int row0);
    void Btn_INClick();
    void Btn_DellClick();
    void Button1Click();

private:
    void EnsureTemplateTable();
    void OpenTemplateList();
    bool InsertTemplate();
    bool UpdateTemplate();
    void DeleteTemplate();

    TDM1& dm_;
};

} // namespace dravol
