// Deletes single care records of the chosen resident, without an archive copy.
#pragma once
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace platform::ui {
class DataGrid;
}

namespace dravol {

class TDM1;

// Works on the resident in CurrentNameCode for its whole life.
class TCase_DellF : public QDialog {
    Q_OBJECT
public:
    explicit TCase_DellF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label3;
    QPushButton* Btn_Close;
    QLabel* Label1;
    QLineEdit* Edit_Name;
    QLabel* Label2;
    QLabel* Label_Name_Code;
    QLabel* Label6;
    platform::ui::DataGrid* DBGrid1;
    QLabel* Label4;
    QLineEdit* Edit_No;
    QLabel* Label5;
    QLineEdit* Edit_Day;
    QPlainTextEdit* Memo_Case;
    QPushButton* Btn_Dell;

    platform::db::Query IBSQL_C;
    platform::db::Query IBSQL_N;
    platform::db::Query IBSQL_DELL;

    void FormCreate();
    void DBGrid1DblClick();
    void Btn_DellClick();
    void Btn_CloseClick();

private:
    void OpenResidentRecords(int nameCode);

    TDM1& dm_;
    int NameCode = 0;
    int ChosenCaseNo = 0;
};

} // namespace dravol
