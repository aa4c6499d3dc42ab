// Lists standing on a record while the server restarts and another workstation changes the table: the
// first action reads them again onto the record they stood on (found by its values), and the grid and the
// data-aware controls follow. Where the record is gone, or only its key is found with other values (it
// may be another record under a key given again), a list stands on its first row and one box per action
// says that the list was read again (naming the first row only where the list still stands there).
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "tests/support/Sql.h"
#include "tests/ui/ServedFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>
#include <memory>

namespace {

namespace db = platform::db;
using namespace platform::ui;

class ListReadAgain : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP()
                << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
        name = serveNewFile(server, files, "LISTS.FDB",
                            {"create table T (N integer not null primary key, NAME varchar(20))",
                             "create table U (NAME varchar(20), MARK varchar(10))"}, // U has no key
                            database, tr);
        ASSERT_FALSE(name.isEmpty());
        db::setUpProgramLong(other, "OTHER", otherTr, "OTHERTR", 1);
        other.setDatabaseName(name);
    }
    void TearDown() override { other.disconnect(); }

    // Another workstation's statement, committed, on a link of its own.
    void elsewhere(const QString& sql) {
        testsupport::execSql(other, sql);
        other.disconnect();
    }

    testsupport::PrivateServer server;
    QTemporaryDir files;
    QString name;
    db::Database database;
    db::Transaction tr;
    db::Database other; // another workstation
    db::Transaction otherTr;
    ScopedMessageRecorder rec;
};

// What another workstation did while the server was away and back; both lists stood on "D".
struct Change {
    const char* name;
    QStringList statements;
    enum { Outside, Handler } when; // the first read: a view's own or a handler's
    QString keyedStandsOn, unkeyedStandsOn;
    int boxes;
    bool putBack; // the screen then puts the keyed list on its record's row, as after a save
};

TEST_F(ListReadAgain, StandsOnItsRecordOrSaysOnceThatItIsGone) {
    const Change cases[] = {
        {"rows added before",
         {"insert into T values (4, 'A')", "insert into U values ('A', '0')"},
         Change::Handler,
         "D",
         "D",
         0,
         false},
        {"the record edited, a row added before: only its key is found",
         {"update T set NAME = 'E' where N = 2", "insert into T values (4, 'A')"},
         Change::Handler,
         "A",
         "D",
         1,
         false},
        {"the record deleted",
         {"delete from T where N = 2", "insert into T values (4, 'A')"},
         Change::Handler,
         "A",
         "D",
         1,
         false},
        {"both records gone in one action",
         {"delete from T where N = 2", "update U set MARK = '9' where NAME = 'D'"},
         Change::Handler,
         "B",
         "B",
         1,
         false},
        {"the record deleted, read outside a handler", {"delete from T where N = 2"}, Change::Outside, "B", "D", 1,
         false},
        {"the record deleted, the list put back on its row", {"delete from T where N = 2"}, Change::Outside, "F",
         "D", 1, true},
    };
    for (const Change& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* sql : {"delete from T", "delete from U", "insert into T values (1, 'B')",
                                "insert into T values (2, 'D')", "insert into T values (3, 'F')",
                                "insert into U values ('B', '1')", "insert into U values ('D', '2')",
                                "insert into U values ('F', '3')"})
            elsewhere(sql);

        db::Query keyed(&database, &tr);
        keyed.setSql("select N, NAME from T order by NAME");
        db::Query unkeyed(&database, &tr);
        unkeyed.setSql("select NAME, MARK from U order by NAME");
        DataGrid grid;
        grid.setColumns({{.field = "N", .title = "N"}, {.field = "NAME", .title = "NAME"}});
        grid.setQuery(&keyed);
        DataLink link;
        link.bind(&unkeyed, "NAME");
        keyed.open();
        unkeyed.open();
        keyed.moveTo(2);
        unkeyed.moveTo(2);
        ASSERT_EQ(grid.currentIndex().row(), 1);
        const db::RecordMark mark = keyed.recordMark();

        ASSERT_TRUE(server.stop());
        ASSERT_TRUE(server.start());
        for (const QString& sql : c.statements)
            elsewhere(sql);
        rec.clear();
        const auto read = [&] {
            db::Query q(&database, &tr);
            q.setSql("select count(*) from T");
            q.open();
        };
        if (c.when == Change::Handler) {
            // An action that met a gone record stops: it would act on the first row unseen.
            EXPECT_EQ(runGuarded(read), c.boxes == 0);
        } else {
            read();
            EXPECT_EQ(rec.count(), 0); // told once the event loop runs again
            if (c.putBack)
                keyed.returnTo(mark);
        }
        QCoreApplication::processEvents();

        ASSERT_TRUE(keyed.isOpen());
        ASSERT_TRUE(unkeyed.isOpen());
        EXPECT_EQ(keyed.fieldByName("NAME").asString(), c.keyedStandsOn);
        EXPECT_EQ(unkeyed.fieldByName("NAME").asString(), c.unkeyedStandsOn);
        EXPECT_EQ(grid.currentIndex().row(), keyed.recNo() - 1);
        EXPECT_EQ(grid.cellText(grid.currentIndex().row(), 1), c.keyedStandsOn);
        EXPECT_EQ(link.text(), c.unkeyedStandsOn);
        const bool stopped = c.when == Change::Handler;
        // The first row is named only where the list stands there.
        const QString line = stopped ? kListReadAgainStoppedLine
                             : c.putBack ? kListReadAgainElsewhereLine
                                         : kListReadAgainLine;
        EXPECT_EQ(rec.texts(), QStringList(c.boxes, line));
        for (const RecordedMessage& m : rec.messages())
            EXPECT_EQ(m.kind, stopped ? MessageKind::Error : MessageKind::Information);

        // The next action reads nothing again and says nothing more.
        rec.clear();
        EXPECT_TRUE(runGuarded(read));
        QCoreApplication::processEvents();
        EXPECT_EQ(rec.count(), 0);
    }
}

// A link lost under a read is told as a failed read, under anything else as an operation that stored
// nothing: the same rule as the layer's for what may run again.
TEST(ListReadRule, TheBoxOfALostLinkFollowsTheLayersReadRule) {
    const struct {
        const char* statement;
        QString line;
    } cases[] = {
        {"select N from T", kReadConnectionLostLine},
        {"with R as (select N from T) select * from R", kReadConnectionLostLine},
        {"/* the list */ (select N from T)", kReadConnectionLostLine},
        {"-- the list\n  select N from T", kReadConnectionLostLine},
        {"insert into T (N) values (?)", kConnectionLostLine},
        {"update T set N = 1", kConnectionLostLine},
        {"execute procedure P_NEXT", kConnectionLostLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const db::DbError lost({"connection lost"}, -902, isc_net_read_err, QString::fromUtf8(c.statement),
                               {isc_net_read_err});
        EXPECT_EQ(exceptionText(lost), c.line);
    }
}

} // namespace
