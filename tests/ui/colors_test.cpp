/*
 * Checks the conversion between QColor and integer colour values in both directions, and the
 * integer value of each named colour in colors.
 */
#include "platform/ui/Colors.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(Colors, WindowsValuesAreBlueGreenRed) {
    struct Case {
        int value;
        QColor color;
    };
    // The low byte is red, the next green and the top blue: 255 gives (255, 0, 0), 16711680 gives
    // (0, 0, 255), and 65535, with red and green full, gives (255, 255, 0).
    const Case cases[] = {
        {16777215, QColor(255, 255, 255)}, {0, QColor(0, 0, 0)},
        {255, QColor(255, 0, 0)},          {16711680, QColor(0, 0, 255)},
        {65535, QColor(255, 255, 0)},      {4783437, QColor(77, 253, 72)},
        {8939263, QColor(255, 102, 136)},  {14803425, QColor(225, 225, 225)},
        {13619199, QColor(255, 207, 207)},
    };
    // Each case is checked both ways, so fromBgr and toBgr must give back each other's values
    // here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fromBgr(c.value), c.color);
        EXPECT_EQ(toBgr(c.color), c.value);
    }
}

TEST(Colors, NamedColoursHaveTheirWindowsValues) {
    const std::pair<QColor, int> named[] = {
        {colors::Black, 0},          {colors::White, 16777215},  {colors::Red, 255},
        {colors::Green, 32768},      {colors::Blue, 16711680},   {colors::Yellow, 65535},
        {colors::Gray, 8421504},     {colors::Silver, 12632256}, {colors::Cream, 15793151},
        {colors::SkyBlue, 15780518},
    };
    for (const auto& [color, value] : named)
        EXPECT_EQ(toBgr(color), value) << color.name().toStdString();
    EXPECT_EQ(colors::SkyBlue, QColor(166, 202, 240));
    EXPECT_EQ(colors::SplashStaff, QColor(153, 255, 170));
    EXPECT_EQ(colors::SplashOther, QColor(153, 220, 253));
}
