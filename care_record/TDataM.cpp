#include "care_record/TDataM.h"

#include "store/DatabasePaths.h"
#include "store/Residents.h"
#include "platform/ui/Guard.h"

#include <QDebug>
#include <exception>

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
        p.tr.setParams(platform::db::programLongParams());
        p.db.setDefaultTransaction(&p.tr);
    }
    SetDatabasePaths();
    if (!DataM)
        DataM = this;
}

TDataM::~TDataM() {
    if (DataM == this)
        DataM = nullptr;
    // Unwinding is no normal close: the members then roll back what is pending.
    if (std::uncaught_exceptions() > 0)
        return;
    try {
        CloseConnections();
    } catch (const std::exception& e) {
        qWarning().noquote() << "closing the databases failed:" << e.what();
    }
}

void TDataM::CloseConnections() {
    platform::db::closeConnections({&IBDB1_Name, &IBDB2_Case, &IBDB3_Staff, &IBDB4_INI});
}

QString TDataM::OpenAtStart() {
    return store::OpenDatabasesAtStart(BasePath, {&IBDB1_Name, &IBDB2_Case, &IBDB3_Staff, &IBDB4_INI});
}

void TDataM::SetDatabasePaths() {
    BasePath = store::SetDatabasePaths({{&IBDB1_Name, "NAMEDATA.FDB"},
                                         {&IBDB2_Case, "CASEDATA.FDB"},
                                         {&IBDB3_Staff, "STAFNAME.FDB"},
                                         {&IBDB4_INI, "TOLVEKINI.FDB"}});
}

store::Files TDataM::files() {
    return {.name = {&IBDB1_Name, &IBTr1}, .caseData = {&IBDB2_Case, &IBTr2}, .staff = {&IBDB3_Staff, &IBTr3},
            .ini = {&IBDB4_INI, &IBTr4}};
}

bool TDataM::WriteForResident(int nameCode, const std::function<void()>& write, const QStringList& confirmations) {
    const bool ok = platform::ui::guardedWrite(
        IBTr2,
        [&] {
            store::LockResident(&IBDB1_Name, &IBTr1, nameCode);
            write();
        },
        confirmations);
    platform::ui::runGuarded([&] { IBTr1.commitRetaining(); });
    return ok;
}

} // namespace tolvek
