// A database connection and the transactions over one or more databases.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QTimer;

namespace platform::db {

class Query;
class Transaction;

// One database file (plain path: embedded engine; "host:path": a server). Connects on first use.
class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    // Detaches; a transaction still running is rolled back (a program-long one is committed by
    // its owner's explicit close, see disconnect()).
    ~Database() override;

    void setDatabaseName(const QString& name); // refused (UsageError) while connected
    QString databaseName() const;
    void setSqlDialect(int dialect); // the dialect the program requests (1 or 3)
    int sqlDialect() const;
    int actualDialect() const; // the file's own dialect, read after attaching
    void setDefaultTransaction(Transaction* t);
    Transaction* defaultTransaction() const;

    // Forced writes: whether the engine writes each page through to the disk at once. The mode is
    // kept in the file's header and read on attach. Connected: the connection attaches again with
    // it (UsageError while one of its transactions runs; prepared queries prepare again);
    // otherwise with the next connect. Needs the owner's rights; DbError with the engine's text.
    void setForcedWrites(bool on);
    bool forcedWrites(); // as the file has it now (connects first)

    bool connected() const;
    // Attaches with connectionSettings(), then settles what a dead program left in limbo in the file
    // (Limbo.h); DbError with the engine's text, or why the limbo cannot be settled, on failure.
    void connect();
    // The explicit close: closes every open query of this database, ends its transactions with
    // their default action (commit for the program-long ones) and detaches.
    void disconnect();

    // Runs after every attach, also a failed one. The client library installs its own SIGINT and
    // SIGTERM handlers on its first attach; a program that ends itself on those signals puts its
    // own back here.
    static void setAfterAttach(std::function<void()> fn);
    // When the client library's own handler gets SIGINT or SIGTERM it shuts its engine down under the
    // running program. This refuses that shutdown and calls onSignal instead, on the library's
    // thread: async-signal-safe work only.
    static void onClientSignal(void (*onSignal)());

    // Creates a new dialect-1 database file (character set NONE) and leaves it connected.
    static void createDatabase(const QString& path, Database& into);

    // Runs one statement outside any query (DDL, maintenance); uses the default transaction (or
    // one of its own when none is set). DDL takes effect when that transaction commits.
    void executeImmediate(const QString& sql);

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    friend class Transaction;
    friend class Query;
    std::unique_ptr<Impl> d;
};

enum class EndAction { Commit, Rollback }; // what happens to pending work when the connection closes

// A transaction over one or more databases; starts with the first statement.
class Transaction : public QObject {
    Q_OBJECT
public:
    explicit Transaction(QObject* parent = nullptr);
    ~Transaction() override; // an active transaction is rolled back, also during unwinding

    void setDefaultDatabase(Database* db); // the database the transaction is set up for: joins it
    void addDatabase(Database* db);        // one transaction may span several databases
    const std::vector<Database*>& databases() const;
    // Transaction parameters by their usual names: "read_committed", "rec_version", "nowait",
    // "concurrency", "wait", "read", "write", and "lock_timeout=<seconds>" (with wait). Empty: the
    // server's defaults.
    void setParams(const QStringList& params);
    // What the explicit close (Database::disconnect, the idle timer) does with pending work; Commit
    // unless set. Destruction always rolls back.
    void setDefaultAction(EndAction a);
    // Ends the transaction with its default action (a commit unless set) when no statement ran
    // for this long; 0 = off. The next statement starts a new transaction. Needs an event loop.
    void setIdleTimer(int milliseconds);

    bool inTransaction() const;
    void startTransaction(); // connects its databases; nothing when running
    // commit and rollback close the open queries of the transaction first; the retaining forms
    // keep the transaction and its queries open. With no transaction running they do nothing.
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    // Before a write: asks each attached database whether its link still answers, and lets a dead one
    // go (a server restarted while the program sat idle), so that the write's first statement attaches
    // again instead of failing on the old link. Nothing while this transaction, or another over the same
    // databases, holds writes: those went with a lost link and the write must meet that. DbError for
    // another error of the question.
    void checkLinks();

    struct Impl;
    Impl* impl() const { return d.get(); }

private:
    friend class Query;
    std::unique_ptr<Impl> d;
};

// A program's normal close: each database disconnects in turn, so its program-long transactions
// commit their pending work; all are tried, then the first error is raised.
void closeConnections(const std::vector<Database*>& databases);
// A data module's destructor: its normal close, except while an exception unwinds, which is no
// normal close (the transactions then roll back what is pending as they are destroyed). A destructor
// must not throw: a failed close is logged.
void closeUnlessUnwinding(const std::function<void()>& close);

// Parameters of a program-long transaction shared by several workstations: read committed, record
// version, so each statement sees what others committed; waiting on a row or key another
// workstation holds, but at most kLockTimeoutSeconds, after which the statement fails with a lock
// time-out (a clear message, never a hang). Waiting (not no-wait) lets two saves of the same new
// number meet as a duplicate key once the first commits, which insertNumbered then retries.
inline constexpr int kLockTimeoutSeconds = 10;
QStringList programLongParams();

// Splits a connection string into the server's prefix ("host/port:", empty for the embedded engine)
// and the file's path on that side.
std::pair<QString, QString> splitServer(const QString& name);

// A data module's database with its program-long transaction: both named as the data module names
// them, the dialect the program requests, the transaction the database's default, read committed
// (programLongParams) and committed by the normal close.
void setUpProgramLong(Database& db, const QString& dbName, Transaction& tr, const QString& trName, int dialect);

} // namespace platform::db
