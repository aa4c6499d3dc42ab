// Quenbar's data module: the resident and staff databases and their program-long transactions.
#pragma once
#include "platform/db/Database.h"
#include "store/DatabasePaths.h"
#include "store/Files.h"

#include <QObject>
#include <QString>

namespace quenbar {

class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override; // a normal close (CloseConnections); during unwinding nothing is committed

    // Names the two databases by the path rule; connects nothing.
    void DataModuleCreate();

    // The program's close: pending work is committed and both databases detach; both are tried,
    // the first error is raised afterwards.
    void CloseConnections();

    // Connects both databases at start. Empty when they are open, else what to show: what is wrong and
    // what to do, the engine's text in the details.
    store::StartProblem OpenAtStart();

    // The two files with their transactions, for the store.
    store::Files files();

    platform::db::Database IBDB1_Name;  // NAMEDATA.FDB
    platform::db::Database IBDB3_Staff; // STAFNAME.FDB
    platform::db::Transaction IBTr1;
    platform::db::Transaction IBTr3;

    QString BasePath;
};

// The one instance, created at start and living for the run (nullptr before and after).
extern TDM1* DM1;

} // namespace quenbar
