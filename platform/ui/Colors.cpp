/*
 * Converts colours to and from Windows values, red low byte, blue third.
 */
#include "platform/ui/Colors.h"

namespace platform::ui {

QColor fromBgr(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int toBgr(const QColor& c) {
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

} // namespace platform::ui
