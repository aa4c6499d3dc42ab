// The excretion record: registration and its sheet, the day by hour (patterns both ways, insert then
// update, the change question), day navigation, the three-day notice and the month print.
#include "CaseViewFixture.h"
#include "ExcretionPattern.h"

#include "care_record/TEiyo_Hai_Mt_F.h"
#include "care_record/THaiseti_Input_F.h"
#include "care_record/TPrnCase1N.h"
#include "platform/report/PageModel.h"
#include "platform/report/Render.h"
#include "store/ExcretionRecords.h"
#include "tests/support/PrintLines.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <map>

using platform::ui::Answer;
using platform::ui::as;
using tolvek::TEiyo_Hai_Mt_F;
using tolvek::THaiseti_Input_F;

namespace {

// One HAISETU_DATA row as stored() reads it back. The amounts stay QVariants so an empty amount
// can be told apart from a number.
struct StoredDay {
    QString nyo;
    QVariant nyoRyou;
    QString ben;
    QVariant benRyou;
    QString other;
};

// Each test starts with the input's shared variables reset and two groups, 1 東棟 and 2 西棟.
// Residents and days are added per test through the helpers below.
class ExcretionTest : public CaseViewTest {
protected:
    void SetUp() override {
        CaseViewTest::SetUp();
        // The tests read the input form's state through tolvek globals such as DataMode. They are
        // reset before any form is shown, so one test's mode cannot carry into the next.
        tolvek::ResetExcretionInputVariables();
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (1, \"東棟\")");
        execName("insert into GROUP_NO (GPNO, GP_NAME) values (2, \"西棟\")");
    }

    // Inserts the resident, then writes HAISET_YN with a separate update. Pass QVariant() as the
    // flag for a resident never registered, "N" for one taken off, and shown 0 for one hidden.
    void addManaged(int code, const QString& name, int group = 0, const QString& furigana = "ｱ",
                    const QVariant& flag = "Y", int shown = 1) {
        insertResident({.code = code, .name = name, .furigana = furigana, .shown = shown, .group = group});
        execName("update NAME set HAISET_YN = :f where NAME_CODE = :c", {{"f", flag}, {"c", code}});
    }
    // Writes one day's row straight into the case database, past the form. stored() and the form's
    // lookups checked below go by NAME_CODE and DATE_ST.
    void addDay(int code, const QString& day, const QString& nyo, const QString& ben,
                const QVariant& nyoRyou = {}, const QVariant& benRyou = {}, const QVariant& other = {}) {
        exec(dm->IBDB2_Case,
             "insert into HAISETU_DATA (NAME_CODE, NAME, DATE_ST, NYO_OUT, NYO_RYOU, BEN_OUT, BEN_RYOU, "
             "OTHER) "
             "values (:c, \"x\", :d, :n, :nr, :b, :br, :o)",
             {{"c", code},
              {"d", day},
              {"n", nyo},
              {"nr", nyoRyou},
              {"b", ben},
              {"br", benRyou},
              {"o", other}});
    }
    // Returns every row for the resident and day, not just the first. Tests can then assert that
    // insert-then-update or a retyped day leaves exactly one row.
    std::vector<StoredDay> stored(int code, const QString& day) {
        platform::db::Query q(&dm->IBDB2_Case);
        q.setSql("select * from HAISETU_DATA where NAME_CODE = :c and DATE_ST = :d");
        q.paramByName("c").setInteger(code);
        q.paramByName("d").setString(day);
        q.open();
        std::vector<StoredDay> rows;
        for (; !q.eof(); q.next())
            rows.push_back({q.fieldByName("NYO_OUT").asString(), q.fieldByName("NYO_RYOU").value(),
                            q.fieldByName("BEN_OUT").asString(), q.fieldByName("BEN_RYOU").value(),
                            q.fieldByName("OTHER").asString()});
        return rows;
    }
    // Reads through the module's own name connection and returns the raw value, so a NULL flag
    // stays visible to the registration test.
    QVariant flag(int code) {
        platform::db::Query q(&dm->IBDB1_Name);
        q.setSql("select HAISET_YN from NAME where NAME_CODE = :c");
        q.paramByName("c").setInteger(code);
        q.open();
        return q.field(0).value();
    }

    // The callback is queued before the form is shown because it runs inside the form's modal run.
    // Checks made after showing() returns see what the form left stored.
    void showing(const std::function<void(THaiseti_Input_F*)>& fn) {
        modal.then(as<THaiseti_Input_F>(fn));
        platform::ui::showModal(new THaiseti_Input_F(*dm), nullptr);
    }
    // The same pattern for the registration form.
    void registering(const std::function<void(TEiyo_Hai_Mt_F*)>& fn) {
        modal.then(as<TEiyo_Hai_Mt_F>(fn));
        platform::ui::showModal(new TEiyo_Hai_Mt_F(*dm), nullptr);
    }

    // The list's texts in display order, which the tests compare against an expected order.
    static QStringList listed(THaiseti_Input_F* f) {
        QStringList names;
        for (int i = 0; i < f->ListBox1->count(); ++i)
            names << f->ListBox1->item(i)->text();
        return names;
    }
    // Double-clicks the list's row as a user does.
    static void pick(THaiseti_Input_F* f, int row) {
        // An ASSERT in a helper returns only from the helper, so a missing row fails the test but
        // does not stop the caller.
        QListWidgetItem* item = f->ListBox1->item(row);
        ASSERT_NE(item, nullptr);
        const QPoint at = f->ListBox1->visualItemRect(item).center();
        // The single click makes the row current before the double-click, as a user's first click
        // would.
        QTest::mouseClick(f->ListBox1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f->ListBox1->viewport(), Qt::LeftButton, {}, at);
    }
    static void chooseGroup(platform::ui::DataLookupCombo* combo, int index) {
        // activated is emitted by hand after setCurrentIndex, so the form's handler for a user's
        // choice runs.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Days counted back from the tests' today, 2026/03/10, in the form's format. For example,
    // day(1) is "2026/03/09" and day(3) is "2026/03/07".
    static QString day(int back) { return QDate(2026, 3, 10).addDays(-back).toString("yyyy/MM/dd"); }
};


TEST_F(ExcretionTest, InputStateAfterOpening) {
    addManaged(3, "山田太郎");
    showing([&](THaiseti_Input_F* f) {
        EXPECT_EQ(f->windowTitle(), "排泄関連入力");
        EXPECT_EQ(f->size(), QSize(800, 600));
        for (const char* name : {"Panel_Top",   "Label61",     "Label_New_Old",
                                 "Btn_Mente",   "Btn_Prn",     "Btn_Return",
                                 "Bevel1",      "Label_GP",    "DBLookupComboBox1",
                                 "ListBox1",    "Ed_Name",     "Label_N_Code",
                                 "Label_Day",   "Btn_MAE",     "Ed_Day",
                                 "Btn_USH",     "Label_Today", "RG_Today",
                                 "Btn_OK",      "Btn_NO",      "Panel1",
                                 "Panel2",      "Panel3",      "Ed_Nyo",
                                 "Ed_Ben",      "Memo_Input",  "Panel_Check",
                                 "Label_Check", "Memo_Show",   "CB_101",
                                 "CB_124",      "CB_01",       "CB_24",
                                 "TB_01",       "TB_24"})
            EXPECT_NE(f->findChild<QWidget*>(name), nullptr) << name;
        EXPECT_EQ(f->Btn_Mente->text(), "排泄管理メンテナンス");
        EXPECT_EQ(f->Btn_Prn->text(), "印　刷");
        EXPECT_EQ(f->Btn_Return->text(), "戻　　る");
        EXPECT_EQ(f->Btn_OK->text(), "入　　力");
        EXPECT_EQ(f->Btn_NO->text(), "キャンセル");
        EXPECT_EQ(f->Label_Day->text(), "注！　昨日のデータ");
        EXPECT_EQ(f->Label_Today->text(), "本日　2026/03/10");
        EXPECT_EQ(f->Ed_Day->text(), "2026/03/10");
        EXPECT_TRUE(f->RG_TodayItems->button(0)->isChecked());
        // Today is the newest day the input offers, so the next-day button starts disabled.
        EXPECT_FALSE(f->Btn_USH->isEnabled()); // today is shown
        EXPECT_TRUE(f->Btn_MAE->isEnabled());
        EXPECT_TRUE(f->Label_Day->isHidden());
        EXPECT_FALSE(f->Ed_Nyo->isEnabled());
        EXPECT_FALSE(f->Ed_Ben->isEnabled());
        EXPECT_FALSE(f->Memo_Input->isEnabled()); // a remark without a resident would be lost
        EXPECT_FALSE(f->Panel1->isEnabled());
        EXPECT_FALSE(f->Panel3->isEnabled());
        EXPECT_TRUE(f->Ed_Name->text().isEmpty());
        EXPECT_EQ(f->DBLookupComboBox1->keyValue().toInt(), 0);
        EXPECT_EQ(listed(f), QStringList({"山田太郎"}));
        EXPECT_TRUE(tolvek::DataMode.isEmpty());
        // The hour columns sit at a 24-pixel pitch. Hour 1 (i = 0) is at x 29 and hour 24 (i = 23)
        // at 29 + 552 = 581, with each amount bar 4 pixels left of its boxes. Every bar stays
        // hidden until its bowel box is checked.
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(f->BowelBoxes[i]->x(), 29 + 24 * i);
            EXPECT_EQ(f->UrineBoxes[i]->x(), 29 + 24 * i);
            EXPECT_EQ(f->AmountBars[i]->x(), 25 + 24 * i);
            EXPECT_TRUE(f->AmountBars[i]->isHidden());
        }
        EXPECT_EQ(f->Memo_Show->pos(), QPoint(480, 312));
        EXPECT_EQ(tolvek::TodayText, "2026/03/10");
        EXPECT_EQ(tolvek::YesterdayText, "2026/03/09");
        // The three-day notice looks at yesterday back to this day. Today itself is not in its
        // window.
        EXPECT_EQ(tolvek::ThreeDaysAgoText, "2026/03/07");
    });
}

// The amount bar is drawn filled from the bottom up to its handle: the top position "多" is the
// fullest bar, the bottom "少" the emptiest.
TEST_F(ExcretionTest, AmountBarGrowsTowardsMany) {
    addManaged(3, "山田太郎");
    showing([&](THaiseti_Input_F* f) {
        pick(f, 0);
        click(f->BowelBoxes[9]);
        QSlider* bar = f->AmountBars[9];
        ASSERT_FALSE(bar->isHidden());
        // Counts the pixels of the fill colour down the bar's middle column. The three positions
        // must give strictly falling counts, and the fullest must cover more than half the bar.
        const auto filled = [&](int position) {
            bar->setValue(position);
            const QImage image = bar->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                count += QColor(image.pixel(image.width() / 2, y)) == QColor(0x40, 0x80, 0xc0);
            return count;
        };
        const int many = filled(0), middle = filled(2), few = filled(4);
        EXPECT_GT(many, middle);
        EXPECT_GT(middle, few);
        EXPECT_GT(many, bar->height() / 2);
    });
}

// A clicked amount bar takes the arrow keys (up towards "多"), so they no longer move the list's
// highlight; after 入力 the highlight stands on the resident shown.
TEST_F(ExcretionTest, ArrowKeysMoveTheClickedBarAndTheHighlightStaysOnTheResidentShown) {
    addManaged(3, "山田太郎");
    addManaged(5, "鈴木花子");
    addManaged(7, "田中一郎");
    showing([&](THaiseti_Input_F* f) {
        pick(f, 1);
        const QString shown = f->Ed_Name->text();
        click(f->BowelBoxes[9]);
        QSlider* bar = f->AmountBars[9];
        bar->setValue(2);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), bar);
        const int clicked = bar->value();
        // Up lowers the value towards 多 at 0, and Down raises it, within 0..4. From a clicked
        // value of 2, the keys give 1, 2, then 3.
        const std::pair<Qt::Key, int> keys[] = {{Qt::Key_Up, -1}, {Qt::Key_Down, 1}, {Qt::Key_Down, 1}};
        int expected = clicked;
        for (const auto& [key, step] : keys) {
            QTest::keyClick(bar, key);
            expected = std::clamp(expected + step, 0, 4);
            EXPECT_EQ(bar->value(), expected);
        }
        // The list still stands on the row picked, so the keys went to the bar and not to the
        // list.
        EXPECT_EQ(f->ListBox1->currentRow(), 1);
        f->ListBox1->setCurrentRow(2); // as the arrow keys did while the list kept the focus
        click(f->Btn_OK);
        EXPECT_EQ(f->ListBox1->currentItem()->text(), shown);
        EXPECT_EQ(f->Ed_Name->text(), shown);
        const auto rows = stored(f->Label_N_Code->text().toInt(), "2026/03/10");
        ASSERT_EQ(rows.size(), 1u);
        // The stored bowel digit is 5 minus the bar position: a final position of 3 is stored as
        // '2' at hour 10 (BowelBoxes[9]).
        EXPECT_EQ(rows[0].ben, Pattern({{10, QChar('0' + 5 - expected)}}));
    });
}

TEST_F(ExcretionTest, ListHoldsShownManagedResidentsOfTheGroup) {
    addManaged(1, "東一", 1, "ﾄｳｲﾁ");
    addManaged(2, "西二", 2, "ﾆｼﾆ");
    addManaged(3, "安藤", 1, "ｱﾝﾄﾞｳ");
    addManaged(4, "不要", 1, "ﾌﾖｳ", "N");
    addManaged(5, "未設定", 1, "ﾐｾｯﾃｲ", QVariant());
    addManaged(6, "退所", 1, "ﾀｲｼｮ", "Y", 0);
    showing([&](THaiseti_Input_F* f) {
        // Flag N, NULL or a hidden resident keeps a name off the list. The order follows the
        // furigana (ｱ, ﾄ, ﾆ), not the codes 3, 1, 2.
        EXPECT_EQ(listed(f), QStringList({"安藤", "東一", "西二"})); // group 0: every group
        chooseGroup(f->DBLookupComboBox1, f->DBLookupComboBox1->findText("東棟"));
        EXPECT_EQ(listed(f), QStringList({"安藤", "東一"}));
        // A click on the name refills the list (a resident registered meanwhile).
        execName("update NAME set HAISET_YN = \"Y\" where NAME_CODE = 4");
        QTest::mouseClick(f->Ed_Name, Qt::LeftButton);
        // 不要 (ﾌﾖｳ) now passes the flag and takes its furigana place after 東一.
        EXPECT_EQ(listed(f), QStringList({"安藤", "東一", "不要"}));
        EXPECT_EQ(messages.count(), 0);
    });
}

// Hours checked on the form give the stored patterns, and the stored patterns check the same boxes.
TEST_F(ExcretionTest, PatternsBothWays) {
    struct Case {
        std::vector<int> urine;   // hours urinated
        // Maps an hour to the bar position set for it. Position p is stored as digit 5 − p, so 0
        // gives '5' and 4 gives '1'.
        std::map<int, int> bowel; // hour -> bar position
        QString nyo;
        QString ben;
    };
    // Covers an empty day, both end hours 1 and 24, and scattered hours with mixed positions: 0,
    // 4, 2 and 1 give '5', '1', '3' and '4'.
    std::vector<Case> cases = {
        {{}, {}, Blanks(), Blanks()},
        {{1, 12, 13, 24},
         {{1, 0}, {12, 4}, {13, 2}, {24, 1}},
         Pattern({{1, 'O'}, {12, 'O'}, {13, 'O'}, {24, 'O'}}),
         Pattern({{1, '5'}, {12, '1'}, {13, '3'}, {24, '4'}})},
        {{7, 19}, {{10, 2}}, Pattern({{7, 'O'}, {19, 'O'}}), Pattern({{10, '3'}})},
    };
    // One more case per bar position with all 24 hours checked, so every digit appears in every
    // hour.
    for (int position = 0; position <= 4; ++position) {
        Case all;
        for (int h = 1; h <= 24; ++h) {
            all.urine.push_back(h);
            all.bowel[h] = position;
        }
        all.nyo = QString(24, QChar('O'));
        all.ben = QString(24, QChar('0' + 5 - position));
        cases.push_back(all);
    }
    addManaged(3, "山田太郎");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ben.toStdString());
        // Each case moves the clock on one day, so every save is a new day's row ("新規入力") and
        // stored(3, today) finds only that case's row.
        const QString today = QDate(2026, 3, 10).addDays(n++).toString("yyyy/MM/dd");
        platform::calendar::setNow(QDateTime(QDate::fromString(today, "yyyy/MM/dd"), QTime(9, 0)));
        showing([&](THaiseti_Input_F* f) {
            pick(f, 0);
            EXPECT_EQ(f->Label_New_Old->text(), "新規入力");
            // Box indexes are the hour minus one.
            for (int h : c.urine)
                click(f->UrineBoxes[h - 1]);
            for (const auto& [h, position] : c.bowel) {
                click(f->BowelBoxes[h - 1]);
                EXPECT_FALSE(f->AmountBars[h - 1]->isHidden());
                f->AmountBars[h - 1]->setValue(position);
            }
            EXPECT_EQ(f->BuildUrinationPattern(), c.nyo);
            EXPECT_EQ(f->BuildBowelPattern(), c.ben);
            click(f->Btn_OK);
            // The day was just saved, so leaving asks nothing; the message count checked after the
            // case relies on this.
            click(f->Btn_Return);
        });
        const auto rows = stored(3, today);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].nyo, c.nyo);
        EXPECT_EQ(rows[0].ben, c.ben);
        // Reopening loads the stored day as OLD. The same boxes come back checked, and hours
        // without bowel entries show no bar, with their bars at 0.
        showing([&](THaiseti_Input_F* f) {
            pick(f, 0);
            EXPECT_EQ(tolvek::DataMode, "OLD");
            for (int h = 1; h <= 24; ++h) {
                const bool urinated = std::find(c.urine.begin(), c.urine.end(), h) != c.urine.end();
                EXPECT_EQ(f->UrineBoxes[h - 1]->isChecked(), urinated) << h;
                const auto b = c.bowel.find(h);
                EXPECT_EQ(f->BowelBoxes[h - 1]->isChecked(), b != c.bowel.end()) << h;
                EXPECT_EQ(f->AmountBars[h - 1]->isHidden(), b == c.bowel.end()) << h;
                EXPECT_EQ(f->AmountBars[h - 1]->value(), b == c.bowel.end() ? 0 : b->second) << h;
            }
            click(f->Btn_Return);
        });
        EXPECT_EQ(messages.count(), 0);
    }
}

TEST_F(ExcretionTest, InsertThenUpdateLeavesOneRow) {
    addManaged(3, "山田太郎");
    showing([&](THaiseti_Input_F* f) {
        pick(f, 0);
        EXPECT_EQ(f->Ed_Name->text(), "山田太郎");
        EXPECT_EQ(f->Label_New_Old->text(), "新規入力");
        EXPECT_EQ(f->Label_New_Old->palette().color(QPalette::WindowText), QColor(Qt::black));
        // Before the first save the day is NEW with a black label. The save turns it OLD with the
        // red "追加  訂正", so the second 入力 updates that same row instead of adding one.
        EXPECT_EQ(tolvek::DataMode, "NEW");
        EXPECT_TRUE(f->Panel1->isEnabled());
        click(f->UrineBoxes[6]);
        QTest::keyClicks(f->Ed_Nyo, "250");
        f->Memo_Input->setPlainText("夜間\nおむつ交換");
        click(f->Btn_OK);
        EXPECT_EQ(tolvek::DataMode, "OLD");
        EXPECT_EQ(f->Label_New_Old->text(), "追加  訂正");
        EXPECT_EQ(f->Label_New_Old->palette().color(QPalette::WindowText), QColor(Qt::red));
        // Hour 10's bar is left at position 0, which is stored as '5'.
        click(f->BowelBoxes[9]);
        QTest::keyClicks(f->Ed_Ben, "80");
        click(f->Btn_OK);
        click(f->Btn_Return); // saved: nothing to ask
    });
    EXPECT_EQ(messages.count(), 0);
    const auto rows = stored(3, "2026/03/10");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].nyo, Pattern({{7, 'O'}}));
    EXPECT_EQ(rows[0].ben, Pattern({{10, '5'}}));
    EXPECT_EQ(rows[0].nyoRyou.toInt(), 250);
    EXPECT_EQ(rows[0].benRyou.toInt(), 80);
    EXPECT_EQ(rows[0].other, "夜間\r\nおむつ交換\r\n"); // every line ended by CR LF
}

// The day in the edit, not the state when it was loaded, decides between insert and update.
TEST_F(ExcretionTest, EditedDaySavesOnceAndBadInputWritesNothing) {
    addManaged(3, "山田太郎");
    addDay(3, "2026/03/05", Pattern({{1, 'O'}}), Blanks(), 100);
    showing([&](THaiseti_Input_F* f) {
        pick(f, 0);
        click(f->UrineBoxes[1]);
        // An unpadded typed date is accepted; after the save the edit shows it padded as
        // 2026/03/05.
        f->Ed_Day->setText("2026/3/5"); // a stored day typed over a new one
        click(f->Btn_OK);
        EXPECT_EQ(f->Ed_Day->text(), "2026/03/05");
        const auto rows = stored(3, "2026/03/05");
        ASSERT_EQ(rows.size(), 1u);
        // The stored day's entries that the form never showed are kept beside the input.
        EXPECT_EQ(rows[0].nyo, Pattern({{1, 'O'}, {2, 'O'}}));
        EXPECT_EQ(rows[0].nyoRyou.toInt(), 100);

        struct Bad {
            QString day, nyo, ben, message;
        };
        // Covers impossible and non-date days, fractions, signs, a number beyond 32-bit int range
        // (2147483647), and words. Each error names the amount it is about: 排尿量 for urine, 排便量 for
        // bowel.
        const Bad bads[] = {{"2026/02/30", "", "", "日付の値が間違っています"},
                            {"abc", "", "", "日付の値が間違っています"},
                            {"2026/03/06", "1.5", "", "排尿量は整数で入力してください"},
                            {"2026/03/06", "-5", "", "排尿量は整数で入力してください"},
                            {"2026/03/06", "", "+5", "排便量は整数で入力してください"},
                            {"2026/03/06", "99999999999", "", "排尿量は整数で入力してください"},
                            {"2026/03/06", "", "多い", "排便量は整数で入力してください"}};
        // Each bad input shows exactly one message and writes nothing; the row count stays 1 after
        // the loop.
        for (const Bad& b : bads) {
            messages.clear();
            f->Ed_Day->setText(b.day);
            f->Ed_Nyo->setText(b.nyo);
            f->Ed_Ben->setText(b.ben);
            click(f->Btn_OK);
            EXPECT_EQ(messages.texts(), QStringList({b.message}));
            EXPECT_EQ(f->Ed_Nyo->text(), b.nyo); // the input stays
        }
        EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from HAISETU_DATA").toInt(), 1);
        // Asked for by the question, a failed save abandons the step: the day stays.
        messages.clear();
        // The last bad case left 多い in the bowel amount. Answering Yes to the question saves, that
        // save fails with the bowel message, and the form stays on 2026/03/06.
        messages.answer(Answer::Yes);
        click(f->Btn_MAE);
        EXPECT_EQ(messages.texts(), QStringList({"入力しますか", "排便量は整数で入力してください"}));
        EXPECT_EQ(f->Ed_Day->text(), "2026/03/06");
        f->Ed_Ben->clear();
        f->Ed_Nyo->clear();
        // Amounts are cleared first, so the cancel drops only valid input.
        click(f->Btn_NO);
    });
}

TEST_F(ExcretionTest, ChangeQuestionOnEveryPathThatLeavesTheDay) {
    addManaged(3, "山田太郎", 1, "ﾔﾏﾀﾞ");
    addManaged(4, "川村", 1, "ｶﾜﾑﾗ");
    struct Path {
        const char* name;
        std::function<void(THaiseti_Input_F*)> before; // puts the form where the path starts
        std::function<void(THaiseti_Input_F*)> leave;
        QString savedDay;
    };
    // Each path leaves the day with hour 5 changed. For "next", the input is made on yesterday and
    // moving forward saves it there, which is why savedDay is day(1).
    const Path paths[] = {
        {"pick", {}, [](THaiseti_Input_F* f) { pick(f, 0); }, day(0)},
        {"group", {}, [](THaiseti_Input_F* f) { chooseGroup(f->DBLookupComboBox1, 1); }, day(0)},
        {"previous", {}, [](THaiseti_Input_F* f) { click(f->Btn_MAE); }, day(0)},
        {"next", [](THaiseti_Input_F* f) { click(f->Btn_MAE); },
         [](THaiseti_Input_F* f) { click(f->Btn_USH); }, day(1)},
        {"return", {}, [](THaiseti_Input_F* f) { click(f->Btn_Return); }, day(0)},
    };
    // The table is emptied before every run, so the row count afterwards reflects only that run's
    // answer.
    for (const Path& p : paths)
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(p.name) + (answer == Answer::Yes ? " yes" : " no"));
            exec(dm->IBDB2_Case, "delete from HAISETU_DATA");
            messages.clear();
            showing([&](THaiseti_Input_F* f) {
                pick(f, 1); // 山田太郎
                if (p.before)
                    p.before(f);
                EXPECT_EQ(messages.count(), 0);
                click(f->UrineBoxes[4]);
                messages.answer(answer);
                p.leave(f);
                EXPECT_EQ(messages.texts(), QStringList({"入力しますか"}));
                // Unchanged now (dropped or stored): leaving again asks nothing.
                messages.clear();
                click(f->Btn_Return);
                EXPECT_EQ(messages.count(), 0);
            });
            const auto rows = stored(3, p.savedDay);
            // Yes stores the change once for the day left; No stores nothing.
            EXPECT_EQ(rows.size(), answer == Answer::Yes ? 1u : 0u);
            if (!rows.empty()) {
                EXPECT_EQ(rows[0].nyo, Pattern({{5, 'O'}}));
            }
        }
}

TEST_F(ExcretionTest, TitleBarCloseAsksLikeReturn) {
    addManaged(3, "山田太郎");
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        exec(dm->IBDB2_Case, "delete from HAISETU_DATA");
        messages.clear();
        showing([&](THaiseti_Input_F* f) {
            pick(f, 0);
            click(f->UrineBoxes[4]);
            messages.answer(answer);
            // QWidget::close returns whether the widget closed. Either answer lets the form close
            // here because both end with nothing unsaved.
            EXPECT_TRUE(f->close()); // Alt+F4
            EXPECT_EQ(messages.texts(), QStringList({"入力しますか"}));
        });
        EXPECT_EQ(stored(3, day(0)).size(), answer == Answer::Yes ? 1u : 0u);
    }
    // A save that fails keeps the form open with the input.
    messages.clear();
    showing([&](THaiseti_Input_F* f) {
        pick(f, 0);
        // "abc" is not an integer, so the save asked for fails, close returns false and the input
        // stays.
        QTest::keyClicks(f->Ed_Nyo, "abc");
        messages.answer(Answer::Yes);
        EXPECT_FALSE(f->close());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Ed_Nyo->text(), "abc");
        f->Ed_Nyo->clear();
    });
    EXPECT_EQ(messages.texts(), QStringList({"入力しますか", "排尿量は整数で入力してください"}));
}

TEST_F(ExcretionTest, NoQuestionWhereNothingChangedOrTheStepDropsInput) {
    addManaged(3, "山田太郎");
    // Today already holds hour 3's urine, hour 8 at digit '2', a urine amount of 120 and a memo.
    // The steps below must all leave that row as it is.
    addDay(3, day(0), Pattern({{3, 'O'}}), Pattern({{8, '2'}}), 120, QVariant(), "メモ");
    showing([&](THaiseti_Input_F* f) {
        pick(f, 0);
        // A stored day, retyped to the same values, and an empty new day leave without a question.
        f->Ed_Nyo->setText("");
        QTest::keyClicks(f->Ed_Nyo, "120");
        // Two days back and two forward, with nothing changed on any day, pass without a question.
        click(f->Btn_MAE); // yesterday: no row, empty
        click(f->Btn_MAE);
        click(f->Btn_USH);
        click(f->Btn_USH); // back on today
        EXPECT_EQ(f->Ed_Day->text(), day(0));
        pick(f, 0);
        chooseGroup(f->DBLookupComboBox1, 0);
        pick(f, 0);
        // Switching today / yesterday and cancelling drop the input without asking.
        click(f->UrineBoxes[0]);
        // The today/yesterday switch drops changed input without asking and loads the chosen day.
        // That is why today shows stored hour 3 again below while the clicked hour 1 is gone.
        click(f->RG_TodayItems->button(1));
        EXPECT_EQ(f->Ed_Day->text(), day(1));
        EXPECT_FALSE(f->Label_Day->isHidden());
        EXPECT_TRUE(f->Btn_USH->isEnabled());
        click(f->UrineBoxes[0]);
        click(f->RG_TodayItems->button(0));
        EXPECT_EQ(f->Ed_Day->text(), day(0));
        EXPECT_FALSE(f->Btn_USH->isEnabled());
        EXPECT_TRUE(f->UrineBoxes[2]->isChecked());
        click(f->UrineBoxes[0]);
        EXPECT_TRUE(f->Memo_Input->isEnabled());
        // Cancel clears the resident and disables every input, as at opening.
        click(f->Btn_NO);
        EXPECT_TRUE(f->Ed_Name->text().isEmpty());
        EXPECT_FALSE(f->Panel1->isEnabled());
        for (QWidget* w : std::initializer_list<QWidget*>{f->Ed_Nyo, f->Ed_Ben, f->Memo_Input})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        click(f->Btn_Return);
    });
    EXPECT_EQ(messages.count(), 0);
    const auto rows = stored(3, day(0));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].nyo, Pattern({{3, 'O'}}));
    EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from HAISETU_DATA").toInt(), 1);
}

TEST_F(ExcretionTest, DayNavigation) {
    addManaged(3, "山田太郎");
    addDay(3, day(1), Pattern({{2, 'O'}}), Blanks());
    showing([&](THaiseti_Input_F* f) {
        pick(f, 0);
        EXPECT_FALSE(f->Btn_USH->isEnabled()); // today
        click(f->Btn_MAE);
        EXPECT_EQ(f->Ed_Day->text(), day(1));
        EXPECT_TRUE(f->Btn_USH->isEnabled());
        EXPECT_FALSE(f->Label_Day->isHidden());
        // Neither radio button is checked after moving by the buttons, even on yesterday; only the
        // switch itself checks one.
        EXPECT_EQ(f->RG_TodayItems->checkedId(), -1);
        EXPECT_EQ(f->Label_New_Old->text(), "追加  訂正");
        EXPECT_TRUE(f->UrineBoxes[1]->isChecked());
        click(f->Btn_MAE);
        EXPECT_EQ(f->Ed_Day->text(), day(2));
        // The "yesterday" notice shows only when the day shown is yesterday.
        EXPECT_TRUE(f->Label_Day->isHidden());
        EXPECT_EQ(f->Label_New_Old->text(), "新規入力");
        click(f->Btn_USH);
        click(f->Btn_USH); // from yesterday to today
        EXPECT_EQ(f->Ed_Day->text(), day(0));
        EXPECT_FALSE(f->Btn_USH->isEnabled());
        EXPECT_TRUE(f->Btn_MAE->isEnabled());
        EXPECT_EQ(f->RG_TodayItems->checkedId(), -1);
        // Over a month's end, and a typed day that is no date stays as it is.
        f->Ed_Day->setText("2026/03/01");
        click(f->Btn_MAE);
        // 2026 is not a leap year, so the day before 03/01 is 02/28.
        EXPECT_EQ(f->Ed_Day->text(), "2026/02/28");
        f->Ed_Day->setText("2026/13/01");
        click(f->Btn_MAE);
        // An invalid month stops the step: the text stays and the date message is shown.
        EXPECT_EQ(f->Ed_Day->text(), "2026/13/01");
        EXPECT_EQ(messages.lastText(), "日付の値が間違っています");
    });
}

TEST_F(ExcretionTest, ThreeDayNoticeStates) {
    addManaged(3, "無記録", 0, "ｱ");
    addManaged(4, "便なし", 0, "ｲ");
    addManaged(5, "便あり", 0, "ｳ");
    // Rows by furigana are 0 無記録, 1 便なし and 2 便あり. 無記録's only rows fall on day 4 and today, both
    // outside the window, so it counts as having no data.
    addDay(3, day(4), Blanks(), Pattern({{9, '3'}})); // before the window
    addDay(3, day(0), Blanks(), Pattern({{9, '3'}})); // today is not one of the three days
    // 便なし has a row on each of the three days but no bowel entry on any, which gives the white "no
    // bowel" notice.
    for (int back : {1, 2, 3})
        addDay(4, day(back), Pattern({{1, 'O'}}), Blanks());
    // One bowel entry on day 3 is enough for 便あり to get no notice at all.
    addDay(5, day(3), Blanks(), Pattern({{20, '1'}}));
    addDay(5, day(1), Blanks(), Blanks());
    showing([&](THaiseti_Input_F* f) {
        const QColor formColour = f->palette().color(QPalette::Window);
        struct Case {
            int row;
            QString text;
            QColor panel;
        };
        const Case cases[] = {{0, "過去３日間のデータは入力されていません", formColour},
                              {1, "過去３日間　排便がありません", Qt::white},
                              {2, "", formColour}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            pick(f, c.row);
            EXPECT_EQ(f->Label_Check->text(), c.text);
            EXPECT_EQ(f->Panel_Check->palette().color(QPalette::Window), c.panel);
            if (!c.text.isEmpty()) {
                // A shown notice's panel is 10 pixels wider than its label.
                EXPECT_EQ(f->Panel_Check->width(), f->Label_Check->width() + 10);
            }
        }
    });
}

TEST_F(ExcretionTest, TwoResidentsOfOneNameKeptApart) {
    addManaged(3, "山田花子", 0, "ﾔﾏﾀﾞ");
    addManaged(4, "山田花子", 0, "ﾔﾏﾀﾞ");
    addDay(4, day(0), Pattern({{11, 'O'}}), Blanks());
    showing([&](THaiseti_Input_F* f) {
        ASSERT_EQ(f->ListBox1->count(), 2);
        // Same name and furigana, so the row holding code 4 is looked up from the item's UserRole
        // data rather than assumed.
        const int row4 = f->ListBox1->item(0)->data(Qt::UserRole).toInt() == 4 ? 0 : 1;
        pick(f, row4);
        EXPECT_EQ(f->Label_N_Code->text(), "4");
        EXPECT_TRUE(f->UrineBoxes[10]->isChecked());
        pick(f, 1 - row4);
        EXPECT_EQ(f->Label_N_Code->text(), "3");
        EXPECT_EQ(tolvek::DataMode, "NEW");
        click(f->UrineBoxes[0]);
        click(f->Btn_OK);
    });
    ASSERT_EQ(stored(3, day(0)).size(), 1u);
    EXPECT_EQ(stored(3, day(0))[0].nyo, Pattern({{1, 'O'}}));
    EXPECT_EQ(stored(4, day(0))[0].nyo, Pattern({{11, 'O'}}));
}

TEST_F(ExcretionTest, MonthPrintThisAndPreviousMonthNewestFirst) {
    // With today at 2009/01/15, the print covers 2009/01 and 2008/12. The row of 2008/11/30 and
    // the other resident's row must stay out, and 01/14 must come before 12/31.
    platform::calendar::setNow(QDateTime(QDate(2009, 1, 15), QTime(10, 0)));
    addManaged(3, "山田太郎", 0, "ﾔﾏﾀﾞ");
    addManaged(4, "他人", 0, "ﾀﾆﾝ");
    addDay(3, "2009/01/14", Pattern({{1, 'O'}, {6, 'O'}, {12, 'O'}, {18, 'O'}, {24, 'O'}}), Blanks());
    addDay(3, "2008/12/31", Pattern({{7, 'O'}}), Blanks());
    addDay(3, "2008/11/30", Pattern({{8, 'O'}}), Blanks());
    addDay(4, "2009/01/13", Pattern({{9, 'O'}}), Blanks());
    showing([&](THaiseti_Input_F* f) {
        click(f->Btn_Prn); // nobody picked: nothing
        EXPECT_TRUE(previews.empty());
        pick(f, 1);
        EXPECT_EQ(f->Ed_Name->text(), "山田太郎");
        click(f->Btn_Prn);
        // The print's host is not left behind as a child of the form.
        EXPECT_EQ(f->findChildren<tolvek::TPrnCase1N*>().size(), 0); // the host is freed
        const QString pdf = QDir::current().filePath("month.pdf");
        tolvek::TPrnCase1N host(f);
        // A new host over the form's query, with the query set at its first row before the export.
        f->IBSQL_Prn.first();
        host.QR_Hasetu_Hyo.exportPdf(pdf);
        QProcess p;
        // pdftotext -layout gives the PDF's text in page order; the wait is capped at 30 seconds.
        p.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains("排泄管理データ")) << text.toStdString();
        EXPECT_TRUE(text.contains("2009/01/14")) << text.toStdString();
        EXPECT_FALSE(text.contains("2008/11/30"));
    });
    // Only the print with a resident picked makes a preview. The dump's pattern line puts hour 7
    // at column 6, since the column is the hour minus one.
    ASSERT_EQ(previews.size(), 1u);
    // The pattern stands under the ruler in the same fixed-pitch font: hours 1, 6, 12, 18 and 24 under
    // "1", "6", "12", "6" and "*".
    EXPECT_EQ(
        platform::report::dumpPages(previews[0]),
        "p1 page 210.0x297.0\n"
        "p1 text 10.0,12.0 29.6x6.1 \"排泄管理データ\" 12pt bold\n"
        "p1 text 70.0,12.0 80.0x5.8 \"山田太郎\" 11.25pt clip\n"
        "p1 text 42.0,23.0 50.8x6.1 \"1    6     12    6     *\" 12pt font=Noto Sans Mono CJK JP bold\n"
        "p1 text 10.0,30.5 30.0x5.8 \"2009/01/14\" 11.25pt clip\n"
        "p1 text 42.0,30.5 50.8x6.1 \"O    O     O     O     O\" 12pt font=Noto Sans Mono CJK JP bold\n"
        "p1 text 10.0,37.0 30.0x5.8 \"2008/12/31\" 11.25pt clip\n"
        "p1 text 42.0,37.0 50.8x6.1 \"      O                 \" 12pt font=Noto Sans Mono CJK JP bold\n");
}

TEST_F(ExcretionTest, RegistrationStateAndFlagCycle) {
    // Registration states: NULL flag, N, Y, and Y but hidden.
    addManaged(1, "安藤", 1, "ｱﾝﾄﾞｳ", QVariant());
    addManaged(2, "井上", 1, "ｲﾉｳｴ", "N");
    addManaged(3, "上田", 2, "ｳｴﾀﾞ", "Y");
    addManaged(4, "退所者", 1, "ｴ", "Y", 0);
    registering([&](TEiyo_Hai_Mt_F* f) {
        EXPECT_EQ(f->windowTitle(), "栄養管理・排泄管理メンテナンス");
        EXPECT_EQ(f->size(), QSize(500, 600));
        for (const char* name : {"Panel1", "Label2", "Btn_Return", "Panel2", "Label1", "DBLookupCBox1",
                                 "PageControl1", "TabSheet2", "DBGrid_Haisetu", "Memo1", "Btn_Hai_Prn"})
            EXPECT_NE(f->findChild<QWidget*>(name), nullptr) << name;
        // Only the excretion tab is offered; the first tab is hidden.
        EXPECT_FALSE(f->PageControl1->isTabVisible(0));
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
        EXPECT_EQ(f->PageControl1->tabText(1), "排泄管理　　利用者登録");
        EXPECT_EQ(f->Memo1->toPlainText().split('\n').size(), 7);
        // With no group chosen, the combo is at -1 and the grid is empty. That is the state in
        // which the sheet button only asks for a group.
        EXPECT_EQ(f->DBLookupCBox1->currentIndex(), -1);
        EXPECT_EQ(f->DBGrid_Haisetu->rowCount(), 0);
        // Before a group is chosen a double click and the sheet do nothing but say so.
        click(f->Btn_Hai_Prn);
        EXPECT_EQ(messages.texts(), QStringList({"グループを選択してください"}));
        EXPECT_TRUE(previews.empty());

        // Unlike the input list, the grid keeps hidden and unmanaged residents. Index 1, 東棟, then
        // narrows it to group 1 in furigana order.
        chooseGroup(f->DBLookupCBox1, 0); // all residents, hidden ones too
        auto names = [f] {
            QStringList n;
            for (int r = 0; r < f->DBGrid_Haisetu->rowCount(); ++r)
                n << f->DBGrid_Haisetu->cellText(r, 1);
            return n;
        };
        EXPECT_EQ(names(), QStringList({"安藤", "井上", "上田", "退所者"}));
        chooseGroup(f->DBLookupCBox1, 1);
        EXPECT_EQ(names(), QStringList({"安藤", "井上", "退所者"}));
        auto grey = [f](int row) {
            return f->DBGrid_Haisetu->model()->data(f->DBGrid_Haisetu->model()->index(row, 1),
                                                    Qt::BackgroundRole) ==
                   QVariant(TEiyo_Hai_Mt_F::NotManagedColour());
        };
        // Rows whose flag is NULL or N are grey; Y is not.
        EXPECT_TRUE(grey(0));
        EXPECT_TRUE(grey(1));
        EXPECT_FALSE(grey(2));
        auto doubleClick = [f](int row) {
            const QPoint at =
                f->DBGrid_Haisetu->visualRect(f->DBGrid_Haisetu->model()->index(row, 1)).center();
            QTest::mouseClick(f->DBGrid_Haisetu->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(f->DBGrid_Haisetu->viewport(), Qt::LeftButton, {}, at);
        };
        // Each double-click flips the flag: NULL and N become Y, and Y becomes N. The grey follows
        // the stored flag.
        doubleClick(0); // NULL -> Y
        EXPECT_EQ(flag(1).toString(), "Y");
        EXPECT_FALSE(grey(0));
        // recNo counts from 1, so row 0 is record 1 and the grid keeps the double-clicked row
        // current after the rewrite.
        EXPECT_EQ(f->IBSQL_Haisetu_Name.recNo(), 1);
        doubleClick(1); // N -> Y
        doubleClick(1); // Y -> N
        EXPECT_EQ(flag(2).toString(), "N");
        EXPECT_TRUE(grey(1));
        EXPECT_EQ(f->IBSQL_Haisetu_Name.recNo(), 2); // the list keeps its position
    });
}

TEST_F(ExcretionTest, RecordSheetOfAGroupsManagedResidents) {
    addManaged(1, "安藤", 0, "ｱﾝﾄﾞｳ", "Y");
    addManaged(2, "井上", 0, "ｲﾉｳｴ", "N");
    addManaged(3, "上田", 1, "ｳｴﾀﾞ", "Y");
    registering([&](TEiyo_Hai_Mt_F* f) {
        chooseGroup(f->DBLookupCBox1, 0);
        click(f->Btn_Hai_Prn);
        // 西棟 has nobody, so the second preview holds the sheet's frame but no resident rows, as
        // the empty checks at the end show.
        chooseGroup(f->DBLookupCBox1, 2); // 西棟: nobody
        click(f->Btn_Hai_Prn);
        const QString pdf = QDir::current().filePath("sheet.pdf");
        chooseGroup(f->DBLookupCBox1, 0);
        // The query is closed and opened again for group 0, so the host reads that group's rows
        // from the start for the export.
        f->IBSQL_Hai_Prn.close();
        tolvek::TPrnCase1N host(f);
        store::OpenExcretionSheetResidents(f->IBSQL_Hai_Prn, 0);
        host.QRep_Haisetu.exportPdf(pdf);
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* s : {"排泄記録入力用シート", "記入日", "安藤", "尿", "排便", "Memo"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << text.toStdString();
        // Here the first entry prints only group 0's managed residents: 上田, managed but in group
        // 1, is left out, unlike the grid's "all residents".
        EXPECT_FALSE(text.contains("上田"));
    });
    ASSERT_EQ(previews.size(), 2u);
    auto texts = [](const platform::report::Pages& pages) {
        QStringList t;
        for (const auto& page : pages)
            for (const auto& item : page.items)
                if (item.kind == platform::report::PageItem::Kind::Text)
                    t << item.text;
        return t;
    };
    const QStringList group0 = texts(previews[0]);
    EXPECT_TRUE(group0.contains("安藤"));
    EXPECT_FALSE(group0.contains("井上"));
    EXPECT_FALSE(group0.contains("上田"));
    EXPECT_EQ(group0.count("［　　：　　/　　　　　　］"), 4);
    EXPECT_EQ(group0.count("12"), 2);
    // Every text of fixed width is printed whole: a blank cut short loses its closing bracket.
    const QImage printer = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        // A 1200 dpi image stands in as the measuring device: 1200 / 0.0254 dots per metre. Widths
        // measured on it are turned into millimetres by × 25.4 / 1200 and must fit their rectangle
        // within 0.01 mm.
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    for (const auto& item : previews[0][0].items)
        if (item.kind == platform::report::PageItem::Kind::Text && item.clip) {
            const double mm =
                QFontMetricsF(item.font.toQFont(), &printer).horizontalAdvance(item.text) * 25.4 / 1200;
            EXPECT_LE(mm, item.rect.width() + 0.01) << item.text.toStdString();
        }
    // No line of the hour grid or the frames runs through a printed text. pdftotext joins the close
    // numbers 10, 11 and 12 into one word across their cells; each of them fits its cell (above).
    const QString sheet = QDir::current().filePath("sheet_lines.pdf");
    platform::report::writePdf(previews[0], sheet, "sheet");
    std::vector<testsupport::PdfWord> words = testsupport::pdfWords(sheet);
    ASSERT_FALSE(words.empty());
    std::erase_if(words, [](const testsupport::PdfWord& w) { return w.text == "101112"; });
    EXPECT_EQ(testsupport::wordsTouchingLines(previews[0], words, 0.3).join("\n").toStdString(), "");
    const QStringList empty = texts(previews[1]);
    EXPECT_TRUE(empty.contains("排泄記録入力用シート"));
    EXPECT_TRUE(empty.contains("Memo"));
    EXPECT_FALSE(empty.contains("尿　量"));
}

// A write the database refuses: the engine's text is shown and nothing counts as stored.
TEST_F(ExcretionTest, RefusedWritesShowTheEngineText) {
    addManaged(3, "山田太郎", 1, "ﾔﾏﾀﾞ");
    // Each database gets its own exception, because each trigger raises one from its own database.
    // One trigger refuses the flag's update, the other the day's insert.
    execName("CREATE EXCEPTION E_REFUSED 'write refused by the test'");
    execName("CREATE TRIGGER T_REFUSED FOR NAME BEFORE UPDATE AS BEGIN EXCEPTION E_REFUSED; END");
    exec(dm->IBDB2_Case, "CREATE EXCEPTION E_REFUSED 'write refused by the test'");
    exec(dm->IBDB2_Case,
         "CREATE TRIGGER T_REFUSED FOR HAISETU_DATA BEFORE INSERT AS BEGIN EXCEPTION E_REFUSED; END");
    showing([&](THaiseti_Input_F* f) {
        pick(f, 0);
        click(f->UrineBoxes[0]);
        click(f->Btn_OK);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastTextAndDetails().contains("write refused by the test"))
            << messages.lastText().toStdString();
        // A refused insert leaves the day NEW with the input checked, so nothing counts as stored.
        EXPECT_EQ(tolvek::DataMode, "NEW");
        EXPECT_EQ(f->Label_New_Old->text(), "新規入力");
        EXPECT_TRUE(f->UrineBoxes[0]->isChecked());
        // Asked for by the question, the failed save keeps the form where it is.
        messages.clear();
        messages.answer(Answer::Yes);
        click(f->Btn_MAE);
        // Two messages: the question, then the engine's refusal. The day does not move.
        EXPECT_EQ(messages.count(), 2);
        EXPECT_EQ(f->Ed_Day->text(), day(0));
        EXPECT_TRUE(f->UrineBoxes[0]->isChecked());
        messages.clear();
        messages.answer(Answer::Yes);
        click(f->Btn_Return);
        EXPECT_EQ(messages.count(), 2);
        EXPECT_TRUE(f->isVisible());
        // With the change undone, the day is unchanged and Return closes without a question.
        f->UrineBoxes[0]->setChecked(false);
        click(f->Btn_Return);
    });
    EXPECT_EQ(scalar(dm->IBDB2_Case, "select count(*) from HAISETU_DATA").toInt(), 0);

    messages.clear();
    registering([&](TEiyo_Hai_Mt_F* f) {
        chooseGroup(f->DBLookupCBox1, 0);
        const QPoint at = f->DBGrid_Haisetu->visualRect(f->DBGrid_Haisetu->model()->index(0, 1)).center();
        QTest::mouseClick(f->DBGrid_Haisetu->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f->DBGrid_Haisetu->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastTextAndDetails().contains("write refused by the test"))
            << messages.lastText().toStdString();
    });
    // The refused double-click leaves the stored flag at Y.
    EXPECT_EQ(flag(3).toString(), "Y");
}

TEST_F(ExcretionTest, MenuOpensTheInputAndTheInputTheRegistration) {
    addManaged(3, "山田太郎");
    tolvek::TMenuF menu(*dm, {});
    EXPECT_TRUE(menu.S_Btn_Haisetu->isEnabled());
    modal.then(as<THaiseti_Input_F>([&](THaiseti_Input_F* f) {
        // The registration's handler is queued inside the input's handler, before the click that
        // shows it, so it is the next form handled.
        modal.then(as<TEiyo_Hai_Mt_F>([](TEiyo_Hai_Mt_F* r) { click(r->Btn_Return); }));
        click(f->Btn_Mente);
        click(f->Btn_Return);
    }));
    click(menu.S_Btn_Haisetu);
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::THaiseti_Input_F", "tolvek::TEiyo_Hai_Mt_F"}));
    // Both forms were shown, nested in that order. Once the input closes, its global pointer is
    // back to nullptr.
    EXPECT_EQ(tolvek::Haiseti_Input_F, nullptr);
}

} // namespace
