// Dravol's data module: its six databases and their program-long transactions.
#pragma once
#include "platform/db/Database.h"
#include "store/DatabasePaths.h"
#include "store/Files.h"

#include <QObject>
#include <QString>

namespace dravol {

class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override; // a normal close (CloseConnections); during unwinding nothing is committed

    // Names the six databases by the path rule; connects nothing.
    void DataModuleCreate();

    // The program's close: pending work of each program-long transaction is committed and every
    // database detaches. Tries all six; the first error is raised afterwards.
    void CloseConnections();

    // Connects the six databases at start. Empty when all are open, else what to show: what is wrong and
    // what to do, the engine's text in the details.
    store::StartProblem OpenAtStart();

    // The six files with their transactions, for the store.
    store::Files files();

    // The resident database's transaction ends itself after this long without a statement.
    static constexpr int NameIdleMs = 600000;

    platform::db::Database IBDB1_Name;  // NAMEDATA.FDB
    platform::db::Database IBDB2_INI;   // TOLVEKINI.FDB
    platform::db::Database IBDB3_Case;  // CASEDATA.FDB
    platform::db::Database IBDB4_Staff; // STAFNAME.FDB
    platform::db::Database IBDB_Log;    // KIHON_LOG.FDB
    platform::db::Database IBDB_BAK;    // DELL_LOG.FDB
    platform::db::Transaction IBTr1_Name;
    platform::db::Transaction IBTr2_INI;
    platform::db::Transaction IBTr3_Case;
    platform::db::Transaction IBTr4_Staff;
    platform::db::Transaction IBTr_Log;
    platform::db::Transaction IBTr_BAK;

    QString BasePath;
};

// The one instance, created at start and living for the run (nullptr before and after).
extern TDM1* DM1;

} // namespace dravol
