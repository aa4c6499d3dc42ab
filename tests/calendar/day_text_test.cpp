// Typed days and times, read the same whatever the machine's locale.
#include "platform/calendar/Clock.h"
#include "platform/calendar/DayText.h"

#include <gtest/gtest.h>

namespace {

using platform::calendar::parseDayText;
using platform::calendar::parseTimeText;

// Pins the clock to 2024/05/20 10:00, so a day typed without a year takes 2024, and clears the
// pinned time after each test.
class DayTextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::calendar::setNow(QDateTime(QDate(2024, 5, 20), QTime(10, 0))); }
    void TearDown() override { platform::calendar::setNow({}); }
};

TEST_F(DayTextTest, DaysWithSlashes) {
    // A two-digit year such as "05" reads as 2005, and blanks around the text are ignored.
    const std::pair<const char*, QDate> good[] = {
        {"2005/1/5", QDate(2005, 1, 5)}, {" 2005/01/10 ", QDate(2005, 1, 10)}, {"3/4", QDate(2024, 3, 4)},
        {"05/1/5", QDate(2005, 1, 5)},   {"2024/2/29", QDate(2024, 2, 29)},
    };
    for (const auto& [text, day] : good)
        EXPECT_EQ(parseDayText(text), day) << text;
    // 2005/2/29 is refused because 2005 is no leap year, while 2024/2/29 above is read. Dashes,
    // dots, extra parts and full-width digits are refused too.
    for (const char* bad : {"", "2005-01-05", "2005/2/29", "2005/13/1", "2005/0/1", "2005.1.5", "2005/1/5/1",
                            "a/b/c", "０５/1/5"})
        EXPECT_FALSE(parseDayText(bad)) << bad;
}

TEST_F(DayTextTest, TimesWithColons) {
    // Seconds are dropped, an hour alone gets :00, and single digits are padded to two.
    const std::pair<const char*, const char*> good[] = {
        {"9:5", "09:05"}, {"18:30", "18:30"}, {"18:30:59", "18:30"}, {"7", "07:00"}, {"0:00", "00:00"},
    };
    for (const auto& [text, time] : good)
        EXPECT_EQ(parseTimeText(text), QString(time)) << text;
    // 24:00 and 12:60 are out of range, and the blank time "--:--" is not read as a time.
    for (const char* bad : {"", "24:00", "12:60", "12.30", "1:2:3:4", "a", "--:--"})
        EXPECT_FALSE(parseTimeText(bad)) << bad;
}

} // namespace
