// The handover view: periods, group filter, sort orders, the residents' names across databases, the
// sign-offs on a list of many residents and the instruction entry.
#include "CaseViewFixture.h"

#include "care_record/THikitugiF.h"
#include "platform/db/Error.h"
#include "tests/support/PrivateServer.h"

#include <QFile>
#include <QWheelEvent>
#include <ibase.h>

using platform::ui::as;
using tolvek::THikitugiF;

namespace {

// Fixture: three residents in two groups, one of them hidden, plus the GROUP_NO rows that fill the
// group box. RunMode "QZ" is the mode in which Btn_Teisei is enabled; a test that needs another
// mode sets it and puts "QZ" back.
class HikitugiTest : public CaseViewTest {
protected:
    void SetUp() override {
        CaseViewTest::SetUp();
        // Residents 5 and 12 sit in groups 1 and 2. Resident 20 is in group 1, and the extra 0
        // argument marks it as hidden.
        addResident(5, "五郎", 1);
        addResident(12, "十二子", 2);
        addResident(20, "退所者", 1, 0); // hidden
        // These two group rows plus the all-groups entry give the box the count of 3 that the
        // group test expects.
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (1, \"東棟\")");
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (2, \"西棟\")");
        tolvek::RunMode = "QZ";
    }
    // The handler is queued before showModal so that it is waiting when the form opens. fn then
    // runs against the open view, and every check inside it sees the form while it is shown.
    void showing(const std::function<void(THikitugiF*)>& fn) {
        modal.then(as<THikitugiF>(fn));
        platform::ui::showModal(new THikitugiF(*dm), nullptr);
    }
    // Records of the days today - back, one per resident code and day, text "<code>:<back>".
    void addDays(int code, std::initializer_list<int> backs, int group = 0) {
        // Each offset gives one record dated day(back), so addDays(5, {0, 1}) adds "5:0" on the
        // fixed day and "5:1" on the day before. A negative offset such as -1 dates the record
        // after the fixed day.
        for (int back : backs)
            addRecord({.nameCode = code,
                       .day = day(back),
                       .text = QString("%1:%2").arg(code).arg(back),
                       .group = group});
    }
    // Counts back from one fixed day, not from the clock. The zero-padded yyyy/MM/dd text makes
    // the string comparisons on DAY_STRING follow date order.
    static QString day(int back) { return QDate(2026, 3, 10).addDays(-back).toString("yyyy/MM/dd"); }
    // Column 9 of DBGrid1 holds the record text, which addDays builds as "<code>:<back>".
    static QStringList texts(THikitugiF* f) { return column(f->DBGrid1, 9); }
};

// RBton1 lists offsets 0 and 1, RBton2 adds 2 and RBton3 adds 3. RBton4 reaches 7 but not 8. The
// vital list uses the same window.
TEST_F(HikitugiTest, PeriodsReachBackFromToday) {
    // Offsets 7 and 8 straddle the edge of the widest period, and -1 checks that a later day is
    // left out.
    addDays(5, {0, 1, 2, 3, 7, 8, -1});
    for (int back : {0, 1, 3, 7, 8})
        addVital({.nameCode = 12, .day = day(back)});
    showing([&](THikitugiF* f) {
        EXPECT_TRUE(f->DBGrid1->hasFocus()); // the view opens on the list
        EXPECT_TRUE(f->RBton1->isChecked());
        EXPECT_TRUE(f->RBton20->isChecked());
        EXPECT_EQ(texts(f), QStringList({"5:1", "5:0"})); // a record dated tomorrow is not listed
        struct Case {
            QRadioButton* option;
            QStringList records;
            QStringList vitals;
        };
        // The last case goes back to RBton1 to check that the window narrows again as well as
        // widening.
        const Case cases[] = {
            {f->RBton2, {"5:2", "5:1", "5:0"}, {day(1), day(0)}},
            {f->RBton3, {"5:3", "5:2", "5:1", "5:0"}, {day(3), day(1), day(0)}},
            {f->RBton4, {"5:7", "5:3", "5:2", "5:1", "5:0"}, {day(7), day(3), day(1), day(0)}},
            {f->RBton1, {"5:1", "5:0"}, {day(1), day(0)}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.option->text().toStdString());
            QTest::mouseClick(c.option, Qt::LeftButton);
            EXPECT_EQ(texts(f), c.records);
            EXPECT_EQ(column(f->DBGrid2, 1), c.vitals);
            // Focus returns to the list after each option click.
            EXPECT_TRUE(f->DBGrid1->hasFocus());
        }
    });
}

// Residents come from the highest code down. RBton20 (HandoverSortDesc 0) lists a resident's days
// oldest first, and RBton10 (HandoverSortDesc 1) reverses the days and the entries within a day.
TEST_F(HikitugiTest, SortOrdersListResidentsFromTheHighestCode) {
    addDays(5, {1, 0});
    addDays(12, {0, 1});
    // Same day as "12:0" but entered later, so it sorts after "12:0" in the ascending order and
    // before it in the descending one, which is the CASECT tiebreak.
    addRecord({.nameCode = 12, .day = day(0), .time = "08:00", .text = "12:0b"}); // same day, entered later
    addVital({.nameCode = 5, .day = day(0), .upper = 111});
    addVital({.nameCode = 5, .day = day(1), .upper = 112});
    addVital({.nameCode = 12, .day = day(0), .upper = 121});
    showing([&](THikitugiF* f) {
        EXPECT_EQ(f->HandoverSortDesc, 0);
        EXPECT_EQ(texts(f), QStringList({"12:1", "12:0", "12:0b", "5:1", "5:0"}));
        EXPECT_EQ(column(f->DBGrid1, 2), QStringList({"十二子", "十二子", "十二子", "五郎", "五郎"}));
        // In the default order resident 12's 121 comes first, then resident 5's 112 (offset 1)
        // before 111 (offset 0).
        EXPECT_EQ(column(f->DBGrid2, 3), QStringList({"121", "112", "111"}));
        QTest::mouseClick(f->RBton10, Qt::LeftButton);
        EXPECT_EQ(f->HandoverSortDesc, 1);
        EXPECT_EQ(texts(f), QStringList({"12:0b", "12:0", "12:1", "5:0", "5:1"}));
        EXPECT_EQ(column(f->DBGrid2, 3), QStringList({"121", "111", "112"}));
        // Clicking RBton20 again restores the first order, so the switch works both ways.
        QTest::mouseClick(f->RBton20, Qt::LeftButton);
        EXPECT_EQ(texts(f), QStringList({"12:1", "12:0", "12:0b", "5:1", "5:0"}));
    });
}

// The statements of both lists for each order, with the group condition only for a chosen group.
TEST_F(HikitugiTest, ListStatementsAreWrittenAsTheSystemWritesThem) {
    // The comparisons are exact, whitespace included, so any change to the padding of the form's
    // statements fails here.
    const QString records =
        " select * from CASEDATA                                                  inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID   inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  where (DAY_STRING  <= :ParDay1) and (DAY_STRING  >= :ParDay2)          ";
    const QString vitals =
        " select * from KANGODATA            where (DAY_STRING  <= :ParDay1)      and (DAY_STRING  >= :ParDay2)   ";
    // %1 is each list's last key: CASECT for records and KANGONO for vitals.
    const QString oldFirst = "  ORDER BY NAMECODE DESC , DAY_STRING     , %1     ";
    const QString newFirst = "  ORDER BY NAMECODE DESC , DAY_STRING DESC, %1 DESC";
    showing([&](THikitugiF* f) {
        EXPECT_TRUE(f->Label_V_List->isHidden()); // the note stands in its place
        auto expect = [f](const QString& c, const QString& v) {
            EXPECT_EQ(f->IBSQL_C.sql().toStdString(), c.toStdString());
            EXPECT_EQ(f->IBSQL_V.sql().toStdString(), v.toStdString());
        };
        expect(records + oldFirst.arg("CASECT"), vitals + oldFirst.arg("KANGONO"));
        QTest::mouseClick(f->RBton10, Qt::LeftButton);
        expect(records + newFirst.arg("CASECT"), vitals + newFirst.arg("KANGONO"));
        // Choosing a group adds its condition before ORDER BY in the records statement only; the
        // vitals statement stays the same.
        f->DBLookupComboBox1->setCurrentIndex(2);
        emit f->DBLookupComboBox1->activated(2);
        expect(records + " and (GP_NO = :ParGPNO) " + newFirst.arg("CASECT"),
               vitals + newFirst.arg("KANGONO"));
    });
}

// The filter uses the group stored on each record, so hidden resident 20's group-1 record is
// listed under group 1. The vital list shows both residents whatever group is chosen.
TEST_F(HikitugiTest, GroupFilterUsesTheRecordsGroupAndLeavesTheVitalListWhole) {
    addDays(5, {0}, 1);
    addDays(12, {0}, 2);
    addDays(20, {1}, 1);
    addVital({.nameCode = 5, .day = day(0)});
    addVital({.nameCode = 12, .day = day(0)});
    showing([&](THikitugiF* f) {
        EXPECT_EQ(f->DBLookupComboBox1->count(), 3);
        EXPECT_EQ(f->DBLookupComboBox1->currentText(), "全グループ");
        auto choose = [f](int index) {
            f->DBLookupComboBox1->setCurrentIndex(index);
            emit f->DBLookupComboBox1->activated(index);
        };
        choose(1);
        EXPECT_EQ(f->HandoverGroupNo, 1);
        EXPECT_EQ(texts(f), QStringList({"20:1", "5:0"}));
        // Vital names follow the code order, so resident 12's name comes before resident 5's.
        EXPECT_EQ(column(f->DBGrid2, 0), QStringList({"十二子", "五郎"}));
        choose(2);
        EXPECT_EQ(texts(f), QStringList({"12:0"}));
        // Index 0, the all-groups entry, lists all three records again.
        choose(0);
        EXPECT_EQ(texts(f), QStringList({"20:1", "12:0", "5:0"}));
    });
}

// Resident 20 is hidden, yet its record and its linked vital (link 1) show the name in the list,
// the detail fields and the vital fields.
TEST_F(HikitugiTest, HiddenResidentsRecordsAreListedWithTheirNames) {
    addDays(20, {0});
    addVital({.nameCode = 20, .day = day(0), .link = 1});
    showing([&](THikitugiF* f) {
        EXPECT_EQ(texts(f), QStringList({"20:0"}));
        EXPECT_EQ(column(f->DBGrid1, 2), QStringList({"退所者"}));
        EXPECT_EQ(f->DBEdit16->text(), "退所者");
        EXPECT_EQ(f->DBText_NameCode->text(), "20");
        // The code text is given the panel's background colour: it is set to "20" but does not
        // stand out from the panel.
        EXPECT_EQ(f->DBText_NameCode->palette().color(QPalette::WindowText),
                  f->Panel_Detail->palette().color(QPalette::Window));
        EXPECT_EQ(f->Edit_V_Name->text(), "退所者");
        EXPECT_EQ(f->Edit_V_Taion->text(), "36.5");
    });
}

// CurrentNameCode is left at 12, while the rows signed off belong to resident 5. The writes must
// land on the clicked row's record.
TEST_F(HikitugiTest, SignOffWritesTheRecordOfItsOwnResident) {
    const int a = addRecord({.nameCode = 12, .day = day(0), .text = "a"});
    const int b = addRecord({.nameCode = 5, .day = day(1), .text = "b"});
    const int c = addRecord({.nameCode = 5, .day = day(0), .text = "c"});
    tolvek::CurrentNameCode = 12; // what an earlier form left: not the record's resident
    showing([&](THikitugiF* f) {
        EXPECT_EQ(f->Label_A01->text(), "責任者");
        EXPECT_EQ(f->Label_B[5]->text(), "ケアマネ");
        EXPECT_EQ(f->DBGrid1->columnTitle(1), "施設長");
        // Resident 12's "a" comes first, then resident 5's records oldest day first, so row 1 is b
        // and row 2 is c.
        ASSERT_EQ(texts(f), QStringList({"a", "b", "c"}));
        arm(f, 1, "1111");
        doubleClickRow(f->DBGrid1, 2);
        // Only the first check of c is written.
        EXPECT_EQ(checks(c).mid(0, 2), QStringList({"OK", ""}));
        EXPECT_EQ(f->DBText_CT->text(), QString::number(c));
        EXPECT_EQ(f->SpBton_A01->text(), "ＯＫ");
        clickRow(f->DBGrid1, 1);
        QTest::mouseClick(f->SpBton_B[3], Qt::LeftButton);
        // SpBton_B[3] writes index 5 of the checks, two places on from its button index.
        EXPECT_EQ(checks(b)[5], "y");
        EXPECT_EQ(f->DBText_CT->text(), QString::number(b));
        // Record a still holds its initial checks: two blanks, then six "n".
        EXPECT_EQ(checks(a), QStringList({"", "", "n", "n", "n", "n", "n", "n"}));
        // Both armed: the message and nothing written.
        arm(f, 2, "2222");
        // With sets 1 and 2 armed together, the double-click shows the message instead of writing.
        doubleClickRow(f->DBGrid1, 0);
        EXPECT_EQ(messages.lastText(), "責任者ボタンが共に有効になっていますのでどちらか一つにしてください");
        EXPECT_EQ(checks(a)[0], "");
        EXPECT_FALSE(f->SpBton_A01->isEnabled());
    });
}

// Offset 5 falls outside the default two-day window, so the list is empty and none of the clicks
// finds a row.
TEST_F(HikitugiTest, EmptyPeriodListsNothingAndTheButtonsDoNothing) {
    addDays(5, {5});
    showing([&](THikitugiF* f) {
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
        arm(f, 1, "1111");
        doubleClickRow(f->DBGrid1, 0);
        QTest::mouseClick(f->SpBton_B[0], Qt::LeftButton);
        QTest::mouseClick(f->Btn_Teisei, Qt::LeftButton);
        EXPECT_EQ(messages.count(), 0);
    });
    // Apart from the view, only TPassInF was shown, so Btn_Teisei on an empty list opened no
    // correction form.
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::THikitugiF", "tolvek::TPassInF"}));
}

// Btn_Teisei is disabled in every mode except "QZ", while Btn_A01 stays enabled.
TEST_F(HikitugiTest, InstructionEntryOnlyInAdministratorMode) {
    const int a = addRecord({.nameCode = 12, .day = day(0), .text = "a"});
    addRecord({.nameCode = 5, .day = day(0), .text = "b"});
    for (const char* mode : {"KW", ""}) {
        tolvek::RunMode = mode;
        showing([&](THikitugiF* f) {
            EXPECT_FALSE(f->Btn_Teisei->isEnabled());
            EXPECT_TRUE(f->Btn_A01->isEnabled());
        });
    }
    tolvek::RunMode = "QZ";
    showing([&](THikitugiF* f) {
        EXPECT_EQ(f->Btn_Teisei->text(), "指示事項入力");
        ASSERT_TRUE(f->Btn_Teisei->isEnabled());
        clickRow(f->DBGrid1, 0);
        // The correction form sees the case number and resident of the clicked row, and the
        // instruction saved there shows in DBMemo2 afterwards.
        modal.then(saveCorrection([&](forms::TNaiyo_TeiseF* t) {
            EXPECT_EQ(tolvek::CurrentCaseNo, a);
            EXPECT_EQ(tolvek::CurrentNameCode, 12);
            EXPECT_EQ(t->Edit_NAME->text(), "十二子");
            t->Memo_Shiji->setPlainText("食後に血圧を測る");
        }));
        QTest::mouseClick(f->Btn_Teisei, Qt::LeftButton);
        EXPECT_EQ(f->DBText_CT->text(), QString::number(a));
        EXPECT_EQ(f->DBMemo2->toPlainText(), "食後に血圧を測る");
        // Btn_Cancel leaves the view and closes the name query with it.
        QTest::mouseClick(f->Btn_Cancel, Qt::LeftButton);
        EXPECT_FALSE(f->IBSQL_NAME.isOpen());
    });
}

// A close through the window handle takes the same path as the back button: the queries close and
// no message is shown.
TEST_F(HikitugiTest, ClosingTheWindowClosesTheListsAsTheBackButtonDoes) {
    addDays(5, {0});
    showing([&](THikitugiF* f) {
        ASSERT_TRUE(f->IBSQL_C.isOpen());
        ASSERT_TRUE(f->windowHandle());
        f->windowHandle()->close(); // the window manager's close button, Alt+F4
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->IBSQL_C.isOpen());
        EXPECT_FALSE(f->IBSQL_G.isOpen());
    });
    EXPECT_EQ(messages.count(), 0);
}

// The week's list on a server that stops while it is shown: the wheel brings into view rows whose
// record texts were never read. The loss is told once, after the paint that met it; the view stays
// open with its lists emptied, and once the server is back the next choice of period reads again.
TEST_F(HikitugiTest, ServerStoppedUnderTheListIsToldOnceAndTheListReadsAgain) {
    // The case needs a real server that it can stop and start, so it is skipped when none is
    // configured.
    if (qEnvironmentVariable("TOLVEK_TEST_SERVER").isEmpty())
        GTEST_SKIP() << "TOLVEK_TEST_SERVER is not set: no Firebird server tools to run this case (test.sh)";
    // With RBton4 all 140 records fall inside the widest period.
    constexpr int Rows = 140; // twenty records a day
    QStringList week;         // the record texts as the list orders them: oldest day first
    // Offsets run from 6 down to 0 to match the ascending day order. section("日", 0, 0) reads the
    // offset back from each text, so "3日前の記録7" is dated day(3).
    for (int back = 6; back >= 0; --back)
        for (int i = 0; i < Rows / 7; ++i)
            week << QString("%1日前の記録%2").arg(back).arg(i);
    for (const QString& text : week)
        addRecord({.nameCode = 5, .day = day(text.section("日", 0, 0).toInt()), .text = text});
    testsupport::PrivateServer server;
    ASSERT_TRUE(server.start());
    dm.reset(); // the embedded engine lets go of the files; from here on they are read through the server
    // The INI is rewritten with the server connection before the new TDataM is built, so that it
    // opens the database through the server.
    QFile ini(filePath("Tolvek.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(server.connectionName(filePath("Tolvek.FDB")).toLocal8Bit() + "\r\n");
    ini.close();
    dm = std::make_unique<tolvek::TDataM>();

    // Three turns of five notches each (-600 in all). Each turn is painted through processEvents
    // and grab, so the newly visible rows try to read their texts.
    auto wheelDown = [](QWidget* list) {
        for (int turn = 0; turn < 3; ++turn) {
            const QPointF at(list->width() / 2.0, list->height() / 2.0);
            QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120 * 5), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
            QCoreApplication::processEvents(); // the scrolled rows are painted
            list->grab();
        }
    };
    showing([&](THikitugiF* f) {
        QTest::mouseClick(f->RBton4, Qt::LeftButton);
        ASSERT_EQ(f->DBGrid1->rowCount(), Rows);
        QWidget* list = f->DBGrid1->viewport();
        list->grab(); // the rows in view read their texts

        // The server stops after the first rows have been read, and the read counter is taken
        // before the wheel so that the next reads can be told apart.
        ASSERT_TRUE(server.stop());
        messages.clear();
        const quint64 readBefore = platform::db::Query::blobReads();
        wheelDown(list);
        // The loss shows as a message after the paint; this waits up to ten seconds for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.count() > 0; }, 10000));
        wheelDown(list); // nothing left to read: nothing more to say
        // A higher count shows the paint did try to read texts while the server was down.
        EXPECT_GT(platform::db::Query::blobReads(), readBefore);
        // Exactly one message is expected, even after the second round of wheel turns.
        ASSERT_EQ(messages.count(), 1) << messages.texts().join('\n').toStdString();
        // The expected text is built from the network read error code and the records statement,
        // so the message names the query that failed.
        EXPECT_EQ(messages.messages()[0].text,
                  platform::ui::exceptionText(platform::db::DbError(
                      {"connection lost"}, -902, isc_net_read_err, f->IBSQL_C.sql(), {isc_net_read_err})));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);

        // Once the server runs again, choosing the period re-reads all 140 rows in order with the
        // resident's name, and scrolling adds no messages.
        ASSERT_TRUE(server.start());
        messages.clear();
        QTest::mouseClick(f->RBton4, Qt::LeftButton);
        EXPECT_EQ(texts(f), week);
        EXPECT_EQ(column(f->DBGrid1, 2).count("五郎"), Rows);
        wheelDown(list);
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('\n').toStdString();
    });
    dm.reset(); // closed while its server runs
}

} // namespace
