// Tolvek's data module: its four databases and their program-long transactions, and the archive of
// completely deleted residents, read for the next resident code only.
#pragma once
#include "platform/db/Database.h"
#include "store/DatabasePaths.h"
#include "store/Files.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace tolvek {

class TDataM : public QObject {
    Q_OBJECT
public:
    explicit TDataM(QObject* parent = nullptr);
    ~TDataM() override; // a normal close (CloseConnections); during unwinding nothing is committed

    // Names the four databases and the archive by the path rule; connects nothing.
    void SetDatabasePaths();

    // The program's close: pending work of each program-long transaction is committed and every
    // database detaches. Tries all five; the first error is raised afterwards.
    void CloseConnections();

    // Connects the four databases at start. Empty when all are open, else what to show: what is wrong and
    // what to do, the engine's text in the details.
    store::StartProblem OpenAtStart();

    // The four files and the archive with their transactions, for the store.
    store::Files files();

    // The write pattern for rows of CASEDATA.FDB that belong to a resident: write runs in IBTr2 while
    // the resident's NAME row is locked in a transaction of its own, so that a resident deleted by
    // another workstation receives nothing (the message says so) and a deletion waits for the write.
    // That transaction is rolled back afterwards either way, which lets the row go, also when the
    // rollback meets a full disk.
    bool WriteForResident(int nameCode, const std::function<void()>& write, const QStringList& confirmations = {});

    platform::db::Database IBDB1_Name;
    platform::db::Database IBDB2_Case;
    platform::db::Database IBDB3_Staff;
    platform::db::Database IBDB4_INI;
    platform::db::Transaction IBTr1;
    platform::db::Transaction IBTr2;
    platform::db::Transaction IBTr3;
    platform::db::Transaction IBTr4;
    // DELL_LOG.FDB, attached on first use (a new resident's code); not opened at start.
    platform::db::Database IBDB_BAK;
    platform::db::Transaction IBTr_BAK;

    QString BasePath;

private:
    // Holds the resident's lock and nothing else: it stores nothing, and ending it leaves the
    // program's lists in IBTr1 open.
    platform::db::Transaction lockTr_;
};

// The one instance, created at start and living for the run (nullptr before and after).
extern TDataM* DataM;

} // namespace tolvek
