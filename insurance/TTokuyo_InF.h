// Entry of the admission date (NAME.TOKUYO_IN) of the residents of the home that have none: the
// resident chosen by a double-click, the date typed by era, year, month and day.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quenbar {

class TDM1;

class TTokuyo_InF : public QDialog {
    Q_OBJECT
public:
    explicit TTokuyo_InF(TDM1& dm, QWidget* owner = nullptr);

    QFrame* Panel2;
    QLabel* Label1;
    QPushButton* Btn_Close;
    QLabel* Label_No; // the chosen resident's code
    QLineEdit* Edit_Name;
    QLabel* Label5;
    QLineEdit* Edit_Wareki; // today's era; an earlier one (平成) may be typed
    QLineEdit* Edit_Nen;
    QLabel* Label2;
    QLineEdit* Edit_Tuki;
    QLabel* Label3;
    QLineEdit* Edit_Hi;
    QLabel* Label4;
    QPushButton* Btn_OK;
    platform::ui::DataGrid* DBGrid1;

    platform::db::Query IBSQL;

    void FormShow();
    void DBGrid1DblClick();
    void Btn_OKClick();
    void Btn_CloseClick();

private:
    void RefreshAdmissionList();

    TDM1& dm_;
    platform::db::RecordMark AdmissionBookmark; // the list's record across a save
};

} // namespace quenbar
