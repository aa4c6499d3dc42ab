// Colours as the forms give them: Windows colour values in decimal (blue * 65536 + green * 256 + red),
// the named ones the forms use, and the system colours of windows and forms.
#pragma once
#include <QColor>

namespace platform::ui {

// A Windows colour value (0x00BBGGRR) as a colour; the top byte is ignored.
QColor fromBgr(int value);
// The colour as a Windows colour value.
int toBgr(const QColor& c);

namespace colors {
inline const QColor Black = QColor(0, 0, 0);             // 0
inline const QColor White = QColor(255, 255, 255);       // 16777215
inline const QColor Red = QColor(255, 0, 0);             // 255
inline const QColor Green = QColor(0, 128, 0);           // 32768
inline const QColor Blue = QColor(0, 0, 255);            // 16711680
inline const QColor Yellow = QColor(255, 255, 0);        // 65535
inline const QColor Gray = QColor(128, 128, 128);        // 8421504
inline const QColor Silver = QColor(192, 192, 192);      // 12632256
inline const QColor Cream = QColor(255, 251, 240);       // 15793151
inline const QColor SkyBlue = QColor(166, 202, 240);     // 15780518: the focused entry field
inline const QColor SplashStaff = QColor(153, 255, 170); // light green: the splash in staff mode
inline const QColor SplashOther = QColor(153, 220, 253); // light blue: the splash in any other mode
} // namespace colors

} // namespace platform::ui
