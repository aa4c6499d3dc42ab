// Key handlers of edits: the character filters of the numeric edits, a key-press hook that may
// swallow a key, and closing the input method of password and number edits.
#pragma once
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform::ui {

// The character sets of the numeric edits.
namespace keys {
inline const QString Digits = QStringLiteral("0123456789");
inline const QString Decimal = QStringLiteral("0123456789.");
inline const QString Date = QStringLiteral("0123456789/");
inline const QString DateTime = QStringLiteral("0123456789./:");
} // namespace keys

// True for digits with at most one point (only digits when integer): no sign, group separator,
// exponent, "nan" or "inf", so that a pasted "-5" or "1,200" is refused rather than stored.
bool isPlainNumber(const QString& text, bool integer);

// A plain number, also after one leading minus: a negative measurement is a value out of range, for
// its range check to name, rather than text that is no number.
bool isPlainOrNegativeNumber(const QString& text, bool integer);

// True when the key may reach the edit: it types nothing (arrows, Delete, Home ...), it is Backspace,
// Escape, Enter or Tab, it is a shortcut (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z ...), or every
// character it types is in allowed. Pasted text is checked apart (allowOnly).
bool keyAllowed(const QKeyEvent& e, const QString& allowed);

// True for Return and the keypad's Enter.
bool isEnterKey(const QKeyEvent& e);

// From now on, in every window of the program, Return and the keypad's Enter press the push button
// or tool button that has the focus, once, as Space does; a dialog's default button is not pressed
// instead. Enter in any other widget keeps its meaning. Return, Enter or Space held down while a
// modal window closes does nothing more, anywhere, until the key is let go. Installed once per
// application (again: no change); startProgram does it, and so do the tests' main functions.
void enterPressesFocusedButton();

// Installs the filter on edit: typed characters outside allowed are dropped (also from the input
// method, which is closed for the edit), and a line edit refuses pasted text holding any other.
// Replaces an earlier filter of this kind.
void allowOnly(QWidget* edit, const QString& allowed);

// A key-press handler: returns true when it swallowed the key. It runs before the widget sees the
// key and guarded: an exception is shown by the default handler and the key is swallowed.
// Several handlers on one widget run newest first until one swallows the key.
using KeyPressHandler = std::function<bool(QKeyEvent* e)>;
void onKeyPress(QWidget* widget, KeyPressHandler handler);

// Return or Enter in widget runs action (guarded) and goes no further: a list chooses its line with
// Enter as with a double-click.
void onEnterKey(QWidget* widget, std::function<void()> action);

// Escape does not close window (a dialog): what was typed would be lost without a word.
void ignoreEscape(QWidget* window);

// Closes the input method of widget (password and number edits): typed keys arrive as they are.
void closeInputMethod(QWidget* widget);

} // namespace platform::ui
