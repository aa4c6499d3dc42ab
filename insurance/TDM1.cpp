/*
 * Sets up the program-long connections to the resident and staff databases, names their files by
 * the path rule and hands them out as a store::Files bundle. The first instance created becomes
 * the global DM1, and it clears DM1 when destroyed.
 */
#include "insurance/TDM1.h"

#include "store/DatabasePaths.h"

namespace quenbar {

TDM1* DM1 = nullptr;

TDM1::TDM1(QObject* parent) : QObject(parent) {
    setObjectName("DM1");
    // Dialect 3 requested, as the program always did; statements still run in the file's own dialect.
    platform::db::setUpProgramLong(IBDB1_Name, "IBDB1_Name", IBTr1, "IBTr1", 3);
    platform::db::setUpProgramLong(IBDB3_Staff, "IBDB3_Staff", IBTr3, "IBTr3", 3);
    DataModuleCreate();
    // A second instance leaves DM1 pointing at the first one.
    if (!DM1)
        DM1 = this;
}

TDM1::~TDM1() {
    if (DM1 == this)
        DM1 = nullptr;
    platform::db::closeUnlessUnwinding([this] { CloseConnections(); });
}

void TDM1::DataModuleCreate() {
    BasePath = store::SetDatabasePaths({{&IBDB1_Name, "NAMEDATA.FDB"}, {&IBDB3_Staff, "STAFNAME.FDB"}});
}

void TDM1::CloseConnections() {
    platform::db::closeConnections({&IBDB1_Name, &IBDB3_Staff});
}

store::StartProblem TDM1::OpenAtStart() {
    return store::OpenDatabasesAtStart(BasePath, {&IBDB1_Name, &IBDB3_Staff});
}

store::Files TDM1::files() {
    // Only the name and staff entries are filled; the case-data, ini, log and archive entries stay
    // empty in this program.
    return {.name = {&IBDB1_Name, &IBTr1}, .caseData = {}, .staff = {&IBDB3_Staff, &IBTr3}, .ini = {}, .log = {},
            .archive = {}};
}

} // namespace quenbar
