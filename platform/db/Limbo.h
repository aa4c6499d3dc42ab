// Transactions over several databases that a program left in limbo when it died in the middle of
// their two-phase commit. Until they are settled every scan of their records fails; the database
// layer settles them when it attaches a file, before anything reads it.
#pragma once
#include <QtGlobal>
#include <optional>
#include <vector>

namespace platform::db {

class Database;

// What a participant holds of its part of the transaction: whether the engine has the part in
// limbo (its transaction inventory, as `gfix -list` reads it), else what RDB$TRANSACTIONS says.
enum class LimboPart {
    Prepared,    // in limbo
    Committed,   // settled earlier by a commit
    RolledBack,  // settled earlier, or by its owner, by a rollback; or its prepare never completed
    NoRecord,    // committed by its owner, or never prepared
    Unreachable, // the database could not be opened or read
};

// A part's state from whether the engine lists its transaction in limbo (nullopt: the list was cut
// short before it) and the RDB$TRANSACTION_STATE of its row there (nullopt: no row).
LimboPart limboPart(std::optional<bool> inLimbo, std::optional<int> rowState);

enum class LimboOutcome { Commit, Rollback, Undecided, Inconsistent };

// The outcome for every part of one transaction, its parts in the order of its description. The
// owner prepares the parts in that order and, once all are prepared, commits them in that order:
// a part without a record before a prepared one was committed (so all were prepared: commit), a
// part without a record after a prepared one never got prepared (roll back). An earlier
// settlement is followed. With every part prepared, commit. An unreachable part leaves the outcome
// open unless the others decide it.
LimboOutcome limboOutcome(const std::vector<LimboPart>& parts);

// The transactions in limbo in db (connected) whose programs are gone, as `gfix -list` lists them.
std::vector<qint64> limboTransactions(Database& db);

} // namespace platform::db
