// The care-record input on a disk that fills right after the save's commit: the end of the resident's
// lock that follows meets the full disk. The record is stored once and the boxes say so (never that
// nothing was stored), the lock is let go, so another workstation can take the resident, and the next
// save works.
#include "DiskFullTest.h"
#include "tests/support/disk_full/FullDisk.h"

#include "SaveRecord.h"
#include "care_record/TCase_InF.h"
#include "platform/db/Error.h"
#include "platform/ui/DataGrid.h"

#include <QTest>

using platform::ui::as;
using tolvek::TCase_InF;

namespace {

const QString Saved = QStringLiteral("介護記録を入力しました。");

// How long NAMEDATA.FDB's disk stays full once the save's commit is through (the end of the lock
// meets it either way).
enum class Room {
    AtTheErrorBox,
    AfterTheClick, // the form goes on reading its lists on the full disk
};

struct DiskFullCase {
    const char* name;
    Room room;
};

void PrintTo(const DiskFullCase& c, std::ostream* os) {
    *os << c.name;
}

// Records every box; the disk fills as the save's confirmation is shown (after the save's commit,
// before the lock's).
struct FillAtConfirmation : platform::ui::ScopedMessageRecorder {
    Room room = Room::AtTheErrorBox;
    bool fill = true;
    platform::ui::Answer showWithDetails(platform::ui::MessageKind kind, const QString& text,
                                         const QString& details) override {
        if (fill && text == Saved)
            testsupport::setFullDisk("NAMEDATA.FDB");
        else if (fill && room == Room::AtTheErrorBox)
            testsupport::setFullDisk("");
        return ScopedMessageRecorder::showWithDetails(kind, text, details);
    }
};

class CaseInDiskFull : public DiskFullTest, public testing::WithParamInterface<DiskFullCase> {
protected:
    void SetUp() override {
        DiskFullTest::SetUp();
        tolvek::CurrentNameCode = 1;
        form = std::make_unique<TCase_InF>(*dm);
    }
    void TearDown() override {
        form.reset();
        DiskFullTest::TearDown();
    }

    // Whether another workstation could lock the resident now (it does not wait).
    bool residentFree(int code) {
        platform::db::Database other;
        other.setDatabaseName(dm->IBDB1_Name.databaseName());
        platform::db::Transaction tr;
        tr.setDefaultDatabase(&other);
        tr.setParams({"read_committed", "rec_version", "nowait"});
        platform::db::Query q(&other, &tr);
        q.setSql("select NAME_CODE from NAME where NAME_CODE = :c with lock");
        q.paramByName("c").setInteger(code);
        try {
            q.open();
        } catch (const platform::db::DbError& e) {
            if (platform::db::isLockConflict(e))
                return false;
            throw;
        }
        q.close();
        tr.rollback();
        return true;
    }

    std::unique_ptr<TCase_InF> form;
};

TEST_P(CaseInDiskFull, TheRecordIsStoredOnceAndTheLockLetGo) {
    const DiskFullCase& c = GetParam();
    FillAtConfirmation boxes;
    boxes.room = c.room;
    const auto save = saveCareRecord;
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        save(f, "夜間に二回排尿");
        EXPECT_EQ(boxes.texts(), QStringList({Saved, platform::ui::kSavedDiskFullLine}));
        EXPECT_EQ(f->Memo1->toPlainText(), ""); // stored: nothing left to enter again
        // The lock's files are let go with the rollback that failed: on a disk still full, the list is
        // read again at the next action.
        if (c.room == Room::AtTheErrorBox) {
            EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
        }
        if (c.room == Room::AfterTheClick)
            testsupport::setFullDisk("");
        // Another workstation takes the resident without waiting for this one.
        EXPECT_TRUE(residentFree(1));

        // With room again, the next record is stored as any other.
        boxes.fill = false;
        boxes.clear();
        save(f, "朝食は全量摂取");
        EXPECT_EQ(boxes.texts(), QStringList{Saved});
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 2);
        EXPECT_TRUE(residentFree(1));
        f->close();
    }));
    platform::ui::showModalKeep(form.get());

    EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from CASEDATA").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseInDiskFull,
                         testing::Values(DiskFullCase{"FullUntilTheErrorBox", Room::AtTheErrorBox},
                                         DiskFullCase{"FullUntilAfterTheClick", Room::AfterTheClick}),
                         [](const testing::TestParamInfo<DiskFullCase>& info) { return std::string(info.param.name); });

} // namespace
