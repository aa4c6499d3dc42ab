// A server that stops under a running program and comes back on its port: the action that meets the
// dead link says so in Japanese and confirms nothing (a commit cut off says that whether it stored is
// unknown, a read that nothing changed), the next action after the restart attaches again and a
// dataset that was open reads again; closing while the server is down ends quietly. The grids that
// read texts as their rows come into view meet it in their own reads: told once, from outside their
// paint, and the program goes on.
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataControlGrid.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "tests/ui/ServedFile.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>
#include <memory>

namespace {

namespace db = platform::db;
using namespace platform::ui;

class LostConnection : public testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
        name = serveNewFile(server, files, "LOST.FDB",
                            {"create table T (N integer not null primary key)",
                             "create table NOTES (N integer not null primary key, TXT blob sub_type text)"},
                            database, tr);
        ASSERT_FALSE(name.isEmpty());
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

// The server went away while the program sat idle, and came back or not: the first action. A read
// attaches again and reads without a word, and a list it closed reads again, once; a save pings its links
// first and attaches again. A server still away is told once, as before.
TEST_F(LostConnection, FirstActionAfterTheServerWentWhileIdle) {
    ASSERT_TRUE(guardedWrite(tr, [&] {
        insert(1);
        insert(2);
    })); // committed retaining: the transaction holds no write
    db::Query list(&database, &tr);
    list.setSql("select N from T order by N");
    int listOpened = 0;
    QObject::connect(&list, &db::Query::afterOpen, [&] { ++listOpened; });
    int counted = -1;
    const auto read = [&] {
        return runGuarded([&] {
            db::Query q(&database, &tr);
            q.setSql("select count(*) from T");
            q.open();
            counted = q.field(0).asInteger();
        });
    };
    const struct {
        const char* name;
        bool back; // the server started again before the action
        std::function<bool()> act;
        bool ok;
        QStringList boxes;
        int counted;
    } cases[] = {
        {"read, server back", true, read, true, {}, 2},
        {"read, server away", false, read, false, {kReadConnectionLostLine}, -1},
        {"save, server back", true, [&] { return guardedWrite(tr, [&] { insert(3); }, {"保存しました"}); }, true,
         {"保存しました"}, -1},
        {"save, server away", false, [&] { return guardedWrite(tr, [&] { insert(4); }, {"保存しました"}); },
         false, {kConnectionLostLine}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.open();
        ASSERT_TRUE(list.isOpen());
        ASSERT_TRUE(server.stop());
        if (c.back) {
            ASSERT_TRUE(server.start());
        }
        rec.clear();
        listOpened = 0;
        counted = -1;
        EXPECT_EQ(c.act(), c.ok);
        EXPECT_EQ(rec.texts(), c.boxes);
        EXPECT_EQ(counted, c.counted);
        if (!c.back) {
            ASSERT_TRUE(server.start());
        }
        EXPECT_TRUE(read());
        EXPECT_TRUE(list.isOpen()); // read again by the action or the one after it
        EXPECT_EQ(listOpened, 1);
        EXPECT_EQ(list.field(0).asInteger(), 1);
    }
    EXPECT_EQ(committed(), QList<int>({1, 2, 3})); // the save after the restart stored once
    list.fetchAll();
    EXPECT_EQ(list.recordCount(), 3);
}

// Nothing runs again on its own where it could store or show something twice: a read in a transaction
// whose write went with the link (the write must meet the loss), a write statement, and a fetch in the
// middle of a list whose first rows were handed out. Each meets the loss as before.
TEST_F(LostConnection, AfterARestartNoWriteAndNoHalfReadListRunsAgain) {
    // More rows than the client library fetches ahead.
    database.executeImmediate("execute block as declare n integer = 0; begin "
                              "while (n < 50000) do begin insert into NOTES (N) values (:n); n = n + 1; end end");
    tr.commitRetaining();
    db::Query list(&database, &tr);
    list.setSql("select N from NOTES order by N");
    const auto read = [&] {
        db::Query q(&database, &tr);
        q.setSql("select count(*) from T");
        q.open();
    };
    const struct {
        const char* name;
        std::function<void()> before; // with the server up
        std::function<void()> act;    // after the restart
    } cases[] = {
        {"read over an uncommitted write", [&] { insert(10); }, read},
        {"write statement", [] {}, [&] { insert(11); }},
        {"fetch in the middle of a list", [&] { list.open(); }, [&] { list.fetchAll(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        read(); // a live link
        c.before();
        ASSERT_TRUE(server.stop());
        ASSERT_TRUE(server.start());
        try {
            c.act();
            ADD_FAILURE() << "ran again after the restart";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(db::isConnectionLost(e)) << e.text().toStdString();
        }
        EXPECT_FALSE(tr.inTransaction());
    }
    EXPECT_EQ(committed(), QList<int>());
}

// A grid of the programs over a list whose texts are read as its rows come into view.
struct LazyGridCase {
    const char* name;
    std::function<QWidget*(db::Query* list)> make;         // the grid over the list, shown
    std::function<QWidget*(QWidget* grid)> wheelTarget;    // what the mouse wheel turns over
    std::function<int(QWidget* grid)> rows;                // rows it shows
    std::function<QString(QWidget* grid, int row0)> shown; // what it shows of a row in view
    const char* shownOfRow57;
};

void wheelDownOver(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * 5), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

DataGrid* lazyDataGrid(QWidget* w) {
    return static_cast<DataGrid*>(w);
}
DataControlGrid* lazyPanels(QWidget* w) {
    return static_cast<DataControlGrid*>(w);
}

TEST_F(LostConnection, GridReadingAsRowsComeIntoViewSaysItOnceAndReadsAgainAfterTheRestart) {
    constexpr int Rows = 60;
    ASSERT_TRUE(guardedWrite(tr, [&] {
        db::Query q(&database, &tr);
        q.setSql("insert into NOTES (N, TXT) values (:n, :t)");
        for (int n = 0; n < Rows; ++n) {
            q.paramByName("n").setInteger(n);
            q.paramByName("t").setBlobText(QString("メモ%1").arg(n));
            q.execSql();
        }
    }));
    const QString listSql = "select N, TXT from NOTES order by N";
    // What the staff are told of a loss met by a read of the list.
    const QString told =
        exceptionText(db::DbError({"connection lost"}, -902, isc_net_read_err, listSql, {isc_net_read_err}));

    const LazyGridCase cases[] = {
        {"texts of a blob column",
         [](db::Query* list) -> QWidget* {
             auto* grid = new DataGrid;
             grid->setColumns({{.field = "N", .title = "N"}, {.field = "TXT", .title = "TXT", .width = 200}});
             grid->setQuery(list);
             return grid;
         },
         [](QWidget* w) { return lazyDataGrid(w)->viewport(); },
         [](QWidget* w) { return lazyDataGrid(w)->rowCount(); },
         [](QWidget* w, int row0) { return lazyDataGrid(w)->cellText(row0, 1); }, "メモ57"},
        {"a colour read from a blob",
         [](db::Query* list) -> QWidget* {
             auto* grid = new DataGrid;
             grid->setColumns({{.field = "N", .title = "N"}});
             grid->setQuery(list);
             grid->setCellBackground([list](int row0, int) -> std::optional<QColor> {
                 return dataCellText(list, row0, 1).endsWith('7') ? std::optional<QColor>(Qt::yellow)
                                                                  : std::nullopt;
             });
             return grid;
         },
         [](QWidget* w) { return lazyDataGrid(w)->viewport(); },
         [](QWidget* w) { return lazyDataGrid(w)->rowCount(); },
         [](QWidget* w, int row0) {
             const QAbstractItemModel* m = lazyDataGrid(w)->model();
             return m->data(m->index(row0, 0), Qt::BackgroundRole).value<QColor>().name();
         },
         "#ffff00"},
        {"panels of a memo",
         [](db::Query* list) -> QWidget* {
             auto* grid = new DataControlGrid;
             grid->setPanelLayout(5, 1);
             grid->setTextMemoPanels("N", "TXT");
             grid->setQuery(list);
             return grid;
         },
         [](QWidget* w) { return w; }, [](QWidget* w) { return dataRowCount(lazyPanels(w)->query()); },
         [](QWidget* w, int row0) {
             QFrame* panel = lazyPanels(w)->panel(lazyPanels(w)->panelOfRow(row0));
             return panel ? panel->findChild<QPlainTextEdit*>("DBMemo1")->toPlainText() : QString();
         },
         "メモ57"},
    };
    for (const LazyGridCase& c : cases) {
        SCOPED_TRACE(c.name);
        db::Query list(&database, &tr);
        list.setSql(listSql);
        list.open();
        const std::unique_ptr<QWidget> grid(c.make(&list));
        grid->resize(400, 160);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        QWidget* target = c.wheelTarget(grid.get());
        target->grab(); // the rows in view read their texts
        ASSERT_EQ(c.rows(grid.get()), Rows);

        ASSERT_TRUE(server.stop());
        rec.clear();
        const quint64 readBefore = db::Query::blobReads();
        for (int turn = 0; turn < 3; ++turn) { // later turns find the list closed: nothing more to say
            wheelDownOver(target);
            QCoreApplication::processEvents();
            target->grab();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return rec.count() > 0; }, 10000));
        QCoreApplication::processEvents();
        EXPECT_GT(db::Query::blobReads(), readBefore); // the wheel brought rows never read into view
        ASSERT_EQ(rec.count(), 1) << rec.texts().join('\n').toStdString();
        EXPECT_EQ(rec.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(rec.messages()[0].text, told);
        EXPECT_FALSE(rec.messages()[0].details.isEmpty());
        EXPECT_FALSE(list.isOpen());
        EXPECT_EQ(c.rows(grid.get()), 0); // emptied, not ended
        EXPECT_TRUE(grid->isVisible());

        // Back: the next action starts the transaction anew and the list reads again, to its end.
        ASSERT_TRUE(server.start());
        rec.clear();
        EXPECT_TRUE(runGuarded([&] {
            db::Query q(&database, &tr);
            q.setSql("select count(*) from NOTES");
            q.open();
        }));
        ASSERT_TRUE(list.isOpen());
        ASSERT_EQ(c.rows(grid.get()), Rows);
        for (int turn = 0; turn < 12; ++turn) { // to the end of the list
            wheelDownOver(target);
            QCoreApplication::processEvents();
            target->grab();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(c.shown(grid.get(), 57), c.shownOfRow57);
        EXPECT_EQ(rec.count(), 0) << rec.texts().join('\n').toStdString();
    }
}

} // namespace
