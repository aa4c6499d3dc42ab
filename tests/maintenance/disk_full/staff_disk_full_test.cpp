// A member of staff added or renamed in Dravol as the disk fills under the save's commit (the
// program-long transaction of STAFNAME.FDB): every page write of the file fails from the commit on,
// until the error box has shown or until after the next action. The box says that nothing is stored,
// nothing of the click is, the list reads again, the program closes without a fault, and the save
// after room is made is stored once.
#include "../DravolFixture.h"
#include "tests/support/disk_full/RoomAtErrorBox.h"

#include "maintenance/TManeger_Mente.h"
#include "platform/ui/DataGrid.h"

#include <QTest>

using dravol::TManeger_Mente;
using platform::ui::as;
using platform::ui::kDiskFullLine;

namespace {

struct StaffCase {
    const char* name;
    bool rename;               // else a new member of staff
    bool fullForTheNextAction; // else room is made as the error box shows
};

void PrintTo(const StaffCase& c, std::ostream* os) {
    *os << c.name;
}

class StaffCommitDiskFull : public DravolTest, public testing::WithParamInterface<StaffCase> {
protected:
    void TearDown() override {
        testsupport::setFullDisk("");
        DravolTest::TearDown();
    }

    // The names listed, as the staff see them.
    static QStringList listed(TManeger_Mente* f) {
        QStringList names;
        for (int i = 0; i < f->DBGrid_Staff->rowCount(); ++i)
            names << f->DBGrid_Staff->cellText(i, 1);
        return names;
    }
    // Read through a connection of its own: what is stored, not what the program's transaction holds.
    QStringList stored() {
        platform::db::Database other;
        other.setDatabaseName(dm->IBDB4_Staff.databaseName());
        platform::db::Query q(&other);
        q.setSql("select SYOKUINNAME from SYOKUIN where SYOKUIN_CODE > 0 order by SYOKUIN_CODE");
        q.open();
        QStringList names;
        for (; !q.eof(); q.next())
            names << q.field(0).asString();
        return names;
    }
};

TEST_P(StaffCommitDiskFull, NothingOfTheClickIsStoredAndTheNextSaveIs) {
    const StaffCase& c = GetParam();
    exec(dm->IBDB4_Staff, "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (1, \"佐藤\", 1)");
    const QStringList before{"佐藤"};
    const QStringList after = c.rename ? QStringList{"佐藤花子"} : QStringList{"佐藤", "佐藤花子"};
    testsupport::RoomAtErrorBox boxes;
    boxes.makeRoom = !c.fullForTheNextAction;
    dravol::ManagerMode = 0;
    modal.then(as<TManeger_Mente>([&](TManeger_Mente* f) {
        if (c.rename) {
            QTest::mouseClick(f->S_Btn_EX, Qt::LeftButton);
            f->DBGrid_StaffDblClick();
        }
        f->Edit_Staff->setText("佐藤花子");
        testsupport::setFullDiskFromNextCommit("STAFNAME.FDB");
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{kDiskFullLine});
        EXPECT_EQ(f->Edit_Staff->text(), "佐藤花子"); // kept for another try
        if (c.fullForTheNextAction) {
            boxes.clear();
            QTest::mouseClick(f->Btn_OK, Qt::LeftButton); // tried again before room is made
            EXPECT_EQ(boxes.texts(), QStringList{kDiskFullLine});
            testsupport::setFullDisk("");
        }
        EXPECT_EQ(stored(), before);

        boxes.clear();
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(listed(f), after);
        EXPECT_EQ(f->Edit_Staff->text(), "");
        f->close();
    }));
    platform::ui::showModal(new TManeger_Mente(*dm), nullptr);

    EXPECT_NO_THROW(dm->CloseConnections());
    EXPECT_EQ(stored(), after);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaffCommitDiskFull,
                         testing::Values(StaffCase{"AddedFullUntilTheErrorBox", false, false},
                                         StaffCase{"AddedFullUntilAfterTheNextAction", false, true},
                                         StaffCase{"RenamedFullUntilTheErrorBox", true, false},
                                         StaffCase{"RenamedFullUntilAfterTheNextAction", true, true}),
                         [](const testing::TestParamInfo<StaffCase>& info) { return std::string(info.param.name); });

} // namespace
