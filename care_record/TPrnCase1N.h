// The report host of the care-record prints: never shown itself, created for one print with the
// printing form as owner, its layout previewed, then freed.
#pragma once
#include "platform/report/Report.h"

#include <QWidget>

namespace tolvek {

class TPrnCase1N : public QWidget {
    Q_OBJECT
public:
    explicit TPrnCase1N(QWidget* owner = nullptr);

    // Care records, one framed band per record of the display's print query (Case_OutF->IBSQL_C_Prn).
    platform::report::Report CaseRep1N;

    // Before each record: the resident's name as the display shows it.
    bool DetailBand1BeforePrint(platform::report::Band& band);

    // The excretion input's month: one line per day of its print query (Haiseti_Input_F->IBSQL_Prn),
    // the urination hours under a fixed-pitch hour ruler.
    platform::report::Report QR_Hasetu_Hyo;
    // The blank excretion record sheet: one block per resident of the registration form's print query
    // (Eiyo_Hai_Mt_F->IBSQL_Hai_Prn).
    platform::report::Report QRep_Haisetu;

private:
    void BuildCaseRep1N();
    void BuildQR_Hasetu_Hyo();
    void BuildQRep_Haisetu();
};

} // namespace tolvek
