// The Japanese era calendar: each era's bounds, the stored text formats and the lenient reading back.
#include "platform/calendar/Clock.h"
#include "platform/calendar/Era.h"

#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace {

using namespace platform::calendar;

// A Gregorian day and its stored era text, with a two-digit year, month and day.
struct EraCase {
    QDate day;
    const char* text; // "ggee年mm月dd日"
};

class EraBounds : public ::testing::TestWithParam<EraCase> {};

// Each case must come out the same through eraDateText and through the pattern, then read back to
// the same day; three e's still give two digits.
TEST_P(EraBounds, FormatsAndReadsBack) {
    const EraCase& c = GetParam();
    EXPECT_EQ(eraDateText(c.day), QString::fromUtf8(c.text));
    EXPECT_EQ(formatEra(c.day, QStringLiteral("ggeee年mm月dd日")), QString::fromUtf8(c.text));
    EXPECT_EQ(parseEraDate(QString::fromUtf8(c.text)), c.day);
}

// The first and last day of each era, plus one day inside the current one.
INSTANTIATE_TEST_SUITE_P(EachEraFirstAndLastDay, EraBounds,
                         ::testing::Values(EraCase{QDate(1868, 1, 1), "明治01年01月01日"},
                                           EraCase{QDate(1912, 7, 29), "明治45年07月29日"},
                                           EraCase{QDate(1912, 7, 30), "大正01年07月30日"},
                                           EraCase{QDate(1926, 12, 24), "大正15年12月24日"},
                                           EraCase{QDate(1926, 12, 25), "昭和01年12月25日"},
                                           EraCase{QDate(1989, 1, 7), "昭和64年01月07日"},
                                           EraCase{QDate(1989, 1, 8), "平成01年01月08日"},
                                           EraCase{QDate(2019, 4, 30), "平成31年04月30日"},
                                           EraCase{QDate(2019, 5, 1), "令和01年05月01日"},
                                           EraCase{QDate(2026, 12, 14), "令和08年12月14日"}));

// The last day of each era: a day shared with the next era where the change came during it; the day
// itself is written in the newer era.
TEST(EraLastDay, SharedWhereTheChangeCameDuringTheDay) {
    const std::pair<const char*, QDate> cases[] = {
        {"明治", QDate(1912, 7, 30)}, {"大正", QDate(1926, 12, 25)}, {"昭和", QDate(1989, 1, 7)},
        {"平成", QDate(2019, 4, 30)}, {"令和", QDate()},
    };
    // 令和 has no last day, so an invalid QDate is expected for it.
    for (const auto& [name, last] : cases)
        EXPECT_EQ(eraLastDay({QString::fromUtf8(name), {}, {}}), last) << name;
    // Checks that eras() lists exactly these five eras.
    EXPECT_EQ(eras().size(), std::size(cases));
    // A shared day belongs to the newer era: 1912/7/30 is 大正 and 1926/12/25 is 昭和.
    EXPECT_EQ(eraOf(QDate(1912, 7, 30))->name, QString::fromUtf8("大正"));
    EXPECT_EQ(eraOf(QDate(1926, 12, 25))->name, QString::fromUtf8("昭和"));
}

TEST(EraFormat, Patterns) {
    const QDate d(2019, 5, 1);
    // 2019/5/1 is 令和's first day. g gives one character, gg and ggg the whole name, e an unpadded
    // year, ee and eee two digits, and yyyy mm dd the Gregorian parts.
    const std::pair<const char*, const char*> cases[] = {
        {"gg", "令和"},
        {"ggg", "令和"},
        {"g", "令"},
        {"ee", "01"},
        {"e", "1"},
        {"eee", "01"},
        {"m/d", "5/1"},
        {"yyyy/mm/dd", "2019/05/01"},
        {"ggee年", "令和01年"},
        {"gge年m月d日", "令和1年5月1日"},
    };
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(formatEra(d, QString::fromUtf8(pattern)), QString::fromUtf8(text)) << pattern;
    EXPECT_EQ(shortDate(QDate(2005, 1, 5)), "2005/01/05");
    // A day before 1868/1/1, or an invalid date, has no era and formats as empty.
    EXPECT_EQ(formatEra(QDate(1867, 12, 31), "gg"), QString());
    EXPECT_EQ(formatEra(QDate(), "gg"), QString());
    // 1989/1/7, the last day of 昭和, is its year 64: year 1 is 1926, so 1926 + 63.
    EXPECT_EQ(eraYear(QDate(1989, 1, 7)), 64);
}

TEST(EraParse, LenientButNoImpossibleDays) {
    // Unpadded numbers, surrounding blanks and era years past the era's end are all read, counting
    // on from year 1: 平成 1 is 1989, so 平成35 is 2023, and 昭和 1 is 1926, so 昭和70 is 1995.
    const std::pair<const char*, QDate> good[] = {
        {"平成20年3月31日", QDate(2008, 3, 31)}, {"平成20年03月31日", QDate(2008, 3, 31)},
        {"平成01年1月8日", QDate(1989, 1, 8)},   {"令和1年5月1日", QDate(2019, 5, 1)},
        {"平成31年4月30日", QDate(2019, 4, 30)}, {"平成35年1月1日", QDate(2023, 1, 1)}, // past its end
        {"昭和64年1月7日", QDate(1989, 1, 7)},   {"昭和70年1月1日", QDate(1995, 1, 1)},
        {" 大正5年3月1日 ", QDate(1916, 3, 1)},  {"明治45年7月29日", QDate(1912, 7, 29)},
        {"令和6年2月29日", QDate(2024, 2, 29)},
    };
    for (const auto& [text, day] : good)
        EXPECT_EQ(parseEraDate(QString::fromUtf8(text)), day) << text;
    // Impossible days, a year or month of 0, missing numbers or marks, an unknown or absent era,
    // slashes and full-width digits give no date.
    for (const char* bad :
         {"", "平成20年2月30日", "平成20年13月1日", "平成20年0月1日", "平成20年1月32日", "平成0年1月1日",
          "平成年3月31日", "平成20年3月日", "西暦20年3月31日", "20年3月31日", "平成20年3月31", "平成20/3/31",
          "令和6年2月30日", "平成２０年3月31日"})
        EXPECT_FALSE(parseEraDate(QString::fromUtf8(bad))) << bad;
}

TEST(EraParse, KeepsTheEraAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"平成35年1月1日", "平成35年01月01日"},
        {"令和5年1月1日", "令和05年01月01日"},
        {"平成20年03月31日", "平成20年03月31日"},
        {"昭和64年1月7日", "昭和64年01月07日"},
    };
    // The era stays as written even past its end, and the numbers are padded to two digits.
    for (const auto& [text, stored] : cases)
        EXPECT_EQ(normalizeEraDate(QString::fromUtf8(text)), QString::fromUtf8(stored)) << text;
    // An impossible day gives no stored form.
    EXPECT_FALSE(normalizeEraDate(QString::fromUtf8("平成35年2月30日")));
    // splitEraDate keeps the numbers as typed, beside the Gregorian day.
    const auto parts = splitEraDate(QString::fromUtf8("大正5年3月1日"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->era, QString::fromUtf8("大正"));
    EXPECT_EQ(std::tuple(parts->year, parts->month, parts->day), std::tuple(5, 3, 1));
    EXPECT_EQ(parts->date, QDate(1916, 3, 1));
}

// Typed dates: each era at its first and last day and the days beside them. A refusal for the
// era's range adds the range to the caller's message; a text that is no date leaves it alone.
TEST(EraTyped, HeldToTheirEra) {
    const std::map<QString, QString> ranges = {
        {"明治", "明治の日付は明治元年1月1日から明治45年7月30日までです"},
        {"大正", "大正の日付は大正元年7月30日から大正15年12月25日までです"},
        {"昭和", "昭和の日付は昭和元年12月25日から昭和64年1月7日までです"},
        {"平成", "平成の日付は平成元年1月8日から平成31年4月30日までです"},
        {"令和", "令和の日付は令和元年5月1日からです"},
    };
    // Each case holds the text, the day expected (invalid when refused) and the era whose range
    // should be appended, empty when none is.
    const std::tuple<const char*, QDate, const char*> cases[] = {
        {"明治0年12月31日", QDate(), ""}, // no era year 0: no date at all
        {"明治1年1月1日", QDate(1868, 1, 1), ""},
        {"明治45年7月29日", QDate(1912, 7, 29), ""},
        {"明治45年7月30日", QDate(1912, 7, 30), ""}, // 明治 ended during the day 大正 began on
        {"明治45年7月31日", QDate(), "明治"},
        {"大正1年7月29日", QDate(), "大正"},
        {"大正1年7月30日", QDate(1912, 7, 30), ""},
        {"大正01年07月30日", QDate(1912, 7, 30), ""},
        {"大正15年12月24日", QDate(1926, 12, 24), ""},
        {"大正15年12月25日", QDate(1926, 12, 25), ""}, // likewise 大正 and 昭和
        {"大正15年12月26日", QDate(), "大正"},
        {"大正20年1月1日", QDate(), "大正"},
        {"昭和1年12月24日", QDate(), "昭和"},
        {"昭和01年12月25日", QDate(1926, 12, 25), ""},
        {"昭和1年12月25日", QDate(1926, 12, 25), ""},
        {"昭和64年1月7日", QDate(1989, 1, 7), ""},
        {"昭和64年1月8日", QDate(), "昭和"},
        {"平成1年1月7日", QDate(), "平成"},
        {"平成1年1月8日", QDate(1989, 1, 8), ""},
        {"平成31年4月30日", QDate(2019, 4, 30), ""},
        {"平成31年5月1日", QDate(), "平成"},
        {"平成35年1月1日", QDate(), "平成"},
        {"令和1年4月30日", QDate(), "令和"},
        {"令和1年5月1日", QDate(2019, 5, 1), ""},
        {"令和8年12月14日", QDate(2026, 12, 14), ""},
        {"令和6年2月30日", QDate(), ""},
    };
    // A fresh message for each case shows what parseTypedEraDate adds: nothing when the text is a
    // date of its era or no date at all, otherwise a newline and that era's range.
    for (const auto& [text, day, era] : cases) {
        QString message = QStringLiteral("日付の入力が間違っています");
        const auto parsed = parseTypedEraDate(QString::fromUtf8(text), message);
        EXPECT_EQ(parsed.value_or(QDate()), day) << text;
        const QString range =
            ranges.count(QString::fromUtf8(era)) ? ranges.at(QString::fromUtf8(era)) : QString();
        EXPECT_EQ(message,
                  range.isEmpty() ? "日付の入力が間違っています" : "日付の入力が間違っています\n" + range)
            << text;
        // Read back as stored, every one that is a date converts.
        if (*era) {
            // These texts are refused only for their era's range, so they still convert through
            // the lenient parseEraDate.
            EXPECT_TRUE(parseEraDate(QString::fromUtf8(text))) << text;
        }
    }
    // A stored date shown again and left as it was is taken as stored; another day is typed.
    QString kept;
    // 平成35年1月1日 normalizes to the stored 平成35年01月01日, so it is taken although 平成 ended in 2019.
    EXPECT_EQ(
        parseTypedEraDate(QString::fromUtf8("平成35年1月1日"), kept, QString::fromUtf8("平成35年01月01日")),
        QDate(2023, 1, 1));
    // One day later no longer matches the stored text, so the era's range applies and the day is
    // refused.
    EXPECT_FALSE(
        parseTypedEraDate(QString::fromUtf8("平成35年1月2日"), kept, QString::fromUtf8("平成35年01月01日")));
    // kept started empty, so it holds the range alone, with no leading newline.
    EXPECT_EQ(kept, ranges.at("平成"));
    // The stored form, and a range alone when the caller has no message of its own.
    QString none;
    EXPECT_EQ(normalizeTypedEraDate(QString::fromUtf8("令和1年5月1日"), none),
              QString::fromUtf8("令和01年05月01日"));
    // 2019/4/30 comes before 令和 began, so there is no stored form and none receives the range.
    EXPECT_FALSE(normalizeTypedEraDate(QString::fromUtf8("令和1年4月30日"), none));
    EXPECT_EQ(none, ranges.at("令和"));
}

// Pinning the clock moves today's era: 2019/4/30 is still 平成31, and the next day is 令和1.
TEST(EraToday, FollowsThePinnedClock) {
    const std::tuple<QDate, const char*, int> cases[] = {
        {QDate(2019, 4, 30), "平成", 31},
        {QDate(2019, 5, 1), "令和", 1},
        {QDate(2026, 12, 14), "令和", 8},
        {QDate(2009, 12, 1), "平成", 21},
    };
    for (const auto& [day, name, year] : cases) {
        setNow(QDateTime(day, QTime(9, 0)));
        EXPECT_EQ(todayEraName(), QString::fromUtf8(name)) << day.toString().toStdString();
        EXPECT_EQ(todayEraYear(), year) << day.toString().toStdString();
    }
    // Clears the pinned time so later tests do not inherit the last case's day.
    setNow({});
}

} // namespace
