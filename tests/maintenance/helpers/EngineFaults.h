// Faults put into the engine loaded by this process, for the cases of a complete deletion cut short:
// page writes that fail as on a full disk, steps at which to cut a commit, and hooks around the next
// two-phase commit. The page writes are the full disk's of tests/support (care_full_disk); the
// executable exports its sends (crashing_deletion.dynlist), so that the client library's pass through
// here too.
#pragma once
#include <QByteArrayList>
#include <functional>
#include <ibase.h>

namespace enginefaults {

// From now on, every page write to a file of one of these names fails with ENOSPC, until makeRoom().
void fillDisk(const QByteArrayList& fileNames);
void makeRoom();
bool diskFull();

// Runs before every page write and before and after every request sent to a server: the steps of a
// commit at which a case cuts it.
void setOnStep(void (*fn)());

// Around the next transaction prepared over several files, and the commit that follows its prepare.
// A prepare that fails ends the case: no commit is hooked after it.
struct TwoPhase {
    std::function<void()> beforePrepare;
    std::function<void(const ISC_STATUS*)> afterPrepare;
    std::function<void()> beforeCommit;
    std::function<void(const ISC_STATUS*)> afterCommit;
};
void hookNextTwoPhase(TwoPhase hooks);

// Runs fn once, just before the nth taking up (isc_reconnect_transaction) of a transaction that its
// database still lists in limbo: where a settlement settles a part, and another program may settle it first.
void beforeReconnectInLimbo(int nth, std::function<void()> fn);

inline bool failed(const ISC_STATUS* status) {
    return status[0] == 1 && status[1] != 0;
}

} // namespace enginefaults
