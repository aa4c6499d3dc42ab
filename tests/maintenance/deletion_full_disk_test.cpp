// A complete deletion cut short in its two-phase commit while the program goes on: a disk that is full
// from the commit after the prepare (or inside the prepare) and stays full for a while, a server that
// dies in the middle of the prepare. The box says what is known; the next action once the disk has room
// reads with no box, another program never waits behind a part this one could not let go, the four
// files agree, and 削除 clicked again says that this workstation's deletion is complete.
#include "DravolFixture.h"
#include "helpers/EngineFaults.h"

#include "maintenance/TDell_Form.h"
#include "platform/db/Error.h"
#include "platform/db/Limbo.h"
#include "platform/ui/DataGrid.h"
#include "tests/support/PrivateServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace deletion_full_disk {

using dravol::TDell_Form;
using platform::ui::MessageKind;

constexpr int Doomed = 5; // the resident deleted
constexpr int Other = 6;  // a resident who stays
const QByteArrayList FourFiles = {"NAMEDATA.FDB", "KIHON_LOG.FDB", "CASEDATA.FDB", "DELL_LOG.FDB"};
const QString DeletionComplete = QStringLiteral("この利用者の削除は完了しています。");

// The boxes' texts, one a line, for messages gtest prints readably.
std::string said(const QStringList& texts) {
    return texts.join("\n").toStdString();
}

// Records every box; room is made on the disk as the deletion's error box shows, when asked.
struct Boxes : platform::ui::ScopedMessageRecorder {
    bool roomAtTheBox = false;
    platform::ui::Answer showWithDetails(MessageKind kind, const QString& text, const QString& details) override {
        if (kind == MessageKind::Error && roomAtTheBox)
            enginefaults::makeRoom();
        return ScopedMessageRecorder::showWithDetails(kind, text, details);
    }
};

class DeletionCutShortTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        insertDeletableResident(Doomed, "山本花子");
        insertDeletableResident(Other, "川上一郎");
    }
    void TearDown() override {
        enginefaults::makeRoom();
        enginefaults::setOnStep(nullptr);
        form.reset();
        DravolTest::TearDown();
    }

    void showAndChoose(int code) {
        form = std::make_unique<TDell_Form>(*dm);
        form->show();
        select();
        auto& list = form->IB_SQL_Name_List;
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName("NAME_CODE").asInteger() == code)
                break;
        ASSERT_FALSE(list.eof());
        emit form->DBGrid_Name_List->recordDoubleClicked(); // as the double-click does, guarded
        ASSERT_EQ(form->Label_Code->text(), QString::number(code));
    }
    void select() { QTest::mouseClick(form->Button2, Qt::LeftButton); }
    void clickDelete() {
        messages.answer(platform::ui::Answer::Ok); // 完全に削除します
        QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
    }

    // The residents of the form's list by code.
    QList<int> listed() {
        QList<int> codes;
        auto& list = form->IB_SQL_Name_List;
        if (!list.isOpen())
            return codes;
        for (list.first(); !list.eof(); list.next())
            codes << list.fieldByName("NAME_CODE").asInteger();
        return codes;
    }

    // Another program reads the resident's care records while this one goes on with its event loop (its
    // timers run); what it read, or -1 when it failed.
    int countElsewhere(int code) {
        QProcess p;
        p.setWorkingDirectory(dir());
        p.start(CRASHING_DELETION, {QString::number(code), "count-records"});
        EXPECT_TRUE(p.waitForStarted());
        QDeadlineTimer safetyNet(120000);
        while (p.state() != QProcess::NotRunning && !safetyNet.hasExpired())
            QTest::qWait(20);
        EXPECT_FALSE(safetyNet.hasExpired()) << "the other program waited";
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.exitCode() == 0 ? p.readAllStandardOutput().toInt() : -1;
    }

    // The resident's rows in NAME, LOG_DATA and CASEDATA, and the archive's rows of the resident; every
    // file read whole first and nothing left in limbo in it.
    std::pair<int, int> rowsEverywhere(int code) {
        for (platform::db::Database* db : {&dm->IBDB1_Name, &dm->IBDB_Log, &dm->IBDB3_Case, &dm->IBDB_BAK}) {
            EXPECT_NO_THROW(count(*db, "select count(*) from RDB$RELATIONS"));
            if (db->connected()) {
                EXPECT_TRUE(platform::db::limboTransactions(*db).empty()) << db->databaseName().toStdString();
            }
        }
        const int resident = count(dm->IBDB1_Name, "select count(*) from NAME where NAME_CODE = :c", {{"c", code}}) +
                             count(dm->IBDB_Log, "select count(*) from LOG_DATA where NAME_CODE = :c", {{"c", code}}) +
                             count(dm->IBDB3_Case, "select count(*) from CASEDATA where NAMECODE = :c", {{"c", code}});
        int archive = 0;
        for (const char* table : {"DELL_NAME", "DELL_LOG_DATA", "DELL_CASEDATA"})
            archive += count(dm->IBDB_BAK, QString("select count(*) from %1 where NAME_CODE = :c").arg(table),
                             {{"c", code}});
        return {resident, archive};
    }

    std::unique_ptr<TDell_Form> form;
};

// When the disk has room again.
enum class Room {
    AtTheBox,         // as the deletion's box shows
    AtTheBoxIdle,     // as the box shows; then the program sits idle while another one reads
    AfterNextAction, // only after the next action has met the full disk
};

struct FullDisk {
    const char* name;
    QByteArrayList files; // the files on the full disk
    bool inPrepare;       // full from inside the prepare, else from the commit after it
    Room room;
    bool nextActionBox;   // the next action (Room::AfterNextAction) meets the full disk: it needs a full file
};

void PrintTo(const FullDisk& c, std::ostream* os) {
    *os << c.name;
}

class DeletionFullDisk : public DeletionCutShortTest, public ::testing::WithParamInterface<FullDisk> {};

TEST_P(DeletionFullDisk, TheNextActionReadsAndNoOtherProgramWaits) {
    const FullDisk& c = GetParam();
    Boxes boxes;
    showAndChoose(Doomed);
    boxes.roomAtTheBox = c.room != Room::AfterNextAction;
    enginefaults::TwoPhase hooks;
    const auto fill = [&c] { enginefaults::fillDisk(c.files); };
    (c.inPrepare ? hooks.beforePrepare : hooks.beforeCommit) = fill;
    enginefaults::hookNextTwoPhase(hooks);
    clickDelete();
    // A prepare refused stored nothing; a commit cut short after every file was prepared is completed
    // later, so nothing may say that it was not stored.
    EXPECT_EQ(said(boxes.texts()), said({"完全に削除します", c.inPrepare ? platform::ui::kDiskFullLine
                                                                    : platform::ui::kCommitUnfinishedLine}));
    boxes.clear();
    const bool deleted = !c.inPrepare;

    if (c.room == Room::AfterNextAction) {
        select();
        // 選択 is a read: it says that it could not read, not that nothing was stored.
        EXPECT_EQ(said(boxes.texts()), c.nextActionBox ? said({platform::ui::kReadDiskFullLine}) : "");
        enginefaults::makeRoom();
        boxes.clear();
    }
    if (c.room == Room::AtTheBoxIdle) {
        // Nothing of this program acts: what it could not let go at the box goes on its own.
        EXPECT_EQ(countElsewhere(Doomed), deleted ? 0 : 1);
    }

    select();
    EXPECT_EQ(said(boxes.texts()), "") << boxes.lastTextAndDetails().toStdString();
    EXPECT_EQ(listed(), deleted ? QList<int>{Other} : (QList<int>{Doomed, Other}));
    EXPECT_EQ(countElsewhere(Doomed), deleted ? 0 : 1);
    EXPECT_EQ(countElsewhere(Other), 1);
    EXPECT_EQ(rowsEverywhere(Doomed), deleted ? std::pair(0, 3) : std::pair(3, 0));
    EXPECT_EQ(rowsEverywhere(Other), std::pair(3, 0));

    // 削除 again for the resident still on the form.
    boxes.clear();
    clickDelete();
    EXPECT_EQ(said({boxes.lastText()}), said({deleted ? DeletionComplete : QString("処理が終了しました")}));
    EXPECT_TRUE(form->Edit_Name->text().isEmpty());
    EXPECT_EQ(rowsEverywhere(Doomed), std::pair(0, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Disks, DeletionFullDisk,
    ::testing::Values(FullDisk{"AllFilesUntilTheBox", FourFiles, false, Room::AtTheBox, false},
                      FullDisk{"CaseDataUntilTheBox", {"CASEDATA.FDB"}, false, Room::AtTheBox, false},
                      FullDisk{"AllFilesUntilTheBoxThenIdle", FourFiles, false, Room::AtTheBoxIdle, false},
                      FullDisk{"AllFilesUntilAfterTheNextAction", FourFiles, false, Room::AfterNextAction, true},
                      FullDisk{"CaseDataUntilAfterTheNextAction", {"CASEDATA.FDB"}, false, Room::AfterNextAction,
                               false},
                      FullDisk{"AllFilesInThePrepareUntilTheBox", FourFiles, true, Room::AtTheBox, false},
                      // The prepared parts wait for a rollback that needs the archive's file.
                      FullDisk{"ArchiveInThePrepareUntilAfterTheNextAction", {"DELL_LOG.FDB"}, true,
                               Room::AfterNextAction, true}),
    [](const auto& info) { return std::string(info.param.name); });

// 削除 clicked again at once after the box, the disk given room as the box showed: that first click says
// what became of this workstation's deletion, completed or undone, and the resident is gone.
class DeletionClickedAgain : public DeletionCutShortTest, public ::testing::WithParamInterface<FullDisk> {};

TEST_P(DeletionClickedAgain, TheFirstClickAfterTheBoxSaysWhatBecameOfTheDeletion) {
    const FullDisk& c = GetParam();
    Boxes boxes;
    showAndChoose(Doomed);
    boxes.roomAtTheBox = true;
    enginefaults::TwoPhase hooks;
    const auto fill = [&c] { enginefaults::fillDisk(c.files); };
    (c.inPrepare ? hooks.beforePrepare : hooks.beforeCommit) = fill;
    enginefaults::hookNextTwoPhase(hooks);
    clickDelete();
    ASSERT_EQ(boxes.count(), 2) << said(boxes.texts());
    boxes.clear();

    clickDelete();
    EXPECT_EQ(said(boxes.texts()),
              said({"完全に削除します", c.inPrepare ? QString("処理が終了しました") : DeletionComplete}));
    EXPECT_TRUE(form->Edit_Name->text().isEmpty());
    EXPECT_EQ(rowsEverywhere(Doomed), std::pair(0, 3));
    EXPECT_EQ(rowsEverywhere(Other), std::pair(3, 0));
    boxes.clear();
    select();
    EXPECT_EQ(said(boxes.texts()), "");
    EXPECT_EQ(listed(), QList<int>{Other});
}

INSTANTIATE_TEST_SUITE_P(
    Disks, DeletionClickedAgain,
    ::testing::Values(FullDisk{"AllFilesUntilTheBox", FourFiles, false, Room::AtTheBox, false},
                      FullDisk{"CaseDataUntilTheBox", {"CASEDATA.FDB"}, false, Room::AtTheBox, false},
                      FullDisk{"AllFilesInThePrepareUntilTheBox", FourFiles, true, Room::AtTheBox, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The server dies in the middle of the prepare, after the first file prepared, and comes back: the
// form's next 選択 reads with no box, and the deletion is undone in every file.
TEST_F(DeletionCutShortTest, AServerThatDiesInThePrepareCostsNoBoxAtTheNextAction) {
    if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
        GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
    static testsupport::PrivateServer* server = nullptr;
    testsupport::PrivateServer own;
    server = &own;
    dm.reset();
    ASSERT_TRUE(own.start());
    own.writeIni(filePath("Tolvek.FDB"));
    dm = std::make_unique<dravol::TDM1>();
    showAndChoose(Doomed);

    // The prepare asks each file for its description, then sends each its prepare, one request apiece
    // (a step before and one after each): the server goes just before the second file's prepare is sent.
    constexpr int SecondPrepareSent = 2 * (4 + 1) + 1;
    static int steps = 0;
    steps = 0;
    enginefaults::TwoPhase hooks;
    hooks.beforePrepare = [] {
        enginefaults::setOnStep([] {
            if (++steps == SecondPrepareSent) {
                enginefaults::setOnStep(nullptr);
                EXPECT_TRUE(server->stop());
            }
        });
    };
    hooks.afterPrepare = [](const ISC_STATUS*) { enginefaults::setOnStep(nullptr); };
    enginefaults::hookNextTwoPhase(hooks);
    clickDelete();
    EXPECT_EQ(steps, SecondPrepareSent);
    ASSERT_EQ(messages.count(), 2) << messages.texts().join("\n").toStdString();
    EXPECT_EQ(messages.messages()[1].kind, MessageKind::Error);
    EXPECT_FALSE(messages.lastText().contains("保存されています"));
    ASSERT_TRUE(own.start());

    messages.clear();
    select();
    EXPECT_EQ(said(messages.texts()), "") << messages.lastTextAndDetails().toStdString();
    EXPECT_EQ(listed(), (QList<int>{Doomed, Other}));
    EXPECT_EQ(rowsEverywhere(Doomed), std::pair(3, 0));
    form.reset();
    dm.reset();
    server = nullptr;
}

} // namespace deletion_full_disk
