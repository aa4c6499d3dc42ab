// A care record saved as the disk fills under the save's commit: every page write of CASEDATA.FDB
// fails from the commit on, until the error box has shown or until after the next action. The box says
// that nothing is stored, nothing of the click is, the program goes on and closes without a fault, and
// the save after room is made is stored once.
#include "DiskFullTest.h"
#include "tests/support/disk_full/RoomAtErrorBox.h"

#include "SaveRecord.h"
#include "care_record/TCase_InF.h"
#include "platform/ui/DataGrid.h"

#include <QTest>

using platform::ui::as;
using platform::ui::kDiskFullLine;
using tolvek::TCase_InF;

namespace {

const QString RecordSaved = QStringLiteral("介護記録を入力しました。");
const QString Entry = QStringLiteral("夜間に二回排尿");
const QByteArrayList WholeDisk{"NAMEDATA.FDB", "CASEDATA.FDB", "STAFNAME.FDB", "TOLVEKINI.FDB"};

struct SaveCase {
    const char* name;
    bool fullForTheNextAction; // else room is made as the error box shows
    QByteArrayList full;       // the files whose writes fail from the commit on
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class CaseInCommitDiskFull : public DiskFullTest, public testing::WithParamInterface<SaveCase> {
protected:
    int stored() { return storedCareRecords(dm->IBDB2_Case.databaseName(), Entry); }
};

TEST_P(CaseInCommitDiskFull, NothingOfTheClickIsStoredAndTheNextSaveIs) {
    const SaveCase& c = GetParam();
    testsupport::RoomAtErrorBox boxes;
    boxes.makeRoom = !c.fullForTheNextAction;
    tolvek::CurrentNameCode = 1;
    TCase_InF form(*dm);
    const auto save = [](TCase_InF* f) { saveCareRecord(f, Entry); };
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        testsupport::setFullDiskFromNextCommit(c.full);
        save(f);
        EXPECT_EQ(boxes.texts(), QStringList{kDiskFullLine}); // one box: the lock and the lists meet it too
        EXPECT_EQ(f->Memo1->toPlainText(), Entry); // kept for another try
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 0);
        if (c.fullForTheNextAction) {
            boxes.clear();
            save(f); // tried again before room is made
            EXPECT_EQ(boxes.texts(), QStringList{kDiskFullLine});
            testsupport::setFullDisk("");
        }
        EXPECT_EQ(stored(), 0);

        boxes.clear();
        save(f);
        EXPECT_EQ(boxes.texts(), QStringList{RecordSaved});
        EXPECT_EQ(f->Memo1->toPlainText(), "");
        EXPECT_EQ(f->DBGrid1->model()->rowCount(), 1);
        f->close();
    }));
    platform::ui::showModalKeep(&form);

    EXPECT_NO_THROW(dm->CloseConnections());
    EXPECT_EQ(stored(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseInCommitDiskFull,
                         testing::Values(SaveCase{"FullUntilTheErrorBox", false, {"CASEDATA.FDB"}},
                                         SaveCase{"FullUntilAfterTheNextAction", true, {"CASEDATA.FDB"}},
                                         SaveCase{"WholeDiskFullUntilTheErrorBox", false, WholeDisk},
                                         SaveCase{"WholeDiskFullUntilAfterTheNextAction", true, WholeDisk}),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

} // namespace
