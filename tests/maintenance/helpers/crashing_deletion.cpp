// A Dravol that dies in the middle of the complete deletion's two-phase commit, as a crash or a kill
// there would, leaving its transaction in limbo. Run in a data folder:
//   crashing_deletion <resident code> prepared|prepare-refused|commit-cut
//   crashing_deletion <resident code> killed <step>
//   crashing_deletion <resident code> commit-fails <file> once|stays
//   crashing_deletion <resident code> count-records
// prepared: the four files prepared, then the process dies. prepare-refused: DELL_LOG.FDB, the last
// of them, refuses its prepare after the other three prepared, then the process dies. commit-cut:
// the four prepared, NAMEDATA.FDB and KIHON_LOG.FDB committed, then CASEDATA.FDB's connection is
// cut and the process dies. killed: killed at the step-th page write or request of the prepare and
// commit. commit-fails: the four prepared, then every page write to <file> fails with a full disk
// during the commit (once) or from the commit on (stays); the program lives on and prints the error
// box's line; once, it then opens the four files again, which settles them. count-records: another
// program beside a running Dravol, which reads how many care records the resident has and prints it.
// Exit code 10, 11, 12, 13 (killed too late: the commit ended) or 14 (commit-fails: the deletion
// failed as a commit whose outcome is left to the settlement) when it got where asked; any other
// code: it failed before.
#include "EngineFaults.h"
#include "maintenance/TDM1.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Settings.h"
#include "platform/db/Text.h"
#include "platform/ui/Messages.h"
#include "store/Residents.h"
#include "store/Statement.h"

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ibase.h>
#include <signal.h>
#include <unistd.h>

namespace {

using enginefaults::failed;

enum class Cut { Prepared, PrepareRefused, CommitCut, Killed, CommitFails };
Cut cut = Cut::Prepared;
QByteArray caseFile;
QByteArray failingFile;            // commit-fails: the file name whose writes fail
bool failureStays = false;         // ... until the program ends, else during the commit only
std::atomic<bool> killing{false}; // the deletion's commit runs in the Killed mode
std::atomic<long> stepsLeft{0};

// One step of the commit: the last one asked for ends the process as a kill would.
void step() {
    if (killing && --stepsLeft == 0)
        ::kill(::getpid(), SIGKILL);
}

// Another connection ends every other connection to the file, as a broken network would.
void cutConnections(const QByteArray& file) {
    const platform::db::ConnectionSettings cs = platform::db::connectionSettings();
    const QByteArray user = platform::db::toCp932(cs.user);
    const QByteArray password = platform::db::toCp932(cs.password);
    QByteArray dpb(1, char(isc_dpb_version1));
    dpb += char(isc_dpb_user_name) + QByteArray(1, char(user.size())) + user;
    dpb += char(isc_dpb_password) + QByteArray(1, char(password.size())) + password;
    ISC_STATUS status[ISC_STATUS_LENGTH] = {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_attach_database(status, 0, file.constData(), &db, static_cast<short>(dpb.size()), dpb.constData());
    if (!failed(status))
        isc_start_transaction(status, &tr, 1, &db, 0, nullptr);
    const char* sql = "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION";
    if (!failed(status))
        isc_dsql_execute_immediate(status, &db, &tr, 0, sql, 1, nullptr);
    if (!failed(status))
        isc_commit_transaction(status, &tr);
    if (failed(status))
        _exit(6);
}

// Where the deletion's prepare and commit are cut short, by the mode asked for.
enginefaults::TwoPhase cutShort() {
    enginefaults::TwoPhase hooks;
    hooks.afterPrepare = [](const ISC_STATUS* status) {
        if (cut == Cut::PrepareRefused)
            _exit(failed(status) ? 11 : 7); // until DELL_LOG.FDB refused
        if (failed(status))
            _exit(8);
        if (cut == Cut::Prepared)
            _exit(10);
    };
    switch (cut) {
    case Cut::Killed:
        enginefaults::setOnStep(step);
        hooks.beforePrepare = [] { killing = true; };
        hooks.afterCommit = [](const ISC_STATUS* status) {
            killing = false;
            _exit(failed(status) ? 9 : 13);
        };
        break;
    case Cut::CommitFails:
        // The files commit in order until the failing one's write fails.
        hooks.beforeCommit = [] { enginefaults::fillDisk({failingFile}); };
        hooks.afterCommit = [](const ISC_STATUS*) {
            if (!failureStays)
                enginefaults::makeRoom();
        };
        break;
    case Cut::CommitCut:
        // The files commit in order until CASEDATA.FDB's connection is gone.
        hooks.beforeCommit = [] { cutConnections(caseFile); };
        hooks.afterCommit = [](const ISC_STATUS* status) { _exit(failed(status) ? 12 : 9); };
        break;
    default:
        break;
    }
    return hooks;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 1;
    const int code = std::atoi(argv[1]);
    if (std::strcmp(argv[2], "count-records") == 0) {
        try {
            dravol::TDM1 dm;
            platform::db::Query q(&dm.IBDB3_Case, &dm.IBTr3_Case);
            std::printf("%d", store::CountResidentCareRecords(q, code));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 2;
        }
    }
    if (std::strcmp(argv[2], "killed") == 0) {
        if (argc != 4 || std::atol(argv[3]) <= 0)
            return 1;
        cut = Cut::Killed;
        stepsLeft = std::atol(argv[3]);
    } else if (std::strcmp(argv[2], "commit-fails") == 0) {
        if (argc != 5 || (std::strcmp(argv[4], "once") != 0 && std::strcmp(argv[4], "stays") != 0))
            return 1;
        cut = Cut::CommitFails;
        failingFile = argv[3];
        failureStays = std::strcmp(argv[4], "stays") == 0;
    } else if (argc != 3) {
        return 1;
    } else if (std::strcmp(argv[2], "prepare-refused") == 0) {
        cut = Cut::PrepareRefused;
    } else if (std::strcmp(argv[2], "commit-cut") == 0) {
        cut = Cut::CommitCut;
    } else if (std::strcmp(argv[2], "prepared") != 0) {
        return 1;
    }
    dravol::TDM1 dm;
    try {
        caseFile = dm.IBDB3_Case.databaseName().toLocal8Bit();
        if (cut == Cut::PrepareRefused) {
            dm.IBDB_BAK.executeImmediate("CREATE EXCEPTION REFUSED 'refused'");
            dm.IBTr_BAK.commit();
            dm.IBDB_BAK.executeImmediate(
                QStringLiteral("CREATE TRIGGER REFUSE_PREPARE ON TRANSACTION COMMIT AS "
                               "BEGIN IF (EXISTS (SELECT 1 FROM DELL_NAME WHERE NAME_CODE "
                               "= %1)) THEN EXCEPTION REFUSED; END")
                    .arg(code));
            dm.IBTr_BAK.commit();
        }
        platform::db::Query chosen(&dm.IBDB1_Name, &dm.IBTr1_Name);
        store::OpenResidentRow(chosen, code);
        enginefaults::hookNextTwoPhase(cutShort());
        store::DeleteResidentCompletely(dm.files(), code, store::RowValues(chosen), QStringLiteral("山本花子"),
                                        QStringLiteral("2026/12/14"));
    } catch (const platform::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (cut != Cut::CommitFails || !platform::db::isCommitUnconfirmed(e))
            return 2;
        std::printf("%s", platform::ui::exceptionText(e, true).toUtf8().constData());
        if (failureStays)
            return 14;
        // The disk has room again and the program goes on: its next statements attach anew and settle
        // what the commit left.
        const store::StartProblem problem = dm.OpenAtStart();
        std::fprintf(stderr, "%s\n%s\n", qPrintable(problem.text), qPrintable(problem.details));
        return problem.isEmpty() ? 14 : 15;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return 3; // the deletion completed: nothing was cut
}
