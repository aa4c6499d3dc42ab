// The report of an expiry list: its title (set for each print), the print date, the column heads and
// one line per resident of the list's query (name, expiry, insurance number). Dravol's report form
// holds it as QuickRep1, Quenbar's as Q_Rep1.
#pragma once
#include "platform/report/Report.h"

namespace forms {

class ExpiryReport : public platform::report::Report {
public:
    ExpiryReport();

    platform::report::Label& QRLabel1(); // the title
    // The report and its three data texts read the list's query.
    void Bind(platform::db::Query* query);
};

} // namespace forms
