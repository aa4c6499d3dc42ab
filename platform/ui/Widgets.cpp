#include "platform/ui/Widgets.h"

#include "platform/ui/KeyFilter.h"

#include <QPalette>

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

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    // The disabled group keeps the style's own colour: a disabled control must look disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(group, role, colour);
    widget->setPalette(p);
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

} // namespace platform::ui
