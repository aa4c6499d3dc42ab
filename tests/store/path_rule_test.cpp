// The database-path rule: names from the first line of Tolvek.INI in the current directory.
#include "platform/db/Database.h"
#include "store/DatabasePaths.h"

#include <QDir>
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

} // namespace
