// A server that stops under a running program and comes back on its port: the action that meets the
// dead link says so in Japanese and confirms nothing (a commit cut off says that whether it stored is
// unknown, a read that nothing changed), the next action after the restart attaches again and a
// dataset that was open reads again; closing while the server is down ends quietly.
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "tests/support/PrivateServer.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace db = platform::db;
using namespace platform::ui;

class LostConnection : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
        ASSERT_TRUE(server.start());
        db::setUpProgramLong(database, "IBDB1", tr, "IBTr1", 1);
        // Made through the embedded engine (the server's user may not create files), used through the server.
        db::Database::createDatabase(files.filePath("LOST.FDB"), database);
        database.executeImmediate("create table T (N integer not null primary key)");
        database.disconnect();
        name = server.connectionName(files.filePath("LOST.FDB"));
        database.setDatabaseName(name);
    }

    void insert(int n) {
        db::Query q(&database, &tr);
        q.setSql("insert into T (N) values (:parN)");
        q.paramByName("parN").setInteger(n);
        q.execSql();
    }

    // What another connection finds stored.
    QList<int> committed() {
        db::Database other;
        other.setDatabaseName(name);
        db::Query q(&other);
        q.setSql("select N from T order by N");
        q.open();
        QList<int> rows;
        for (; !q.eof(); q.next())
            rows << q.field(0).asInteger();
        return rows;
    }

    testsupport::PrivateServer server;
    QTemporaryDir files;
    QString name;
    db::Database database;
    db::Transaction tr;
    ScopedMessageRecorder rec;
};

TEST_F(LostConnection, SaidOnceConfirmsNothingAndTheNextActionAttachesAgain) {
    ASSERT_TRUE(guardedWrite(tr, [&] { insert(1); }));
    db::Query list(&database, &tr);
    list.setSql("select N from T order by N");
    list.open();
    int closedSignals = 0;
    QObject::connect(&list, &db::Query::afterClose, [&] { ++closedSignals; });

    // The server goes away between the statements and the commit of one click.
    EXPECT_FALSE(guardedWrite(
        tr,
        [&] {
            insert(2);
            ASSERT_TRUE(server.stop());
        },
        {"保存しました"}));
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(closedSignals, 1);
    // A read while it is down.
    EXPECT_FALSE(runGuarded([&] {
        db::Query q(&database, &tr);
        q.setSql("select count(*) from T");
        q.open();
    }));
    // A write while it is down: refused before anything reached the server.
    EXPECT_FALSE(guardedWrite(tr, [&] { insert(4); }, {"保存しました"}));
    EXPECT_EQ(rec.texts(), QStringList({kCommitUnconfirmedLine, kReadConnectionLostLine, kConnectionLostLine}));
    for (const RecordedMessage& m : rec.messages()) {
        EXPECT_EQ(m.kind, MessageKind::Error);
        EXPECT_FALSE(m.details.isEmpty()); // the engine's lines
    }

    // Back on its port: the next action works in the same program, the open list reads again.
    ASSERT_TRUE(server.start());
    rec.clear();
    EXPECT_TRUE(guardedWrite(tr, [&] { insert(3); }, {"保存しました"}));
    EXPECT_EQ(rec.texts(), QStringList{"保存しました"});
    ASSERT_TRUE(list.isOpen());
    EXPECT_EQ(list.field(0).asInteger(), 1);
    EXPECT_EQ(committed(), QList<int>({1, 3})); // the click cut off before its commit left nothing

    // The close of a program whose server is down ends quietly.
    ASSERT_TRUE(server.stop());
    EXPECT_NO_THROW(db::closeConnections({&database}));
    EXPECT_FALSE(database.connected());
}

// One click that met the lost link in its write says so once: the list it reads again after the failed
// save meets the same loss without a second box (which would say that nothing changed). The next
// click says it again.
TEST_F(LostConnection, OneClickSaysTheLostLinkOnce) {
    const auto readList = [&] {
        db::Query q(&database, &tr);
        q.setSql("select count(*) from T");
        q.open();
    };
    EXPECT_FALSE(runGuarded([&] {
        guardedWrite(
            tr,
            [&] {
                insert(1);
                ASSERT_TRUE(server.stop());
            },
            {"保存しました"});
        readList();
    }));
    EXPECT_EQ(rec.texts(), QStringList{kCommitUnconfirmedLine});
    EXPECT_FALSE(runGuarded(readList));
    EXPECT_EQ(rec.texts(), QStringList({kCommitUnconfirmedLine, kReadConnectionLostLine}));
    ASSERT_TRUE(server.start());
}

// The database layer marks an error of the commit itself: the server may have stored the work before
// the link went, so the box says that the outcome is unknown, whichever way the error is shown. A
// statement meeting the loss is no such error: nothing was stored.
TEST_F(LostConnection, ErrorOfTheCommitItselfIsMarkedAsUnconfirmed) {
    const struct {
        const char* name;
        std::function<void()> end;
        bool byCommit;
    } cases[] = {
        {"commit", [&] { tr.commit(); }, true},
        {"commit retaining", [&] { tr.commitRetaining(); }, true},
        {"statement", [&] { insert(100); }, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        insert(++n);
        ASSERT_TRUE(server.stop()); // after the statements, before the end
        try {
            c.end();
            ADD_FAILURE() << "no error with the server stopped";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(db::isConnectionLost(e)) << e.text().toStdString();
            EXPECT_EQ(e.raisedByCommit(), c.byCommit);
            EXPECT_EQ(db::isCommitUnconfirmed(e), c.byCommit);
            if (c.byCommit) {
                EXPECT_EQ(exceptionText(e, true), kCommitUnconfirmedLine);
                EXPECT_EQ(exceptionText(e, false), kCommitUnconfirmedLine);
                EXPECT_TRUE(kCommitUnconfirmedLine.contains("保存されたかどうかを確認できませんでした"));
                EXPECT_TRUE(kCommitUnconfirmedLine.contains("一覧で"));
            } else {
                EXPECT_EQ(exceptionText(e, true), kConnectionLostLine);
            }
        }
        EXPECT_FALSE(tr.inTransaction()); // the dead link's transaction is let go
        ASSERT_TRUE(server.start());
    }
}

} // namespace
