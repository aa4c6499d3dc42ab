// Tolvek's screens left open through a server restart while another workstation adds a row that sorts
// before the record their list stands on: the first action reads the list again onto that record, so
// what the screen does next (a choice, a sign-off) is done to the record the staff chose. A record
// deleted meanwhile leaves the list on its first row, and one box says so.
#include "CaseViewFixture.h"

#include "care_record/TCase_OutF.h"
#include "forms/TName_GF.h"
#include "platform/ui/Guard.h"
#include "tests/support/PrivateServer.h"
#include "tests/support/Sql.h"

using platform::ui::as;
using tolvek::TCase_OutF;

namespace {

class ScreenListReadAgain : public CaseViewTest {
protected:
    void SetUp() override {
        CaseViewTest::SetUp();
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP()
                << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
        addResident(1, "山田太郎");
        insertResident({.code = 2, .name = "加藤", .furigana = "ｶﾄｳ"});
        insertResident({.code = 3, .name = "渡辺", .furigana = "ﾜﾀﾅﾍﾞ"});
        tolvek::CurrentNameCode = 1;
        tolvek::RunMode = "QZ";
        c1 = addRecord({.day = "2026/03/08", .text = "一件目"});
        c2 = addRecord({.day = "2026/03/09", .text = "二件目"});
        c3 = addRecord({.day = "2026/03/09", .time = "15:00", .text = "三件目"});
        ASSERT_NO_FATAL_FAILURE(openThroughServer(server));
    }

    // The server restarts; another workstation then runs sql on the file of db, committed.
    void restartAndElsewhere(platform::db::Database& db, const QString& sql,
                             testsupport::SqlParams params = {}) {
        ASSERT_TRUE(server.stop());
        ASSERT_TRUE(server.start());
        platform::db::Database other;
        platform::db::Transaction otherTr;
        platform::db::setUpProgramLong(other, "OTHER", otherTr, "OTHERTR", 1);
        other.setDatabaseName(db.databaseName());
        testsupport::execSql(other, sql, params);
        other.disconnect();
    }
    // A newer copy of c2 by another workstation: it sorts first in the resident's list.
    void addNewerRecord() {
        restartAndElsewhere(
            dm->IBDB2_Case,
            "insert into CASEDATA (NAMECODE, SYOKUIN_CODE, CASEKIROKU, CASENAIYOIID, CASEJYUUYOU, SHIJI_CODE, "
            "CSAESHIJI, YNCSHIJI, GP_NO, KANREN, CASE_RISK, PLACE_CODE, CHECK_1, CHECK_2, TIME_STRING, CHECK_10, "
            "CHECK_20, CHECK_30, CHECK_40, CHECK_50, CHECK_60, DAY_STRING, STAFF_NAME, MNEGER_NAME) "
            "select NAMECODE, SYOKUIN_CODE, CASEKIROKU, CASENAIYOIID, CASEJYUUYOU, SHIJI_CODE, CSAESHIJI, "
            "YNCSHIJI, GP_NO, KANREN + 100, CASE_RISK, PLACE_CODE, CHECK_1, CHECK_2, TIME_STRING, CHECK_10, "
            "CHECK_20, CHECK_30, CHECK_40, CHECK_50, CHECK_60, :day, STAFF_NAME, MNEGER_NAME "
            "from CASEDATA where CASECT = :ct",
            {{"day", "2026/03/10"}, {"ct", c2}});
    }
    int newest() { return scalar(dm->IBDB2_Case, "select max(CASECT) from CASEDATA").toInt(); }

    testsupport::PrivateServer server;
    int c1 = 0, c2 = 0, c3 = 0;
};

// The care-record display stands on c2 (its second row); after the restart the first action arms a
// responsible person's button (its password is read), and the sign-off that follows signs the record
// the display stands on.
TEST_F(ScreenListReadAgain, CareRecordListSignsOffTheRecordItStoodOn) {
    const struct {
        const char* name;
        bool deleted; // else a newer record added
        int standsOnRow;
        bool told;
    } cases[] = {
        {"a newer record added", false, 2, false},
        {"the record deleted", true, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modal.then(as<TCase_OutF>([&](TCase_OutF* f) {
            clickRow(f->DBGrid1, 1);
            ASSERT_EQ(f->DBText_CT->text(), QString::number(c2));
            if (c.deleted)
                restartAndElsewhere(dm->IBDB2_Case, "delete from CASEDATA where CASECT = :ct", {{"ct", c2}});
            else
                addNewerRecord();
            messages.clear();
            arm(f, 1, "1111");
            if (c.told) { // the arming stopped: it would have gone on with the first row unseen
                EXPECT_EQ(messages.texts(), QStringList{platform::ui::kListReadAgainStoppedLine});
                EXPECT_FALSE(f->SpBton_A01->isEnabled());
                messages.clear();
                arm(f, 1, "1111");
            }
            ASSERT_TRUE(f->SpBton_A01->isEnabled());
            EXPECT_EQ(messages.texts(), QStringList());

            const int standsOn = c.deleted ? newest() : c2;
            EXPECT_EQ(f->IBSQL_C.recNo(), c.standsOnRow + 1);
            EXPECT_EQ(f->DBText_CT->text(), QString::number(standsOn));
            EXPECT_EQ(f->DBGrid1->currentIndex().row(), c.standsOnRow);
            QTest::mouseClick(f->SpBton_A01, Qt::LeftButton);
            EXPECT_EQ(checks(standsOn)[0], "OK");
            for (int other : {c1, c2, c3, newest()}) {
                if (other != standsOn) {
                    EXPECT_EQ(checks(other)[0], "") << other;
                }
            }
            EXPECT_EQ(f->DBText_CT->text(), QString::number(standsOn)); // the list read after it, too
            f->close();
        }));
        platform::ui::showModal(new TCase_OutF(*dm), nullptr);
        if (!c.deleted) // the next case starts from the three records again
            exec(dm->IBDB2_Case, "delete from CASEDATA where CASECT = :ct", {{"ct", newest()}});
        exec(dm->IBDB2_Case, "update CASEDATA set CHECK_1 = ''");
    }
}

// The picker stands on 加藤 (its second line); after the restart a read of the program reads its list
// again under the lines, and 選択 chooses the resident of the line.
TEST_F(ScreenListReadAgain, PickerChoosesTheResidentOfItsLine) {
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    modal.then(as<forms::TName_GF>([&](forms::TName_GF* f) {
        f->ListBox1->setCurrentRow(1);
        ASSERT_EQ(f->ListBox1->currentItem()->text(), "加藤");
        f->IBSQL.moveTo(2);
        restartAndElsewhere(
            dm->IBDB1_Name,
            "insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, "
            "OUTKANGO, NAMEYN, GROUP_NO) values (4, :n, :f, 1, 0, 0, 0, 0, 1, 0)",
            {{"n", "阿部"}, {"f", "ｱﾍﾞ"}});
        messages.clear();
        EXPECT_TRUE(platform::ui::runGuarded(
            [&] { testsupport::scalarSql(dm->IBDB1_Name, "select count(*) from NAME"); }));
        ASSERT_TRUE(f->IBSQL.isOpen());
        EXPECT_EQ(f->IBSQL.fieldByName("NAME_CODE").asInteger(), 2);
        EXPECT_EQ(f->IBSQL.recNo(), 3); // 阿部 before it
        EXPECT_EQ(f->ListBox1->currentItem()->text(), "加藤");
        QTest::mouseClick(f->Btn_Select, Qt::LeftButton);
    }));
    platform::ui::showModalKeep(&picker);
    EXPECT_EQ(tolvek::CurrentNameCode, 2);
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
