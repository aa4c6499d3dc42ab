// Dravol after a stored save, with the disk full: the resident picker's read (on a link made anew, whose
// attach writes) and the close say in one box what failed and that what was stored stays stored, never
// that nothing was stored.
#include "../DravolFixture.h"
#include "tests/support/disk_full/FullDisk.h"

#include "forms/TName_GF.h"
#include "maintenance/TManeger_Mente.h"
#include "platform/ui/Program.h"

#include <QTest>

using platform::ui::as;

namespace {

const QByteArrayList DravolFiles{"NAMEDATA.FDB", "TOLVEKINI.FDB", "CASEDATA.FDB",
                                 "STAFNAME.FDB", "KIHON_LOG.FDB", "DELL_LOG.FDB"};

enum class Then { PickerRead, Close };

struct AfterCase {
    const char* name;
    Then then;
    QString box;
};

void PrintTo(const AfterCase& c, std::ostream* os) {
    *os << c.name;
}

class DiskFullAfterStoredSave : public DravolTest, public testing::WithParamInterface<AfterCase> {
protected:
    void TearDown() override {
        testsupport::setFullDisk("");
        DravolTest::TearDown();
    }
};

TEST_P(DiskFullAfterStoredSave, SaysWhatFailedAndThatTheSaveStaysStored) {
    const AfterCase& c = GetParam();
    insertResident(5, "山本花子", "ﾔﾏﾓﾄ");
    dravol::ManagerMode = 0;
    modal.then(as<dravol::TManeger_Mente>([&](dravol::TManeger_Mente* f) {
        f->Edit_Staff->setText("佐藤花子");
        QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
        f->close();
    }));
    platform::ui::showModal(new dravol::TManeger_Mente(*dm), nullptr);
    ASSERT_EQ(messages.count(), 0);
    // The resident file is attached again at the next read (as after a lost link), on the full disk.
    dm->IBDB1_Name.disconnect();
    testsupport::setFullDisk(DravolFiles);

    if (c.then == Then::PickerRead) {
        forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1_Name, dravol::CurrentNameCode,
                               forms::TName_GF::Variant::Dravol);
        modal.then(as<forms::TName_GF>([&](forms::TName_GF* f) {
            messages.clear(); // the opening read meets it too
            QTest::mouseClick(f->S_Btn_ALL, Qt::LeftButton);
            f->close();
        }));
        platform::ui::showModalKeep(&picker);
    } else {
        EXPECT_NE(platform::ui::endProgram(0, [&] { dm->CloseConnections(); }), 0);
    }
    EXPECT_EQ(messages.texts(), QStringList{c.box});

    testsupport::setFullDisk("");
    EXPECT_EQ(count(dm->IBDB4_Staff, "select count(*) from SYOKUIN where SYOKUINNAME = :n", {{"n", "佐藤花子"}}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiskFullAfterStoredSave,
    testing::Values(AfterCase{"PickerRead", Then::PickerRead, platform::ui::kReadDiskFullLine},
                    AfterCase{"Close", Then::Close, platform::ui::kCloseDiskFullLine}),
    [](const testing::TestParamInfo<AfterCase>& info) { return std::string(info.param.name); });

} // namespace
