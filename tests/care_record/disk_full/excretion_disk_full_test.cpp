// 排泄管理's flag switched as the disk fills under its commit: one box says that nothing was stored, the
// commit lets the lists go, and the next action reads the group list and the grid again (a read: on a
// disk still full it says so, and the one after reads them), so the flag can be switched with room made.
#include "DiskFullTest.h"
#include "tests/support/disk_full/RoomAtErrorBox.h"

#include "care_record/TEiyo_Hai_Mt_F.h"
#include "platform/ui/DataGrid.h"

using platform::ui::as;
using tolvek::TEiyo_Hai_Mt_F;

namespace {

class ExcretionFlagDiskFull : public DiskFullTest, public testing::WithParamInterface<bool> {
protected:
    // Read through a connection of its own: what is stored.
    QString flag(int code) {
        platform::db::Database other;
        other.setDatabaseName(dm->IBDB1_Name.databaseName());
        return testsupport::scalarSql(other, "select HAISET_YN from NAME where NAME_CODE = :c", {{"c", code}})
            .toString();
    }
};

TEST_P(ExcretionFlagDiskFull, TheNextActionReadsTheListsAgain) {
    const bool fullForTheNextAction = GetParam();
    testsupport::RoomAtErrorBox boxes;
    boxes.makeRoom = !fullForTheNextAction;
    const QString before = flag(1);
    modal.then(as<TEiyo_Hai_Mt_F>([&](TEiyo_Hai_Mt_F* f) {
        f->DBLookupCBox1->setCurrentIndex(0); // all residents
        emit f->DBLookupCBox1->activated(0);
        ASSERT_EQ(f->DBGrid_Haisetu->rowCount(), 2);
        ASSERT_EQ(f->IBSQL_Haisetu_Name.fieldByName("NAME_CODE").asInteger(), 1);
        testsupport::setFullDiskFromNextCommit("NAMEDATA.FDB");
        emit f->DBGrid_Haisetu->recordDoubleClicked(); // as the double-click does, guarded
        EXPECT_EQ(boxes.texts(), QStringList{platform::ui::kDiskFullLine});
        if (fullForTheNextAction) {
            boxes.clear();
            emit f->DBGrid_Haisetu->recordDoubleClicked();
            EXPECT_EQ(boxes.texts(), QStringList{platform::ui::kReadDiskFullLine});
            testsupport::setFullDisk("");
        }

        boxes.clear();
        emit f->DBGrid_Haisetu->recordDoubleClicked();
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_EQ(f->DBLookupCBox1->count(), 1);
        EXPECT_EQ(f->DBLookupCBox1->currentIndex(), 0);
        EXPECT_EQ(f->DBGrid_Haisetu->rowCount(), 2);
        EXPECT_EQ(f->IBSQL_Haisetu_Name.fieldByName("NAME_CODE").asInteger(), 1);
        EXPECT_EQ(flag(1), before); // only read

        emit f->DBGrid_Haisetu->recordDoubleClicked();
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_NE(flag(1), before);
        f->close();
    }));
    platform::ui::showModal(new TEiyo_Hai_Mt_F(*dm), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExcretionFlagDiskFull, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FullUntilAfterTheNextAction" : "FullUntilTheErrorBox");
                         });

} // namespace
