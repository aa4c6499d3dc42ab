// The embedded engine's shared configuration: another process on the same configuration (isql-fb
// started with this process's environment) and this one use one file at once.
#include "DbFixture.h"

#include "platform/db/EngineConfig.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace dbtest {
namespace {

using EngineConfigTest = DbTest;

// Adds the process's output to `out` until it holds `marker` (a minute at most).
bool readUntil(QProcess& p, const QByteArray& marker, QByteArray& out) {
    for (QDeadlineTimer deadline(60000); !out.contains(marker) && !deadline.hasExpired();) {
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    return out.contains(marker);
}

TEST_F(EngineConfigTest, AnotherProcessAndThisOneSeeEachOthersCommits) {
    ddl("CREATE TABLE T (A INTEGER)");
    ASSERT_FALSE(useSharedEngineConfig().isEmpty());
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), useSharedEngineConfig());

    QProcess other; // this process's environment: the same configuration
    other.start("isql-fb", {"-q", "-user", "tav", "-password", "9371", file()});
    ASSERT_TRUE(other.waitForStarted(10000));
    QByteArray out;
    other.write("INSERT INTO T VALUES (1); COMMIT; SELECT 'inserted' FROM RDB$DATABASE;\n");
    ASSERT_TRUE(readUntil(other, "inserted", out))
        << out.toStdString() << other.readAllStandardError().toStdString();
    EXPECT_EQ(countFrom(file(), "T"), 1);

    Query insert(&db);
    insert.setSql("INSERT INTO T VALUES (2)");
    insert.execSql();
    tr.commit();
    other.write("COMMIT; SELECT 'rows=' || COUNT(*) FROM T;\n"); // a fresh snapshot
    EXPECT_TRUE(readUntil(other, "rows=2", out)) << out.toStdString();

    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
}

} // namespace
} // namespace dbtest
