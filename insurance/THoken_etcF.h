// The expiry dates of the three reduction certificates that the certificate records hold, by name
// or by date; dates before next month in red.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace quenbar {

class TDM1;

class THoken_etcF : public QDialog {
    Q_OBJECT
public:
    explicit THoken_etcF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label_Hyoudai; // the title of the list shown
    QRadioButton* R_Bton1; // （介）限度額
    QRadioButton* R_Bton2; // （介）減免
    QRadioButton* R_Bton3; // （福）軽減
    QRadioButton* R_Bton4; // the three medical certificates: not listed
    QRadioButton* R_Bton5;
    QRadioButton* R_Bton6;
    QRadioButton* R_Btn_X1; // by name
    QRadioButton* R_Btn_X2; // by date
    QPushButton* Btn_Close;
    platform::ui::DataGrid* DBGrid1;
    QLabel* Label2;

    platform::db::Query IBSQL;

    void FormShow();
    void R_Bton_ZZ_Click();
    void Btn_CloseClick();

private:
    void OpenGendoByName();
    void OpenGendoByDate();
    void OpenGenmenByName();
    void OpenGenmenByDate();
    void OpenKeigenByName();
    void OpenKeigenByDate();
    void OpenList(int certificate, bool byName);

    QButtonGroup Certificates;
    QButtonGroup Orders;
};

} // namespace quenbar
