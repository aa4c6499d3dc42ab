// Complete deletion of a resident: choose from all residents, look at everything that will go, and
// delete it for good after an archive copy in DELL_LOG.FDB.
#pragma once
#include "platform/db/Query.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QVariantMap>

namespace platform::ui {
class DataGrid;
}

namespace dravol {

class TDM1;

// Unit-level state that outlives the form: the counts of the last choice and the name list's position.
extern int DeletedLogCount;
extern int DeletedCaseCount;
extern int NameListBookmark; // row number (1-based) in the name list; 0 = none
// Residents whose deletion this program left with its outcome unconfirmed (a commit cut short).
extern QSet<int> UnconfirmedDeletions;

class TDell_Form : public QDialog {
    Q_OBJECT
public:
    TDell_Form(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* Button2;
    QLabel* Label4;
    QLineEdit* Edit_Name;
    QLabel* Label_Code;
    QLabel* Label12;
    QLabel* Label_Day;
    QLabel* Label5;
    platform::ui::DataGrid* DBGrid_Name;
    platform::ui::DataGrid* DBGrid_Jyoho;
    platform::ui::DataGrid* DBGrid_Jyoho2;
    QLabel* Label6;
    QLabel* Label_X;
    platform::ui::DataGrid* DBGrid_Log;
    QLabel* Label7;
    QLabel* Label_Y;
    platform::ui::DataGrid* DBGrid_Case;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* BitBtn1;
    QFrame* Panel_Name;
    QLabel* Label8;
    platform::ui::DataGrid* DBGrid_Name_List;
    QLabel* Label13;
    QLabel* Label11;
    QPushButton* Button1;

    platform::db::Query IB_SQL_Name_List;
    platform::db::Query IB_SQL_Dell_Name;
    platform::db::Query IB_SQL_Dell_Jyoho;
    platform::db::Query IB_SQL_Dell_Jyoho2;
    platform::db::Query IB_SQL_Dell_Log;
    platform::db::Query IB_SQL_Dell_Case;
    platform::db::Query IBSQL_Log_CT;
    platform::db::Query IBSQL_Case_CT;

    void FormShow();
    void Btn_3_Click();
    void DBGrid_Name_ListDblClick();
    void Button1Click();
    void Btn_Ok_Click();
    void Btn_CanselClick();

private:
    // The refused deletion's message; the choice is cleared and the list read again to choose anew.
    void ChooseAgain(const QString& why);

    TDM1& dm_;
    // The chosen resident's NAME row as read at the choice: the deletion acts only on that row.
    QVariantMap chosenRow_;
};

} // namespace dravol
