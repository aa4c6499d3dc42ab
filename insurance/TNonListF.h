// The residents of the home that have no certificate record yet; a double-click opens the
// certificate form for one. Lives for the run and reads the list at every showing.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace quenbar {

class TDM1;

class TNonListF : public QDialog {
    Q_OBJECT
public:
    explicit TNonListF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;
    platform::ui::DataGrid* DBGrid1;

    platform::db::Query IBSQL1; // the residents listed

    void FormShow();
    void DBGrid1DblClick();
    void Button1Click();

private:
    void RefreshUnregistered();

    TDM1& dm_;
};

} // namespace quenbar
