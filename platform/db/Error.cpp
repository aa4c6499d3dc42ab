/*
 * Composes DbError's text and sorts engine errors into the cases callers act on. Most tests go
 * through hasCode, which looks at the primary engine code and at every code of the status.
 * isLockConflict looks at the primary code alone. connectionProblem turns an attach error into a
 * cause for the user, testing engine codes before the system's error number.
 */
#include "platform/db/Error.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <ibase.h>

namespace platform::db {

namespace {
// Messages {"a","b"} with statement "select 1" give "a\nb\nselect 1"; with no messages the
// statement stands alone, with no leading newline.
QString compose(const QStringList& messages, const QString& statement) {
    QString text = messages.join(QLatin1Char('\n'));
    if (!statement.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += statement;
    }
    return text;
}
} // namespace

UsageError::UsageError(const QString& what) : std::logic_error(what.toStdString()) {}

DbError::DbError(QStringList messages, long sqlCode, long engineCode, QString statement,
                 std::vector<long> codes, int osError)
    : std::runtime_error(compose(messages, statement).toStdString()), messages_(std::move(messages)),
      sqlCode_(sqlCode), engineCode_(engineCode), statement_(std::move(statement)), codes_(std::move(codes)),
      osError_(osError) {}

bool DbError::hasCode(long code) const {
    return engineCode_ == code || std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

QString DbError::text() const {
    return QString::fromUtf8(what());
}

// Only the primary code counts here: an update conflict that appears only among the secondary
// codes is not a lock conflict.
bool isLockConflict(const DbError& e) {
    return e.engineCode() == isc_lock_conflict || e.engineCode() == isc_lock_timeout ||
           e.engineCode() == isc_deadlock || e.engineCode() == isc_update_conflict;
}

bool isConcurrentUpdate(const DbError& e) {
    // A lock time-out anywhere in the status rules it out, even when an update conflict is also
    // present.
    return e.hasCode(isc_update_conflict) && !e.hasCode(isc_lock_timeout);
}

bool isConnectionLost(const DbError& e) {
    static const long codes[] = {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                                 isc_conn_lost,     isc_att_shutdown, isc_shutdown};
    return std::any_of(std::begin(codes), std::end(codes), [&](long c) { return e.hasCode(c); });
}

bool isCommitUnconfirmed(const DbError& e) {
    // Only an error marked as raised by a commit can qualify; a lost link during any other call is
    // not unconfirmed.
    return e.raisedByCommit() && (isConnectionLost(e) || e.leftInLimbo() || e.committedUnwritten());
}

bool isInLimbo(const DbError& e) {
    return e.hasCode(isc_rec_in_limbo);
}

bool isEngineError(const DbError& e) {
    return e.engineCode() != 0 || !e.codes().empty();
}

bool isDiskFull(const std::exception& e) {
    // The message text is the fallback for exceptions that are not DbError and for a DbError that
    // carries no system error number.
    if (const auto* db = dynamic_cast<const DbError*>(&e); db && db->osError() == ENOSPC)
        return true;
    return QString::fromUtf8(e.what()).contains(QLatin1String("No space left on device"));
}

} // namespace platform::db

namespace platform::db {

// First match wins: an error carrying both isc_login and isc_network_error is reported as
// ServerNotAnswering.
ConnectionProblem connectionProblem(const DbError& e) {
    if (e.hasCode(isc_already_opened))
        return ConnectionProblem::OpenedByAnotherProgram;
    if (e.hasCode(isc_network_error) || e.hasCode(isc_net_connect_err))
        return ConnectionProblem::ServerNotAnswering;
    if (e.hasCode(isc_login))
        return ConnectionProblem::LoginRefused;
    if (isInLimbo(e))
        return ConnectionProblem::UnsettledTransaction;
    // A file it may read but not write the engine opens read-only, and then refuses the attachment
    // ("no permission for read-write access to database"), with no system error to tell by.
    if (e.hasCode(isc_no_priv))
        return ConnectionProblem::ReadOnly;
    // Reached only when none of the engine codes above matched.
    switch (e.osError()) {
    case ENOENT:
        return ConnectionProblem::FileMissing;
    case EROFS:
        return ConnectionProblem::ReadOnly;
    case EACCES:
    case EPERM:
        return ConnectionProblem::NoPermission;
    case ENOSPC:
    case EDQUOT:
        return ConnectionProblem::DiskFull;
    default:
        return ConnectionProblem::Other;
    }
}

} // namespace platform::db
