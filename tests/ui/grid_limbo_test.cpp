// A record that a dead program left in limbo, met by a grid's read after its first rows: the layer
// settles the transaction and reads the list again as the same open list, so the grid shows every
// row once.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace db = platform::db;

TEST(GridLimbo, RecordMetAfterTheFirstRowsIsSettledAndEveryRowShownOnce) {
    constexpr int Rows = 360;
    constexpr int Stuck = 200; // the row the dead program changed
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Database database;
    db::Transaction tr;
    db::setUpProgramLong(database, "IBDB1", tr, "IBTr1", 1);
    db::Database::createDatabase(dir.filePath("LIMBO.FDB"), database);
    database.executeImmediate("create table L (N integer not null, TXT varchar(20))");
    tr.commit();
    db::Query insert(&database, &tr);
    insert.setSql("insert into L (N, TXT) values (:n, :t)");
    for (int n = 1; n <= Rows; ++n) {
        insert.paramByName("n").setInteger(n);
        insert.paramByName("t").setString(QString("行%1").arg(n));
        insert.execSql();
    }
    tr.commit();
    db::Database other; // the dead program's transaction spans two files, as the programs' do
    db::Database::createDatabase(dir.filePath("OTHER.FDB"), other);
    other.disconnect();

    // This program has the file open (its settlement at attach is behind it) when another dies with
    // a change of one row prepared.
    QProcess dying;
    dying.start(LIMBO_UPDATE, {database.databaseName(), other.databaseName(),
                               QString("update L set TXT = 'changed' where N = %1").arg(Stuck)});
    ASSERT_TRUE(dying.waitForFinished(120000));
    ASSERT_EQ(dying.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(dying.exitCode(), 10) << dying.readAllStandardError().toStdString();

    platform::ui::DataGrid grid;
    grid.setColumns({{.field = "N", .title = "N"}, {.field = "TXT", .title = "TXT"}});
    db::Query list(&database, &tr);
    list.setSql("select N, TXT from L"); // in the order of the file: the changed row comes after the first
    int opened = 0;
    QObject::connect(&list, &db::Query::afterOpen, [&] { ++opened; });
    grid.setQuery(&list);
    ASSERT_NO_THROW(list.open());

    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list.recordCount(), Rows);
    EXPECT_EQ(grid.rowCount(), Rows);
    EXPECT_EQ(grid.verticalHeader()->count(), Rows); // the view's own count of the rows it was told of
    QList<int> numbers;
    for (int r = 0; r < grid.rowCount(); ++r)
        numbers << grid.cellText(r, 0).toInt();
    std::sort(numbers.begin(), numbers.end());
    QList<int> expected;
    for (int n = 1; n <= Rows; ++n)
        expected << n;
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(list.recNo(), 1); // still on the first row
    // Settled by the read that met it: every part was prepared, so committed.
    EXPECT_EQ(grid.cellText(Stuck - 1, 1), "changed");
}

} // namespace
