/*
 * Tests how the key helpers from KeyFilter.h shape what reaches a widget. allowOnly limits the
 * characters that can enter a line edit by typing, pasting or an input method commit, while
 * editing, navigation and Ctrl shortcuts still get through. onEnterKey and onKeyPress see a key
 * before the widget does and can swallow it. The tests also check the plain-number checks, Enter
 * on a focused button, and a held key whose press closed a modal dialog. RecordingEdit is what
 * several cases use to see which keys got past the helpers.
 */
#include "platform/ui/KeyFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// An edit that records the keys that reach it.
class RecordingEdit : public QLineEdit {
public:
    // Keys that reached the edit's own handler, in order; an empty list means the key was stopped
    // before the widget handled it.
    QList<int> reached;

protected:
    // Records the key before QLineEdit handles it, so normal editing still happens and the test
    // can compare both the record and the text.
    void keyPressEvent(QKeyEvent* e) override {
        reached << e->key();
        QLineEdit::keyPressEvent(e);
    }
};

// One row of the key table: a set from keys, the event's key code, text and modifiers, and whether
// the key is expected to reach the edit.
struct KeyCase {
    const char* name;
    QString allowed;
    int key;
    QString text; // what the key types
    Qt::KeyboardModifiers modifiers;
    bool passes;
};

// gtest prints a failing parameter with this, so only the case name is shown and not the bytes of
// the struct.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyFilterCase : public testing::TestWithParam<KeyCase> {};

} // namespace

// sendEvent delivers the press at once, with no window shown, so the check runs straight after it.
TEST_P(KeyFilterCase, KeyIsKeptOrDropped) {
    const KeyCase& c = GetParam();
    RecordingEdit edit;
    allowOnly(&edit, c.allowed);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(!edit.reached.isEmpty(), c.passes);
}

// The suffix of each test name comes from KeyCase::name, so names must be unique and may hold only
// letters, digits and underscores, as in Keys/KeyFilterCase.KeyIsKeptOrDropped/point_in_decimal.
// The table expects Ctrl with a letter to pass even when the event carries plain text. Ctrl+Alt
// with "@" counts as typed text and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFilterCase,
    testing::Values(KeyCase{"digit", keys::Digits, Qt::Key_7, "7", Qt::NoModifier, true},
                    KeyCase{"letter", keys::Digits, Qt::Key_A, "a", Qt::NoModifier, false},
                    KeyCase{"point_in_digits", keys::Digits, Qt::Key_Period, ".", Qt::NoModifier, false},
                    KeyCase{"point_in_decimal", keys::Decimal, Qt::Key_Period, ".", Qt::NoModifier, true},
                    KeyCase{"slash_in_decimal", keys::Decimal, Qt::Key_Slash, "/", Qt::NoModifier, false},
                    KeyCase{"slash_in_date", keys::Date, Qt::Key_Slash, "/", Qt::NoModifier, true},
                    KeyCase{"colon_in_date", keys::Date, Qt::Key_Colon, ":", Qt::NoModifier, false},
                    KeyCase{"colon_in_datetime", keys::DateTime, Qt::Key_Colon, ":", Qt::NoModifier, true},
                    KeyCase{"minus", keys::DateTime, Qt::Key_Minus, "-", Qt::NoModifier, false},
                    KeyCase{"space", keys::Digits, Qt::Key_Space, " ", Qt::NoModifier, false},
                    KeyCase{"fullwidth_digit", keys::Digits, Qt::Key_unknown, "１", Qt::NoModifier, false},
                    KeyCase{"backspace", keys::Digits, Qt::Key_Backspace, "\b", Qt::NoModifier, true},
                    KeyCase{"escape", keys::Digits, Qt::Key_Escape, "\x1b", Qt::NoModifier, true},
                    KeyCase{"return", keys::Digits, Qt::Key_Return, "\r", Qt::NoModifier, true},
                    KeyCase{"keypad_enter", keys::Digits, Qt::Key_Enter, "\r", Qt::KeypadModifier, true},
                    KeyCase{"tab", keys::Digits, Qt::Key_Tab, "\t", Qt::NoModifier, true},
                    KeyCase{"left_arrow", keys::Digits, Qt::Key_Left, "", Qt::NoModifier, true},
                    KeyCase{"delete", keys::Digits, Qt::Key_Delete, "", Qt::NoModifier, true},
                    KeyCase{"select_all", keys::Date, Qt::Key_A, "\x01", Qt::ControlModifier, true},
                    KeyCase{"copy", keys::Date, Qt::Key_C, "\x03", Qt::ControlModifier, true},
                    KeyCase{"paste", keys::Digits, Qt::Key_V, "\x16", Qt::ControlModifier, true},
                    KeyCase{"cut", keys::Digits, Qt::Key_X, "\x18", Qt::ControlModifier, true},
                    KeyCase{"undo", keys::Digits, Qt::Key_Z, "\x1a", Qt::ControlModifier, true},
                    KeyCase{"ctrl_letter_as_text", keys::Digits, Qt::Key_A, "a", Qt::ControlModifier, true},
                    KeyCase{"altgr_letter", keys::Digits, Qt::Key_Q, "@", Qt::ControlModifier | Qt::AltModifier,
                            false},
                    KeyCase{"shift_home", keys::Digits, Qt::Key_Home, "", Qt::ShiftModifier, true}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Ctrl+A selects the old date, so that the new one replaces it; pasted text still passes its check.
TEST(KeyFilter, ShortcutsReachTheEdit) {
    // The old text must be fully selected by Ctrl+A before typing, or the typed date would be
    // added to it.
    QLineEdit edit;
    allowOnly(&edit, keys::Date);
    // Undo at 98 must give back this whole text in one step.
    edit.setText("2024/01/05");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, "2025/2/3");
    EXPECT_EQ(edit.text(), "2025/2/3");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "2024/01/05");
    // The clipboard holds only characters from the Date set, so the paste at 102 is taken whole.
    QGuiApplication::clipboard()->setText("2026/03/04");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "2026/03/04");
}

// Enter chooses as a double-click does; other keys go on to the list.
TEST(EnterKey, RunsTheActionAndGoesNoFurther) {
    // A RecordingEdit shows which keys went past the Enter hook and reached the widget.
    RecordingEdit list;
    int chosen = 0;
    onEnterKey(&list, [&] { ++chosen; });
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&list, Qt::Key_Down);
    // Return and keypad Enter each run the action once, and only Down reaches the widget.
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(list.reached, QList<int>{Qt::Key_Down});
}

TEST(KeyFilter, TypedTextKeepsOnlyTheAllowedCharacters) {
    QLineEdit edit;
    allowOnly(&edit, keys::DateTime);
    // Traced: 'a', the space and 'x' are dropped, so "2005/1a/5 10:3x0" becomes "2005/1/510:30".
    QTest::keyClicks(&edit, "2005/1a/5 10:3x0");
    EXPECT_EQ(edit.text(), QStringLiteral("2005/1/510:30"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("2005/1/510:3"));
    // A second allowOnly call replaces the set, so '/' and ':' stop passing from here on.
    allowOnly(&edit, keys::Digits); // replaces the earlier set
    edit.setText("2005");            // a text of the new set: the edit refuses to grow one of another
    // '.' and '/' are dropped and '4' is added at the cursor, which is at the end after setText.
    QTest::keyClicks(&edit, "./4");
    EXPECT_EQ(edit.text(), QStringLiteral("20054"));
}

TEST(KeyFilter, ClosesTheInputMethodAndFiltersItsText) {
    QLineEdit edit;
    // A QLineEdit starts with input methods enabled; allowOnly is expected to turn them off.
    EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    allowOnly(&edit, keys::Digits);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    // A commit string can still arrive, so it is filtered as well: the full-width "１" and "３" and
    // the 'a' go, leaving "24".
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("１a2３4"));
    QApplication::sendEvent(&edit, &commit);
    EXPECT_EQ(edit.text(), QStringLiteral("24"));

    QLineEdit password;
    // closeInputMethod turns off the input method without any character filter, as a password box
    // needs.
    closeInputMethod(&password);
    EXPECT_FALSE(password.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(KeyFilter, PastedTextHoldingOtherCharactersIsRefused) {
    QLineEdit edit;
    allowOnly(&edit, keys::Digits);
    edit.setText("12");
    // Puts the cursor at the end without selecting, so each paste would be added after "12".
    edit.end(false);
    // Unlike typed text, a pasted text holding any character outside the set is refused whole.
    // Nothing is inserted and no part is kept.
    for (const char* pasted : {"12-34", "１２３４", "ABC", " 34"}) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
        edit.paste();
        EXPECT_EQ(edit.text(), "12") << pasted;
    }
    QGuiApplication::clipboard()->setText("34");
    edit.paste();
    EXPECT_EQ(edit.text(), "1234");
}

TEST(KeyFilter, PlainNumbers) {
    // With the second argument false, only digits with at most one point pass. There is no sign,
    // exponent, grouping or space, and full-width digits fail.
    for (const char* yes : {"0", "36", "36.5", ".5", "36."})
        EXPECT_TRUE(isPlainNumber(yes, false)) << yes;
    for (const char* no : {"", "-5", "+5", "nan", "inf", "1e2", "1,200", "36..5", " 36", "３６"})
        EXPECT_FALSE(isPlainNumber(no, false)) << no;
    // With the second argument true, the tests expect a point to be refused: "72" passes and "7.2"
    // fails.
    EXPECT_TRUE(isPlainNumber("72", true));
    EXPECT_FALSE(isPlainNumber("7.2", true));
    // A measurement may be negative, then out of range; the other signs and forms stay no number.
    for (const char* yes : {"-5", "-36.5", "36"})
        EXPECT_TRUE(isPlainOrNegativeNumber(yes, false)) << yes;
    // Only one leading '-' directly before digits is added to the plain form.
    for (const char* no : {"-", "--5", "+5", "- 5", "-nan", "-1e2", "5-"})
        EXPECT_FALSE(isPlainOrNegativeNumber(no, false)) << no;
    EXPECT_FALSE(isPlainOrNegativeNumber("-7.2", true));
}

TEST(KeyPressHook, SwallowedKeyNeverReachesTheEdit) {
    RecordingEdit edit;
    QList<int> seen;
    // The hook sees every key first; returning true swallows it, so Return and keypad Enter never
    // reach the edit.
    onKeyPress(&edit, [&](QKeyEvent* e) {
        seen << e->key();
        return isEnterKey(*e);
    });
    QTest::keyClicks(&edit, "ab");
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(seen, QList<int>({Qt::Key_A, Qt::Key_B, Qt::Key_Return, Qt::Key_Enter}));
    EXPECT_EQ(edit.reached, QList<int>({Qt::Key_A, Qt::Key_B}));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
}

TEST(KeyPressHook, CombinesWithACharacterFilter) {
    RecordingEdit edit;
    // The character filter and the key hook are both on one edit; 'a' is dropped by the filter and
    // '1' and '/' pass.
    allowOnly(&edit, keys::Date);
    int enters = 0;
    onKeyPress(&edit, [&](QKeyEvent* e) {
        if (!isEnterKey(*e))
            return false;
        ++enters;
        // The '!' is added by setText rather than typed, and the test expects it to stay.
        edit.setText(edit.text() + "!");
        return true;
    });
    QTest::keyClicks(&edit, "1a/");
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("1/!"));
    EXPECT_EQ(enters, 1);
}

// Beside the forms' table: which Enter presses a focused button, and which widgets count as buttons.
TEST(EnterOnButton, APlainEnterPressesAFocusedPushOrToolButtonOnce) {
    // One key press on a focused button, and whether it should emit clicked.
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool pressed;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, false, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, true},
        {"held Return", Qt::Key_Return, Qt::NoModifier, true, false},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, false, false},
        {"Space", Qt::Key_Space, Qt::NoModifier, false, false}, // pressed on its release, as ever
    };
    QDialog dialog;
    auto* push = new QPushButton("push", &dialog);
    // The dialog's default button; Enter on the check box is expected to click it once (252).
    push->setAutoDefault(false); // as the forms' buttons: Qt's own Enter would take Ctrl+Return too
    auto* tool = new QToolButton(&dialog);
    auto* check = new QCheckBox("check", &dialog);
    auto* fallback = new QPushButton("default", &dialog);
    fallback->setDefault(true);
    // Lets the tool button and check box take keyboard focus like the push button.
    for (QWidget* w : {static_cast<QWidget*>(tool), static_cast<QWidget*>(check)})
        w->setFocusPolicy(Qt::StrongFocus);
    dialog.show();
    dialog.activateWindow();
    // Waits until the dialog is active, so focus and keys land in it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QSignalSpy defaults(fallback, &QPushButton::clicked);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(push), static_cast<QAbstractButton*>(tool)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QSignalSpy clicks(button, &QAbstractButton::clicked);
            button->setFocus();
            // A held key arrives as presses with autoRepeat set; such a press must not click
            // again.
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
            QApplication::sendEvent(button, &press);
            EXPECT_EQ(clicks.count(), c.pressed ? 1 : 0);
        }
    }
    // A check box keeps the dialog's Enter.
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Return);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(defaults.count(), 1);
}

// A key held down while a modal dialog closes (Enter saved a form): its repeats reach nothing in the
// window beneath until the key is let go, also a repeat that a window system reports as a release and
// a fresh press of one timestamp; the next press works again. Return on the dialog's focused button
// as the forms have it, the keypad's Enter and Space on a box whose key handler closes the dialog.
TEST(HeldKey, PastAClosingModalDialogDoesNothingMoreUntilLetGo) {
    // How a case's key closes the modal dialog; after that, only a release with no repeat frees
    // the key again.
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool onButton; // the key presses the dialog's button, else a box's handler closes it
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false},
        {"Space", Qt::Key_Space, Qt::NoModifier, false},
    };
    QWidget beneath;
    auto* next = new QPushButton("名前の選択", &beneath);
    next->setAutoDefault(false);
    QSignalSpy pressed(next, &QPushButton::clicked);
    beneath.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The spy lives across cases, so it is cleared before each one.
        pressed.clear();
        QDialog dialog(&beneath);
        auto* save = new QPushButton("保存", &dialog);
        save->setAutoDefault(false);
        QObject::connect(save, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* box = new QLineEdit(&dialog);
        // Closes the dialog for the case's key, which is how keypad Enter and Space end it from
        // the box.
        onKeyPress(box, [&](QKeyEvent* e) {
            if (e->key() != c.key)
                return false;
            dialog.accept();
            return true;
        });
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QWidget* target = c.onButton ? static_cast<QWidget*>(save) : box;
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        target->setFocus();
        // Sends one key event with a chosen timestamp, so a repeat can be faked as a release and a
        // press sharing one time.
        const auto send = [&](QWidget* to, QEvent::Type type, bool autoRepeat, quint64 at) {
            QKeyEvent key(type, c.key, c.modifiers, c.key == Qt::Key_Space ? " " : "\r", autoRepeat);
            key.setTimestamp(at);
            QApplication::sendEvent(to, &key);
        };
        send(target, QEvent::KeyPress, false, 1000);
        ASSERT_FALSE(dialog.isVisible());
        beneath.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&beneath));
        next->setFocus();
        // Held: the repeats, one of them reported as a release and a press of one timestamp.
        for (const quint64 at : {1500u, 1530u, 1560u}) {
            const bool asRepeat = at != 1530;
            send(next, QEvent::KeyRelease, asRepeat, at);
            send(next, QEvent::KeyPress, asRepeat, at);
        }
        // None of the repeats may push the button below the closed dialog.
        EXPECT_FALSE(next->isDown());
        // The real release, later than any repeat, ends the hold.
        send(next, QEvent::KeyRelease, false, 2000); // let go
        EXPECT_EQ(pressed.count(), 0);
        // Pressed again: as ever.
        send(next, QEvent::KeyPress, false, 3000);
        send(next, QEvent::KeyRelease, false, 3100);
        EXPECT_EQ(pressed.count(), 1);
    }
    // Without a closing dialog, a held key repeats as ever.
    RecordingEdit edit;
    // A repeated Return with no dialog closed before it still reaches the edit.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QApplication::sendEvent(&edit, &repeat);
    EXPECT_EQ(edit.reached, QList<int>{Qt::Key_Return});
}
