// Forced writes: set before connecting (on attach) or while connected, as the file then reports it.
#include "DbFixture.h"

namespace dbtest {
namespace {

// What the engine's monitoring table says of the file, through a fresh connection.
bool monitoredForcedWrites(const QString& file) {
    Database other;
    other.setDatabaseName(file);
    Query q(&other);
    q.setSql("SELECT MON$FORCED_WRITES FROM MON$DATABASE");
    q.open();
    // Any non-zero value of the column counts as on.
    return q.field(0).asInteger() != 0;
}

class ForcedWritesTest : public DbTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ForcedWritesTest, SetWhileConnectedReachesTheFileAndThisConnection) {
    const bool on = GetParam();
    // Setting the opposite value first makes the second call a real change in both parameter runs,
    // so a file that already had the mode cannot pass the test.
    db.setForcedWrites(!on);
    db.setForcedWrites(on);
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(db.forcedWrites(), on);
    EXPECT_EQ(monitoredForcedWrites(file()), on);
}

TEST_P(ForcedWritesTest, SetBeforeConnectingIsAppliedOnAttachAndKeptInTheFile) {
    const bool on = GetParam();
    // The fixture's connection is closed so that the fresh connection's attach applies the pending
    // mode; the monitoring check then reads what the file kept after that connection was closed.
    db.disconnect();
    Database fresh;
    fresh.setDatabaseName(file());
    fresh.setForcedWrites(on);
    EXPECT_FALSE(fresh.connected());
    fresh.connect();
    EXPECT_EQ(fresh.forcedWrites(), on);
    fresh.disconnect();
    EXPECT_EQ(monitoredForcedWrites(file()), on);
}

// Runs each parameterised test twice, with true and false, named On and Off.
INSTANTIATE_TEST_SUITE_P(Modes, ForcedWritesTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

TEST_F(ForcedWritesTest, PendingModeIsAppliedToANewlyCreatedFile) {
    Database made;
    made.setForcedWrites(false);
    Database::createDatabase(path("made.fdb"), made);
    EXPECT_FALSE(made.forcedWrites());
}

// A pending mode must not hide the engine's open error: the text still names the missing file, and
// the object stays disconnected.
TEST_F(ForcedWritesTest, MissingFileGivesTheEnginesText) {
    Database missing;
    missing.setDatabaseName(path("missing.fdb"));
    missing.setForcedWrites(true);
    try {
        missing.connect();
        FAIL() << "connected to a missing file";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("missing.fdb")) << e.text().toStdString();
    }
    EXPECT_FALSE(missing.connected());
}

} // namespace
} // namespace dbtest
