// Complete deletion of a resident: the archive in DELL_LOG.FDB, the deleted and the remaining rows,
// and failures that leave every file as it was.
#include "DravolFixture.h"

#include "care_record/TDataM.h"
#include "maintenance/TDell_Form.h"
#include "platform/calendar/Clock.h"
#include "platform/db/Error.h"
#include "platform/db/Text.h"
#include "platform/ui/DataGrid.h"
#include "store/BasicInfo.h"
#include "tests/support/PrivateServer.h"

#include <QTest>
#include <map>

using dravol::TDell_Form;
using platform::ui::Answer;
using platform::ui::MessageKind;

namespace {

// The value 5 is also written literally in several SQL strings (the NAME insert, HOKENDATA and the
// other workstation's statements), so changing this constant alone would leave those rows under 5.
constexpr int DoomedCode = 5; // the resident deleted
// Every per-resident row is seeded for this code too, and its eight counts in residentRows must
// still be one after any deletion, which shows that only the chosen code is touched.
constexpr int OtherCode = 6;  // a resident who stays

// Each test gets a fresh fixture object, so the seed below and nextKanren start over for every
// test.
class DellFormTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        // The clock is fixed before any form exists, so Label_Day reads 2026/12/14; 23:50 lets a
        // test move past midnight before clicking 削除.
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(23, 50)));
        // The doomed resident is inserted with every column that DELL_NAME is expected to hold, so
        // the archive comparison has a seeded value for each one.
        execName(
            "insert into NAME (NAME_CODE, NAME, FURIGANA, SEX_ST, DATESTRING, KAIGONO, WEL_END_DATE, "
            "HOKENSYA, BATDATE, INTOKUYO, NAMEYN, GROUP_NO) values (5, \"山本花子\", \"ﾔﾏﾓﾄﾊﾅｺ\", \"女性\", "
            "\"昭和10年1月2日\", \"1234567890\", \"令和08年03月31日\", \"大阪市\", \"----/--/--\", 1, 1, 0)");
        // Code 7 stays the highest code, which ACodeDeletedForGoodIsNeverGivenAgain relies on.
        insertResident(OtherCode, "川上一郎", "ｶﾜｶﾐ");
        insertResident(7, "石田", "ｲｼﾀﾞ", 0); // hidden: on grey in the list
        // ME row 1 gives the ME_CODE 1 used by JYOHOU a text, which the archive is expected to
        // store in place of the code.
        execName("insert into ME (ME_CODE, MIERU) values (1, \"見える\")");
        // One row per table for each of the two residents. With the extra CASEDATA row added after
        // the loop, residentRows gives {1,1,1,1,1,1,1,2} for code 5 and eight ones for code 6.
        for (int code : {DoomedCode, OtherCode}) {
            // The memo is bound as a parameter so its CR LF line break reaches KAIGOOTHER in the
            // archive unchanged.
            execName(
                "insert into JYOHOU (NAME_CODE, KAOGODO_CODE, BOKE_CODE, BOKEUGOKI, ME_CODE, MEOTHER, "
                "MIMI_CODE, KOTOBA_CODE, HAI_CODE, IDI_CODE, IJYO_CODE, MESHI_CODE, KOME_CODE, OKAZU_CODE, "
                "FURO_CODE, KANSEN_CODE, MAHI_CODE, KETUATU, TAION, KAIGOOTHER, NENKIN, HOKEN) values (:c, "
                "0, "
                "0, \"徘徊あり\", 1, \"眼鏡\", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \"130/80\", \"36.5\", "
                ":memo, 0, 0)",
                {{"c", code}, {"memo", "介護メモ\r\n二行目"}});
            // JYOHOU2 goes through a raw Query so NOWLIVE can be bound as CP932 bytes. The archive
            // test expects the same words back as text.
            platform::db::Query q(&dm->IBDB1_Name);
            q.setSql(
                "insert into JYOHOU2 (NAME_CODE, NOWLIVE, TAKASA, ARERUGI_CODE, ARERUGI_OTHER, BENPI_CODE, "
                "HIFU_CODE, SUIMIN_CODE, ENGE_CODE, IREBA_CODE, JYOKUSOU_CODE, SEISHINN_CODE, KUCH_CODE) "
                "values (:c, :live, \"150\", 0, \"卵\", 0, 0, 0, 0, 0, 0, 0, 0)");
            q.paramByName("c").setInteger(code);
            q.paramByName("live").setBytes(platform::db::toCp932("自宅で独居"));
            q.execSql();
            // Commits the raw insert while keeping the transaction open for the inserts that
            // follow.
            dm->IBTr1_Name.commitRetaining();
            // FZIP and PHOTO key the resident by their own code column, and residentRows matches
            // them on that column.
            execName("insert into FZIP (F_ZIP_CODE, F1NAME) values (:c, \"山本太郎\")", {{"c", code}});
            execName("insert into PHOTO (PHOTO_CODE, PHOTO) values (:c, :p)",
                     {{"c", code}, {"p", QByteArray("\xff\xd8 jpeg")}});
            // RYUI_NO takes the resident's code so the two residents' rows get distinct numbers.
            execName(
                "insert into RYUIJIKOU (RYUI_NO, NAME_CODE, NAME, INPUT_DAY, NAIYOU, YES_NO) values (:n, :c, "
                "\"山本花子\", \"2026/12/01\", \"転倒注意\", \"y\")",
                {{"n", code}, {"c", code}});
            // LOG_DATA lives in the log database, so the deletion has to span this file as well as
            // the name and case files.
            exec(dm->IBDB_Log,
                 "insert into LOG_DATA (NAME_CODE, NAME, DATESTRING, KOUMOKU, OLD_DATA, NEW_DATA, OLD_MEMO, "
                 "NEW_MEMO) values (:c, \"山本花子\", \"2026/12/01\", \"住所\", \"旧\", \"新\", :o, :n)",
                 {{"c", code}, {"o", "古い住所"}, {"n", "新しい住所"}});
            // Item 1 at place 1 becomes the archived 食事 record at 居室, with CASE_RISK 0 shown as
            // ケース.
            insertCase(code, 1, 1, "食事は全量摂取");
            // KANGODATA and HAISETU_DATA lie outside what the deletion clears: the archive test
            // expects their code-5 rows to remain.
            exec(dm->IBDB3_Case,
                 "insert into KANGODATA (KANGONO, NAMECODE, DAY_STRING, TAION) values (:n, :c, "
                 "\"2026/12/01\", 36.5)",
                 {{"n", code}, {"c", code}});
            exec(dm->IBDB3_Case,
                 "insert into HAISETU_DATA (NAME_CODE, NAME, DATE_ST) values (:c, \"山本花子\", "
                 "\"2026/12/01\")",
                 {{"c", code}});
        }
        // Item 8 makes insertCase write CASE_RISK 1, which is archived as リスク and PLACE_CODE NULL.
        insertCase(DoomedCode, 8, 99, "廊下で転倒"); // place 99 has no RISKPLACE row
        // The certificate table that the insurance program adds.
        dm->IBDB1_Name.executeImmediate("CREATE TABLE HOKENDATA (X_NAME_CODE INTEGER)");
        // The table is committed before its first insert so that the insert can use it.
        dm->IBTr1_Name.commit();
        // This row under code 5 must survive the deletion.
        execName("insert into HOKENDATA (X_NAME_CODE) values (5)");
    }
    void TearDown() override {
        // An empty QDateTime is passed so later tests do not inherit the fixed time.
        platform::calendar::setNow({});
        DravolTest::TearDown();
    }

    // Derives CASE_RISK from the item (8 gives 1, any other item 0) and takes KANREN from
    // nextKanren. CHECK_2 is NULL, so the archive is expected to hold an invalid QVariant there.
    void insertCase(int code, int item, int place, const QString& text) {
        exec(
            dm->IBDB3_Case,
            "insert into CASEDATA (NAMECODE, SYOKUIN_CODE, CASEKIROKU, CASENAIYOIID, CASEJYUUYOU, CSAESHIJI, "
            "YNCSHIJI, KANREN, CASE_RISK, PLACE_CODE, CHECK_1, CHECK_2, TIME_STRING, DAY_STRING, STAFF_NAME, "
            "MNEGER_NAME) values (:c, 1, :t, :item, \"n\", \"指示あり\", \"y\", :k, :kind, :place, \"OK\", "
            "NULL, "
            "\"10:00\", \"2026/12/01\", \"佐藤\", \"田中\")",
            {{"c", code}, {"t", text}, {"item", item}, {"kind", item == 8 ? 1 : 0}, {"place", place},
             {"k", nextKanren++}}); // the link numbers are unique
    }
    // The seed uses 1 and 2 in the loop and 3 for the fall record, and later inserts continue from
    // 4.
    int nextKanren = 1;

    // Every row that belongs to the resident, per table, and the archive's rows.
    std::vector<int> residentRows(int code) {
        // Entries in order: NAME, JYOHOU, JYOHOU2, FZIP, PHOTO, RYUIJIKOU, then LOG_DATA, then
        // CASEDATA, for eight in total.
        std::vector<int> n;
        for (const char* sql : {"select count(*) from NAME where NAME_CODE = :c",
                                "select count(*) from JYOHOU where NAME_CODE = :c",
                                "select count(*) from JYOHOU2 where NAME_CODE = :c",
                                "select count(*) from FZIP where F_ZIP_CODE = :c",
                                "select count(*) from PHOTO where PHOTO_CODE = :c",
                                "select count(*) from RYUIJIKOU where NAME_CODE = :c"})
            n.push_back(count(dm->IBDB1_Name, sql, {{"c", code}}));
        n.push_back(count(dm->IBDB_Log, "select count(*) from LOG_DATA where NAME_CODE = :c", {{"c", code}}));
        n.push_back(
            count(dm->IBDB3_Case, "select count(*) from CASEDATA where NAMECODE = :c", {{"c", code}}));
        return n;
    }
    // Sums four archive tables. A table that cannot be queried counts as zero, so the
    // MissingArchiveTable case can still compare a total.
    int archiveRows() {
        int n = 0;
        for (const char* t : {"DELL_NAME", "DELL_LOG_DATA", "DELL_CASEDATA", "DELL_JYOHOU"}) {
            try {
                n += count(dm->IBDB_BAK, QString("select count(*) from %1").arg(t));
            } catch (const platform::db::DbError&) {
                // the table the test removed
            }
        }
        return n;
    }

    // Shows the form, opens the list and double-clicks the resident.
    void choose(TDell_Form& f, int code) {
        // Button2 opens the list panel. The loop leaves the list's cursor on the wanted code, and
        // the signal then takes the row under the cursor. An ASSERT here returns only from this
        // helper, and the caller runs on.
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        ASSERT_TRUE(f.Panel_Name->isVisible());
        auto& list = f.IB_SQL_Name_List;
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName("NAME_CODE").asInteger() == code)
                break;
        // eof here means the code is not in the list.
        ASSERT_FALSE(list.eof());
        emit f.DBGrid_Name_List->recordDoubleClicked(); // as the double-click does, guarded
    }

    // One row of a table as column -> value (NULL as an invalid QVariant).
    std::map<QString, QVariant> row(platform::db::Database& db, const QString& sql) {
        // Reads only the first row and returns an empty map when there is none, so comparing
        // against an expected map also fails on a missing row.
        platform::db::Query q(&db);
        q.setSql(sql);
        q.open();
        std::map<QString, QVariant> r;
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                r[q.field(i).name()] = q.field(i).value();
        return r;
    }
};

// The residents of the form's list: code and name.
QList<std::pair<int, QString>> listed(TDell_Form& f) {
    // A closed list gives an empty result, so contains() is simply false. Reading moves the list's
    // cursor and leaves it at eof.
    QList<std::pair<int, QString>> rows;
    auto& list = f.IB_SQL_Name_List;
    if (!list.isOpen())
        return rows;
    for (list.first(); !list.eof(); list.next())
        rows.append({list.fieldByName("NAME_CODE").asInteger(), list.fieldByName("NAME").asString()});
    return rows;
}

// Expected as an Error message when the chosen resident's row changed or was replaced after the
// choice.
const QString NotAsChosen = QStringLiteral("この利用者は選択した後に他の端末で削除または変更されています。"
                                           "何も削除されていません。利用者名を選択し直してください。");

TEST_F(DellFormTest, ConstructionAndShowState) {
    TDell_Form f(*dm);
    f.show();
    EXPECT_EQ(f.windowTitle(), "利用者の完全削除");
    // Each name is looked up as an objectName, so renaming a widget's objectName fails this check.
    EXPECT_EQ(f.size(), QSize(800, 600));
    for (const char* name :
         {"Label1",           "Label2",  "Label3",     "Button2",    "Label4",      "Edit_Name",
          "Label_Code",       "Label12", "Label_Day",  "Label5",     "DBGrid_Name", "DBGrid_Jyoho",
          "DBGrid_Jyoho2",    "Label6",  "Label_X",    "DBGrid_Log", "Label7",      "Label_Y",
          "DBGrid_Case",      "Btn_OK",  "Btn_Cancel", "BitBtn1",    "Panel_Name",  "Label8",
          "DBGrid_Name_List", "Label13", "Label11",    "Button1"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(f.Btn_OK->text(), "削　　除");
    EXPECT_EQ(f.Button2->text(), "削除する利用者名の選択");
    // The date comes from the fixed clock, formatted as yyyy/MM/dd.
    EXPECT_EQ(f.Label_Day->text(), "2026/12/14");
    EXPECT_TRUE(f.Edit_Name->text().isEmpty());
    EXPECT_FALSE(f.Panel_Name->isVisible());

    // The list holds every resident by name, the hidden one on grey; "閉じる" hides it.
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    // All three residents, the hidden one included.
    EXPECT_EQ(f.IB_SQL_Name_List.recordCount(), 3);
    auto* model = f.DBGrid_Name_List->model();
    // Column 1 holds the name. Only the hidden resident's cell has the grey background, and every
    // other cell must not have it.
    for (int r = 0; r < 3; ++r) {
        const bool hidden = model->index(r, 1).data().toString() == "石田";
        EXPECT_EQ(model->index(r, 1).data(Qt::BackgroundRole).value<QColor>() == QColor(128, 128, 128),
                  hidden);
    }
    // Button1 closes the panel without making a choice.
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    EXPECT_FALSE(f.Panel_Name->isVisible());
    // Nothing chosen: the button does nothing and says nothing.
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    // With no resident chosen, even the confirmation question is not shown.
    EXPECT_EQ(messages.count(), 0);
}

// A second screen that chose the same resident before the first deleted it: refused with a message,
// no second archive row.
TEST_F(DellFormTest, SecondDeletionOfTheSameResidentIsRefused) {
    // Both forms share one data module, like two screens that chose before either deleted.
    TDell_Form one(*dm);
    TDell_Form two(*dm);
    one.show();
    two.show();
    choose(one, DoomedCode);
    choose(two, DoomedCode);
    QTest::mouseClick(one.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "処理が終了しました");
    messages.clear();
    QTest::mouseClick(two.Btn_OK, Qt::LeftButton);
    // The second click sees that the resident is already gone and must not reach the finishing
    // message.
    EXPECT_EQ(messages.lastText(), "この利用者は他の端末で既に削除されています。");
    EXPECT_FALSE(messages.texts().contains("処理が終了しました"));
    // Only the first deletion wrote a DELL_NAME row.
    EXPECT_EQ(count(dm->IBDB_BAK, "select count(*) from DELL_NAME"), 1);
    // The list is read again for a new choice.
    EXPECT_TRUE(two.Edit_Name->text().isEmpty());
    // The refused form reopens the panel with a list that no longer holds code 5.
    EXPECT_TRUE(two.Panel_Name->isVisible());
    EXPECT_FALSE(listed(two).contains(std::pair(DoomedCode, QString("山本花子"))));
}

// While the form stands on the chosen resident, another workstation changes his row, or deletes him and
// registers a new resident under his code (as a program that still reused codes would). 削除 archives
// and deletes nothing of either, says so, and reads the list again for a new choice.
struct ChangedMeanwhile {
    // Used as the test name and by PrintTo.
    const char* name;
    bool codeGivenAgain; // else the row edited
    bool serverRestarted; // the form's link is lost afterwards: its lists are read again at the click
};

// Lets gtest print the parameter by its name in failure output.
void PrintTo(const ChangedMeanwhile& c, std::ostream* os) {
    *os << c.name;
}

class DellNotAsChosenTest : public DellFormTest, public ::testing::WithParamInterface<ChangedMeanwhile> {};

TEST_P(DellNotAsChosenTest, DeletesNothingAndAsksForANewChoice) {
    const ChangedMeanwhile& c = GetParam();
    // Built in every case but started only when serverRestarted is set. Being declared first, it
    // is destroyed after everything below.
    testsupport::PrivateServer server;
    if (c.serverRestarted) {
        // The restart case needs external server tools and is skipped without the variable.
        if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
        // The data module is released before the server starts, and a fresh TDM1 is created only
        // after the server's ini is written.
        dm.reset();
        ASSERT_TRUE(server.start());
        server.writeIni(filePath("Tolvek.FDB"));
        dm = std::make_unique<dravol::TDM1>();
    }
    TDell_Form f(*dm);
    f.show();
    choose(f, DoomedCode);
    // Confirms that the choice took effect before the other workstation acts.
    ASSERT_EQ(f.Label_Code->text(), "5");

    // A second TDM1 with its own connections stands for another workstation.
    dravol::TDM1 other; // another workstation
    // The other workstation deletes code 5 through its own form and then registers a new resident
    // under 5 in only three tables.
    if (c.codeGivenAgain) {
        TDell_Form theirs(other);
        theirs.show();
        choose(theirs, DoomedCode);
        QTest::mouseClick(theirs.Btn_OK, Qt::LeftButton);
        ASSERT_EQ(messages.lastText(), "処理が終了しました");
        for (const char* sql : {"insert into NAME (NAME_CODE, NAME, FURIGANA, NAMEYN, GROUP_NO) values (5, "
                                "\"新井\", \"ｱﾗｲ\", 1, 0)",
                                "insert into JYOHOU (NAME_CODE, BOKEUGOKI) values (5, \"なし\")",
                                "insert into PHOTO (PHOTO_CODE) values (5)"})
            testsupport::execSql(other.IBDB1_Name, sql);
    } else {
        // The edited column is HOKENSYA, so the later archive can show whether the current row was
        // used.
        testsupport::execSql(other.IBDB1_Name, "update NAME set HOKENSYA = \"京都市\" where NAME_CODE = 5");
    }
    // The other workstation is closed so its work is finished before the snapshots.
    other.CloseConnections();
    // Snapshots are taken after the other workstation's change, so the checks below measure only
    // what this form's click does.
    const std::vector<int> before = residentRows(DoomedCode);
    const int archived = archiveRows();
    // The restart drops this form's connection after its choice was made.
    if (c.serverRestarted) {
        ASSERT_TRUE(server.stop());
        ASSERT_TRUE(server.start());
    }
    const QString shownName = c.codeGivenAgain ? "新井" : "山本花子";

    messages.clear();
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    // Restart case: the first click shows the confirmation and then the stopped line, changing
    // nothing. The second click then meets the usual refusal.
    if (c.serverRestarted) {
        // The lists read again meet the code under other values: that click stops before anything.
        EXPECT_EQ(messages.texts(), (QStringList{"完全に削除します", platform::ui::kListReadAgainStoppedLine}));
        EXPECT_EQ(residentRows(DoomedCode), before);
        messages.clear();
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    }
    // Both paths end with the confirmation followed by NotAsChosen, shown as an Error.
    EXPECT_EQ(messages.texts(), (QStringList{"完全に削除します", NotAsChosen}));
    EXPECT_EQ(messages.messages().back().kind, MessageKind::Error);
    EXPECT_EQ(residentRows(DoomedCode), before);
    EXPECT_EQ(residentRows(OtherCode), std::vector<int>(8, 1));
    EXPECT_EQ(archiveRows(), archived);
    // One DELL_NAME row under 5 exists only when the other workstation archived the first
    // resident; this form's click adds none.
    EXPECT_EQ(count(dm->IBDB_BAK, "select count(*) from DELL_NAME where NAME_CODE = 5"), c.codeGivenAgain ? 1 : 0);
    // The choice is gone and the list, read again, shows who stands under the code now.
    EXPECT_TRUE(f.Edit_Name->text().isEmpty());
    EXPECT_TRUE(f.Label_Code->text().isEmpty());
    EXPECT_TRUE(f.Panel_Name->isVisible());
    // The reread list shows whoever now stands under code 5.
    EXPECT_TRUE(listed(f).contains(std::pair(DoomedCode, shownName)));

    // Chosen anew, the resident as he is now is deleted.
    if (!c.codeGivenAgain) {
        messages.clear();
        choose(f, DoomedCode);
        QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
        EXPECT_EQ(messages.lastText(), "処理が終了しました");
        EXPECT_EQ(scalar(dm->IBDB_BAK, "select HOKENSYA from DELL_NAME where NAME_CODE = 5").toString(), "京都市");
    }
    // The form and data module are released here, before the server object is destroyed at scope
    // end.
    f.close();
    dm.reset();
}

// The parameter's name field becomes each test's suffix.
INSTANTIATE_TEST_SUITE_P(Changes, DellNotAsChosenTest,
                         ::testing::Values(ChangedMeanwhile{"CodeGivenAgain", true, false},
                                           ChangedMeanwhile{"RowEdited", false, false},
                                           ChangedMeanwhile{"CodeGivenAgainWhileTheServerRestarted", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The highest resident deleted for good, Tolvek's next new resident gets a code above his: the archive
// never holds two people under one code.
TEST_F(DellFormTest, ACodeDeletedForGoodIsNeverGivenAgain) {
    // Code 7 is the highest code seeded in SetUp.
    constexpr int Highest = 7;
    TDell_Form f(*dm);
    f.show();
    choose(f, Highest);
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    ASSERT_EQ(messages.lastText(), "処理が終了しました");

    // TDataM is opened on the same data folder.
    tolvek::TDataM tolvekData; // Tolvek in the same data folder
    // With 7 deleted, the highest NAME row is 6, so a next code taken from NAME alone would be 7
    // and clash with the archived 7. The expectation demands 8.
    EXPECT_EQ(store::PeekNextNameCode(tolvekData.files()), Highest + 1);
    store::BasicInfoRecord r;
    r.name = {{"NAME", "新井"}, {"FURIGANA", "ｱﾗｲ"}};
    EXPECT_EQ(store::InsertBasicInfo(tolvekData.files(), r), Highest + 1);
    // Committed and closed before the checks read through the other connections.
    tolvekData.IBTr1.commitRetaining();
    tolvekData.CloseConnections();
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from NAME where NAME_CODE = :c", {{"c", Highest}}), 0);
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from NAME where NAME_CODE = :c", {{"c", Highest + 1}}), 1);
    EXPECT_EQ(count(dm->IBDB_BAK, "select count(*) from DELL_NAME where NAME_CODE = :c", {{"c", Highest}}), 1);
}

TEST_F(DellFormTest, ArchivesAndDeletesEverythingOfTheResidentTogether) {
    TDell_Form f(*dm);
    f.show();
    choose(f, DoomedCode);
    EXPECT_EQ(f.Edit_Name->text(), "山本花子");
    EXPECT_EQ(f.Label_Code->text(), "5");
    // Label_X counts the log rows (1) and Label_Y the case records (2).
    EXPECT_EQ(f.Label_X->text(), "1件");
    EXPECT_EQ(f.Label_Y->text(), "2件");
    // The record at place 99 has no RISKPLACE row and is still listed.
    EXPECT_EQ(f.IB_SQL_Dell_Case.recordCount(), 2); // the record without a place row is shown too
    EXPECT_FALSE(f.Panel_Name->isVisible());
    EXPECT_EQ(dravol::DeletedCaseCount, 2);

    // After midnight the archive still carries the day the form was shown.
    platform::calendar::setNow(QDateTime(QDate(2026, 12, 15), QTime(0, 10)));
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    // Exactly the confirmation question and the finishing message.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::QuestionNoOk);
    EXPECT_EQ(messages.messages()[0].text, "完全に削除します");
    EXPECT_EQ(messages.lastText(), "処理が終了しました");
    EXPECT_TRUE(f.Edit_Name->text().isEmpty());
    EXPECT_TRUE(f.Label_Code->text().isEmpty());
    // The case query is closed once the deletion ends.
    EXPECT_FALSE(f.IB_SQL_Dell_Case.isOpen());

    EXPECT_EQ(residentRows(DoomedCode), std::vector<int>(8, 0));
    EXPECT_EQ(residentRows(OtherCode), std::vector<int>(8, 1));
    // These three tables are outside the deletion, and their code-5 rows stay.
    EXPECT_EQ(count(dm->IBDB3_Case, "select count(*) from KANGODATA where NAMECODE = 5"), 1);
    EXPECT_EQ(count(dm->IBDB3_Case, "select count(*) from HAISETU_DATA where NAME_CODE = 5"), 1);
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from HOKENDATA where X_NAME_CODE = 5"), 1);

    using M = std::map<QString, QVariant>;
    // The whole map is compared, so any column added to DELL_NAME or left out of it fails. Seeded
    // columns such as NAMEYN and GROUP_NO are not expected there.
    EXPECT_EQ(row(dm->IBDB_BAK, "select * from DELL_NAME"), (M{{"NAME_CODE", 5},
                                                               {"NAME", "山本花子"},
                                                               {"FURIGANA", "ﾔﾏﾓﾄﾊﾅｺ"},
                                                               {"KAIGONO", "1234567890"},
                                                               {"HOKENSYA", "大阪市"},
                                                               {"DATESTRING", "昭和10年1月2日"},
                                                               {"BATDATE", "----/--/--"},
                                                               {"WEL_END_DATE", "令和08年03月31日"},
                                                               {"SEX_ST", "女性"}}));
    EXPECT_EQ(row(dm->IBDB_BAK, "select * from DELL_LOG_DATA"), (M{{"NAME_CODE", 5},
                                                                   {"NAME", "山本花子"},
                                                                   {"DATESTRING", "2026/12/01"},
                                                                   {"KOUMOKU", "住所"},
                                                                   {"OLD_DATA", "旧"},
                                                                   {"NEW_DATA", "新"},
                                                                   {"OLD_MEMO", "古い住所"},
                                                                   {"NEW_MEMO", "新しい住所"}}));
    EXPECT_EQ(count(dm->IBDB_BAK, "select count(*) from DELL_CASEDATA"), 2);
    const M meal = row(dm->IBDB_BAK, "select * from DELL_CASEDATA where CASENAIYOIID = \"食事\"");
    EXPECT_EQ(meal.at("NAME_CODE"), 5);
    EXPECT_EQ(meal.at("NAME"), "山本花子");
    // CASECT is generated, so only its being positive is checked, and its value is carried into
    // expectedMeal.
    EXPECT_GT(meal.at("CASECT").toInt(), 0);
    // Codes are archived as text: item 1 as 食事, place 1 as 居室, CASE_RISK 0 as ケース.
    const M expectedMeal{{"NAME_CODE", 5},
                         {"NAME", "山本花子"},
                         {"CASECT", meal.at("CASECT")},
                         {"DAY_STRING", "2026/12/01"},
                         {"TIME_STRING", "10:00"},
                         {"STAFF_NAME", "佐藤"},
                         {"CASE_RISK", "ケース"},
                         {"CASENAIYOIID", "食事"},
                         {"PLACE_CODE", "居室"},
                         {"CASEKIROKU", "食事は全量摂取"},
                         {"CASEJYUUYOU", "n"},
                         {"MNEGER_NAME", "田中"},
                         {"CSAESHIJI", "指示あり"},
                         {"YNCSHIJI", "y"},
                         {"CHECK_1", "OK"},
                         {"CHECK_2", QVariant()}};
    EXPECT_EQ(meal, expectedMeal);
    const M fall = row(dm->IBDB_BAK, "select * from DELL_CASEDATA where CASENAIYOIID = \"転倒\"");
    EXPECT_EQ(fall.at("CASE_RISK"), "リスク");
    // A missing master row gives NULL, not an error.
    EXPECT_EQ(fall.at("PLACE_CODE"), QVariant()); // no master row: archived without its text
    EXPECT_EQ(fall.at("CASEKIROKU"), "廊下で転倒");

    const M info = row(dm->IBDB_BAK, "select * from DELL_JYOHOU");
    // Codes of 0 are archived as －, while ME_CODE 1 is replaced by its ME text. OMOSA and SONOTA
    // were never seeded and are expected NULL.
    const M expectedInfo{{"NAME_CODE", 5},          {"NAME", "山本花子"},
                         {"DEL_DAY", "2026/12/14"}, {"BOKE_CODE", "－"},
                         {"BOKEUGOKI", "徘徊あり"}, {"ME_CODE", "見える"},
                         {"MEOTHER", "眼鏡"},       {"MAHI_CODE", "－"},
                         {"KETUATU", "130/80"},     {"TAION", "36.5"},
                         {"TAKASA", "150"},         {"OMOSA", QVariant()},
                         {"ARERUGI_CODE", "－"},    {"ARERUGI_OTHER", "卵"},
                         {"KUCH_CODE", "－"},       {"KAIGOOTHER", "介護メモ\r\n二行目"},
                         {"NOWLIVE", "自宅で独居"}, {"SONOTA", QVariant()}};
    // Only the listed columns are checked. at() throws if one is missing from the archive row.
    for (const auto& [column, value] : expectedInfo)
        EXPECT_EQ(info.at(column), value) << column.toStdString();
}

// However many records the resident has, each statement of the deletion is prepared once.
TEST_F(DellFormTest, ArchivesEveryRecordThroughOnePreparedInsert) {
    // Forty more records cycle through items 1 to 7 at place 1, giving 42 with the two seeded
    // ones.
    for (int i = 0; i < 40; ++i)
        insertCase(DoomedCode, 1 + i % 7, 1, QString("記録%1").arg(i));
    TDell_Form f(*dm);
    f.show();
    choose(f, DoomedCode);
    // Counted after the choice, so only the click's prepares are measured.
    const quint64 before = platform::db::Query::statementsPrepared();
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), "処理が終了しました");
    EXPECT_EQ(count(dm->IBDB_BAK, "select count(*) from DELL_CASEDATA"), 42);
    EXPECT_EQ(count(dm->IBDB_BAK, "select count(*) from DELL_CASEDATA where CASEKIROKU = \"記録39\""), 1);
    // Preparing a statement for each of the 42 records would exceed this bound.
    EXPECT_LT(platform::db::Query::statementsPrepared() - before, 30u);
}

TEST_F(DellFormTest, AnswerNoWritesNothingAndClearsTheChoice) {
    TDell_Form f(*dm);
    f.show();
    choose(f, DoomedCode);
    // The next question is answered No.
    messages.answer(Answer::No);
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"完全に削除します"});
    EXPECT_TRUE(f.Edit_Name->text().isEmpty());
    EXPECT_TRUE(f.Label_X->text().isEmpty());
    EXPECT_FALSE(f.IB_SQL_Dell_Name.isOpen());
    // The resident's rows are unchanged: one per table, and two CASEDATA records.
    EXPECT_EQ(residentRows(DoomedCode), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2}));
    EXPECT_EQ(archiveRows(), 0);
}

// After the resident on the list's last row is deleted, the reopened list stands on the new last row,
// and a double-click there chooses that resident.
TEST_F(DellFormTest, ListReopenedAfterDeletingTheLastRowStandsOnTheNewLastRow) {
    // Reset so that a value left by an earlier test cannot satisfy the check below.
    dravol::NameListBookmark = 0;
    TDell_Form f(*dm);
    f.show();
    choose(f, OtherCode); // 川上一郎: the last row in name order, after 山本花子 and 石田
    // The chosen resident is on the third row of the list.
    ASSERT_EQ(dravol::NameListBookmark, 3);
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    ASSERT_EQ(messages.lastText(), "処理が終了しました");
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    // After the deletion the reopened list has two rows, and the cursor is expected on the second,
    // the new last row, instead of eof.
    ASSERT_EQ(f.IB_SQL_Name_List.recordCount(), 2);
    EXPECT_FALSE(f.IB_SQL_Name_List.eof());
    EXPECT_EQ(f.IB_SQL_Name_List.recNo(), 2);
    // Double-clicking with the cursor left there chooses code 7.
    emit f.DBGrid_Name_List->recordDoubleClicked();
    EXPECT_EQ(f.Edit_Name->text(), "石田");
    EXPECT_EQ(f.Label_Code->text(), "7");
}

enum class Failure { MissingArchiveTable, LockedCareRecord };

class DellFailureTest : public DellFormTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(DellFailureTest, LeavesEveryFileAsBefore) {
    // The expected counts for code 5 after any failure: the same as after seeding.
    const std::vector<int> before{1, 1, 1, 1, 1, 1, 1, 2};
    std::unique_ptr<dravol::TDM1> other; // a second workstation
    if (GetParam() == Failure::MissingArchiveTable) {
        // With DELL_CASEDATA dropped, archiving the case records fails. archiveRows must still be
        // zero, so any archive rows written before the failure must not persist.
        dm->IBDB_BAK.executeImmediate("DROP TABLE DELL_CASEDATA");
        dm->IBTr_BAK.commit();
    } else {
        // The second workstation's uncommitted update holds the code-5 CASEDATA rows, so the
        // deletion cannot change them.
        other = std::make_unique<dravol::TDM1>();
        platform::db::Query q(&other->IBDB3_Case);
        q.setSql("update CASEDATA set STAFF_NAME = \"鈴木\" where NAMECODE = 5");
        q.execSql(); // not committed: the row stays locked
    }
    TDell_Form f(*dm);
    f.show();
    choose(f, DoomedCode);
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    // The confirmation first, then one error.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[1].kind, MessageKind::Error);
    // The database layer's text: the unknown table, or the row the other workstation holds.
    EXPECT_TRUE(
        messages.lastTextAndDetails().contains(GetParam() == Failure::MissingArchiveTable ? "DELL_CASEDATA" : "lock"))
        << messages.lastText().toStdString();
    // The choice stays for another attempt.
    EXPECT_EQ(f.Edit_Name->text(), "山本花子");
    if (other) {
        // Rolling back releases the lock and undoes the STAFF_NAME change before the rows are
        // counted.
        other->IBTr3_Case.rollback();
        other.reset();
    }
    EXPECT_EQ(residentRows(DoomedCode), before);
    EXPECT_EQ(archiveRows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Failures, DellFailureTest,
                         ::testing::Values(Failure::MissingArchiveTable, Failure::LockedCareRecord));

TEST_F(DellFormTest, FailedChoiceClearsThePreviousOne) {
    TDell_Form f(*dm);
    f.show();
    choose(f, DoomedCode);
    ASSERT_EQ(f.Edit_Name->text(), "山本花子");
    // The change-log file becomes unreachable: the next choice fails half-way.
    dm->IBDB_Log.disconnect();
    dm->IBDB_Log.setDatabaseName(filePath("missing/KIHON_LOG.FDB"));
    // choose still opens the panel and finds code 6. The failure comes only from the double-click.
    choose(f, OtherCode);
    // Only the error, with no confirmation.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(f.Edit_Name->text().isEmpty());
    EXPECT_TRUE(f.Label_Code->text().isEmpty());
    // The half-read choice is cleared as well, not left open.
    EXPECT_FALSE(f.IB_SQL_Dell_Name.isOpen());
    QTest::mouseClick(f.Btn_OK, Qt::LeftButton);
    // With the choice cleared, 削除 shows nothing, so the count stays at one.
    EXPECT_EQ(messages.count(), 1); // nothing to delete, nothing asked
}

} // namespace
