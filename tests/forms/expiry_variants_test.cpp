// Quenbar's variants of the expiry screens: the correction that starts from the old expiry and whose
// キャンセル leaves, and the lists whose double-click opens that correction for the line's resident;
// in both variants, the lists and their prints after a correction.
#include "FormsFixture.h"

#include "forms/TYukouChangeF.h"
#include "forms/TYuukouKigen_F.h"
#include "platform/calendar/Clock.h"
#include "platform/report/Hooks.h"
#include "platform/report/PageModel.h"
#include "platform/report/Preview.h"

#include <QApplication>
#include <QTest>

using forms::TYukouChangeF;
using forms::TYuukouKigen_F;
using platform::ui::as;
using Variant = TYukouChangeF::Variant;

namespace {

// Fixes the clock at 2026-12-14 10:00 so that today's era, this month and the list boundaries are
// stable; TearDown passes an empty QDateTime back before the base teardown.
class ExpiryVariantsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); // 令和08年12月
    }
    void TearDown() override {
        platform::calendar::setNow({});
        FormsTest::TearDown();
    }

    // Adds a resident to NAME with the given WEL_END_DATE string and insurance number "K" plus the
    // code (code 2 gives K2), and a JYOHOU row with KAOGODO_CODE set to level.
    void addInsured(int code, const QString& name, const QString& endDate, int level = 1) {
        execName(
            "insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, OUTKANGO, "
            "NAMEYN, GROUP_NO, WEL_END_DATE, KAIGONO) values (:c, :n, \"ﾃｽﾄ\", 1, 0, 0, 0, 0, 1, 0, :d, :k)",
            {{"c", code}, {"n", name}, {"d", endDate}, {"k", QString("K%1").arg(code)}});
        execName("insert into JYOHOU (NAME_CODE, KAOGODO_CODE) values (:c, :l)", {{"c", code}, {"l", level}});
    }
    // Reads the stored expiry string back, which is how the tests check what a correction wrote.
    QString stored(int code) {
        return scalarName("select WEL_END_DATE from NAME where NAME_CODE = :c", {{"c", code}}).toString();
    }
    // The four parts of the new date in display order: era, year, month and day.
    static QStringList newDate(const TYukouChangeF* c) {
        return {c->Edit_New_Warki->text(), c->Edit_New_Nenn->text(), c->Edit_New_Tuki->text(),
                c->Edit_New_Hi->text()};
    }

    // The forms update this value: after a list double-click, it must hold the code of the line's
    // resident.
    int currentNameCode = 0;
};

// The old expiry 令和08 is in today's era, so Quenbar copies it as the starting new date and
// ComboBox1 starts at the stored level 2; the Dravol form built next shows how that variant
// differs.
TEST_F(ExpiryVariantsTest, QuenbarCorrectionStartsFromAnOldExpiryOfTodaysEra) {
    addInsured(1, "山田花子", "令和08年03月31日", 2);
    currentNameCode = 1;
    TYukouChangeF c(files(), currentNameCode, Variant::Quenbar);
    EXPECT_EQ(c.objectName(), "Y_ChangeF");
    EXPECT_EQ(c.windowTitle(), "介護保険有効期限メンテナンス");
    EXPECT_EQ(c.size(), QSize(417, 300));
    EXPECT_TRUE(c.Edit_K_No->isReadOnly());
    EXPECT_TRUE(c.Edit_Kaigo->isReadOnly());
    EXPECT_EQ(c.Edit_K_No->text(), "K1");
    EXPECT_EQ(newDate(&c), QStringList({"令和", "08", "03", "31"}));
    EXPECT_EQ(c.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(messages.count(), 0);

    // Dravol's correction starts with an empty new date and an editable insurance number.
    TYukouChangeF d(files(), currentNameCode);
    EXPECT_EQ(d.objectName(), "YukouChangeF");
    EXPECT_FALSE(d.Edit_K_No->isReadOnly());
    EXPECT_EQ(newDate(&d), QStringList({"令和", "", "", ""}));
}

// An old expiry of an earlier era is shown in its era, but its era year would name another year
// under today's era name: the new date starts empty. An unreadable one is said in Quenbar's words.
TEST_F(ExpiryVariantsTest, QuenbarCorrectionOfAnEarlierEraOrAnUnreadableExpiry) {
    struct Case {
        const char* stored;
        QStringList oldDate;
        QStringList messages;
    };
    // An earlier-era date is shown but not copied; an empty string and a value that is not a full
    // date both leave the old date blank and raise the one failure message.
    const Case cases[] = {
        {"平成30年03月31日", {"平成", "30", "03", "31"}, {}},
        {"", {"", "", "", ""}, {"日付の取得の失敗"}},
        {"12月まで", {"", "", "", ""}, {"日付の取得の失敗"}},
    };
    int code = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        ++code;
        addInsured(code, QString("利用者%1").arg(code), k.stored);
        currentNameCode = code;
        // Cleared for each case, so each case's messages are compared on their own.
        messages.clear();
        TYukouChangeF c(files(), currentNameCode, Variant::Quenbar);
        EXPECT_EQ(QStringList({c.Edit_Old_Warki->text(), c.Edit_Old_Nenn->text(), c.Edit_Old_Tuki->text(),
                               c.Edit_Old_Hi->text()}),
                  k.oldDate);
        EXPECT_EQ(newDate(&c), QStringList({"令和", "", "", ""}));
        EXPECT_EQ(messages.texts(), k.messages);
    }
}

TEST_F(ExpiryVariantsTest, QuenbarCancelLeavesWithoutWritingAndABadDateKeepsTheForm) {
    addInsured(1, "山田花子", "令和08年03月31日");
    currentNameCode = 1;
    // Runs when the form is shown modally: month 13 is rejected with a message and the form stays
    // up, with focus on the year field unless no window is active; キャンセル then closes it without a
    // write.
    modal.then(as<TYukouChangeF>([&](TYukouChangeF* c) {
        c->Edit_New_Tuki->setText("13");
        c->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"日付が間違っています"});
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(c->Edit_New_Nenn->hasFocus() || !QApplication::activeWindow());
        QTest::mouseClick(c->Btn_No, Qt::LeftButton);
        EXPECT_FALSE(c->isVisible());
    }));
    platform::ui::showModal(new TYukouChangeF(files(), currentNameCode, Variant::Quenbar), nullptr);
    EXPECT_EQ(stored(1), "令和08年03月31日");

    // Second showing: day 30 is valid, OK closes the form, and the other date parts are kept from
    // the old expiry.
    modal.then(as<TYukouChangeF>([](TYukouChangeF* c) {
        c->Edit_New_Hi->setText("30");
        c->Btn_OKClick();
        EXPECT_FALSE(c->isVisible());
    }));
    platform::ui::showModal(new TYukouChangeF(files(), currentNameCode, Variant::Quenbar), nullptr);
    EXPECT_EQ(stored(1), "令和08年03月30日");
}

// With today at 2026-12-14, 12月20日 falls in this month's list A and 11月30日 in the expired list X,
// one line each.
TEST_F(ExpiryVariantsTest, QuenbarListsOpenQuenbarsCorrectionForTheLinesResident) {
    addInsured(1, "山田花子", "令和08年12月20日");
    addInsured(2, "高橋四郎", "令和08年11月30日");
    modal.then(as<TYuukouKigen_F>([&](TYuukouKigen_F* f) {
        EXPECT_EQ(f->objectName(), "Y_KigenF");
        EXPECT_EQ(f->windowTitle(), "介護保険の有効期限");
        EXPECT_EQ(f->ListBox_A->count(), 1);
        ASSERT_EQ(f->ListBox_X->count(), 1);
        // Queued before the double-click so it drives the correction that the double-click opens;
        // year 09 moves the resident to 令和09年11月30日, outside every list, so X is empty after the
        // refill.
        modal.then(as<TYukouChangeF>([](TYukouChangeF* c) {
            EXPECT_EQ(c->objectName(), "Y_ChangeF");
            EXPECT_EQ(c->Edit_Name->text(), "高橋四郎");
            c->Edit_New_Nenn->setText("09");
            c->Btn_OKClick();
        }));
        f->ListBox_X->setCurrentRow(0);
        f->ListBox_XDblClick();
        EXPECT_EQ(currentNameCode, 2);
        EXPECT_EQ(f->ListBox_X->count(), 0); // refilled after the correction
    }));
    platform::ui::showModal(new TYuukouKigen_F(files(), currentNameCode, Variant::Quenbar), nullptr);
    // A pending count of 0 shows that both queued handlers ran.
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(stored(2), "令和09年11月30日");
}

// A correction from any of the four lists: every list is read again, so the resident stands in the
// list of the stored date and in no other, the prints say the stored date, and the list corrected
// from stands on the resident or, when it left, on the line that took its place, unhighlighted.
struct FromListCase {
    const char* name;
    int list;             // corrected from: 0 this month, 1 next month, 2 the month after, 3 expired
    int code;             // the resident of the double-clicked line
    const char* typed[3]; // the new date in today's era: year, month, day
    const char* stored;
    int newList; // the list of the stored date; -1 none
};
void PrintTo(const FromListCase& c, std::ostream* os) {
    *os << c.name;
}

// Replaces the preview hook so each print press records a text dump of its pages instead of
// showing a dialog; the hooks are reset on both sides so no other test sees this one.
class CorrectionFromAList : public ExpiryVariantsTest,
                            public testing::WithParamInterface<std::tuple<FromListCase, Variant>> {
protected:
    void SetUp() override {
        ExpiryVariantsTest::SetUp();
        platform::report::resetHooks();
        platform::report::hooks().showPreview = [this](platform::report::PreviewDialog& d) {
            prints.push_back(platform::report::dumpPages(d.pages()));
        };
    }
    void TearDown() override {
        platform::report::resetHooks();
        ExpiryVariantsTest::TearDown();
    }
    QStringList prints;
};

// A worked case: resident 1 corrected from list 0 with 9, 1 and 5 is stored zero-padded as
// 令和09年01月05日, which is January 2027, so it moves to next month's list.
TEST_P(CorrectionFromAList, EveryListAndItsPrintSayTheStoredDate) {
    const FromListCase& c = std::get<0>(GetParam());
    const Variant variant = std::get<1>(GetParam());
    // Eight residents placed around 2026-12-14: two in December, two in January, two in February,
    // one in November and one of an earlier era; index i holds resident code i+1.
    const std::pair<const char*, const char*> residents[] = {
        {"山田花子", "令和08年12月20日"}, {"川上一郎", "令和08年12月03日"}, {"佐藤次郎", "令和09年01月31日"},
        {"小林九郎", "令和09年01月10日"}, {"鈴木三郎", "令和09年02月01日"}, {"中村八郎", "令和09年02月20日"},
        {"高橋四郎", "令和08年11月30日"}, {"田中五郎", "平成30年03月31日"},
    };
    for (int i = 0; i < 8; ++i)
        addInsured(i + 1, QString::fromUtf8(residents[i].first), QString::fromUtf8(residents[i].second));
    const QString name = QString::fromUtf8(residents[c.code - 1].first);
    const QString oldDate = QString::fromUtf8(residents[c.code - 1].second);
    modal.then(as<TYuukouKigen_F>([&](TYuukouKigen_F* f) {
        QListWidget* const lists[] = {f->ListBox_A, f->ListBox_B, f->ListBox_C, f->ListBox_X};
        QPushButton* const printButtons[] = {f->Btn_0, f->Btn_1, f->Btn_2};
        QListWidget* from = lists[c.list];
        // Finds a resident by the name at the end of a line's text, returning -1 when no line has
        // it.
        const auto lineOf = [&name](QListWidget* list) {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().endsWith(name))
                    return i;
            return -1;
        };
        const int line = lineOf(from);
        ASSERT_GE(line, 0);
        modal.then(as<TYukouChangeF>([&](TYukouChangeF* change) {
            EXPECT_EQ(change->Edit_Name->text(), name);
            change->Edit_New_Nenn->setText(c.typed[0]);
            change->Edit_New_Tuki->setText(c.typed[1]);
            change->Edit_New_Hi->setText(c.typed[2]);
            change->Btn_OKClick();
            EXPECT_FALSE(change->isVisible());
        }));
        // Clicks once and then double-clicks at the centre of the line on the viewport, as a user
        // would, so the list's own double-click handling opens the correction.
        const QPoint at = from->visualItemRect(from->item(line)).center();
        QTest::mouseClick(from->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(from->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(modal.pending(), 0u);
        ASSERT_EQ(stored(c.code), QString::fromUtf8(c.stored));

        // The resident must appear only in newList's list, and there in the form "date  :  K<code>
        // :  name", for example "令和09年01月05日  :  K1  :  山田花子".
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(lists[i]->objectName().toStdString());
            const int at = lineOf(lists[i]);
            EXPECT_EQ(at >= 0, i == c.newList);
            if (at >= 0)
                EXPECT_EQ(
                    lists[i]->item(at)->text(),
                    QString("%1  :  K%2  :  %3").arg(QString::fromUtf8(c.stored)).arg(c.code).arg(name));
        }
        // If the resident stayed in the list corrected from, the current row follows it and is
        // selected; otherwise the current row keeps the old index, clamped to the last line, and
        // nothing is selected.
        if (c.newList == c.list) {
            EXPECT_EQ(from->currentRow(), lineOf(from));
            EXPECT_TRUE(from->currentItem()->isSelected());
        } else {
            EXPECT_EQ(from->currentRow(), std::min(line, from->count() - 1));
            EXPECT_TRUE(from->selectedItems().isEmpty());
        }

        // Only the first three lists have print buttons, and each press goes through the hook, so
        // exactly three dumps are expected.
        for (QPushButton* b : printButtons)
            QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(prints.size(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(printButtons[i]->objectName().toStdString());
            // A quoted name or date matches a whole quoted field in the dump; the new date and
            // name appear only in the print of the resident's new list, and the old date in none.
            EXPECT_EQ(prints[i].contains("\"" + name + "\""), i == c.newList);
            EXPECT_EQ(prints[i].contains("\"" + QString::fromUtf8(c.stored) + "\""), i == c.newList);
            EXPECT_FALSE(prints[i].contains("\"" + oldDate + "\""));
        }
    }));
    platform::ui::showModal(new TYuukouKigen_F(files(), currentNameCode, variant), nullptr);
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(currentNameCode, c.code);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
}

// Combine runs every list case under both variants, and the name generator appends _Dravol or
// _Quenbar to the case name.
INSTANTIATE_TEST_SUITE_P(
    Lists, CorrectionFromAList,
    testing::Combine(
        testing::Values(
            FromListCase{"FromThisMonthToNext", 0, 1, {"9", "1", "5"}, "令和09年01月05日", 1},
            FromListCase{"StayingInThisMonth", 0, 1, {"8", "12", "28"}, "令和08年12月28日", 0},
            FromListCase{"FromNextMonthToTheMonthAfter", 1, 3, {"9", "2", "10"}, "令和09年02月10日", 2},
            FromListCase{"FromNextMonthOutOfEveryList", 1, 3, {"9", "6", "1"}, "令和09年06月01日", -1},
            FromListCase{"FromTheMonthAfterToThisMonth", 2, 5, {"8", "12", "24"}, "令和08年12月24日", 0},
            FromListCase{"FromTheExpiredToNextMonth", 3, 7, {"9", "1", "20"}, "令和09年01月20日", 1}),
        testing::Values(Variant::Dravol, Variant::Quenbar)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Variant::Dravol ? "_Dravol" : "_Quenbar");
    });

} // namespace
