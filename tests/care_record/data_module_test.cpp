// The data module names its four databases by the path rule when it is made.
#include "care_record/TDataM.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Switches the process's current folder for one scope and puts the earlier one back. The default
// member initializer runs before the constructor body, so `previous` holds the old path before
// setCurrent changes it.
struct CurrentDirectory {
    explicit CurrentDirectory(const QString& dir) { QDir::setCurrent(dir); }
    ~CurrentDirectory() { QDir::setCurrent(previous); }
    QString previous = QDir::currentPath();
};

TEST(DataModuleTest, NamesItsFourDatabasesFromTolvekIni) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Made current before the module is built, so the Tolvek.INI written below is the one it
    // reads.
    const CurrentDirectory here(dir.path());
    QFile ini(dir.path() + "/Tolvek.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("/data/TOLVEK.FDB\nsecond line\n");
    ini.close();

    tolvek::TDataM dm;
    // Only the INI's first line becomes BasePath. Each database keeps that folder and gets its own
    // file name, so /data/TOLVEK.FDB gives /data/NAMEDATA.FDB and so on.
    EXPECT_EQ(dm.BasePath, "/data/TOLVEK.FDB");
    EXPECT_EQ(dm.IBDB1_Name.databaseName(), "/data/NAMEDATA.FDB");
    EXPECT_EQ(dm.IBDB2_Case.databaseName(), "/data/CASEDATA.FDB");
    EXPECT_EQ(dm.IBDB3_Staff.databaseName(), "/data/STAFNAME.FDB");
    EXPECT_EQ(dm.IBDB4_INI.databaseName(), "/data/TOLVEKINI.FDB");
}

} // namespace
