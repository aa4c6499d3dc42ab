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

private:
    void BuildCaseRep1N();
};

} // namespace tolvek
