// The basic-information report: three A4 pages of everything stored about the current resident.
// Never shown itself: the view creates it for one print, previews the three layouts and frees it.
#pragma once
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QWidget>

namespace tolvek {

class TDataM;

class TPrnKihon : public QWidget {
    Q_OBJECT
public:
    // Reads the resident in CurrentNameCode; a database error is shown and the rest is not read.
    explicit TPrnKihon(TDataM& dm, QWidget* owner = nullptr);

    platform::db::Query IBSQL_N;  // NAME
    platform::db::Query IBSQL_J1; // JYOHOU with its masters' texts
    platform::db::Query IBSQL_J2; // JYOHOU2 with its masters' texts
    platform::db::Query IBSQL_F;  // FZIP
    platform::db::Query IBSQL_D;  // DOCTOR
    platform::db::Query IBSQL_K;  // KEAMANE

    platform::report::Report KihonPrn;  // page 1: basic, living and body information
    platform::report::Report KihonPrn2; // page 2: health and care
    platform::report::Report KihonPrn3; // page 3: remarks, doctor, care manager, family

    void FormCreate();
    void OpenNameReportQuery();
    void OpenJyohouReportQuery();
    void OpenJyohou2ReportQuery();
    void OpenFzipReportQuery();
    void OpenDoctorReportQuery();
    void OpenCareManagerReportQuery();

private:
    void BuildKihonPrn();
    void BuildKihonPrn2();
    void BuildKihonPrn3();

    // Doctor and care manager of the resident; NoContactCode when the resident has none.
    int ReportDoctorCode;
    int ReportCareManagerCode;
};

} // namespace tolvek
