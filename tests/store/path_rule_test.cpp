// The database-path rule: names from the first line of Tolvek.INI in the current directory.
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "store/DatabasePaths.h"

#include <QDir>
#include <cerrno>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PathRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        ASSERT_TRUE(dir_.isValid());
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override { QDir::setCurrent(previous_); }
    void writeIni(const QByteArray& content) {
        QFile f(dir_.path() + "/Tolvek.INI");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir dir_;
    QString previous_;
};

// The four files Tolvek names by the rule, in its order.
struct TolvekDatabases {
    platform::db::Database name, caseData, staff, ini;
    QString basePath = store::SetDatabasePaths({{&name, "NAMEDATA.FDB"},
                                                {&caseData, "CASEDATA.FDB"},
                                                {&staff, "STAFNAME.FDB"},
                                                {&ini, "TOLVEKINI.FDB"}});
};

struct Case {
    const char* line;
    const char* names[4]; // NAMEDATA, CASEDATA, STAFNAME, TOLVEKINI
};

TEST_F(PathRuleTest, FirstLineGivesEachFileName) {
    const Case cases[] = {
        {"/data/TOLVEK.FDB\nsecond line\n",
         {"/data/NAMEDATA.FDB", "/data/CASEDATA.FDB", "/data/STAFNAME.FDB", "/data/TOLVEKINI.FDB"}},
        // Found whatever its case; the rest of the line keeps its case.
        {"/srv/Care/tolvek.fdb\r\n",
         {"/srv/Care/NAMEDATA.FDB", "/srv/Care/CASEDATA.FDB", "/srv/Care/STAFNAME.FDB",
          "/srv/Care/TOLVEKINI.FDB"}},
        // Only the first occurrence is replaced.
        {"/x/TOLVEK.FDB/TOLVEK.FDB",
         {"/x/NAMEDATA.FDB/TOLVEK.FDB", "/x/CASEDATA.FDB/TOLVEK.FDB", "/x/STAFNAME.FDB/TOLVEK.FDB",
          "/x/TOLVEKINI.FDB/TOLVEK.FDB"}},
        // A server prefix stays.
        {"server:/db/Tolvek.fdb",
         {"server:/db/NAMEDATA.FDB", "server:/db/CASEDATA.FDB", "server:/db/STAFNAME.FDB",
          "server:/db/TOLVEKINI.FDB"}},
        // Without the template name every database gets the line itself.
        {"/data/other.fdb\n", {"/data/other.fdb", "/data/other.fdb", "/data/other.fdb", "/data/other.fdb"}},
        // A trailing blank stays in every name.
        {"/d/TOLVEK.FDB \n",
         {"/d/NAMEDATA.FDB ", "/d/CASEDATA.FDB ", "/d/STAFNAME.FDB ", "/d/TOLVEKINI.FDB "}},
        // An empty file gives empty names, as a missing one does.
        {"", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writeIni(c.line);
        TolvekDatabases dbs;
        EXPECT_EQ(dbs.basePath, QString::fromUtf8(c.line).section('\n', 0, 0).section('\r', 0, 0));
        EXPECT_EQ(dbs.name.databaseName(), c.names[0]);
        EXPECT_EQ(dbs.caseData.databaseName(), c.names[1]);
        EXPECT_EQ(dbs.staff.databaseName(), c.names[2]);
        EXPECT_EQ(dbs.ini.databaseName(), c.names[3]);
    }
}

TEST_F(PathRuleTest, MissingFileLeavesNamesEmpty) {
    TolvekDatabases dbs;
    EXPECT_TRUE(dbs.basePath.isEmpty());
    EXPECT_TRUE(dbs.name.databaseName().isEmpty());
}

TEST_F(PathRuleTest, DirectoryNamedLikeTheFileCountsAsMissing) {
    QDir(dir_.path()).mkdir("Tolvek.INI");
    EXPECT_TRUE(store::ReadBasePath().isEmpty());
}

TEST_F(PathRuleTest, UnreadableFileFallsBackToTheCurrentDirectory) {
    writeIni("/data/TOLVEK.FDB\n");
    QFile::setPermissions(dir_.path() + "/Tolvek.INI", QFileDevice::Permissions());
    QFile probe(dir_.path() + "/Tolvek.INI");
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running as root: permissions do not stop reading";
    EXPECT_EQ(store::ReadBasePath(), dir_.path() + "/Tolvek.FDB");
}

TEST_F(PathRuleTest, LooksInTheCurrentDirectoryNotBesideTheExecutable) {
    writeIni("/here/TOLVEK.FDB\n");
    QTemporaryDir other;
    QDir::setCurrent(other.path());
    EXPECT_TRUE(store::ReadBasePath().isEmpty());
    QDir::setCurrent(dir_.path());
    EXPECT_EQ(store::ReadBasePath(), "/here/TOLVEK.FDB");
}

// Why a database could not be opened at start, as the user reads it. A file the engine may only read
// (it opens it read-only and then refuses read-write access, with no system error; or a read-only file
// system) is told as a missing permission to write, naming the file and its folder, not as a wrong
// path in Tolvek.INI. Built from the engine's error as it comes, since a test run as root cannot make
// a file it may not write.
TEST(ConnectionAdvice, AFileThatMayNotBeWrittenIsToldAsAMissingPermission) {
    using platform::db::DbError;
    const long noPriv = 335544352;  // isc_no_priv
    const long ioError = 335544344; // isc_io_error
    const QString readOnly = QStringLiteral(
        "このプログラムには、データベースファイル /srv/care/NAMEDATA.FDB に書き込む権限がありません（読み取り専用です）。"
        "データのフォルダー /srv/care とその中のファイルに書き込めるよう、管理者に権限を直してもらってください。");
    const struct {
        const char* name;
        DbError error;
        QString database;
        QString line;
    } cases[] = {
        {"read-only file",
         DbError({"no permission for read-write access to database /srv/care/NAMEDATA.FDB"}, -551, noPriv, {},
                 {noPriv}),
         "/srv/care/NAMEDATA.FDB", readOnly},
        {"read-only file on a server",
         DbError({"no permission for read-write access to database /srv/care/NAMEDATA.FDB"}, -551, noPriv, {},
                 {noPriv}),
         "127.0.0.1/3050:/srv/care/NAMEDATA.FDB", readOnly},
        {"read-only file system", DbError({"I/O error during \"open\" operation"}, -902, ioError, {}, {ioError}, EROFS),
         "/srv/care/NAMEDATA.FDB", readOnly},
        {"not even readable", DbError({"I/O error during \"open\" operation"}, -902, ioError, {}, {ioError}, EACCES),
         "/srv/care/NAMEDATA.FDB",
         "データベースファイルを開く権限がありません。ファイルとフォルダーの権限を管理者に確かめてもらってください。"},
        {"missing", DbError({"I/O error during \"open\" operation"}, -902, ioError, {}, {ioError}, ENOENT),
         "/srv/care/NAMEDATA.FDB",
         "データベースファイルが見つかりません。Tolvek.INI の1行目のパスとファイルがあるかを確かめてください。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::ConnectionAdvice(c.error, c.database), c.line) << c.name;
}

} // namespace
