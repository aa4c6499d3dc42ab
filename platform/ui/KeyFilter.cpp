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

// Return, Enter and Space held down while a modal window closes (Enter saved a form, say): the key's
// repeats would go on into the window beneath, pressing its buttons (名前の選択 after a saved
// certificate) or walking its boxes. From that close until the key is let go they go nowhere. Some
// window systems report the first repeat in another window as a release and a fresh press; such a
// pair has one timestamp, which no real release and press have.
class HeldKeyAfterClose {
public:
    // True when the key event is to be swallowed. A release that never reached the program (let go
    // over another one) costs nothing: the next real press ends the swallowing.
    bool swallows(const QKeyEvent& key) {
        State* st = stateOf(key.key());
        if (!st)
            return false;
        const quint64 at = key.timestamp();
        if (key.type() == QEvent::KeyPress) {
            if (st->swallowing) {
                if (key.isAutoRepeat() || (at != 0 && at == st->releasedAt))
                    return true;
                st->swallowing = false; // let go since, and pressed anew
            }
            st->down = true;
            return false;
        }
        if (key.isAutoRepeat())
            return st->swallowing;
        st->down = false;
        if (!st->swallowing)
            return false;
        st->releasedAt = at; // swallowing ends at the next press, unless it is this release's repeat
        return true;
    }
    // A modal window closed: the keys held down now are held past it.
    void windowClosed() {
        for (State& st : states_)
            st.swallowing = st.swallowing || st.down;
    }

private:
    struct State {
        bool down = false;
        bool swallowing = false;
        quint64 releasedAt = 0;
    };
    State* stateOf(int key) {
        switch (key) {
        case Qt::Key_Return:
            return &states_[0];
        case Qt::Key_Enter:
            return &states_[1];
        case Qt::Key_Space:
            return &states_[2];
        default:
            return nullptr;
        }
    }
    State states_[3];
};

// The program's own key handling, seen before every widget: Enter presses the focused button, and a
// key held past a closing modal window does nothing more.
class ProgramKeys : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Hide:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w->isModal())
                held_.windowClosed();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (held_.swallows(*static_cast<QKeyEvent*>(e))) {
                e->accept();
                return true;
            }
            return e->type() == QEvent::KeyPress && enterOnButton(watched, static_cast<QKeyEvent*>(e));
        default:
            return false;
        }
    }

private:
    // A push button that is no default button ignores Enter, and a dialog would press its default
    // button rather than the focused one.
    static bool enterOnButton(QObject* watched, QKeyEvent* key) {
        QAbstractButton* button = qobject_cast<QPushButton*>(watched);
        if (!button)
            button = qobject_cast<QToolButton*>(watched); // check and radio boxes keep the dialog's Enter
        if (!button)
            return false;
        if (!isEnterKey(*key) || (key->modifiers() & ~Qt::KeypadModifier) || !button->hasFocus())
            return false;
        key->accept();
        // A held key presses once: a repeated save would store the entry twice.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }

    HeldKeyAfterClose held_;
};

} // namespace

void enterPressesFocusedButton() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    for (QObject* child : app->children()) {
        if (dynamic_cast<ProgramKeys*>(child))
            return;
    }
    app->installEventFilter(new ProgramKeys(app));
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
