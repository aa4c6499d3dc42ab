// Excretion registration: which residents are under excretion management (NAME.HAISET_YN = "Y"),
// switched by a double click per group, and the blank record sheet of a group's managed residents.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataGrid.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tolvek {

class TDataM;

class TEiyo_Hai_Mt_F : public QDialog {
    Q_OBJECT
public:
    explicit TEiyo_Hai_Mt_F(TDataM& dm, QWidget* owner = nullptr);
    ~TEiyo_Hai_Mt_F() override;

    QFrame* Panel1;
    QLabel* Label2;
    QPushButton* Btn_Return;
    QFrame* Panel2;
    QLabel* Label1;
    platform::ui::DataLookupCombo* DBLookupCBox1; // groups (GPNO, GP_NAME)
    QTabWidget* PageControl1;
    QWidget* TabSheet1; // the nutrition register: its tab is hidden, it does nothing
    QWidget* TabSheet2;
    platform::ui::DataGrid* DBGrid_Haisetu;
    QPlainTextEdit* Memo1;
    QPushButton* Btn_Hai_Prn;

    platform::db::Query IBSQL_Mt_Gp;
    platform::db::Query IBSQL_Haisetu_Name;
    platform::db::Query IBSQL_Hai_Prn; // the residents of the record sheet

    void FormShow();
    void IBSQL_Mt_GpAfterOpen();
    void DBLookupCBox1Click();
    void DBGrid_HaisetuDblClick();
    void Btn_Haisetu_Prn_Click();
    void Btn_Return_Click();

    // The grey of the rows whose resident is not under management.
    static QColor NotManagedColour();

private:
    void OpenExcretionResidentList();
    void ReadListsAgain(); // the lists a failed commit let go
    void OpenExcretionPrintList();
    bool GroupChosen() const;

    TDataM& dm_;
};

// The registration form while it exists; the record sheet reads its print query.
extern TEiyo_Hai_Mt_F* Eiyo_Hai_Mt_F;

} // namespace tolvek
