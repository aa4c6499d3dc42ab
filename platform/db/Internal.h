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
    bool keepsUnended = false;     // the engine holds a transaction it could not roll back: no detach

    isc_db_handle* h() { return handle.ptr(); }
    Transaction* transaction(); // the default transaction, or an own one
    // Attaches `into` with the connection settings (and the forced-writes option when given).
    void attach(isc_db_handle* into, std::optional<bool> forceWrite);
    void readDialect();
    void closeQueriesAndTransactions(bool quiet); // quiet: roll back, errors only logged
    void dropLost(std::vector<QPointer<Query>>& closed); // the link is dead: let every handle go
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
    void dropLost(std::vector<QPointer<Query>>& closed); // a link is dead: let the handle go
    void dropQueries(std::vector<QPointer<Query>>& closed); // the open queries, read again in the next one

    // A commit the disk kept from finishing, or a rollback the engine could not finish: the transaction
    // is let go as a lost link's, its open queries read again in the next one. The handle is rolled back
    // later (unended: once a start or a close shows the disk has room) or never touched again (abandon:
    // the engine then holds it until the program ends, and its files are not detached).
    std::vector<engine::TrHandle> unended;
    void setAside(bool rollBackLater);
    void abandon(engine::TrHandle& h);
    void endUnended();
};

} // namespace platform::db
