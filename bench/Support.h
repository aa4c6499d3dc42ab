// What the benchmarks share besides the bare C API: a connection of the layer for filling the
// data, the care-record texts they store, the case report and the program frame.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QString>
#include <functional>

namespace bench {

// A connection of the database layer with its own default transaction.
struct LayerConnection {
    explicit LayerConnection(const QString& file);
    platform::db::Database db;
    platform::db::Transaction tr;
};

// A care record's text of about 100 characters of Japanese, varying with n.
QString careText(int n);

// Inserts care records as the input form writes them, their values varied by a running number n
// that is also the record's link number KANREN (unique): an instruction on every tenth, a manager
// on every fourth, the item, place and kind from the seed lists.
class CareRecords {
public:
    explicit CareRecords(platform::db::Database& db);
    void insert(int nameCode, const QString& day, const QString& time, int n);

private:
    platform::db::Query q_;
};

// The times of one case over the rounds, each side: the first round apart (a program's first fill
// also pays for fonts and fresh memory), and the best of all rounds (the machine may be busy).
struct Times {
    double firstLayer = 0, firstBare = 0, bestLayer = 1e9, bestBare = 1e9;
    void add(int round, double layer, double bare);
};
// Prints both times and their ratio; returns whether the layer's side is within 1.5 times the bare
// side + 50 ms, in the first round and at best.
bool printCase(const char* name, int rows, const Times& t);

// Runs a benchmark's body, reports a database or C API failure on stderr (exit code 1), and shuts
// the engine down before the process ends.
int runBench(const std::function<int()>& body);

} // namespace bench
