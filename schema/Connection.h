// One database file opened with its own transaction, for setup work and tests: the work is
// committed by close(); a connection destroyed without close() rolls its work back.
#pragma once
#include "platform/db/Database.h"
#include <QString>

namespace schema {

class Connection {
public:
    explicit Connection(const QString& path); // names the file; attaches on first use
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    platform::db::Database& db() { return db_; }
    platform::db::Transaction& tr() { return tr_; }
    void commitRetaining();
    void close(); // commits the pending work and detaches

private:
    platform::db::Database db_;
    platform::db::Transaction tr_;
};

} // namespace schema
