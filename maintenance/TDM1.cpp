#include "maintenance/TDM1.h"

#include "store/DatabasePaths.h"

namespace dravol {

TDM1* DM1 = nullptr;

TDM1::TDM1(QObject* parent) : QObject(parent) {
    setObjectName("DM1");
    // Read committed, so that every workstation's next query sees what the others committed; the
    // resident and care-record transactions fail at once on a locked row instead of waiting, the
    // others wait for it no longer than the shared lock time-out.
    const QStringList programLong = platform::db::programLongParams();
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
        {IBDB2_INI, IBTr2_INI, "IBDB2_INI", "IBTr2_INI", programLong},
        {IBDB3_Case, IBTr3_Case, "IBDB3_Case", "IBTr3_Case", noWait},
        {IBDB4_Staff, IBTr4_Staff, "IBDB4_Staff", "IBTr4_Staff", programLong},
        {IBDB_Log, IBTr_Log, "IBDB_Log", "IBTr_Log", programLong},
        {IBDB_BAK, IBTr_BAK, "IBDB_BAK", "IBTr_BAK", programLong},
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

// The normal close commits the pending work of each transaction and detaches; while an exception
// unwinds, the members roll back instead.
TDM1::~TDM1() {
    if (DM1 == this)
        DM1 = nullptr;
    platform::db::closeUnlessUnwinding([this] { CloseConnections(); });
}

void TDM1::CloseConnections() {
    platform::db::closeConnections({&IBDB1_Name, &IBDB2_INI, &IBDB3_Case, &IBDB4_Staff, &IBDB_Log, &IBDB_BAK});
}

store::StartProblem TDM1::OpenAtStart() {
    return store::OpenDatabasesAtStart(BasePath,
                                       {&IBDB1_Name, &IBDB2_INI, &IBDB3_Case, &IBDB4_Staff, &IBDB_Log, &IBDB_BAK});
}

void TDM1::DataModuleCreate() {
    BasePath = store::SetDatabasePaths({{&IBDB1_Name, "NAMEDATA.FDB"},
                                         {&IBDB2_INI, "TOLVEKINI.FDB"},
                                         {&IBDB3_Case, "CASEDATA.FDB"},
                                         {&IBDB4_Staff, "STAFNAME.FDB"},
                                         {&IBDB_Log, "KIHON_LOG.FDB"},
                                         {&IBDB_BAK, "DELL_LOG.FDB"}});
}

store::Files TDM1::files() {
    return {.name = {&IBDB1_Name, &IBTr1_Name}, .caseData = {&IBDB3_Case, &IBTr3_Case}, .staff = {&IBDB4_Staff, &IBTr4_Staff},
            .ini = {&IBDB2_INI, &IBTr2_INI}, .log = {&IBDB_Log, &IBTr_Log}, .archive = {&IBDB_BAK, &IBTr_BAK}};
}

} // namespace dravol
