// Builders for the forms' fixed layouts: each widget named as the layout calls it, at its place.
#pragma once
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace platform::ui {

// Names the widget (unless name is null) and puts it at its place in its parent.
template <class W> W* placed(W* widget, const char* name, int x, int y, int w, int h) {
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h = 20);
// A label that a test (or a widget inspector) finds by its name.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 20);
QFrame* raisedPanel(QWidget* parent, const char* name, int x, int y, int w, int h);
// Never the dialog's default button: Enter in an edit must not press it.
QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                        int h);
// Shows "*" for each typed character, and takes the keys without the input method.
QLineEdit* passwordEdit(QWidget* parent, const char* name, int x, int y, int w, int h);

// The colour of the widget's text, whatever kind of widget it is; disabled, it greys as usual.
void setTextColour(QWidget* widget, const QColor& colour);
// The same also while disabled: for controls on a disabled panel that show a state in their colour.
void setTextColourAlways(QWidget* widget, const QColor& colour);
// A filled background in that colour.
void setBackground(QWidget* widget, const QColor& colour);
// base at a size in pixels (the layouts give their font sizes so), bold or not.
QFont pixelFont(const QFont& base, int pixels, bool bold = false);

} // namespace platform::ui
