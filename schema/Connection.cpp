/*
 * Ties one database file to one transaction that rolls back by default, so work is kept only when
 * close() commits it; the destructor detaches without committing and only reports a failure.
 */
#include "schema/Connection.h"

#include "platform/db/Error.h"
#include <QDebug>

namespace schema {

Connection::Connection(const QString& path) {
    db_.setDatabaseName(path);
    db_.setSqlDialect(1);
    tr_.setDefaultDatabase(&db_);
    tr_.setDefaultAction(platform::db::EndAction::Rollback);
    db_.setDefaultTransaction(&tr_);
}

Connection::~Connection() {
    // A destructor must not throw: a failing detach is only reported.
    try {
        db_.disconnect();
    } catch (const std::exception& e) {
        qWarning("closing %s: %s", qPrintable(db_.databaseName()), e.what());
    }
}

void Connection::commitRetaining() {
    tr_.commitRetaining();
}

void Connection::close() {
    // Commits only when a transaction is open, so closing an unused connection does not start one.
    if (tr_.inTransaction())
        tr_.commit();
    db_.disconnect();
}

} // namespace schema
