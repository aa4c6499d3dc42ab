// Layer-internal: what databases, transactions and queries know of one another.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

namespace platform::db {

// Query internals that databases and transactions call.
namespace detail {
void closeQuery(Query* q);       // close with afterClose, as Query::close
void releaseStatement(Query* q); // close and drop the prepared statement (the database goes away)
// The connection under q is dead: its statement and cursor are let go without a word to the engine
// beyond their release, and an open q closes (signalled by the caller, once every handle is gone) to be
// read again when its transaction starts anew. True when q was open.
bool dropLost(Query* q);
void signalClosed(Query* q);
// Reads again the queries that a lost connection closed, of t and of every transaction over the same
// database or server (their link is back); t has just started.
void reopenLost(Transaction* t);
} // namespace detail

// e told that the link under db went away: db and every database reached through the same server
// let their dead handles go (queries, transactions, the attachment), so that the next statement
// attaches again. Nothing when e is another error.
void noteLost(const DbError& e, Database* db);
void noteLost(const DbError& e, const std::vector<Database*>& dbs);
// Whether a transaction over one of dbs, or over a database reached through the same server, holds
// writes not yet committed: a lost link would take them with it, so nothing runs again on its own.
bool writesPendingOver(const std::vector<Database*>& dbs);

// Runs fn (an engine call's check); a lost link it reports lets the databases' dead handles go
// before the error goes on.
template <class Fn> void noticingLoss(const std::vector<Database*>& dbs, Fn&& fn) {
    try {
        fn();
    } catch (const DbError& e) {
        noteLost(e, dbs);
        throw;
    }
}

// Commits or rolls back every transaction that a dead program left in limbo in db, with its parts
// in the other databases, as the engine's two-phase recovery would; DbError when one cannot be
// settled.
void settleLimbo(Database& db);
// The number of the last transaction started in the database.
qint64 lastTransactionNumber(isc_db_handle* h);
// The lowest lastAtAttach of this program's attachments to the file of that name made since its last
// transaction start (the settlement's own aside); 0 when none.
qint64 lastNumberFoundAtAttach(const QString& name);

template <typename T> void eraseOne(std::vector<T*>& v, T* x) {
    for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == x) {
            v.erase(it);
            return;
        }
}

struct Database::Impl {
    Database* self = nullptr;
    QString name;
    int dialect = 3;
    int actualDialect = 0;
    std::optional<bool> forcedWrites; // to be set on the next attach
    engine::DbHandle handle;
    Transaction* defaultTr = nullptr;
    Transaction* ownTr = nullptr;  // made when a statement needs one and none was set
    std::vector<Transaction*> trs; // the transactions this database takes part in
    std::vector<Query*> prepared;  // queries holding a statement on this connection
    bool settlesLimbo = true;      // settles what died in limbo when it attaches (Limbo.cpp)
    bool settling = false;         // ... and is doing so now
    // The file's last transaction number as this attachment found it, and how many transactions the
    // program had started then (programTransactionsStarted). While the program has started none since
    // (the files opened one after another at its start), numbers above it were not in the file when the
    // program opened it: a part of such a number found in another file was never prepared in this one.
    qint64 lastAtAttach = 0;
    quint64 attachedAfter = 0;

    isc_db_handle* h() { return handle.ptr(); }
    Transaction* transaction(); // the default transaction, or an own one
    // Attaches `into` with the connection settings (and the forced-writes option when given).
    void attach(isc_db_handle* into, std::optional<bool> forceWrite);
    void readDialect();
    void closeQueriesAndTransactions(bool quiet); // quiet: roll back, errors only logged
    void dropLost(std::vector<QPointer<Query>>& closed); // the link is dead: let every handle go
    // After a commit cut short: every query and transaction of this database goes as with a lost link,
    // then the attachment, which holds the prepared part; kept (stranded) when its detach fails.
    void letGo(std::vector<QPointer<Query>>& closed);
    // An attachment that could not be let go holds its prepared part, and every reader of those records
    // waits for it: nothing attaches to the file again before it goes, at the next attach, statement or
    // transaction start of the program, or by the retry timer. DbError while it still cannot go (a disk
    // still full).
    isc_db_handle stranded = 0;
    QTimer* strandedRetry = nullptr;
    void freeStranded();
};

struct Transaction::Impl {
    Transaction* self = nullptr;
    std::vector<Database*> dbs;
    QByteArray tpb;
    EndAction action = EndAction::Commit;
    int idleMs = 0;
    QTimer* timer = nullptr;
    engine::TrHandle handle;
    std::vector<Query*> openQueries; // closed by a hard commit or rollback
    bool written = false; // a statement wrote (or locked rows) since the start or the last commit/rollback

    isc_tr_handle* h() { return handle.ptr(); }
    bool active() const { return static_cast<bool>(handle); }
    bool holdsWrites() const { return active() && written; }
    void ensureStarted(Database* forDb); // starts if needed; forDb must take part
    void touch();                        // a statement ran: restart the idle timer
    void end(EndAction a, bool retaining);
    // The two-phase commit over several databases into st; true when it failed after every part was
    // prepared, the parts left in limbo and the databases detached.
    bool commitParts(engine::Status& st);
    void endQuietly(EndAction a); // a, else a rollback; for destructors
    // A link is dead, or its database is let go (live): the handle goes. On a live link a handle whose
    // rollback fails is kept among the unfinished transactions.
    void dropLost(std::vector<QPointer<Query>>& closed, bool live = false);
    // A prepare failed: nothing is committed and the transaction goes. Its files are let go as after a
    // commit cut short when its rollback fails too (a full disk).
    void dropAfterFailedPrepare();
    void dropQueries(std::vector<QPointer<Query>>& closed); // the open queries, read again in the next one

    // A commit-retaining that met a full disk: rolled back at once, before anything else starts on its
    // attachments; when that fails too, letGoUnfinished. True when the commit had gone past the header
    // page (a file's next transaction number above nextBefore, as read before it): the engine then holds
    // the transaction as committed in its pages and writes that once the disk has room.
    bool rollBackAfterFailedCommit(const std::vector<long>& nextBefore);
    // A rollback that failed: the handle goes among the unfinished transactions and its files are let go
    // as after a commit cut short, so that nothing else runs on its attachment before it is rolled back
    // there; the next statement attaches anew.
    void letGoUnfinished();
};

// Transactions whose rollback failed on a live link: ended before their databases' stranded attachments
// can go (the engine refuses to detach from a running transaction).
struct UnfinishedTransaction {
    isc_tr_handle handle = 0;
    std::vector<Database::Impl*> dbs;
};
std::vector<UnfinishedTransaction>& unfinishedTransactions();

// Lets go of every database's stranded attachment that can go now; the others wait for the next try.
void freeStrandedAttachments();

} // namespace platform::db
