/*
 * The tests run handlers through runGuarded, guarded and onKeyPress and check that an exception
 * stops the rest of the handler and shows its text once as an error box. The boxes are caught by
 * ScopedMessageRecorder or by a swapped-in MessageBackend. The GuardedWrite fixture creates a real
 * database file and counts committed rows through a second connection. This lets it check that
 * guardedWrite commits and keeps the transaction active, rolls back on any exception, shows
 * confirmations only after a commit, and clears the busy cursor before any box. The last test
 * shows how the box for a lost link, full disk, limbo or other failure depends on what the same
 * click had already stored.
 */
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <ibase.h>
#include <thread>

#include "platform/ui/KeyFilter.h"

using namespace platform::ui;
namespace db = platform::db;

// Throwing skips "second", runGuarded returns false and the program carries on after it.
TEST(Guard, ExceptionIsShownAndTheRestOfTheHandlerSkipped) {
    ScopedMessageRecorder rec;
    QStringList steps;
    const bool ok = runGuarded([&] {
        steps << "first";
        throw std::runtime_error("'x' は有効な整数値ではありません");
        steps << "second";
    });
    steps << "program goes on";
    EXPECT_FALSE(ok);
    EXPECT_EQ(steps, QStringList({"first", "program goes on"}));
    ASSERT_EQ(rec.count(), 1);
    EXPECT_EQ(rec.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(rec.lastText(), QStringLiteral("'x' は有効な整数値ではありません"));
    // A body that throws nothing returns true and adds no box, so the count stays at 1.
    EXPECT_TRUE(runGuarded([] {}));
    EXPECT_EQ(rec.count(), 1);
}

TEST(Guard, ConnectedHandlerRunsGuardedWithOrWithoutTheSignalsArguments) {
    ScopedMessageRecorder rec;
    QPushButton button;
    QLineEdit edit;
    QString typed;
    // The wrapped lambda takes no arguments while clicked passes a bool, and Qt drops the extra
    // argument. Each click raises again, so the two clicks give two boxes.
    QObject::connect(&button, &QPushButton::clicked, &button,
                     guarded([] { throw std::runtime_error("押せませんでした"); }));
    // Here the wrapped handler does receive the signal's argument.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, guarded([&](const QString& t) { typed = t; }));
    button.click();
    button.click();
    edit.setText("abc");
    EXPECT_EQ(rec.texts(), QStringList({"押せませんでした", "押せませんでした"}));
    EXPECT_EQ(typed, QStringLiteral("abc"));
}

TEST(Guard, KeyPressHandlerThatRaisesIsShownAndSwallowsTheKey) {
    ScopedMessageRecorder rec;
    QLineEdit edit;
    // Returning false for other keys lets "12" reach the edit. On Enter the exception is shown and
    // the key goes no further, so the text stays "12" and returnPressed never fires.
    onKeyPress(&edit, [](QKeyEvent* e) -> bool {
        if (isEnterKey(*e))
            throw std::runtime_error("日付が正しくありません");
        return false;
    });
    int returns = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++returns; });
    QTest::keyClicks(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(rec.texts(), QStringList{"日付が正しくありません"});
}

// The write pattern on a real database file.
class GuardedWrite : public testing::Test {
protected:
    // The database and the transaction are made each other's defaults before the file is created.
    // The table is committed, so each test starts with an empty, committed T.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("WRITE.FDB");
        tr.setDefaultDatabase(&database);
        database.setDefaultTransaction(&tr);
        db::Database::createDatabase(path, database);
        database.executeImmediate("create table T (N integer not null primary key)");
        tr.commit();
    }

    // Rows as another connection sees them: only committed work.
    int committedRows() {
        // A separate connection and transaction are used, so rows that tr has written but not
        // committed are not counted.
        db::Database other;
        db::Transaction otherTr;
        otherTr.setDefaultDatabase(&other);
        other.setDefaultTransaction(&otherTr);
        other.setDatabaseName(path);
        db::Query q(&other, &otherTr);
        q.setSql("select count(*) from T");
        q.open();
        const int n = q.field(0).asInteger();
        q.close();
        // The read transaction is ended before detaching.
        otherTr.commit();
        other.disconnect();
        return n;
    }

    void insert(int n) {
        // The shared query is reused for each insert. A duplicate key makes execSql throw the
        // engine's DbError, which the tests rely on.
        q.setSql("insert into T (N) values (:parN)");
        q.paramByName("parN").setInteger(n);
        q.execSql();
    }

    // Members are destroyed in reverse order, so the temporary directory outlives the connection
    // that uses its file.
    QTemporaryDir dir;
    QString path;
    db::Database database;
    db::Transaction tr;
    // The query works in the fixture's transaction, so its work is exactly what guardedWrite
    // commits or rolls back.
    db::Query q{&database, &tr};
    ScopedMessageRecorder rec;
};

// After the commit the transaction is still active for the next write.
TEST_F(GuardedWrite, SuccessCommitsAndKeepsTheTransactionOpen) {
    EXPECT_TRUE(guardedWrite(tr, [&] { insert(1); }));
    EXPECT_TRUE(tr.inTransaction());
    EXPECT_EQ(committedRows(), 1);
    EXPECT_EQ(rec.count(), 0);
}

// Row 1 is committed first. The second write inserts 2 and then 1 again. The catch copies the
// engine's text and statement and rethrows, so guardedWrite sees the same error. Its box is the
// fixed database line, with details being the engine text, a newline and the statement. Row 2 is
// rolled back, leaving one committed row.
TEST_F(GuardedWrite, EngineErrorRollsBackTheWholeWriteAndSaysSoWithTheEnginesTextInTheDetails) {
    ASSERT_TRUE(guardedWrite(tr, [&] { insert(1); }));
    QString engineText, statement;
    const bool ok = guardedWrite(tr, [&] {
        insert(2);
        try {
            insert(1); // duplicate key
        } catch (const db::DbError& e) {
            engineText = e.messages().join('\n');
            statement = e.statement();
            throw;
        }
    });
    EXPECT_FALSE(ok);
    ASSERT_FALSE(engineText.isEmpty());
    ASSERT_FALSE(statement.isEmpty());
    EXPECT_EQ(rec.texts(), QStringList{kDatabaseFailedLine});
    EXPECT_EQ(rec.messages()[0].details, engineText + "\n" + statement);
    EXPECT_EQ(rec.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(committedRows(), 1);

    // The transaction goes on: the next write works.
    EXPECT_TRUE(guardedWrite(tr, [&] { insert(3); }));
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(GuardedWrite, ConversionErrorRollsBackToo) {
    // A non-database exception also rolls back row 5, and its own text is shown unchanged.
    const bool ok = guardedWrite(tr, [&] {
        insert(5);
        throw std::invalid_argument("'36,5' は数値ではありません");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(rec.texts(), QStringList{"'36,5' は数値ではありません"});
    EXPECT_EQ(committedRows(), 0);
    q.setSql("select count(*) from T");
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 0); // gone from the writer's own view as well
}

// Confirmations are shown in order only after the commit; a failed write shows none of them.
TEST_F(GuardedWrite, ConfirmationsFollowTheCommitAndOnlyOnSuccess) {
    // Each box is recorded with the committed row count at the moment it is shown. Seeing "2" on
    // both confirmations proves they came after the commit of rows 1 and 2.
    struct SeenAtShow : MessageBackend {
        std::function<int()> rows;
        QStringList seen;
        Answer show(MessageKind, const QString& text) override {
            seen << text + QString(" %1").arg(rows());
            return Answer::Ok;
        }
    } observer;
    observer.rows = [this] { return committedRows(); };
    // The previous backend is restored before any ASSERT can leave the test, so the local observer
    // is never left installed.
    MessageBackend* const previous = setMessageBackend(&observer);
    EXPECT_TRUE(guardedWrite(tr,
                             [&] {
                                 insert(1);
                                 insert(2);
                             },
                             {"一件目", "二件目"}));
    // Row 1 already exists, so this write fails. Its confirmation is never shown, and the third
    // recorded box is the error.
    EXPECT_FALSE(guardedWrite(tr,
                              [&] {
                                  insert(3);
                                  insert(1); // duplicate key
                              },
                              {"出ない"}));
    setMessageBackend(previous);
    ASSERT_EQ(observer.seen.size(), 3);
    EXPECT_EQ(observer.seen.mid(0, 2), QStringList({"一件目 2", "二件目 2"}));
    EXPECT_FALSE(observer.seen[2].contains("出ない"));
}

// A write that waits for a row another connection holds shows the busy cursor during the wait (seen
// from another thread: the waiting one is inside the engine); the cursor is back before any box.
TEST_F(GuardedWrite, BusyCursorWhileWaitingForAHeldRowAndNormalBeforeAnyBox) {
    // With these parameters a write waits for a held row instead of failing at once. The first
    // write commits row 1.
    tr.setParams(db::programLongParams()); // waits, at most the lock time-out
    ASSERT_TRUE(guardedWrite(tr, [&] { insert(1); }));
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A second connection updates row 1 without committing, holding that row so the later update
    // must wait.
    db::Database holder;
    holder.setDatabaseName(path);
    db::Transaction hold;
    hold.setDefaultDatabase(&holder);
    db::Query held(&holder, &hold);
    held.setSql("update T set N = 10 where N = 1");
    held.execSql();
    db::Database watcher;
    watcher.setDatabaseName(path);
    db::Transaction watch;
    watch.setDefaultDatabase(&watcher);
    // The monitoring tables give a snapshot per transaction: a new one for each look.
    const auto writeIsWaiting = [&] {
        db::Query m(&watcher, &watch);
        m.setSql("select count(*) from MON$STATEMENTS where MON$STATE = 1 and "
                 "MON$SQL_TEXT starting with 'update T set N = 20'");
        m.open();
        const bool waiting = m.field(0).asInteger() > 0;
        m.close();
        watch.commit();
        return waiting;
    };
    // Nothing waits yet, so the polling thread cannot stop early on a stale result.
    ASSERT_FALSE(writeIsWaiting());

    // -1 means not yet read, and -2 means no override cursor was set.
    std::atomic<int> shapeDuringWait{-1};
    std::thread other([&] {
        // Polled until the write waits; the time-out of the write is the safety net.
        for (int i = 0; i < 2000 && !writeIsWaiting(); ++i)
            QThread::msleep(5);
        const QCursor* const c = QGuiApplication::overrideCursor();
        shapeDuringWait = c ? int(c->shape()) : -2;
        // Rolling back frees the row, and the waiting update then turns row 1 into 20.
        hold.rollback(); // the row is let go: the write goes on
    });
    int shapeInWrite = -1;
    const bool stored = guardedWrite(tr, [&] {
        // The cursor is read at the start of the write's body, before it blocks.
        shapeInWrite = QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -2;
        q.setSql("update T set N = 20 where N = 1");
        q.execSql();
    });
    // Joining before the checks makes sure shapeDuringWait has been written.
    other.join();
    EXPECT_TRUE(stored) << rec.texts().join('\n').toStdString();
    EXPECT_EQ(shapeInWrite, int(Qt::WaitCursor));
    EXPECT_EQ(shapeDuringWait.load(), int(Qt::WaitCursor));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A failed write: the error's box comes with the normal cursor.
    struct CursorAtShow : MessageBackend {
        QList<int> shapes;
        Answer show(MessageKind, const QString&) override {
            shapes << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -2);
            return Answer::Ok;
        }
    } observer;
    MessageBackend* const previous = setMessageBackend(&observer);
    // The update turned row 1 into 20, so inserting 20 again is a duplicate.
    EXPECT_FALSE(guardedWrite(tr, [&] { insert(20); })); // duplicate key
    EXPECT_TRUE(guardedWrite(tr, [&] { insert(21); }, {"保存しました"}));
    setMessageBackend(previous);
    // Both the error box and the confirmation box found no override cursor.
    EXPECT_EQ(observer.shapes, QList<int>({-2, -2}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The boxes of one click on a lost link, by what the click did before it met it: a save says nothing
// of it was stored until its write is confirmed, then only that the list was not read again; a
// commit whose outcome is unknown is said even after another lost-link box of the same click.
TEST_F(GuardedWrite, LostLinkBoxesOfOneClickFollowWhatItStored) {
    // Each error has a fixed SQL code and the given engine code. Passing byCommit marks it as
    // raised by a commit.
    const auto engine = [](long code, const char* statement, bool byCommit = false) {
        db::DbError e({"engine line"}, -902, code, statement, {code});
        if (byCommit)
            e.markRaisedByCommit();
        return e;
    };
    const db::DbError lostRead = engine(isc_net_write_err, "select N from T");
    const db::DbError notAnswering = engine(isc_network_error, ""); // the attach before a statement
    const db::DbError lostCommit = engine(isc_net_write_err, "", true);
    const db::DbError failedRead = engine(isc_no_dup, "select N from T");
    const db::DbError diskFull({"No space left on device"}, -902, isc_io_error, "", {isc_io_error}, ENOSPC);
    const db::DbError limboRead = engine(isc_rec_in_limbo, "select N from T");
    const db::DbError failedCommit = engine(isc_no_dup, "");
    // n gives each save a new key, so saves never collide.
    int n = 0;
    const auto save = [&] { ASSERT_TRUE(guardedWrite(tr, [&] { insert(++n); }, {"保存しました"})); };
    // The save runs inside an inner runGuarded within the click's own guard.
    const auto dialogSaves = [&] { runGuarded(save); };
    // fail makes a step that throws the error. shown makes a step that shows it without throwing,
    // which gives the click an earlier box.
    const auto fail = [](const db::DbError& e) { return [e] { throw e; }; };
    const auto shown = [](const db::DbError& e) { return [e] { showException(e); }; };
    const struct {
        const char* name;
        std::vector<std::function<void()>> steps; // one click, in order
        QStringList boxes;
    } cases[] = {
        {"a read", {fail(lostRead)}, {kReadConnectionLostLine}},
        {"the attach of a read", {fail(notAnswering)}, {kReadConnectionLostLine}},
        {"a save's read before its write", {startSave, fail(lostRead)}, {kConnectionLostLine}},
        {"a save's attach before its write", {startSave, fail(notAnswering)}, {kConnectionLostLine}},
        {"the list read after a confirmed save", {startSave, save, fail(lostRead)}, {"保存しました", kSavedListNotReadLine}},
        {"the attach after a confirmed save", {save, fail(notAnswering)}, {"保存しました", kSavedListNotReadLine}},
        {"the list read after a dialog's save", {dialogSaves, fail(lostRead)}, {"保存しました", kSavedListNotReadLine}},
        {"another read failure after a confirmed save", {save, fail(failedRead)}, {"保存しました", kSavedListReadFailedLine}},
        {"another read failure of a read", {fail(failedRead)}, {kReadFailedLine}},
        {"a second lost link of the click", {shown(lostRead), fail(lostRead)}, {kReadConnectionLostLine}},
        {"a commit in doubt after a lost link", {shown(lostRead), fail(lostCommit)},
         {kReadConnectionLostLine, kCommitUnconfirmedLine}},
        {"a full disk in a save", {startSave, fail(diskFull)}, {kDiskFullLine}},
        {"a full disk after a confirmed save", {save, fail(diskFull)}, {"保存しました", kSavedDiskFullLine}},
        {"limbo after a confirmed save", {save, fail(limboRead)}, {"保存しました", kSavedLimboLine}},
        {"another failure after a confirmed save", {save, fail(failedCommit)}, {"保存しました", kSavedThenFailedLine}},
    };
    // Each case is one click: its steps run in order under a single runGuarded, with the recorder
    // cleared first. For example, a lost read after a confirmed save shows the confirmation and
    // then the line saying the list was not read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        runGuarded([&] {
            for (const auto& step : c.steps)
                step();
        });
        EXPECT_EQ(rec.texts(), c.boxes);
        // The next click starts as a read, whatever this one stored.
        rec.clear();
        runGuarded(fail(lostRead));
        EXPECT_EQ(rec.texts(), QStringList{kReadConnectionLostLine});
    }
    // None of these lines may contain either of the two phrases checked below.
    for (const QString& line : {kReadConnectionLostLine, kSavedListNotReadLine, kSavedListReadFailedLine,
                                kSavedDiskFullLine, kSavedLimboLine, kSavedThenFailedLine})
        EXPECT_FALSE(line.contains("保存されていません") || line.contains("変更されていません")) << line.toStdString();
    // Every line shown after a confirmed save must contain this phrase.
    for (const QString& line : {kSavedListNotReadLine, kSavedListReadFailedLine, kSavedDiskFullLine, kSavedLimboLine,
                                kSavedThenFailedLine})
        EXPECT_TRUE(line.contains("この操作の内容は保存されています")) << line.toStdString();
}
