// A care record whose commit meets a full disk at one of its page writes (a record page, the header
// page, the transaction inventory page: the commit writes them in that order), on the embedded engine
// and through a server whose own page writes fail. Cut before the transaction page, the box says that
// nothing is stored and nothing of the click is. Cut there, the embedded engine may already hold the
// record as committed: the box then says that it cannot tell, and the record is stored once or not at
// all, the same at every read. Whatever the program does next (close, read, save again), neither it nor
// the server goes down, and the next save is stored once.
#include "DiskFullTest.h"
#include "tests/support/disk_full/RoomAtErrorBox.h"

#include "SaveRecord.h"
#include "care_record/TCase_InF.h"
#include "platform/ui/DataGrid.h"

#include <QTest>

using platform::ui::as;
using platform::ui::kCommitUnfinishedLine;
using platform::ui::kDiskFullLine;
using testsupport::PageKind;
using tolvek::TCase_InF;

namespace commit_cut {

const QString RecordSaved = QStringLiteral("介護記録を入力しました。");
const QString Entry = QStringLiteral("夜間に二回排尿");

enum class Next { Close, ReadThenClose, SaveThenClose };

struct CutCase {
    PageKind page;
    Next next;
    bool server;
};

std::string caseName(const CutCase& c) {
    const char* page = c.page == PageKind::Data     ? "RecordPage"
                       : c.page == PageKind::Header ? "HeaderPage"
                                                    : "TransactionPage";
    const char* next = c.next == Next::Close           ? "Close"
                       : c.next == Next::ReadThenClose ? "ReadThenClose"
                                                       : "SaveThenClose";
    return std::string("CutAt") + page + "Then" + next + (c.server ? "OnAServer" : "Embedded");
}

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << caseName(c);
}

class CommitCut : public DiskFullTest, public testing::WithParamInterface<CutCase> {
protected:
    void SetUp() override {
        DiskFullTest::SetUp();
        if (GetParam().server) {
            if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
                GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
            server.setEnvironment(testsupport::serverEnvironment());
            openThroughServer(server);
        }
        caseFile = dm->IBDB2_Case.databaseName();
    }

    int stored(const QString& text) { return storedCareRecords(caseFile, text); }

    testsupport::PrivateServer server;
    QString caseFile;
};

TEST_P(CommitCut, NeitherTheProgramNorTheServerGoesDownAndTheNextSaveIsStoredOnce) {
    const CutCase& c = GetParam();
    int cutStored = 0; // what is stored of the cut click
    testsupport::RoomAtErrorBox boxes;
    boxes.makeRoom = true;
    tolvek::CurrentNameCode = 1;
    TCase_InF form(*dm);
    const auto save = saveCareRecord;
    const QString second = QStringLiteral("朝食は全量摂取");
    modal.then(as<TCase_InF>([&](TCase_InF* f) {
        testsupport::cutNextCommitAt("CASEDATA.FDB", c.page);
        save(f, Entry);
        if (!c.server) {
            EXPECT_TRUE(testsupport::cutMade());
        }
        const bool unconfirmed =
            c.page == PageKind::Transactions && boxes.texts() == QStringList{kCommitUnfinishedLine};
        EXPECT_EQ(boxes.texts(), QStringList{unconfirmed ? kCommitUnfinishedLine : kDiskFullLine});
        EXPECT_EQ(f->Memo1->toPlainText(), Entry); // kept for another try
        cutStored = stored(Entry);
        EXPECT_LE(cutStored, unconfirmed ? 1 : 0);
        boxes.clear();
        if (c.next == Next::ReadThenClose) {
            f->R_Bton2->setChecked(true); // the vital signs' items read
            // and a list of the program's own transaction on the file
            EXPECT_EQ(testsupport::scalarSql(dm->IBDB2_Case, "select count(*) from CASEDATA where CASEKIROKU = :t",
                                             {{"t", Entry}})
                          .toInt(),
                      cutStored);
            EXPECT_EQ(boxes.texts(), QStringList());
        }
        if (c.next == Next::SaveThenClose) {
            save(f, second);
            EXPECT_EQ(boxes.texts(), QStringList{RecordSaved});
            EXPECT_EQ(f->DBGrid1->model()->rowCount(), cutStored + 1);
        }
        f->close();
    }));
    platform::ui::showModalKeep(&form);

    EXPECT_NO_THROW(dm->CloseConnections());
    dm.reset();
    if (c.server) {
        EXPECT_TRUE(server.running());
    }
    EXPECT_EQ(stored(Entry), cutStored);
    EXPECT_EQ(stored(second), c.next == Next::SaveThenClose ? 1 : 0);
}

std::vector<CutCase> cases() {
    std::vector<CutCase> all;
    for (bool server : {false, true})
        for (PageKind page : {PageKind::Data, PageKind::Header, PageKind::Transactions})
            for (Next next : {Next::Close, Next::ReadThenClose, Next::SaveThenClose})
                all.push_back({page, next, server});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommitCut, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<CutCase>& info) { return caseName(info.param); });

} // namespace commit_cut
