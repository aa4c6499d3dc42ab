// Quenbar's report form: never shown itself, created at start and living for the run. Its layout
// Q_Rep_all prints the certificate records of the overview on A4 landscape.
#pragma once
#include "platform/report/Report.h"

#include <QString>
#include <QWidget>
#include <map>

namespace platform::db {
class Query;
}

namespace quenbar {

class TDM1;

class TPrint_F : public QWidget {
    Q_OBJECT
public:
    explicit TPrint_F(TDM1& dm, QWidget* owner = nullptr);

    platform::report::Report Q_Rep_all;

    // Previews Q_Rep_all over the records of the overview's query, from its first record, in its
    // order; the user prints or saves from the preview. The query is let go of afterwards.
    void PreviewAll(platform::db::Query& records, QWidget* owner);

private:
    void BuildRepAll();

    TDM1& dm_;
    std::map<int, QString> StageNames; // GENMEN by G_CODE, read for each print
};

} // namespace quenbar
