#include "care_record/TDataM.h"

#include "care_record/DatabasePaths.h"

namespace tolvek {

TDataM* DataM = nullptr;

TDataM::TDataM(QObject* parent) : QObject(parent) {
    setObjectName("DataM");
    struct Pair {
        platform::db::Database& db;
        platform::db::Transaction& tr;
        const char* dbName;
        const char* trName;
        int dialect;
    };
    const Pair pairs[] = {
        {IBDB1_Name, IBTr1, "IBDB1_Name", "IBTr1", 3},
        {IBDB2_Case, IBTr2, "IBDB2_Case", "IBTr2", 3},
        {IBDB3_Staff, IBTr3, "IBDB3_Staff", "IBTr3", 3},
        {IBDB4_INI, IBTr4, "IBDB4_INI", "IBTr4", 1},
    };
    for (const Pair& p : pairs) {
        p.db.setObjectName(p.dbName);
        p.tr.setObjectName(p.trName);
        p.db.setSqlDialect(p.dialect);
        p.tr.setDefaultDatabase(&p.db);
        p.tr.setDefaultAction(platform::db::EndAction::Commit);
        p.db.setDefaultTransaction(&p.tr);
    }
    SetDatabasePaths();
    if (!DataM)
        DataM = this;
}

// The members close themselves: each transaction commits its pending work, then each database
// detaches.
TDataM::~TDataM() {
    if (DataM == this)
        DataM = nullptr;
}

void TDataM::SetDatabasePaths() {
    BasePath = tolvek::SetDatabasePaths({{&IBDB1_Name, "NAMEDATA.FDB"},
                                         {&IBDB2_Case, "CASEDATA.FDB"},
                                         {&IBDB3_Staff, "STAFNAME.FDB"},
                                         {&IBDB4_INI, "TOLVEKINI.FDB"}});
}

} // namespace tolvek
