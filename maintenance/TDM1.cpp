#include "maintenance/TDM1.h"

#include "care_record/DatabasePaths.h"

namespace dravol {

TDM1* DM1 = nullptr;

TDM1::TDM1(QObject* parent) : QObject(parent) {
    setObjectName("DM1");
    // Read committed, so that every workstation's next query sees what the others committed; the
    // resident and care-record transactions fail at once on a locked row instead of waiting.
    const QStringList readCommitted{"read_committed", "rec_version"};
    const QStringList noWait{"read_committed", "rec_version", "nowait"};
    struct Pair {
        platform::db::Database& db;
        platform::db::Transaction& tr;
        const char* dbName;
        const char* trName;
        const QStringList& params;
    };
    const Pair pairs[] = {
        {IBDB1_Name, IBTr1_Name, "IBDB1_Name", "IBTr1_Name", noWait},
        {IBDB2_INI, IBTr2_INI, "IBDB2_INI", "IBTr2_INI", readCommitted},
        {IBDB3_Case, IBTr3_Case, "IBDB3_Case", "IBTr3_Case", noWait},
        {IBDB4_Staff, IBTr4_Staff, "IBDB4_Staff", "IBTr4_Staff", readCommitted},
        {IBDB_Log, IBTr_Log, "IBDB_Log", "IBTr_Log", readCommitted},
        {IBDB_BAK, IBTr_BAK, "IBDB_BAK", "IBTr_BAK", readCommitted},
    };
    for (const Pair& p : pairs) {
        p.db.setObjectName(p.dbName);
        p.tr.setObjectName(p.trName);
        p.db.setSqlDialect(1);
        p.tr.setDefaultDatabase(&p.db);
        p.tr.setParams(p.params);
        p.tr.setDefaultAction(platform::db::EndAction::Commit);
        p.db.setDefaultTransaction(&p.tr);
    }
    IBTr1_Name.setIdleTimer(NameIdleMs);
    DataModuleCreate();
    if (!DM1)
        DM1 = this;
}

// The members close themselves: each transaction commits its pending work, then each database
// detaches.
TDM1::~TDM1() {
    if (DM1 == this)
        DM1 = nullptr;
}

void TDM1::DataModuleCreate() {
    BasePath = tolvek::SetDatabasePaths({{&IBDB1_Name, "NAMEDATA.FDB"},
                                         {&IBDB2_INI, "TOLVEKINI.FDB"},
                                         {&IBDB3_Case, "CASEDATA.FDB"},
                                         {&IBDB4_Staff, "STAFNAME.FDB"},
                                         {&IBDB_Log, "KIHON_LOG.FDB"},
                                         {&IBDB_BAK, "DELL_LOG.FDB"}});
}

} // namespace dravol
