#include "platform/db/Database.h"

#include "platform/db/EngineConfig.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/Settings.h"
#include "platform/db/Text.h"

#include <QDebug>
#include <algorithm>
#include <exception>
#include <utility>

namespace platform::db {

using engine::Status;

namespace {

void addDpbString(QByteArray& dpb, char item, const QByteArray& value) {
    if (value.size() > 255)
        throw UsageError(QStringLiteral("connection parameter longer than 255 bytes"));
    dpb += item;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

void addDpbInt(QByteArray& dpb, char item, qint32 value) {
    dpb += item;
    dpb += char(4);
    for (int i = 0; i < 4; ++i)
        dpb += static_cast<char>((value >> (8 * i)) & 0xff);
}

QString quoted(QString s) {
    return s.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// isc_start_multiple's entry per database, laid out as the client library reads it.
struct Teb {
    isc_db_handle* db;
    int tpbLength;
    const char* tpb;
};

} // namespace

// --- Database ---------------------------------------------------------------------------------

namespace {
// Every database of the process: a server that went away took all of its connections with it.
std::vector<Database::Impl*>& allDatabases() {
    static std::vector<Database::Impl*> all;
    return all;
}
} // namespace

std::pair<QString, QString> splitServer(const QString& name) {
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0 || name.startsWith(QLatin1Char('/')))
        return {QString(), name};
    return {name.left(colon + 1), name.mid(colon + 1)};
}

namespace {
// dbs and every database reached through the same server as one of them: a link that goes takes them all.
std::vector<Database::Impl*> peersOf(const std::vector<Database*>& dbs) {
    std::vector<Database::Impl*> peers;
    for (Database* db : dbs) {
        if (!db)
            continue;
        const QString server = splitServer(db->databaseName()).first;
        for (Database::Impl* other : allDatabases()) {
            const bool peer = other == db->impl() || (!server.isEmpty() && splitServer(other->name).first == server);
            if (peer && std::find(peers.begin(), peers.end(), other) == peers.end())
                peers.push_back(other);
        }
    }
    return peers;
}
} // namespace

bool writesPendingOver(const std::vector<Database*>& dbs) {
    for (Database::Impl* d : peersOf(dbs))
        for (Transaction* t : d->trs)
            if (t->impl()->holdsWrites())
                return true;
    return false;
}

void noteLost(const DbError& e, const std::vector<Database*>& dbs) {
    if (!isConnectionLost(e))
        return;
    std::vector<Database::Impl*> dead = peersOf(dbs);
    std::erase_if(dead, [](Database::Impl* d) { return !d->handle; });
    if (dead.empty())
        return;
    qWarning().noquote() << "connection lost:" << e.messages().join(QLatin1Char(' '));
    // Every handle first, the signals after: a form that reads on a closed signal meets no half-gone link.
    std::vector<QPointer<Query>> closed;
    for (Database::Impl* d : dead)
        d->dropLost(closed);
    for (const QPointer<Query>& q : closed)
        if (q)
            detail::signalClosed(q);
}

void noteLost(const DbError& e, Database* db) {
    noteLost(e, std::vector<Database*>{db});
}

std::vector<UnfinishedTransaction>& unfinishedTransactions() {
    static std::vector<UnfinishedTransaction> all;
    return all;
}

namespace {
// Every query and transaction of d goes as with a lost link; see Transaction::Impl::dropLost.
void dropQueriesAndTransactions(Database::Impl& d, std::vector<QPointer<Query>>& closed, bool live) {
    for (Query* q : std::vector<Query*>(d.prepared))
        if (detail::dropLost(q))
            closed.emplace_back(q);
    for (Transaction* t : d.trs)
        t->impl()->dropLost(closed, live);
    d.actualDialect = 0;
}

// The databases of a transaction whose end was cut short are let go, everything of the program on them.
void letGoAll(const std::vector<Database*>& dbs) {
    std::vector<QPointer<Query>> closed;
    for (Database* db : dbs)
        db->impl()->letGo(closed);
    for (const QPointer<Query>& q : closed)
        if (q)
            detail::signalClosed(q);
}

// The number the file gives its next transaction, as this attachment sees the header page; 0 when the
// engine cannot tell (a header page it could not write).
long nextTransaction(isc_db_handle* db) {
    Status st;
    const char items[] = {isc_info_next_transaction, isc_info_end};
    char buf[32] = {};
    isc_database_info(st.sv, db, sizeof items, items, sizeof buf, buf);
    return st.failed() ? 0 : engine::infoItem(buf, isc_info_next_transaction, 0);
}

bool linkLost(const Status& st) {
    try {
        engine::check(st, {});
    } catch (const DbError& e) {
        return isConnectionLost(e);
    }
    return false;
}

// How soon a stranded attachment is tried again while the program sits idle.
constexpr int kStrandedRetryMs = 2000;
} // namespace

void Database::Impl::dropLost(std::vector<QPointer<Query>>& closed) {
    dropQueriesAndTransactions(*this, closed, false);
    // The client library frees a handle whose link is dead when asked to release it; it answers with
    // an error at once, which nobody needs.
    handle.reset();
}

void Database::Impl::letGo(std::vector<QPointer<Query>>& closed) {
    dropQueriesAndTransactions(*this, closed, true);
    if (!handle)
        return;
    stranded = handle.get();
    handle.release();
    try {
        freeStranded();
    } catch (const DbError& e) {
        qWarning().noquote() << "letting go of" << name << "after a commit cut short failed, tried again later:"
                             << e.text();
    }
}

void Database::Impl::freeStranded() {
    if (!stranded)
        return;
    Status st;
    auto& unfinished = unfinishedTransactions();
    for (auto it = unfinished.begin(); it != unfinished.end() && !st.failed();) {
        if (std::find(it->dbs.begin(), it->dbs.end(), this) == it->dbs.end()) {
            ++it;
            continue;
        }
        Status rolledBack;
        isc_rollback_transaction(rolledBack.sv, &it->handle);
        if (!rolledBack.failed())
            it = unfinished.erase(it);
        else
            std::copy(std::begin(rolledBack.sv), std::end(rolledBack.sv), std::begin(st.sv)); // tried again later
    }
    if (!st.failed())
        isc_detach_database(st.sv, &stranded);
    try {
        engine::check(st, {});
    } catch (const DbError& e) {
        if (!isConnectionLost(e)) {
            if (!strandedRetry) {
                strandedRetry = new QTimer(self);
                strandedRetry->setSingleShot(true);
                QObject::connect(strandedRetry, &QTimer::timeout, self, [this] {
                    try {
                        freeStranded();
                    } catch (const DbError&) {
                        // started again: the next try, or the next action, says it
                    }
                });
            }
            strandedRetry->start(kStrandedRetryMs);
            throw;
        }
        // The link went with everything on it: the client library has freed the handles.
        std::erase_if(unfinished, [this](const UnfinishedTransaction& u) {
            return std::find(u.dbs.begin(), u.dbs.end(), this) != u.dbs.end();
        });
    }
    stranded = 0;
    if (strandedRetry)
        strandedRetry->stop();
}

namespace {
// Transactions the program started, the settlement's own aside: once one ran, another program may have
// taken numbers in a file since this one attached it, and its counter as found tells nothing any more.
quint64 programTransactionsStarted = 0;
} // namespace

qint64 lastNumberFoundAtAttach(const QString& name) {
    qint64 lowest = 0;
    for (const Database::Impl* d : allDatabases())
        if (d->name == name && d->handle && d->lastAtAttach > 0 && d->attachedAfter == programTransactionsStarted &&
            (lowest == 0 || d->lastAtAttach < lowest))
            lowest = d->lastAtAttach;
    return lowest;
}

void freeStrandedAttachments() {
    for (Database::Impl* d : std::vector<Database::Impl*>(allDatabases())) {
        try {
            d->freeStranded();
        } catch (const DbError&) {
            // still held: its own next attach says why
        }
    }
}

void Transaction::Impl::dropLost(std::vector<QPointer<Query>>& closed, bool live) {
    if (!active())
        return;
    dropQueries(closed);
    // Rolls back: on a dead link the server has already done so; a part on a live link goes the same way.
    if (live) {
        Status st;
        isc_rollback_transaction(st.sv, h());
        if (st.failed()) {
            UnfinishedTransaction u{handle.get(), {}};
            for (Database* db : dbs)
                u.dbs.push_back(db->impl());
            unfinishedTransactions().push_back(std::move(u));
        }
        handle.release();
    } else {
        handle.reset();
    }
    if (timer)
        timer->stop();
}

void Transaction::Impl::dropQueries(std::vector<QPointer<Query>>& closed) {
    for (Query* q : std::vector<Query*>(openQueries))
        if (detail::dropLost(q))
            closed.emplace_back(q);
    openQueries.clear();
}

bool Transaction::Impl::rollBackAfterFailedCommit(const std::vector<long>& nextBefore) {
    // Rolled back at once, before anything else runs on the attachment: the engine does not survive a
    // rollback of it after another transaction has started there.
    Status st;
    isc_rollback_transaction(st.sv, h());
    if (!st.failed() || linkLost(st)) {
        handle.release();
        if (timer)
            timer->stop();
        std::vector<QPointer<Query>> closed;
        dropQueries(closed);
        for (const QPointer<Query>& q : closed)
            if (q)
                detail::signalClosed(q);
        return false;
    }
    qWarning().noquote() << "rolling back a transaction whose commit failed failed, tried again once it can be:"
                         << st.code();
    // A commit writes its pages, then the header (the next transaction's number), then its own state: past
    // the header, the engine holds it committed and writes that once it can, and no rollback undoes it.
    bool committed = false;
    for (std::size_t i = 0; i < nextBefore.size() && i < dbs.size(); ++i)
        committed = committed || (nextBefore[i] > 0 && nextTransaction(dbs[i]->impl()->h()) > nextBefore[i]);
    letGoUnfinished();
    return committed;
}

void Transaction::Impl::letGoUnfinished() {
    // Nothing else may run on its attachment before it is rolled back (the engine stops on a rollback
    // that comes after another transaction started there, and on one left to its own shutdown): the
    // attachment is let go with it as after a commit cut short, the rollback tried again there alone
    // once the disk has room, then the attachment detached. The next statement attaches anew.
    std::vector<QPointer<Query>> closed;
    dropQueries(closed);
    UnfinishedTransaction u{handle.get(), {}};
    for (Database* db : dbs)
        u.dbs.push_back(db->impl());
    unfinishedTransactions().push_back(std::move(u));
    handle.release();
    if (timer)
        timer->stop();
    letGoAll(dbs);
    for (const QPointer<Query>& q : closed)
        if (q)
            detail::signalClosed(q);
}

namespace {
std::function<void()>& afterAttach() {
    static std::function<void()> fn;
    return fn;
}
} // namespace

void Database::setAfterAttach(std::function<void()> fn) {
    afterAttach() = std::move(fn);
}

namespace {
void (*clientSignal)() = nullptr;

int refuseSignalShutdown(const int reason, const int mask, void*) {
    if (reason != fb_shutrsn_signal || !(mask & fb_shut_confirmation))
        return 0;
    if (clientSignal)
        clientSignal();
    return 1; // the engine stays: the program ends itself
}
} // namespace

void Database::onClientSignal(void (*onSignal)()) {
    const bool first = clientSignal == nullptr;
    clientSignal = onSignal;
    if (first) {
        useSharedEngineConfig();
        Status st;
        fb_shutdown_callback(st.sv, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    }
}

void closeConnections(const std::vector<Database*>& databases) {
    std::exception_ptr first;
    for (Database* db : databases) {
        try {
            db->disconnect();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void closeUnlessUnwinding(const std::function<void()>& close) {
    if (std::uncaught_exceptions() > 0)
        return;
    try {
        close();
    } catch (const std::exception& e) {
        qWarning().noquote() << "closing the databases failed:" << e.what();
    }
}

QStringList programLongParams() {
    return {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("wait"),
            QStringLiteral("lock_timeout=%1").arg(kLockTimeoutSeconds)};
}

void setUpProgramLong(Database& db, const QString& dbName, Transaction& tr, const QString& trName, int dialect) {
    db.setObjectName(dbName);
    tr.setObjectName(trName);
    db.setSqlDialect(dialect);
    tr.setDefaultDatabase(&db);
    tr.setDefaultAction(EndAction::Commit);
    tr.setParams(programLongParams());
    db.setDefaultTransaction(&tr);
}

Transaction* Database::Impl::transaction() {
    if (defaultTr)
        return defaultTr;
    if (!ownTr) {
        ownTr = new Transaction(self);
        ownTr->addDatabase(self);
    }
    return ownTr;
}

namespace {

// One integer item of isc_database_info; `fallback` when the engine does not give it.
long databaseInfo(isc_db_handle* db, char item, long fallback) {
    Status st;
    const char items[] = {item, isc_info_end};
    char buf[32] = {};
    isc_database_info(st.sv, db, sizeof items, items, sizeof buf, buf);
    engine::check(st, {});
    return engine::infoItem(buf, item, fallback);
}

} // namespace

void Database::Impl::attach(isc_db_handle* into, std::optional<bool> forceWrite) {
    useSharedEngineConfig();
    const ConnectionSettings cs = connectionSettings();
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    addDpbString(dpb, isc_dpb_user_name, toCp932(cs.user));
    addDpbString(dpb, isc_dpb_password, toCp932(cs.password));
    addDpbString(dpb, isc_dpb_lc_ctype, "NONE");
    addDpbInt(dpb, isc_dpb_sql_dialect, dialect);
    if (forceWrite)
        addDpbInt(dpb, isc_dpb_force_write, *forceWrite ? 1 : 0);
    const QByteArray path = name.toLocal8Bit();
    Status st;
    isc_attach_database(st.sv, static_cast<short>(path.size()), path.constData(), into,
                        static_cast<short>(dpb.size()), dpb.constData());
    if (afterAttach())
        afterAttach()();
    if (st.failed()) {
        *into = 0;
        engine::raise(st, {}, cs.password);
    }
}

void Database::Impl::readDialect() {
    actualDialect = static_cast<int>(databaseInfo(h(), isc_info_db_sql_dialect, 1));
}

void Database::Impl::closeQueriesAndTransactions(bool quiet) {
    for (Query* q : std::vector<Query*>(prepared))
        detail::releaseStatement(q);
    for (Transaction* t : std::vector<Transaction*>(trs)) {
        if (t->impl()->active()) {
            if (quiet)
                t->impl()->endQuietly(EndAction::Rollback);
            else
                t->impl()->end(t->impl()->action, false);
        }
    }
}

Database::Database(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    d->self = this;
    allDatabases().push_back(d.get());
}

Database::~Database() {
    eraseOne(allDatabases(), d.get());
    d->closeQueriesAndTransactions(true);
    d->handle.reset();
    try {
        d->freeStranded();
    } catch (const DbError& e) {
        qWarning().noquote() << "a part left in limbo stays held until the program ends:" << d->name << e.text();
    }
    delete d->strandedRetry;
    for (UnfinishedTransaction& u : unfinishedTransactions())
        eraseOne(u.dbs, d.get());
    for (Transaction* t : d->trs)
        eraseOne(t->impl()->dbs, this);
}

void Database::setDatabaseName(const QString& name) {
    if (connected())
        throw UsageError(QStringLiteral("the database name cannot change while connected: %1").arg(d->name));
    d->name = name;
}

QString Database::databaseName() const {
    return d->name;
}
void Database::setSqlDialect(int dialect) {
    d->dialect = dialect;
}
int Database::sqlDialect() const {
    return d->dialect;
}
int Database::actualDialect() const {
    return d->actualDialect;
}

void Database::setDefaultTransaction(Transaction* t) {
    d->defaultTr = t;
    if (t)
        t->addDatabase(this);
}

Transaction* Database::defaultTransaction() const {
    return d->defaultTr;
}
bool Database::connected() const {
    return static_cast<bool>(d->handle);
}

void Database::connect() {
    if (connected())
        return;
    // Never beside an attachment of this program that still holds a part of the file: the settlement
    // would wait for it.
    for (Database::Impl* other : std::vector<Database::Impl*>(allDatabases()))
        if (other == d.get() || other->name == d->name)
            other->freeStranded();
    d->attach(d->h(), d->forcedWrites);
    d->forcedWrites.reset();
    d->readDialect();
    if (!d->settlesLimbo)
        return;
    // Before the settlement's own reads take numbers in the file.
    try {
        d->lastAtAttach = lastTransactionNumber(d->h());
        d->attachedAfter = programTransactionsStarted;
    } catch (const DbError& e) {
        d->handle.reset();
        d->actualDialect = 0;
        throw;
    }
    // Before anything reads the file: a record of a transaction left in limbo fails every scan.
    d->settling = true;
    try {
        settleLimbo(*this);
    } catch (...) {
        d->settling = false;
        d->handle.reset();
        d->actualDialect = 0;
        throw;
    }
    d->settling = false;
}

void Database::setForcedWrites(bool on) {
    d->forcedWrites = on;
    if (!connected())
        return;
    // The engine reads the mode on attach, into that attachment alone (each attachment has its
    // own view of the file in Classic mode): this connection attaches again.
    for (Transaction* t : d->trs)
        if (t->impl()->active())
            throw UsageError(
                QStringLiteral("forced writes cannot change while a transaction runs: %1").arg(d->name));
    disconnect();
    connect();
}

bool Database::forcedWrites() {
    connect();
    return databaseInfo(d->h(), isc_info_forced_writes, 0) != 0;
}

void Database::disconnect() {
    try {
        d->closeQueriesAndTransactions(false);
        if (!connected())
            return;
        Status st;
        isc_detach_database(st.sv, d->h());
        engine::check(st, {});
    } catch (const DbError& e) {
        // A dead link has nothing left to close: the server rolled back what was pending (a write
        // is committed with its click, so that is nothing confirmed), and the program can end.
        if (!isConnectionLost(e))
            throw;
        noteLost(e, this);
        qWarning().noquote() << "closed without its connection:" << d->name;
    }
    d->actualDialect = 0;
}

void Database::createDatabase(const QString& path, Database& into) {
    into.disconnect();
    useSharedEngineConfig();
    const ConnectionSettings cs = connectionSettings();
    const QString shown = QStringLiteral("CREATE DATABASE '%1'").arg(quoted(path));
    const QByteArray sql = "CREATE DATABASE '" + quoted(path).toLocal8Bit() + "' USER '" +
                           toCp932(quoted(cs.user)) + "' PASSWORD '" + toCp932(quoted(cs.password)) +
                           "' DEFAULT CHARACTER SET NONE";
    Status st;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    isc_dsql_execute_immediate(st.sv, &db, &tr, static_cast<unsigned short>(sql.size()), sql.constData(), 1,
                               nullptr);
    if (st.failed())
        engine::raise(st, shown, cs.password);
    into.impl()->name = path;
    *into.impl()->h() = db;
    into.impl()->readDialect();
    if (const std::optional<bool> pending = std::exchange(into.impl()->forcedWrites, std::nullopt))
        into.setForcedWrites(*pending);
}

void Database::executeImmediate(const QString& sql) {
    Transaction* t = d->transaction();
    t->impl()->ensureStarted(this);
    const QByteArray bytes = engine::statementBytes(sql, sql);
    Status st;
    isc_dsql_execute_immediate(st.sv, d->h(), t->impl()->h(), static_cast<unsigned short>(bytes.size()),
                               bytes.constData(), static_cast<unsigned short>(d->actualDialect), nullptr);
    noticingLoss({this}, [&] { engine::check(st, sql); });
    t->impl()->written = true;
    t->impl()->touch();
}

// --- Transaction ------------------------------------------------------------------------------

void Transaction::Impl::ensureStarted(Database* forDb) {
    if (!active()) {
        self->addDatabase(forDb);
        self->startTransaction();
        return;
    }
    if (forDb && std::find(dbs.begin(), dbs.end(), forDb) == dbs.end())
        throw UsageError(
            QStringLiteral("database %1 is not part of the running transaction").arg(forDb->databaseName()));
}

void Transaction::Impl::touch() {
    if (idleMs > 0 && timer && active())
        timer->start(idleMs);
}

void Transaction::Impl::end(EndAction a, bool retaining) {
    if (!active())
        return;
    if (!retaining)
        for (Query* q : std::vector<Query*>(openQueries))
            detail::closeQuery(q);
    Status st;
    bool leftInLimbo = false;
    std::vector<long> nextBefore;
    if (a == EndAction::Commit) {
        // What tells a failed commit that got past the header (see rollBackAfterFailedCommit).
        if (retaining && written)
            for (Database* db : dbs)
                nextBefore.push_back(nextTransaction(db->impl()->h()));
        if (retaining)
            isc_commit_retaining(st.sv, h());
        else if (dbs.size() > 1)
            leftInLimbo = commitParts(st);
        else
            isc_commit_transaction(st.sv, h());
    } else {
        if (retaining)
            isc_rollback_retaining(st.sv, h());
        else
            isc_rollback_transaction(st.sv, h());
    }
    noticingLoss(dbs, [&] {
        try {
            engine::check(st, {});
        } catch (DbError& e) {
            if (a == EndAction::Commit)
                e.markRaisedByCommit();
            if (leftInLimbo)
                e.markLeftInLimbo();
            // A commit-retaining that met a full disk ends the transaction: kept, it would carry the
            // click's rows into the next commit. A rollback that failed is tried again only on its own
            // attachment, once nothing else runs there.
            if (a == EndAction::Commit && retaining && isDiskFull(e)) {
                if (rollBackAfterFailedCommit(nextBefore))
                    e.markCommittedUnwritten();
            } else if (a == EndAction::Rollback && !isConnectionLost(e)) {
                letGoUnfinished();
            }
            throw;
        }
    });
    if (retaining)
        touch();
    else if (timer)
        timer->stop();
}

bool Transaction::Impl::commitParts(Status& st) {
    // The client library's commit prepares every part, then commits them one by one; prepared first
    // here, a failure is known to come before or after the point where the outcome is commit.
    isc_prepare_transaction(st.sv, h());
    if (st.failed()) {
        dropAfterFailedPrepare();
        return false;
    }
    isc_commit_transaction(st.sv, h());
    if (!st.failed())
        return false;
    // A part's commit failed with every part prepared, some perhaps committed: a rollback would undo
    // the rest against those. The parts left go undecided into limbo, which the settlement commits.
    Status released;
    fb_disconnect_transaction(released.sv, h());
    if (released.failed())
        qWarning().noquote() << "letting go of a transaction in limbo failed:" << released.code();
    handle.release();
    // The engine keeps a prepared part with the attachment that prepared it and makes every reader wait
    // for that attachment: detached, the part is left to the settlement at the next attach. All else the
    // program held on the file goes as with a lost link: ending it would meet what cut the commit (a
    // full disk) and leave it running on a file no longer attached.
    letGoAll(dbs);
    return true;
}

void Transaction::Impl::dropAfterFailedPrepare() {
    // Some parts may be prepared, and the engine makes every reader of their records wait for them: the
    // transaction goes back at once, also after a lost link (whose handles the library frees).
    Status st;
    isc_rollback_transaction(st.sv, h());
    if (!st.failed() || linkLost(st)) {
        handle.release();
        return;
    }
    // What refused the prepare refuses the rollback too: it is tried again before its files can be let go.
    qWarning().noquote() << "rolling back a transaction whose prepare failed failed:" << st.code();
    letGoUnfinished();
}

void Transaction::Impl::endQuietly(EndAction a) {
    try {
        end(a, false);
    } catch (const DbError& e) {
        // Nobody to tell (a destructor): leave a trace and roll back what could not be ended.
        qWarning().noquote() << "transaction end failed:" << e.text();
        handle.reset();
        openQueries.clear();
    }
}

Transaction::Transaction(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    d->self = this;
}

Transaction::~Transaction() {
    // Work nobody committed explicitly is not stored: an object going away during unwinding must
    // not commit half of a write.
    d->endQuietly(EndAction::Rollback);
    for (Database* db : d->dbs) {
        eraseOne(db->impl()->trs, this);
        if (db->impl()->defaultTr == this)
            db->impl()->defaultTr = nullptr;
        if (db->impl()->ownTr == this)
            db->impl()->ownTr = nullptr;
    }
}

void Transaction::setDefaultDatabase(Database* db) {
    addDatabase(db);
}

void Transaction::addDatabase(Database* db) {
    if (!db || std::find(d->dbs.begin(), d->dbs.end(), db) != d->dbs.end())
        return;
    if (d->active())
        throw UsageError(
            QStringLiteral("a database cannot join a running transaction: %1").arg(db->databaseName()));
    d->dbs.push_back(db);
    db->impl()->trs.push_back(this);
}

const std::vector<Database*>& Transaction::databases() const {
    return d->dbs;
}

void Transaction::setParams(const QStringList& params) {
    static const struct {
        const char* name;
        char code;
    } known[] = {
        {"read_committed", isc_tpb_read_committed},
        {"rec_version", isc_tpb_rec_version},
        {"no_rec_version", isc_tpb_no_rec_version},
        {"nowait", isc_tpb_nowait},
        {"wait", isc_tpb_wait},
        {"concurrency", isc_tpb_concurrency},
        {"consistency", isc_tpb_consistency},
        {"read", isc_tpb_read},
        {"write", isc_tpb_write},
    };
    QByteArray tpb;
    for (QString p : params) {
        p = p.trimmed().toLower();
        if (p.startsWith(QLatin1String("isc_tpb_")))
            p = p.mid(8);
        if (p.startsWith(QLatin1String("lock_timeout="))) {
            bool ok = false;
            const int seconds = p.mid(13).toInt(&ok);
            if (!ok || seconds <= 0)
                throw UsageError(QStringLiteral("invalid lock time-out: %1").arg(p));
            tpb += char(isc_tpb_lock_timeout);
            tpb += char(4);
            for (int i = 0; i < 4; ++i)
                tpb += static_cast<char>((seconds >> (8 * i)) & 0xff);
            continue;
        }
        const auto* it = std::find_if(std::begin(known), std::end(known),
                                      [&](const auto& k) { return p == QLatin1String(k.name); });
        if (it == std::end(known))
            throw UsageError(QStringLiteral("unknown transaction parameter: %1").arg(p));
        tpb += it->code;
    }
    if (!tpb.isEmpty())
        tpb.prepend(char(isc_tpb_version3));
    d->tpb = tpb;
}

void Transaction::setDefaultAction(EndAction a) {
    d->action = a;
}

void Transaction::setIdleTimer(int milliseconds) {
    d->idleMs = std::max(0, milliseconds);
    if (d->idleMs == 0) {
        if (d->timer)
            d->timer->stop();
        return;
    }
    if (!d->timer) {
        d->timer = new QTimer(this);
        d->timer->setSingleShot(true);
        QObject::connect(d->timer, &QTimer::timeout, this, [this] {
            try {
                d->end(d->action, false);
            } catch (const DbError& e) {
                // A timer has no caller to throw to; the transaction stays open and the next
                // explicit commit reports the same error.
                qWarning().noquote() << "idle commit failed:" << e.text();
            }
        });
    }
    d->touch();
}

bool Transaction::inTransaction() const {
    return d->active();
}

void Transaction::startTransaction() {
    if (d->active())
        return;
    if (d->dbs.empty())
        throw UsageError(QStringLiteral("the transaction has no database"));
    freeStrandedAttachments();
    for (Database* db : d->dbs)
        db->connect();
    std::vector<Teb> tebs;
    for (Database* db : d->dbs)
        tebs.push_back({db->impl()->h(), static_cast<int>(d->tpb.size()),
                        d->tpb.isEmpty() ? nullptr : d->tpb.constData()});
    Status st;
    d->written = false;
    isc_start_multiple(st.sv, d->h(), static_cast<short>(tebs.size()), tebs.data());
    if (st.failed()) {
        d->handle.release();
        noticingLoss(d->dbs, [&] { engine::raise(st, {}); });
    }
    d->touch();
    // The settlement's own reads while a file is opened read nothing else: the lists wait until it is open.
    if (std::any_of(d->dbs.begin(), d->dbs.end(),
                    [](Database* db) { return db->impl()->settling || !db->impl()->settlesLimbo; }))
        return;
    ++programTransactionsStarted;
    detail::reopenLost(this);
}

void Transaction::commit() {
    d->end(EndAction::Commit, false);
}
void Transaction::commitRetaining() {
    d->end(EndAction::Commit, true);
    d->written = false;
}
void Transaction::rollback() {
    d->end(EndAction::Rollback, false);
}
void Transaction::rollbackRetaining() {
    d->end(EndAction::Rollback, true);
    d->written = false;
}

void Transaction::checkLinks() {
    if (writesPendingOver(d->dbs))
        return;
    for (Database* db : std::vector<Database*>(d->dbs)) {
        if (!db->connected())
            continue;
        Status st;
        fb_ping(st.sv, db->impl()->h());
        if (!st.failed())
            continue;
        try {
            engine::raise(st, {});
        } catch (const DbError& e) {
            if (!isConnectionLost(e))
                throw;
            noteLost(e, db);
        }
    }
}

} // namespace platform::db
