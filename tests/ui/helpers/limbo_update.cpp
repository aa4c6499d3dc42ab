// A program that dies in the middle of a two-phase commit, leaving its transaction in limbo with the
// rows it changed. Run with two database files (opened through the embedded engine of this PC, as
// the programs open them; the transaction spans both, as the programs' transactions over several
// files do) and one statement run in the first:
//   limbo_update <database> <other database> <statement>
// Exit code 10 when it died with the statement's transaction prepared; any other code: it failed
// before.
#include "platform/db/EngineConfig.h"
#include "platform/db/Settings.h"

#include <QCoreApplication>
#include <cstdio>
#include <ibase.h>
#include <unistd.h>

namespace {

bool limboUpdateFailed(const ISC_STATUS* status) {
    if (status[0] != 1 || status[1] == 0)
        return false;
    const ISC_STATUS* vector = status;
    char line[512];
    while (fb_interpret(line, sizeof line, &vector) > 0)
        std::fprintf(stderr, "%s\n", line);
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 1;
    platform::db::useSharedEngineConfig(); // Classic, beside the process that has the file open
    // The client library logs in with these when an attachment names no user.
    const platform::db::ConnectionSettings cs = platform::db::connectionSettings();
    qputenv("ISC_USER", cs.user.toLocal8Bit());
    qputenv("ISC_PASSWORD", cs.password.toLocal8Bit());
    ISC_STATUS status[ISC_STATUS_LENGTH] = {};
    isc_db_handle db[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        isc_attach_database(status, 0, argv[1 + i], &db[i], 0, nullptr);
        if (limboUpdateFailed(status))
            return 2;
    }
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 2, &db[0], 0, nullptr, &db[1], 0, nullptr);
    if (limboUpdateFailed(status))
        return 3;
    isc_dsql_execute_immediate(status, &db[0], &tr, 0, argv[3], 1, nullptr);
    if (limboUpdateFailed(status))
        return 4;
    isc_prepare_transaction(status, &tr);
    if (limboUpdateFailed(status))
        return 5;
    // Neither committed nor rolled back, as a program killed here leaves it; its locks go at once,
    // so that the other process does not wait for the lock manager to find this one dead.
    fb_disconnect_transaction(status, &tr);
    if (limboUpdateFailed(status))
        return 6;
    for (isc_db_handle& h : db)
        isc_detach_database(status, &h);
    _exit(10);
}
