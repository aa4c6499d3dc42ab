// The care-insurance expiry of the residents of the home in one grid, by expiry or by name, coloured
// by how soon the certification expires; a double-click corrects the resident's expiry.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quenbar {

class TDM1;

class TKaigoF : public QDialog {
    Q_OBJECT
public:
    explicit TKaigoF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QRadioButton* R_Bton1; // by expiry, oldest first
    QRadioButton* R_Bton2; // by name
    QPushButton* Btn_Close;
    platform::ui::DataGrid* DBGrid1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;

    platform::db::Query IBSQL;

    void FormShow();
    void R_Bton_Click();
    void DBGrid1DblClick();
    void Btn_CloseClick();

private:
    void OpenExpiryByDate();
    void OpenExpiryByName();
    void OpenInCheckedOrder();

    TDM1& dm_;
};

} // namespace quenbar
