#include "platform/ui/KeyFilter.h"
#include "platform/ui/Guard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QWidget>

namespace platform::ui {

namespace {

bool passesAlways(int key) {
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

// A shortcut types no character: Ctrl (Cmd) with a key, or a key whose text is a control character
// (Ctrl+A arrives as U+0001). Ctrl with Alt is AltGr on some keyboards, which does type.
bool isShortcut(const QKeyEvent& e) {
    const Qt::KeyboardModifiers m = e.modifiers();
    if ((m & (Qt::ControlModifier | Qt::MetaModifier)) && !(m & Qt::AltModifier))
        return true;
    for (QChar c : e.text()) {
        if (c.isPrint())
            return false;
    }
    return true;
}

bool allCharsIn(const QString& text, const QString& allowed) {
    for (QChar c : text) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

class CharFilter : public QObject {
public:
    CharFilter(QWidget* edit, const QString& allowed) : QObject(edit), allowed_(allowed) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress)
            return !keyAllowed(*static_cast<QKeyEvent*>(e), allowed_);
        if (e->type() == QEvent::InputMethod) {
            auto* im = static_cast<QInputMethodEvent*>(e);
            QString kept;
            for (QChar c : im->commitString()) {
                if (allowed_.contains(c))
                    kept += c;
            }
            if (kept != im->commitString())
                im->setCommitString(kept, im->replacementStart(), im->replacementLength());
        }
        return false;
    }

private:
    QString allowed_;
};

class KeyPressHook : public QObject {
public:
    KeyPressHook(QWidget* widget, KeyPressHandler handler) : QObject(widget), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        bool swallowed = true; // a handler that raised ends the key as well
        runGuarded([&] { swallowed = handler_(static_cast<QKeyEvent*>(e)); });
        return swallowed;
    }

private:
    KeyPressHandler handler_;
};

// Seen before the button and its dialog: a push button that is no default button ignores Enter, and
// a dialog would press its default button rather than the focused one.
class EnterOnButton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        QAbstractButton* button = qobject_cast<QPushButton*>(watched);
        if (!button)
            button = qobject_cast<QToolButton*>(watched); // check and radio boxes keep the dialog's Enter
        if (!button)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (!isEnterKey(*key) || (key->modifiers() & ~Qt::KeypadModifier) || !button->hasFocus())
            return false;
        key->accept();
        // A held key presses once: a repeated save would store the entry twice.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

void enterPressesFocusedButton() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    for (QObject* child : app->children()) {
        if (dynamic_cast<EnterOnButton*>(child))
            return;
    }
    app->installEventFilter(new EnterOnButton(app));
}

bool isPlainNumber(const QString& text, bool integer) {
    static const QRegularExpression decimal(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    return (integer ? whole : decimal).match(text).hasMatch();
}

bool isPlainOrNegativeNumber(const QString& text, bool integer) {
    return isPlainNumber(text.startsWith(QLatin1Char('-')) ? text.mid(1) : text, integer);
}

bool keyAllowed(const QKeyEvent& e, const QString& allowed) {
    if (passesAlways(e.key()) || e.text().isEmpty() || isShortcut(e))
        return true;
    return allCharsIn(e.text(), allowed);
}

bool isEnterKey(const QKeyEvent& e) {
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

void allowOnly(QWidget* edit, const QString& allowed) {
    for (QObject* child : edit->children()) {
        if (auto* old = dynamic_cast<CharFilter*>(child)) {
            edit->removeEventFilter(old);
            old->deleteLater(); // may be running: this can be called from within a key handler
        }
    }
    edit->installEventFilter(new CharFilter(edit, allowed));
    // Pasted or dropped text passes no key filter: an edit takes it only when every character is allowed.
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        const QRegularExpression only(QStringLiteral("[%1]*").arg(QRegularExpression::escape(allowed)));
        line->setValidator(new QRegularExpressionValidator(only, line));
    }
    closeInputMethod(edit);
}

void onKeyPress(QWidget* widget, KeyPressHandler handler) {
    widget->installEventFilter(new KeyPressHook(widget, std::move(handler)));
}

void onEnterKey(QWidget* widget, std::function<void()> action) {
    onKeyPress(widget, [action = std::move(action)](QKeyEvent* e) {
        if (!isEnterKey(*e))
            return false;
        e->accept();
        action();
        return true;
    });
}

void ignoreEscape(QWidget* window) {
    onKeyPress(window, [](QKeyEvent* e) {
        if (e->key() != Qt::Key_Escape)
            return false;
        e->accept();
        return true;
    });
}

void closeInputMethod(QWidget* widget) {
    widget->setAttribute(Qt::WA_InputMethodEnabled, false);
}

} // namespace platform::ui
