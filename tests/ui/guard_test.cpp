#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "platform/ui/KeyFilter.h"

using namespace platform::ui;
namespace db = platform::db;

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
    EXPECT_TRUE(runGuarded([] {}));
    EXPECT_EQ(rec.count(), 1);
}

TEST(Guard, ConnectedHandlerRunsGuardedWithOrWithoutTheSignalsArguments) {
    ScopedMessageRecorder rec;
    QPushButton button;
    QLineEdit edit;
    QString typed;
    QObject::connect(&button, &QPushButton::clicked, &button,
                     guarded([] { throw std::runtime_error("押せませんでした"); }));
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
        otherTr.commit();
        other.disconnect();
        return n;
    }

    void insert(int n) {
        q.setSql("insert into T (N) values (:parN)");
        q.paramByName("parN").setInteger(n);
        q.execSql();
    }

    QTemporaryDir dir;
    QString path;
    db::Database database;
    db::Transaction tr;
    db::Query q{&database, &tr};
    ScopedMessageRecorder rec;
};

TEST_F(GuardedWrite, SuccessCommitsAndKeepsTheTransactionOpen) {
    EXPECT_TRUE(guardedWrite(tr, [&] { insert(1); }));
    EXPECT_TRUE(tr.inTransaction());
    EXPECT_EQ(committedRows(), 1);
    EXPECT_EQ(rec.count(), 0);
}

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
    struct SeenAtShow : MessageBackend {
        std::function<int()> rows;
        QStringList seen;
        Answer show(MessageKind, const QString& text) override {
            seen << text + QString(" %1").arg(rows());
            return Answer::Ok;
        }
    } observer;
    observer.rows = [this] { return committedRows(); };
    MessageBackend* const previous = setMessageBackend(&observer);
    EXPECT_TRUE(guardedWrite(tr,
                             [&] {
                                 insert(1);
                                 insert(2);
                             },
                             {"一件目", "二件目"}));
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
