// Dravol's data module: its six databases and their program-long transactions.
#pragma once
#include "platform/db/Database.h"
#include "store/Files.h"

#include <QObject>
#include <QString>

namespace dravol {

class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override; // pending work is committed and the connections close

    // Names the six databases by the path rule; connects nothing.
    void DataModuleCreate();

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
