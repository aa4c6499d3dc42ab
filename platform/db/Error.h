// The two kinds of error of the database layer: misuse of the layer, and an error of the engine.
#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace platform::db {

// The layer was used wrongly (unknown field, parameter or column, query not open ...).
class UsageError : public std::logic_error {
public:
    explicit UsageError(const QString& what);
};

// An error reported by the engine, or a value the layer refuses before it reaches the engine
// (a character that Shift-JIS cannot hold). what() is the text the forms show as it stands:
// every message line of the engine, then the statement.
class DbError : public std::runtime_error {
public:
    DbError(QStringList messages, long sqlCode, long engineCode, QString statement,
            std::vector<long> codes = {}, int osError = 0);
    const QStringList& messages() const { return messages_; }
    long sqlCode() const { return sqlCode_; }
    long engineCode() const { return engineCode_; }
    const QString& statement() const { return statement_; }
    const std::vector<long>& codes() const { return codes_; } // every engine code of the status
    bool hasCode(long code) const;
    int osError() const { return osError_; } // the system's error number the engine gave, else 0
    QString text() const;                    // what() as a QString
    // Raised by a commit (or commit-retaining): with a lost link, whether the server stored the work
    // before the link went is not known.
    bool raisedByCommit() const { return raisedByCommit_; }
    void markRaisedByCommit() { raisedByCommit_ = true; }
    // A commit over several databases that failed after every part was prepared: what was not committed
    // is left in limbo, and the settlement commits it.
    bool leftInLimbo() const { return leftInLimbo_; }
    void markLeftInLimbo() { leftInLimbo_ = true; }
    // A commit that failed after the engine had marked the work committed in its pages but before they
    // were written: stored once they are, which nothing here can undo.
    bool committedUnwritten() const { return committedUnwritten_; }
    void markCommittedUnwritten() { committedUnwritten_ = true; }

private:
    QStringList messages_;
    long sqlCode_;
    long engineCode_;
    QString statement_;
    std::vector<long> codes_;
    int osError_ = 0;
    bool raisedByCommit_ = false;
    bool leftInLimbo_ = false;
    bool committedUnwritten_ = false;
};

// Why a database could not be opened, for a message the user can act on.
enum class ConnectionProblem {
    FileMissing,
    OpenedByAnotherProgram, // an engine in another mode (a server, a tool) holds the file
    ServerNotAnswering,
    NoPermission,
    ReadOnly, // the file or its file system may not be written: the engine refused read-write access
    DiskFull,
    LoginRefused,
    UnsettledTransaction, // a dead program's transaction left in limbo could not be settled
    Other,
};
ConnectionProblem connectionProblem(const DbError& e);

// True when another transaction held the row or key longer than this one would wait (lock
// conflict, lock time-out, deadlock, update conflict).
bool isLockConflict(const DbError& e);
// True when the row was changed by a transaction that committed while this one waited for it: read
// again, the write may be tried again (a lock time-out is not this: it has waited long enough).
bool isConcurrentUpdate(const DbError& e);

// True when the link to the database went away under a running connection (the server stopped or
// restarted, the network cut, the attachment shut down): the connection is dead and is made again at
// the next statement; nothing of its running transaction was stored, unless the link went during
// its commit (isCommitUnconfirmed).
bool isConnectionLost(const DbError& e);
// True when the link went away during a commit: the server may have stored the work, or not. Also
// when a commit over several databases failed with its parts left in limbo: stored once settled; and
// when a commit failed with the work marked committed but not yet written.
bool isCommitUnconfirmed(const DbError& e);
// True when a record of a transaction left in limbo by a dead program stood in the way (or such a
// transaction could not be settled).
bool isInLimbo(const DbError& e);
// True when the error is the engine's (it carries an engine code), not a text of this layer.
bool isEngineError(const DbError& e);

// True when the engine could not write because the disk is full (ENOSPC in the status, or the
// system's text of it).
bool isDiskFull(const std::exception& e);

} // namespace platform::db
