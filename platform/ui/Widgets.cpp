/*
 * Creates forms' fixed-geometry widgets through placed(), which names each widget and sets its
 * geometry in the parent. Text colour and background are changed by copying the widget's palette,
 * altering only the listed groups and roles, and setting it back, so other roles set earlier are
 * kept. pixelFont derives a font from a copy of its base.
 */
#include "platform/ui/Widgets.h"

#include "platform/ui/KeyFilter.h"

#include <QPalette>
#include <initializer_list>

namespace platform::ui {

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h) {
    return placed(new QLabel(text, parent), nullptr, x, y, w, h);
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h) {
    return placed(new QLabel(text, parent), name, x, y, w, h);
}

QFrame* raisedPanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* panel = placed(new QFrame(parent), name, x, y, w, h);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                        int h) {
    auto* button = placed(new QPushButton(caption, parent), name, x, y, w, h);
    // A QPushButton in a dialog otherwise becomes the default button when it takes the focus.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* passwordEdit(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* edit = placed(new QLineEdit(parent), name, x, y, w, h);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // not the style's dot
    closeInputMethod(edit);
    return edit;
}

namespace {

void setTextColourIn(QWidget* widget, const QColor& colour,
                     std::initializer_list<QPalette::ColorGroup> groups) {
    QPalette p = widget->palette();
    // Labels draw with WindowText, edits with Text and buttons with ButtonText; setting all three
    // lets one call colour any kind of widget.
    for (auto group : groups)
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, colour);
    widget->setPalette(p);
}

} // namespace

void setTextColour(QWidget* widget, const QColor& colour) {
    // The disabled group keeps the style's own colour: a disabled control must look disabled.
    setTextColourIn(widget, colour, {QPalette::Active, QPalette::Inactive});
}

void setTextColourAlways(QWidget* widget, const QColor& colour) {
    setTextColourIn(widget, colour, {QPalette::Active, QPalette::Inactive, QPalette::Disabled});
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    // Without autoFillBackground, a child widget does not paint its Window colour.
    widget->setAutoFillBackground(true);
}

QFont pixelFont(const QFont& base, int pixels, bool bold) {
    // The base font is copied, not changed; the pixel size replaces any point size it had.
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace platform::ui
