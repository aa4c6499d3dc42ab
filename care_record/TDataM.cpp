#include "care_record/TDataM.h"

#include "store/DatabasePaths.h"
#include "store/Residents.h"
#include "platform/db/Error.h"
#include "platform/ui/Guard.h"

#include <QDebug>

namespace tolvek {

TDataM* DataM = nullptr;

TDataM::TDataM(QObject* parent) : QObject(parent) {
    setObjectName("DataM");
    using platform::db::setUpProgramLong;
    setUpProgramLong(IBDB1_Name, "IBDB1_Name", IBTr1, "IBTr1", 3);
    lockTr_.setObjectName("LockTr");
    lockTr_.addDatabase(&IBDB1_Name);
    lockTr_.setParams(platform::db::programLongParams());
    lockTr_.setDefaultAction(platform::db::EndAction::Rollback);
    setUpProgramLong(IBDB2_Case, "IBDB2_Case", IBTr2, "IBTr2", 3);
    setUpProgramLong(IBDB3_Staff, "IBDB3_Staff", IBTr3, "IBTr3", 3);
    setUpProgramLong(IBDB4_INI, "IBDB4_INI", IBTr4, "IBTr4", 1);
    setUpProgramLong(IBDB_BAK, "IBDB_BAK", IBTr_BAK, "IBTr_BAK", 1);
    SetDatabasePaths();
    if (!DataM)
        DataM = this;
}

TDataM::~TDataM() {
    if (DataM == this)
        DataM = nullptr;
    platform::db::closeUnlessUnwinding([this] { CloseConnections(); });
}

void TDataM::CloseConnections() {
    platform::db::closeConnections({&IBDB1_Name, &IBDB2_Case, &IBDB3_Staff, &IBDB4_INI, &IBDB_BAK});
}

store::StartProblem TDataM::OpenAtStart() {
    return store::OpenDatabasesAtStart(BasePath, {&IBDB1_Name, &IBDB2_Case, &IBDB3_Staff, &IBDB4_INI});
}

void TDataM::SetDatabasePaths() {
    BasePath = store::SetDatabasePaths({{&IBDB1_Name, "NAMEDATA.FDB"},
                                         {&IBDB2_Case, "CASEDATA.FDB"},
                                         {&IBDB3_Staff, "STAFNAME.FDB"},
                                         {&IBDB4_INI, "TOLVEKINI.FDB"},
                                         {&IBDB_BAK, "DELL_LOG.FDB"}});
}

store::Files TDataM::files() {
    return {.name = {&IBDB1_Name, &IBTr1}, .caseData = {&IBDB2_Case, &IBTr2}, .staff = {&IBDB3_Staff, &IBTr3},
            .ini = {&IBDB4_INI, &IBTr4}, .log = {}, .archive = {&IBDB_BAK, &IBTr_BAK}};
}

bool TDataM::WriteForResident(int nameCode, const std::function<void()>& write, const QStringList& confirmations) {
    const bool ok = platform::ui::guardedWrite(
        IBTr2,
        [&] {
            store::LockResident(&IBDB1_Name, &lockTr_, nameCode);
            write();
        },
        confirmations);
    try {
        lockTr_.rollback();
    } catch (const platform::db::DbError& e) {
        // The lock goes with a lost link; the next statement attaches again and tells the staff should
        // the server still be away. The write's outcome stands as said.
        if (platform::db::isConnectionLost(e)) {
            qWarning().noquote() << "lock released with the lost link:" << e.text();
            return ok;
        }
        // A failed rollback has ended the transaction all the same. In this handler's stage: after a
        // confirmed write the line says that the entry is stored, and that the disk is full.
        platform::ui::showException(e);
    }
    return ok;
}

} // namespace tolvek
