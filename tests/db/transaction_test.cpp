// Transactions: retaining ends, hard ends closing queries, disconnect, idle commit, two files.
#include "DbFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace dbtest {
namespace {

// Every test starts with a fresh table T that has one INTEGER column, so the counts the tests
// check come only from the rows they insert.
class TransactionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ddl("CREATE TABLE T (ID INTEGER)");
    }

    // Inserts one row through a short-lived Query; with no extra arguments it writes through the
    // fixture's db with a null transaction, otherwise through the given database and transaction,
    // so a test can write inside its own connection.
    void insert(int id, Database* into = nullptr, Transaction* in = nullptr) {
        Query q(into ? into : &db, in);
        q.setSql("INSERT INTO T (ID) VALUES (:ID)");
        q.paramByName("ID").setInteger(id);
        q.execSql();
    }
};

// A second connection that sees other connections' commits at once.
struct Observer {
    // Besides the read_committed and rec_version parameters, nowait makes this connection fail
    // instead of block on a locked row; tr is set as db's default, so Query(&db) in count() runs
    // inside it.
    explicit Observer(const QString& file) {
        db.setDatabaseName(file);
        tr.setDefaultDatabase(&db);
        tr.setParams({"read_committed", "rec_version", "nowait"});
        db.setDefaultTransaction(&tr);
    }
    int count() {
        Query q(&db);
        q.setSql("SELECT COUNT(*) FROM T");
        q.open();
        return q.field(0).asInteger();
    }
    Database db;
    Transaction tr;
};

// One retaining end: end points to the Transaction member to call, seenByOthers is the count the
// Observer expects afterwards, and seenHere is the count inside the same transaction.
struct RetainingCase {
    const char* name;
    void (Transaction::*end)();
    int seenByOthers;
    int seenHere;
};

void PrintTo(const RetainingCase& c, std::ostream* os) {
    *os << c.name;
}

class RetainingTest : public TransactionTest, public ::testing::WithParamInterface<RetainingCase> {};

// The Observer sees 0 before the end, which proves both inserts were uncommitted; after
// commitRetaining both sides count 2, after rollbackRetaining both count 0, and in both cases tr
// stays active and the cursor opened before stays open.
TEST_P(RetainingTest, KeepsTheTransactionAndItsCursorsOpen) {
    Observer other(file());
    insert(1);
    insert(2);
    EXPECT_EQ(other.count(), 0);

    Query cursor(&db);
    cursor.setSql("SELECT ID FROM T ORDER BY ID");
    cursor.open();
    (tr.*GetParam().end)();
    EXPECT_TRUE(tr.inTransaction());
    EXPECT_TRUE(cursor.isOpen());
    EXPECT_EQ(other.count(), GetParam().seenByOthers);
    EXPECT_EQ(count("T"), GetParam().seenHere);
}

INSTANTIATE_TEST_SUITE_P(Ends, RetainingTest,
                         ::testing::Values(RetainingCase{"commit", &Transaction::commitRetaining, 2, 2},
                                           RetainingCase{"rollback", &Transaction::rollbackRetaining, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the retaining ends, commit ends tr and closes the open query with exactly one afterClose;
// reopening the same query starts a new transaction by itself and reads the committed row.
TEST_F(TransactionTest, HardCommitClosesTheOpenQueriesAndTheNextStatementStartsAnew) {
    insert(1);
    Query q(&db);
    QSignalSpy closed(&q, &Query::afterClose);
    q.setSql("SELECT ID FROM T");
    q.open();
    tr.commit();
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(countFrom(file(), "T"), 1);
    q.open();
    EXPECT_TRUE(tr.inTransaction());
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

struct DisconnectCase {
    const char* name;
    EndAction action;
    int kept;
};

void PrintTo(const DisconnectCase& c, std::ostream* os) {
    *os << c.name;
}

class DisconnectTest : public TransactionTest, public ::testing::WithParamInterface<DisconnectCase> {};

// disconnect ends tr with the default action set beforehand: the row is kept under Commit (1) and
// lost under Rollback (0), and the query is closed once.
TEST_P(DisconnectTest, ClosesOpenQueriesAndEndsWithTheDefaultAction) {
    tr.setDefaultAction(GetParam().action);
    insert(1);
    Query q(&db);
    QSignalSpy closed(&q, &Query::afterClose);
    q.setSql("SELECT ID FROM T");
    q.open();
    db.disconnect();
    EXPECT_FALSE(db.connected());
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_EQ(countFrom(file(), "T"), GetParam().kept);
    q.open(); // connects again on first use
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(q.recordCount(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Actions, DisconnectTest,
                         ::testing::Values(DisconnectCase{"commit", EndAction::Commit, 1},
                                           DisconnectCase{"rollback", EndAction::Rollback, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Work nobody committed is not stored when its objects go away, also while an exception unwinds;
// only the explicit close (disconnect) ends with the default action.
TEST_F(TransactionTest, PendingWorkIsRolledBackWhenTheObjectsGoAway) {
    {
        // Both objects are destroyed at the end of the block without any end call, and row 5 must
        // not reach the file.
        Database own;
        own.setDatabaseName(file());
        Transaction t;
        t.setDefaultDatabase(&own);
        insert(5, &own, &t);
    }
    EXPECT_EQ(countFrom(file(), "T"), 0);
    try {
        Database own;
        own.setDatabaseName(file());
        Transaction t;
        t.setDefaultDatabase(&own);
        insert(6, &own, &t);
        // Leaving the try through an exception destroys own and t during unwinding, and the count
        // still stays 0.
        throw std::runtime_error("the write failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(countFrom(file(), "T"), 0);
    {
        Database own;
        own.setDatabaseName(file());
        Transaction t;
        t.setDefaultDatabase(&own);
        insert(7, &own, &t);
        // Only here is disconnect called, and with a fresh Transaction's default action row 7 is
        // stored, giving a count of 1.
        own.disconnect();
    }
    EXPECT_EQ(countFrom(file(), "T"), 1);
}

// The program-long parameters: what another connection commits is seen by the next statement, and a
// row another transaction holds gives a lock time-out error instead of a hang.
TEST_F(TransactionTest, ProgramLongParametersSeeOthersCommitsAndTimeOutOnALock) {
    // The first row is committed before the second connection starts, so its first count is 1.
    insert(1);
    tr.commit();
    Database second;
    second.setDatabaseName(file());
    Transaction longRun;
    longRun.setDefaultDatabase(&second);
    longRun.setParams(programLongParams());
    second.setDefaultTransaction(&longRun);
    auto countThere = [&] {
        Query q(&second);
        q.setSql("SELECT COUNT(*) FROM T");
        q.open();
        return q.field(0).asInteger();
    };
    EXPECT_EQ(countThere(), 1);
    insert(2);
    // A retaining commit is enough: longRun, without restarting, counts 2 at its next statement.
    tr.commitRetaining();
    EXPECT_EQ(countThere(), 2);

    Query hold(&db);
    hold.setSql("UPDATE T SET ID = ID WHERE ID = 1");
    hold.execSql(); // not committed: the row stays locked
    // The same parameters with a short time-out, to keep the test quick.
    Transaction waiting;
    waiting.setDefaultDatabase(&second);
    // With wait and lock_timeout=1, the clash waits briefly and then fails instead of blocking;
    // because it runs on the second connection, it competes with the row lock tr holds.
    waiting.setParams({"read_committed", "rec_version", "wait", "lock_timeout=1"});
    Query clash(&second, &waiting);
    clash.setSql("UPDATE T SET ID = 10 WHERE ID = 1");
    try {
        clash.execSql();
        ADD_FAILURE() << "the locked row was updated";
    } catch (const DbError& e) {
        // e.what() is printed on failure to show which error came instead of a lock conflict.
        EXPECT_TRUE(isLockConflict(e)) << e.what();
    }
    // The rollback releases the held row and drops the uncommitted update.
    tr.rollback();
}

TEST_F(TransactionTest, IdleTimerCommitsAndTheNextStatementStartsANewTransaction) {
    Observer other(file());
    // Once the idle time set here passes with no statement, tr commits by itself.
    tr.setIdleTimer(50);
    insert(1);
    EXPECT_EQ(other.count(), 0);
    // Polls in 10 ms steps for at most 5000 ms, and qWait runs the event loop so the timer can
    // fire; the loop stops as soon as tr has ended.
    for (int waited = 0; tr.inTransaction() && waited < 5000; waited += 10)
        QTest::qWait(10);
    EXPECT_FALSE(tr.inTransaction());
    EXPECT_EQ(other.count(), 1);

    // The next insert opens a new transaction that is again uncommitted, so the Observer still
    // counts 1.
    insert(2);
    EXPECT_TRUE(tr.inTransaction());
    EXPECT_EQ(other.count(), 1);
}

TEST_F(TransactionTest, OneTransactionOverTwoFilesEndsInBoth) {
    // Runs the whole sequence once with commit and once with rollback, each time on a separate
    // second file.
    for (const bool commit : {true, false}) {
        Database second;
        Database::createDatabase(path(commit ? "second-c.fdb" : "second-r.fdb"), second);
        second.executeImmediate("CREATE TABLE T (ID INTEGER)");
        second.disconnect(); // its own transaction commits the table

        Transaction both;
        both.addDatabase(&db);
        both.addDatabase(&second);
        // Ends whatever transaction tr still has open on db before both starts writing there.
        tr.commit();
        insert(10, &db, &both);
        insert(20, &second, &both);
        EXPECT_TRUE(both.inTransaction());
        EXPECT_EQ(both.databases().size(), 2u);
        // A single end on both must reach both files: 1 row in each after commit, 0 in each after
        // rollback.
        commit ? both.commit() : both.rollback();
        EXPECT_EQ(countFrom(file(), "T"), commit ? 1 : 0);
        EXPECT_EQ(countFrom(second.databaseName(), "T"), commit ? 1 : 0);
        // Disconnects so the wipe reconnects, then deletes and commits so the next pass starts
        // from an empty T.
        db.disconnect();
        Query wipe(&db);
        wipe.setSql("DELETE FROM T");
        wipe.execSql();
        tr.commit();
    }
}

// Known names and programLongParams are accepted; a misspelt name and lock_timeout=0 throw
// UsageError when set, and so does starting a transaction with no database.
TEST_F(TransactionTest, ParametersAreCheckedByName) {
    Transaction t;
    EXPECT_NO_THROW(
        t.setParams({"read_committed", "rec_version", "nowait", "concurrency", "wait", "read", "write"}));
    EXPECT_NO_THROW(t.setParams(programLongParams()));
    EXPECT_THROW(t.setParams({"read_commited"}), UsageError);
    EXPECT_THROW(t.setParams({"lock_timeout=0"}), UsageError);
    EXPECT_THROW(t.startTransaction(), UsageError); // no database
}

} // namespace
} // namespace dbtest
