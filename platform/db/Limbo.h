// Transactions over several databases that a program left in limbo when it died in the middle of
// their two-phase commit. Until they are settled every scan of their records fails; the database
// layer settles them when it attaches a file, before anything reads it.
#pragma once
#include <vector>

namespace platform::db {

// What a participant's RDB$TRANSACTIONS holds of its part of the transaction.
enum class LimboPart {
    Prepared,    // in limbo
    Committed,   // settled earlier by a commit
    RolledBack,  // settled earlier, or by its owner, by a rollback
    NoRecord,    // committed by its owner, or never prepared
    Unreachable, // the database could not be opened or read
};

enum class LimboOutcome { Commit, Rollback, Undecided, Inconsistent };

// The outcome for every part of one transaction, its parts in the order of its description. The
// owner prepares the parts in that order and, once all are prepared, commits them in that order:
// a part without a record before a prepared one was committed (so all were prepared: commit), a
// part without a record after a prepared one never got prepared (roll back). An earlier
// settlement is followed. With every part prepared, commit. An unreachable part leaves the outcome
// open unless the others decide it.
LimboOutcome limboOutcome(const std::vector<LimboPart>& parts);

} // namespace platform::db
