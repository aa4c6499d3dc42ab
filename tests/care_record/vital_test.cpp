// The vital-sign list: the one-resident counts and seven-day window, the all-residents periods, the
// correction with its checks and states, the three charts' series, the chart and list prints, and
// the two buttons that open the list.
#include "CaseViewFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrintLines.h"

#include "care_record/TCase_OutF.h"
#include "care_record/THikitugiF.h"
#include "care_record/TVaitalF.h"
#include "platform/report/PageModel.h"
#include "platform/report/Render.h"

#include <QDir>
#include <QRadioButton>
#include <map>

using platform::ui::as;
using tolvek::TVaitalF;

namespace {

// A stored row: column name to its text; NULL reads as DbNull.
using CaseRow = std::map<QString, QString>;
// Marker that rows() stores for a NULL column, so expectColumns can tell NULL apart from an empty
// string.
const QString DbNull = QStringLiteral("<NULL>");

// Only the listed columns are checked, and others in the row are ignored. A missing column fails
// through ASSERT_NE, which returns from this helper only.
void expectColumns(const CaseRow& row, std::initializer_list<std::pair<const char*, QString>> expected) {
    for (const auto& [column, value] : expected) {
        const auto it = row.find(column);
        ASSERT_NE(it, row.end()) << column;
        EXPECT_EQ(it->second.toStdString(), value.toStdString()) << column;
    }
}

// Residents 3 and 5 are added, and 3 is made current, so one-resident views list only resident 3.
class VitalTest : public CaseViewTest {
protected:
    void SetUp() override {
        CaseViewTest::SetUp(); // today is 2026/03/10
        addResident(3, "山田太郎");
        addResident(5, "鈴木花子");
        tolvek::CurrentNameCode = 3;
    }
    // VitalAllResidents is set before the form is built. As the tests use it, 0 gives the
    // one-resident list and 1 the all-residents periods.
    void showing(int allResidents, const std::function<void(TVaitalF*)>& fn) {
        tolvek::VitalAllResidents = allResidents;
        modal.then(as<TVaitalF>(fn));
        platform::ui::showModal(new TVaitalF(*dm), nullptr);
    }
    // Rows 1..count of the resident, row i on the i-th day after 2020/01/01 (KANGONO = first + i - 1).
    void addSeries(int nameCode, int count) {
        // One prepared insert is reused for every row. Only the number, resident and day change;
        // staff, time, 36.5, 120/80, 70 and both checks "n" stay fixed.
        platform::db::Query q(&dm->IBDB2_Case);
        q.setSql("insert into KANGODATA (KANGONO, NAMECODE, STAFF_NAME, DAY_STRING, TIME_STRING, TAION, "
                 "KETUATU, KETUATU_L, MYAKUHAKU, KANGODATA, CHECK_1, CHECK_2, V_KANREN) values (:no, :code, "
                 "\"佐藤\", :day, \"10:00\", 36.5, 120, 80, 70, \"\", \"n\", \"n\", 0)");
        // Numbering continues after the highest KANGONO. For example, addSeries(5, 3) takes 1..3,
        // and a following addSeries(3, n) then starts at 4.
        const int first =
            scalar(dm->IBDB2_Case, "select coalesce(max(KANGONO), 0) + 1 from KANGODATA").toInt();
        for (int i = 1; i <= count; ++i) {
            q.paramByName("no").setInteger(first + i - 1);
            q.paramByName("code").setInteger(nameCode);
            // Row i falls on 2020/01/01 plus i days, so row 1 is 2020/01/02 and row 24 is
            // 2020/01/25.
            q.paramByName("day").setString(QDate(2020, 1, 1).addDays(i).toString("yyyy/MM/dd"));
            q.execSql();
        }
        // Committed so that the form's own queries see the rows.
        dm->IBTr2.commitRetaining();
    }
    // day(0) is the fixture's today, 2026/03/10. A negative value goes forward, so day(-1) is
    // 2026/03/11.
    static QString day(int back) { return QDate(2026, 3, 10).addDays(-back).toString("yyyy/MM/dd"); }
    // Column 0 of the grid is the row's KANGONO.
    static QStringList numbers(TVaitalF* f) { return column(f->DBGrid1, 0); }
    static QStringList range(int first, int last) {
        QStringList out;
        for (int i = first; i <= last; ++i)
            out << QString::number(i);
        return out;
    }
    // Rows as "name day time".
    static QStringList listed(TVaitalF* f) {
        QStringList out;
        for (int r = 0; r < f->DBGrid1->rowCount(); ++r)
            out << f->DBGrid1->cellText(r, 1) + " " + f->DBGrid1->cellText(r, 3) + " " +
                       f->DBGrid1->cellText(r, 4);
        return out;
    }
    // Returns the first row found, or an empty map when no row has that number.
    CaseRow vital(int no) {
        for (const CaseRow& r :
             rows(dm->IBDB2_Case, QString("select * from KANGODATA where KANGONO = %1").arg(no)))
            return r;
        return {};
    }
    std::vector<CaseRow> rows(platform::db::Database& db, const QString& sql) {
        platform::db::Query q(&db);
        q.setSql(sql);
        q.open();
        std::vector<CaseRow> out;
        for (; !q.eof(); q.next()) {
            CaseRow r;
            for (int i = 0; i < q.fieldCount(); ++i)
                r[q.field(i).name()] = q.field(i).isNull() ? DbNull : q.field(i).asString();
            out.push_back(r);
        }
        return out;
    }
    // Every update of KANGODATA fails with the engine's error.
    void execCaseFail() {
        // The exception plus a before-update trigger make every update of KANGODATA raise
        // E_REFUSED, while inserts still pass.
        exec(dm->IBDB2_Case, "create exception E_REFUSED 'refused by the test'");
        exec(dm->IBDB2_Case,
             "create trigger KANGODATA_REFUSE for KANGODATA active before update position 9 as "
             "begin exception E_REFUSED; end");
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

// The form is only constructed here, never shown, so this checks its initial widgets and state.
TEST_F(VitalTest, StateAfterConstruction) {
    TVaitalF f(*dm);
    EXPECT_EQ(f.objectName(), "VaitalF");
    EXPECT_EQ(f.windowTitle(), "バイタル情報");
    EXPECT_EQ(f.size(), QSize(800, 600));
    const std::pair<const char*, const char*> captions[] = {
        {"Btn_Teisei", "データ訂正"},    {"Btn_Close", "戻　る"},           {"Btn_Day", "表示"},
        {"Btn_Grph1", "グラフ表示"},     {"Btn_Print", "一覧表　印刷"},     {"Btn_Print_ALL", "一覧表　印刷"},
        {"Btn_Closer_2", "訂　正"},      {"Btn_No", "キャンセル"},          {"Btn_return", "戻　る"},
        {"Btn_Prn_taion", "グラフ印刷"}, {"Btn_Prn_Ketuatu", "グラフ印刷"}, {"Btn_Prn_Myaku", "グラフ印刷"}};
    for (const auto& [name, caption] : captions) {
        auto* b = f.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << name;
    }
    for (const char* name :
         {"Panel_Top",     "Label1",      "Label3",    "DBText1", "Label2",       "DBEdit1",
          "RadioGroup1",   "Edit_Day",    "Label_DAY", "Panel2",  "RadioGroup2",  "DBGrid1",
          "Panel_Teisei",  "Panel6",      "Edit1",     "Edit2",   "Edit3",        "CheckBox1",
          "Edit4",         "Edit5",       "Edit6",     "Edit7",   "Edit8",        "Edit9",
          "Edit10",        "Panel3",      "Panel4",    "Label4",  "PageControl1", "Taion_Sheet",
          "Ketuatu_Sheet", "Myaku_Sheet", "Chart1",    "Chart2",  "Chart3"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(f.RadioGroup1->title(), "表示件数");
    EXPECT_EQ(f.RadioGroup1Items->buttons().size(), 6);
    // No count choice is checked on a form that has not been shown.
    EXPECT_EQ(f.RadioGroup1Items->checkedId(), -1);
    EXPECT_EQ(f.RadioGroup2Items->checkedId(), 0);
    EXPECT_EQ(f.PageControl1->count(), 3);
    EXPECT_EQ(f.PageControl1->tabText(0), "　体　　温　");
    EXPECT_EQ(f.Chart1->chart().title, "体　温");
    EXPECT_EQ(f.Chart2->chart().series.size(), 2u);
    EXPECT_EQ(f.DBGrid1->columnTitle(10), "注意！");
    EXPECT_TRUE(f.Panel_Teisei->isHidden());
    EXPECT_TRUE(f.Panel3->isHidden());
    EXPECT_TRUE(f.Panel2->isHidden());
}

// The opening list and each count choice against the resident's row count.
class VitalCountTest : public VitalTest, public ::testing::WithParamInterface<int> {};

// With KANGONO 4..last, only the newest 20 are listed. Total 15 gives 4..18, all of them. Total
// 1500 gives last 1503, so 1484..1503.
TEST_P(VitalCountTest, LatestRowsOldestFirstWithTheNewestCurrent) {
    const int total = GetParam();
    addSeries(5, 3); // another resident's rows come first and are never listed
    addSeries(3, total);
    const int first = 4; // KANGONO of the resident's oldest row
    const int last = first + total - 1;
    showing(0, [&](TVaitalF* f) {
        EXPECT_EQ(f->vitalTotal(), total);
        EXPECT_EQ(f->Label3->text(), "直近　２０件の表示");
        EXPECT_EQ(numbers(f), range(std::max(first, last - 19), last));
        EXPECT_EQ(f->DBText1->text(), QString::number(last)); // the newest row is current
        EXPECT_EQ(f->DBEdit1->text(), "山田太郎");
        struct Choice {
            int id;
            int count;
            const char* label;
        };
        const Choice choices[] = {{1, 30, "直近　３０件の表示"},
                                  {2, 50, "直近　５０件の表示"},
                                  {3, 100, "直近　１００件の表示"},
                                  {4, 1000, "全ての表示"},
                                  {0, 20, "直近　２０件の表示"}};
        // Each choice sets the skip to max(total - count, 0). Total 25 with 20 skips 5; with 30 it
        // skips 0. For 全て with total 1500, the skip is 500, so 1004..1503 are listed.
        for (const Choice& c : choices) {
            SCOPED_TRACE(c.label);
            click(f->RadioGroup1Items->button(c.id));
            EXPECT_EQ(f->Label3->text(), QString::fromUtf8(c.label));
            EXPECT_EQ(f->vitalSkip(), std::max(total - c.count, 0));
            EXPECT_EQ(numbers(f), range(std::max(first, last - c.count + 1), last));
            EXPECT_EQ(f->DBText1->text(), QString::number(last));
        }
    });
}

// 15 and 20 fit in the default 20, 25 exceeds it, and 1500 exceeds the 1000 of 全て.
INSTANTIATE_TEST_SUITE_P(Totals, VitalCountTest, ::testing::Values(15, 20, 25, 1500));

TEST_F(VitalTest, SevenDayWindowEndsAtTheTypedDay) {
    // One 08:00 row per day from day(10) to day(-1), the last one dated tomorrow.
    for (int back = 10; back >= -1; --back)
        addVital({.nameCode = 3, .day = day(back), .time = "08:00"});
    // A second day(3) row, earlier in the day, plus resident 5's row on the same day, which must
    // not be listed.
    addVital({.nameCode = 3, .day = day(3), .time = "07:00"});
    addVital({.nameCode = 5, .day = day(3)});
    showing(0, [&](TVaitalF* f) {
        EXPECT_FALSE(f->Edit_Day->isVisible());
        click(f->RadioGroup1Items->button(5));
        EXPECT_TRUE(f->Edit_Day->isVisible());
        EXPECT_TRUE(f->Btn_Day->isVisible());
        EXPECT_EQ(f->Edit_Day->text(), "2026/03/10");
        EXPECT_EQ(f->Label3->text(), "直近　１週間分の表示");
        // Seven days, day(6)..day(0), give eight rows with the extra 07:00 one. Tomorrow's row
        // falls after the window.
        EXPECT_EQ(column(f->DBGrid1, 3),
                  QStringList({day(6), day(5), day(4), day(3), day(3), day(2), day(1), day(0)}));
        EXPECT_EQ(column(f->DBGrid1, 4)[3], "07:00"); // within a day by time

        // 2026/3/5 is day(5). Its window reaches back to day(11), but the data starts at day(10),
        // leaving six rows.
        f->Edit_Day->setText("2026/3/5"); // typed without leading zeros
        click(f->Btn_Day);
        EXPECT_EQ(column(f->DBGrid1, 3), QStringList({day(10), day(9), day(8), day(7), day(6), day(5)}));

        messages.clear();
        // An impossible date, a non-date and an empty entry each give the message and leave the
        // list as it was.
        for (const char* bad : {"2026/02/30", "abc", ""}) {
            f->Edit_Day->setText(bad);
            click(f->Btn_Day);
        }
        EXPECT_EQ(messages.texts(), QStringList(3, "日付の指定が間違っています  ****/**/**"));
        EXPECT_EQ(column(f->DBGrid1, 3).size(), 6); // unchanged

        // Another count hides the date entry again.
        click(f->RadioGroup1Items->button(0));
        EXPECT_FALSE(f->Edit_Day->isVisible());
        // Resident 3 has 12 daily rows plus the extra one, 13 in all, which fit within 20.
        EXPECT_EQ(numbers(f).size(), 13);
    });
}

TEST_F(VitalTest, AllResidentsByPeriod) {
    // Each day gets resident 5 at 15:00 then 09:00 (inserted out of time order) and resident 3 at
    // 10:00. Day -1 is tomorrow.
    for (int back : {4, 3, 2, 1, 0, -1}) {
        addVital({.nameCode = 5, .day = day(back), .time = "15:00"});
        addVital({.nameCode = 5, .day = day(back), .time = "09:00"});
        addVital({.nameCode = 3, .day = day(back), .time = "10:00"});
    }
    showing(1, [&](TVaitalF* f) {
        EXPECT_TRUE(f->Panel2->isVisible());
        EXPECT_EQ(f->Panel2->pos(), QPoint(0, 41));
        for (QWidget* w : std::initializer_list<QWidget*>{f->Label2, f->DBEdit1, f->Label3})
            EXPECT_FALSE(w->isVisible());
        // Resident by resident, the newest day first, each day by time.
        EXPECT_EQ(listed(f), QStringList({"山田太郎 " + day(0) + " 10:00", "山田太郎 " + day(1) + " 10:00",
                                          "鈴木花子 " + day(0) + " 09:00", "鈴木花子 " + day(0) + " 15:00",
                                          "鈴木花子 " + day(1) + " 09:00", "鈴木花子 " + day(1) + " 15:00"}));
        // The three-day period lists day(2)..day(0) in ascending order, unlike the two-day
        // default.
        click(f->RadioGroup2Items->button(1)); // ３日間: days ascending now
        EXPECT_EQ(listed(f), QStringList({"山田太郎 " + day(2) + " 10:00", "山田太郎 " + day(1) + " 10:00",
                                          "山田太郎 " + day(0) + " 10:00", "鈴木花子 " + day(2) + " 09:00",
                                          "鈴木花子 " + day(2) + " 15:00", "鈴木花子 " + day(1) + " 09:00",
                                          "鈴木花子 " + day(1) + " 15:00", "鈴木花子 " + day(0) + " 09:00",
                                          "鈴木花子 " + day(0) + " 15:00"}));
        // Period 2 covers four days, day(3)..day(0): 4 days × 3 rows = 12.
        click(f->RadioGroup2Items->button(2));
        EXPECT_EQ(listed(f).size(), 12);
        EXPECT_EQ(column(f->DBGrid1, 3).first(), day(3));
        // A correction's reopening returns to the two days.
        click(f->Btn_Teisei);
        click(f->Btn_No);
        EXPECT_EQ(f->RadioGroup2Items->checkedId(), 0);
        EXPECT_EQ(listed(f).size(), 6);
    });
}

// Only the row carrying mark "y", yesterday's and listed first, gets the pink background in column
// 5.
TEST_F(VitalTest, AttentionRowsArePink) {
    addVital({.nameCode = 3, .day = day(1), .mark = "y"});
    addVital({.nameCode = 3, .day = day(0)});
    showing(0, [&](TVaitalF* f) {
        const auto background = [&](int row) {
            return f->DBGrid1->model()->index(row, 5).data(Qt::BackgroundRole).value<QColor>();
        };
        EXPECT_EQ(background(0), QColor(255, 207, 207));
        EXPECT_NE(background(1), QColor(255, 207, 207));
    });
}

// The newest row, KANGONO 2, is current, so the correction panel shows its values. Its NULL time
// and lower pressure appear as empty edits.
TEST_F(VitalTest, CorrectionOpensOnTheCurrentRow) {
    addVital({.nameCode = 3, .day = day(1), .time = "08:00"});
    addVital(
        {.nameCode = 3, .day = day(0), .time = QVariant(), .taion = 37.0, .lower = QVariant(), .mark = "y"});
    showing(0, [&](TVaitalF* f) {
        click(f->Btn_Teisei);
        EXPECT_TRUE(f->Panel_Teisei->isVisible());
        EXPECT_EQ(f->Panel_Teisei->geometry(), QRect(184, 104, 433, 385));
        EXPECT_EQ(f->Btn_Closer_2->text(), "訂　正");
        const QStringList shown{f->Edit1->text(), f->Edit2->text(), f->Edit3->text(), f->Edit4->text(),
                                f->Edit5->text(), f->Edit6->text(), f->Edit7->text(), f->Edit8->text(),
                                f->Edit9->text(), f->Edit10->text()};
        // In order: number, name, staff, day, time, temperature, upper, lower, pulse, remark.
        EXPECT_EQ(shown, QStringList({"2", "山田太郎", "佐藤", day(0), "", "37.0", "120", "", "70", ""}));
        EXPECT_TRUE(f->CheckBox1->isChecked());
        EXPECT_TRUE(f->Edit1->isReadOnly());
        click(f->Btn_No);
        EXPECT_FALSE(f->Panel_Teisei->isVisible());
    });
}

// With no rows, the correction is refused with a message and the panel stays hidden.
TEST_F(VitalTest, CorrectionOfAnEmptyListIsRefused) {
    showing(0, [&](TVaitalF* f) {
        click(f->Btn_Teisei);
        EXPECT_FALSE(f->Panel_Teisei->isVisible());
        EXPECT_EQ(messages.texts(), QStringList{"情報がありませんので訂正は出来ません。"});
    });
}

// Rows 1..25. Showing all keeps the newest, 25, current, so it is the one corrected.
TEST_F(VitalTest, CorrectionStoresNormalisedDayTimeAndNulls) {
    addSeries(3, 25);
    showing(0, [&](TVaitalF* f) {
        click(f->RadioGroup1Items->button(4)); // 全て: the correction returns to the latest 20
        ASSERT_EQ(numbers(f).size(), 25);
        click(f->Btn_Teisei);
        // Normalisation as stored: the day is padded to 2009/02/05, an empty time becomes "--:--",
        // and an empty temperature or lower pressure becomes NULL. Full-width 135 becomes 135, "
        // 66 " is trimmed to 66, and an empty remark is stored as "".
        f->Edit4->setText("2009/2/5");
        f->Edit5->setText("");
        f->Edit6->setText("");
        f->Edit7->setText("１３５"); // full-width digits
        f->Edit8->setText("");
        f->Edit9->setText(" 66 ");
        f->Edit10->setText("");
        f->CheckBox1->setChecked(true);
        click(f->Btn_Closer_2);
        EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
        // A successful correction leaves the panel open, with its button now 閉じる. The next click
        // closes it.
        EXPECT_EQ(f->Btn_Closer_2->text(), "閉じる");
        EXPECT_TRUE(f->Panel_Teisei->isVisible());
        EXPECT_EQ(f->Label3->text(), "直近　２０件の表示");
        // The list goes back to the latest 20, with no count choice checked.
        EXPECT_EQ(f->RadioGroup1Items->checkedId(), -1);
        // Stored as "yyyy/mm/dd", the row is the oldest now and drops out of the latest 20.
        EXPECT_EQ(numbers(f), range(5, 24));
        click(f->RadioGroup1Items->button(4));
        EXPECT_EQ(numbers(f).first(), "25");
        EXPECT_EQ(column(f->DBGrid1, 3).first(), "2009/02/05");
        click(f->Btn_Closer_2);
        EXPECT_FALSE(f->Panel_Teisei->isVisible());
        EXPECT_EQ(f->Label3->text(), "直近　２０件の表示");
    });
    expectColumns(vital(25), {{"DAY_STRING", "2009/02/05"},
                              {"TIME_STRING", "--:--"},
                              {"TAION", DbNull},
                              {"KETUATU", "135"},
                              {"KETUATU_L", DbNull},
                              {"MYAKUHAKU", "66"},
                              {"KANGODATA", ""},
                              {"CHECK_1", "y"},
                              {"CHECK_2", "n"},
                              {"NAMECODE", "3"}});
    // The neighbouring row keeps its day and its CHECK_1.
    expectColumns(vital(24), {{"DAY_STRING", "2020/01/25"}, {"CHECK_1", "n"}});
}

// 9:5 is padded to 09:05, the temperature is stored as typed, and clearing the check stores "n".
TEST_F(VitalTest, CorrectionKeepsTypedTimeAndTemperature) {
    addVital({.nameCode = 3, .day = day(0)});
    showing(0, [&](TVaitalF* f) {
        click(f->Btn_Teisei);
        f->Edit5->setText("9:5");
        f->Edit6->setText("37.8");
        f->Edit10->setText("微熱あり");
        f->CheckBox1->setChecked(false);
        click(f->Btn_Closer_2);
    });
    expectColumns(vital(1),
                  {{"TIME_STRING", "09:05"}, {"TAION", "37.8"}, {"KANGODATA", "微熱あり"}, {"CHECK_1", "n"}});
}

TEST_F(VitalTest, BadCorrectionValuesWriteNothing) {
    addVital({.nameCode = 3, .day = day(0), .time = "10:00"});
    struct Case {
        const char* edit;
        const char* typed;
        const char* message;
        // For day and time errors the edit reverts to the stored value; for number errors the
        // typed text stays.
        const char* after; // the edit's text afterwards
    };
    const Case cases[] = {
        {"Edit4", "2026/02/30", "日付または時刻の値が間違っています 1", "2026/03/10"},
        {"Edit4", "", "日付または時刻の値が間違っています 1", "2026/03/10"},
        {"Edit5", "25:00", "日付または時刻の値が間違っています 2", "10:00"},
        {"Edit6", "36,5", "体温の値が数値ではありません: 36,5", "36,5"},
        {"Edit7", "12a", "血圧（上）の値が整数ではありません: 12a", "12a"},
        {"Edit8", "80.5", "血圧（下）の値が整数ではありません: 80.5", "80.5"},
        {"Edit9", "x", "脈拍の値が整数ではありません: x", "x"},
        {"Edit6", "nan", "体温の値が数値ではありません: nan", "nan"},
        {"Edit6", "-5", "体温は30.0～45.0の範囲で入力してください", "-5"},
        {"Edit6", "1e2", "体温の値が数値ではありません: 1e2", "1e2"},
        {"Edit6", "29.9", "体温は30.0～45.0の範囲で入力してください", "29.9"},
        {"Edit6", "45.1", "体温は30.0～45.0の範囲で入力してください", "45.1"},
        {"Edit7", "0", "血圧は20～300の範囲で入力してください", "0"},
        {"Edit8", "301", "血圧は20～300の範囲で入力してください", "301"},
        {"Edit9", "-5", "脈拍は10～300の範囲で入力してください", "-5"},
        {"Edit9", "400", "脈拍は10～300の範囲で入力してください", "400"},
        {"Edit10", "あいうえおかきくけこさしすせそたちつてとな",
         "「備　考」が長すぎます。全角20文字（半角40文字）以内で入力してください。",
         "あいうえおかきくけこさしすせそたちつてとな"},
    };
    // This snapshot must equal the row after every refused case, proving nothing was written.
    const CaseRow before = vital(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // Each case reopens the form. The temperature is set to a valid 37.5 first, so only the
        // one bad edit is refused.
        showing(0, [&](TVaitalF* f) {
            click(f->Btn_Teisei);
            f->Edit6->setText("37.5");
            auto* edit = f->findChild<QLineEdit*>(c.edit);
            edit->setText(c.typed);
            click(f->Btn_Closer_2);
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.after));
            EXPECT_EQ(f->Btn_Closer_2->text(), "訂　正");
            EXPECT_TRUE(f->Panel_Teisei->isVisible());
            // A failing other edit must not disturb the temperature edit.
            if (edit != f->Edit6) {
                EXPECT_EQ(f->Edit6->text(), "37.5");
            }
        });
        EXPECT_EQ(vital(1), before);
    }
}

// The trigger's error reaches the message with its engine text. The button still turns to 閉じる, and
// the remark stays "".
TEST_F(VitalTest, FailedUpdateStoresNothingAndShowsTheEngineText) {
    addVital({.nameCode = 3, .day = day(0)});
    execCaseFail();
    showing(0, [&](TVaitalF* f) {
        click(f->Btn_Teisei);
        f->Edit10->setText("変更");
        click(f->Btn_Closer_2);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastTextAndDetails().contains("refused by the test"));
        EXPECT_EQ(f->Btn_Closer_2->text(), "閉じる");
    });
    EXPECT_EQ(vital(1).at("KANGODATA"), "");
}

// Five rows with missing values: day(3) has no temperature and no pulse, day(2) no lower pressure,
// and day(1) only a lower one.
TEST_F(VitalTest, ChartSeriesFollowTheListWithGapsForMissingValues) {
    addVital({.nameCode = 3, .day = day(4), .time = "08:00"});
    addVital({.nameCode = 3, .day = day(3), .taion = QVariant(), .pulse = QVariant()});
    addVital({.nameCode = 3, .day = day(2), .lower = QVariant()});              // no lower pressure
    addVital({.nameCode = 3, .day = day(1), .upper = QVariant(), .lower = 60}); // only a lower one
    addVital({.nameCode = 3, .day = day(0), .taion = 38.2, .upper = 150, .lower = 95, .pulse = 101});
    showing(0, [&](TVaitalF* f) {
        click(f->Btn_Grph1);
        EXPECT_TRUE(f->Panel3->isVisible());
        EXPECT_EQ(f->Panel3->geometry(), QRect(8, 9, 777, 552));
        const auto values = [](const platform::chart::Series* s) {
            QStringList out;
            for (const platform::chart::Point& p : s->points)
                out << (p.value ? QString::number(*p.value) : QString("-"));
            return out;
        };
        const auto labels = [](const platform::chart::Series* s) {
            QStringList out;
            for (const platform::chart::Point& p : s->points)
                out << p.label;
            return out;
        };
        // Rows without a temperature are dropped, not plotted as gaps: five rows give four points.
        // Labels are day CR LF time.
        EXPECT_EQ(values(f->Series2), QStringList({"36.5", "36.5", "36.5", "38.2"}));
        EXPECT_EQ(labels(f->Series2).first(), day(4) + "\r\n08:00");
        // day(1) has no upper pressure, so it is dropped from the upper series, leaving day 4, 3,
        // 2 and 0.
        EXPECT_EQ(values(f->Series1), QStringList({"120", "120", "120", "150"}));
        EXPECT_EQ(labels(f->Series1), QStringList({day(4) + "\r\n08:00", day(3) + "\r\n10:00",
                                                   day(2) + "\r\n10:00", day(0) + "\r\n10:00"}));
        // The lower series follows the upper one's points, with a gap for day(2)'s missing value,
        // and carries no labels.
        EXPECT_EQ(values(f->Series4), QStringList({"80", "80", "-", "95"}));
        EXPECT_EQ(labels(f->Series4), QStringList(4, ""));
        // The pulse drops day(3), which has no pulse.
        EXPECT_EQ(values(f->Series3), QStringList({"70", "70", "70", "101"}));
        EXPECT_EQ(f->Series2->points[0].color, QColor(255, 0, 0));
        EXPECT_EQ(f->Series4->points[0].color, QColor(0, 0, 255));
        // Building the charts does not move the list's current row, which is still the newest,
        // number 5.
        EXPECT_EQ(f->DBText1->text(), "5"); // the list's current row did not move

        // Printed through the preview: landscape, the temperature stretched, the pulse in proportion.
        click(f->Btn_Prn_taion);
        click(f->Btn_Prn_Ketuatu);
        click(f->Btn_Prn_Myaku);
        // Each chart print gives one preview of one landscape A4 page, 297 × 210 mm, carrying its
        // title.
        ASSERT_EQ(previews.size(), 3u);
        const QStringList titles{"体　温", "血　圧", "脈　拍"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(previews[i].size(), 1u);
            EXPECT_EQ(previews[i][0].sizeMm, QSizeF(297, 210));
            EXPECT_TRUE(platform::report::dumpPages(previews[i]).contains("\"" + titles[i] + "\""));
        }
        // The temperature chart fills the 277 × 190 area inside a 10 mm margin; the pulse chart is
        // shorter.
        EXPECT_EQ(previews[0][0].items.front().rect, QRectF(10, 10, 277, 190));
        EXPECT_LT(previews[2][0].items.front().rect.height(), 190);
        click(f->Btn_return);
        EXPECT_FALSE(f->Panel3->isVisible());
    });
}

// Writes the pages to a PDF file and returns the text read back from it.
QString pdfText(const platform::report::Pages& pages, const QString& path) {
    platform::report::writePdf(pages, path, "vital");
    return testsupport::pdfText(path);
}

TEST_F(VitalTest, OneResidentListReport) {
    addVital({.nameCode = 3,
              .day = day(1),
              .time = "08:00",
              .taion = 36.4,
              .upper = 118,
              .lower = 76,
              .pulse = 64});
    addVital(
        {.nameCode = 3, .day = day(0), .time = "09:30", .taion = 37.1, .upper = 131, .lower = QVariant()});
    showing(0, [&](TVaitalF* f) { click(f->Btn_Print); });
    ASSERT_EQ(previews.size(), 1u);
    const QString dump = platform::report::dumpPages(previews[0]);
    for (const char* t : {"利用者　バイタルデータ", "2026/03/10", "利用者名", "山田太郎", "日　付", "時　間",
                          "備　考", "2026/03/09", "08:00", "36.4", "118", "76", "64", "09:30", "37.1", "131"})
        EXPECT_TRUE(dump.contains("\"" + QString::fromUtf8(t) + "\"")) << t;
    EXPECT_EQ(previews[0].size(), 1u);
    // The one-resident list prints on portrait A4.
    EXPECT_EQ(previews[0][0].sizeMm, QSizeF(210, 297));
    // The day of 2026/03/09 comes before that of 2026/03/10.
    EXPECT_LT(dump.indexOf("\"08:00\""), dump.indexOf("\"09:30\""));

    const QString text = pdfText(previews[0], QDir::current().filePath("vital1.pdf"));
    EXPECT_TRUE(text.contains("山田太郎")) << text.toStdString();
    EXPECT_TRUE(text.contains("36.4")) << text.toStdString();
}

// With no rows, the report is still produced with its title.
TEST_F(VitalTest, EmptyListStillPrints) {
    showing(0, [&](TVaitalF* f) { click(f->Btn_Print); });
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(platform::report::dumpPages(previews[0]).contains("\"利用者　バイタルデータ\""));
}

TEST_F(VitalTest, AllResidentsListReportNamesEachRow) {
    addVital({.nameCode = 5, .day = day(0), .time = "07:00"});
    addVital({.nameCode = 3, .day = day(0), .time = "08:00"});
    // KANGONO 2 is resident 3's row. Its remark must print, while the all-residents report has no
    // 備考 heading.
    exec(dm->IBDB2_Case, "update KANGODATA set KANGODATA = \"食後\" where KANGONO = 2");
    showing(1, [&](TVaitalF* f) { click(f->Btn_Print_ALL); });
    ASSERT_EQ(previews.size(), 1u);
    const QString dump = platform::report::dumpPages(previews[0]);
    EXPECT_LT(dump.indexOf("\"山田太郎\""), dump.indexOf("\"鈴木花子\"")); // by resident code
    EXPECT_TRUE(dump.contains("\"食後\""));
    EXPECT_FALSE(dump.contains("\"備　考\""));
    const QString text = pdfText(previews[0], QDir::current().filePath("vital_all.pdf"));
    EXPECT_TRUE(text.contains("鈴木花子")) << text.toStdString();
}

// Every printed value stands inside its cell: no rule, row line or frame runs through or along it,
// the "/" of the blood pressure and a remark of the column's width included.
TEST_F(VitalTest, ListPrintsKeepTheirTextsInsideTheCells) {
    // Three-digit values, plus a remark the width of its column set on every row below, test how
    // close text gets to the rules.
    addVital({.nameCode = 3,
              .day = day(1),
              .time = "08:00",
              .taion = 36.4,
              .upper = 188,
              .lower = 106,
              .pulse = 128});
    addVital({.nameCode = 5, .day = day(0), .time = "23:59", .taion = 39.9, .upper = 99, .lower = 59});
    // No where clause: every row gets the long remark.
    exec(dm->IBDB2_Case, "update KANGODATA set KANGODATA = \"食後に測定し顔色やや不良のため様子観察中\"");
    showing(0, [&](TVaitalF* f) { click(f->Btn_Print); });
    showing(1, [&](TVaitalF* f) { click(f->Btn_Print_ALL); });
    ASSERT_EQ(previews.size(), 2u);
    for (size_t i = 0; i < previews.size(); ++i) {
        const QString path = QDir::current().filePath(QString("vital_cells%1.pdf").arg(i));
        platform::report::writePdf(previews[i], path, "vital");
        const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(path);
        QString printed;
        int slashes = 0;
        for (const testsupport::PdfWord& w : words) {
            printed += w.text;
            slashes += w.text == "/";
        }
        // The whole remark is printed, and the "/" of each row's pressure.
        EXPECT_TRUE(printed.contains("食後に測定し顔色やや不良のため様子観察中")) << printed.toStdString();
        // The one-resident print holds only resident 3's row, with one "/". The all-residents
        // print holds both rows, with two.
        EXPECT_EQ(slashes, i == 0 ? 1 : 2);
        // Lists every word lying within 0.3 of a rule, row line or frame; the result must be
        // empty.
        EXPECT_EQ(testsupport::wordsTouchingLines(previews[i], words, 0.3).join("\n").toStdString(), "")
            << (i == 0 ? "one resident" : "all residents");
    }
}

// In run mode KW the vital button is enabled. It resets VitalAllResidents from the preset 1 to 0,
// so only resident 3's row is listed.
TEST_F(VitalTest, DisplayOpensTheResidentsList) {
    tolvek::RunMode = "KW";
    addVital({.nameCode = 3, .day = day(0)});
    addVital({.nameCode = 5, .day = day(0)});
    int shownRows = -1;
    modal.then(as<tolvek::TCase_OutF>([&](tolvek::TCase_OutF* f) {
        EXPECT_TRUE(f->Btn_Vaital->isEnabled());
        tolvek::VitalAllResidents = 1;
        click(f->Btn_Vaital);
    }));
    modal.then(as<TVaitalF>([&](TVaitalF* v) {
        EXPECT_EQ(tolvek::VitalAllResidents, 0);
        EXPECT_TRUE(v->DBEdit1->isVisible());
        shownRows = v->DBGrid1->rowCount();
    }));
    platform::ui::showModal(new tolvek::TCase_OutF(*dm), nullptr);
    EXPECT_EQ(shownRows, 1);
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::TCase_OutF", "tolvek::TVaitalF"}));
}

// The handover button sets VitalAllResidents to 1, so both residents' rows on different days are
// listed.
TEST_F(VitalTest, HandoverOpensTheAllResidentsList) {
    addVital({.nameCode = 3, .day = day(0)});
    addVital({.nameCode = 5, .day = day(1)});
    int shownRows = -1;
    modal.then(as<tolvek::THikitugiF>([&](tolvek::THikitugiF* f) {
        EXPECT_TRUE(f->Btn_Vaital->isEnabled());
        click(f->Btn_Vaital);
    }));
    modal.then(as<TVaitalF>([&](TVaitalF* v) {
        EXPECT_EQ(tolvek::VitalAllResidents, 1);
        EXPECT_TRUE(v->Panel2->isVisible());
        shownRows = v->DBGrid1->rowCount();
    }));
    platform::ui::showModal(new tolvek::THikitugiF(*dm), nullptr);
    EXPECT_EQ(shownRows, 2);
}

} // namespace
