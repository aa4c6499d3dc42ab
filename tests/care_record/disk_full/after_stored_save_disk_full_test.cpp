// A care record stored and confirmed as the disk fills, then Tolvek closed with the disk still full: the
// click says once that the record is stored, and the close says what failed and that what was stored
// stays stored, never that nothing was stored.
#include "DiskFullTest.h"
#include "tests/support/disk_full/FullDisk.h"

#include "SaveRecord.h"
#include "care_record/TCase_InF.h"
#include "platform/ui/Program.h"

#include <QTest>

using platform::ui::as;
using tolvek::TCase_InF;

namespace {

const QString RecordSavedBox = QStringLiteral("介護記録を入力しました。");
const QString StoredEntry = QStringLiteral("夜間に二回排尿");
const QByteArrayList TolvekFiles{"NAMEDATA.FDB", "CASEDATA.FDB", "STAFNAME.FDB", "TOLVEKINI.FDB"};

// Records every box; the whole disk fills as the save's confirmation shows (after its commit).
struct WholeDiskFillsAtConfirmation : platform::ui::ScopedMessageRecorder {
    platform::ui::Answer showWithDetails(platform::ui::MessageKind kind, const QString& text,
                                         const QString& details) override {
        if (text == RecordSavedBox)
            testsupport::setFullDisk(TolvekFiles);
        return ScopedMessageRecorder::showWithDetails(kind, text, details);
    }
};

class CloseAfterStoredSave : public DiskFullTest {
protected:
    int stored() { return storedCareRecords(dm->IBDB2_Case.databaseName(), StoredEntry); }
};

TEST_F(CloseAfterStoredSave, SaysThatTheCloseFailedAndTheRecordStaysStored) {
    tolvek::CurrentNameCode = 1;
    TCase_InF form(*dm);
    WholeDiskFillsAtConfirmation boxes;
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        saveCareRecord(f, StoredEntry);
        // One box for the full disk in the click: the save stands.
        EXPECT_EQ(boxes.texts(), QStringList({RecordSavedBox, platform::ui::kSavedDiskFullLine}));
        EXPECT_EQ(f->Memo1->toPlainText(), "");
        f->close();
    }));
    platform::ui::showModalKeep(&form);
    ASSERT_TRUE(testsupport::fullDisk());

    boxes.clear();
    EXPECT_NE(platform::ui::endProgram(0, [&] { dm->CloseConnections(); }), 0);
    EXPECT_EQ(boxes.texts(), QStringList{platform::ui::kCloseDiskFullLine});

    testsupport::setFullDisk("");
    EXPECT_EQ(stored(), 1);
}

} // namespace
