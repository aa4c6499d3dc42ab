// New row numbers taken as the highest stored number + 1, inside the inserting transaction, so that
// two workstations never store one number twice.
#pragma once
#include <QString>
#include <functional>
#include <vector>

namespace platform::db {

class Database;
class DbError;
class Transaction;

// A numbered column. Table and column names come from the program's own fixed lists, never from
// input: they are put into the statement text.
// A column of another database than the inserting transaction's is read in its own transaction tr
// (e.g. that database's program-long read-committed one).
struct NumberColumn {
    Database* db;
    QString table;
    QString column;
    Transaction* tr = nullptr; // nullptr: the inserting transaction
};

// The highest value over all the columns (0 when they hold none), read in tr: with a read-committed
// transaction this includes what other workstations have committed.
qint64 highestNumber(Transaction& tr, const std::vector<NumberColumn>& columns);

// True for the engine's primary/unique key and unique index violations.
bool isDuplicateKey(const DbError& e);

// Calls insert(number) with number = highestNumber(columns) + 1. When insert raises a duplicate key
// (another workstation stored that number first), the highest is read again and the next number is
// tried, up to `attempts` times; any other error, or the last clash, propagates. The failed statement
// is undone by the engine, the transaction stays usable. Returns the number that was stored; the
// caller commits.
int insertNumbered(Transaction& tr, const std::vector<NumberColumn>& columns,
                   const std::function<void(int number)>& insert, int attempts = 20);

// The same for a column without a unique key, in the inserting transaction's database: numbers are
// taken one workstation at a time. The rows holding the highest number are locked in tr before
// insert(highest + 1) runs, until the caller commits or rolls back; another workstation doing the
// same waits for that lock (tr's lock time-out) and, once this one has committed, reads the new
// highest. An empty column has no row to lock: the first number, 1, is not serialised.
int insertSerialised(Transaction& tr, const NumberColumn& column, const std::function<void(int number)>& insert,
                     int attempts = 20);

} // namespace platform::db
