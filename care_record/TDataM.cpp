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
    setUpProgramLong(IBDB2_Case, "IBDB2_Case", IBTr2, "IBTr2", 3);
    setUpProgramLong(IBDB3_Staff, "IBDB3_Staff", IBTr3, "IBTr3", 3);
    setUpProgramLong(IBDB4_INI, "IBDB4_INI", IBTr4, "IBTr4", 1);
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
    platform::db::closeConnections({&IBDB1_Name, &IBDB2_Case, &IBDB3_Staff, &IBDB4_INI});
}

store::StartProblem TDataM::OpenAtStart() {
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
            .ini = {&IBDB4_INI, &IBTr4}, .log = {}, .archive = {}};
}

bool TDataM::WriteForResident(int nameCode, const std::function<void()>& write, const QStringList& confirmations) {
    const bool ok = platform::ui::guardedWrite(
        IBTr2,
        [&] {
            store::LockResident(&IBDB1_Name, &IBTr1, nameCode);
            write();
        },
        confirmations);
    platform::ui::runGuarded([&] {
        try {
            IBTr1.commitRetaining();
        } catch (const platform::db::DbError& e) {
            // IBTr1 held only the lock, which goes with a lost link; the next statement attaches again
            // and tells the staff should the server still be away. The write's outcome stands as said.
            if (!platform::db::isConnectionLost(e))
                throw;
            qWarning().noquote() << "lock released with the lost link:" << e.text();
        }
    });
    return ok;
}

} // namespace tolvek
