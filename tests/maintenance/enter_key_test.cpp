// Enter and the keypad's Enter press the focused button in the forms of all three programs, once,
// and no other button of the form (a dialog's default button neither).
#include "DravolFixture.h"

#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "care_record/TMenuF.h"
#include "care_record/TPassInF.h"
#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/TInputF.h"
#include "insurance/TMainF.h"
#include "insurance/TNengoF.h"
#include "maintenance/TGroup_Name.h"
#include "maintenance/TMainF.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

namespace {

// Checks that Return and keypad Enter click the focused push button exactly once, and no other
// button, in forms of all three programs. SetUp resets the other two programs' globals before
// building their data modules, and TearDown frees those modules, last made first, before the base
// teardown. Each case builds a fresh form for each key, shows and activates it, and runs the
// optional prepare step. It then spies on every button's clicked signal and makes some other push
// button default, so a click on a default button would show up.
class EnterKeyTest : public DravolTest {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        // The resets run before the data modules are constructed, so the modules start from the
        // reset globals and not from what an earlier test left.
        tolvek::ResetProgramVariables();
        quenbar::ResetProgramVariables();
        tolvekDm = std::make_unique<tolvek::TDataM>();
        quenbarDm = std::make_unique<quenbar::TDM1>();
    }
    void TearDown() override {
        quenbarDm.reset();
        tolvekDm.reset();
        DravolTest::TearDown();
    }

    std::unique_ptr<tolvek::TDataM> tolvekDm;
    std::unique_ptr<quenbar::TDM1> quenbarDm;
};

TEST_F(EnterKeyTest, EnterPressesTheFocusedButtonOnce) {
    struct Case {
        const char* form;
        const char* button;
        std::function<std::unique_ptr<QWidget>()> make;
        std::function<void(QWidget*)> prepare = {}; // brings the button to where staff press it
    };
    // A day typed into the date dialog: Enter in the day box checks it and enables 入力.
    const auto typeDay = [](QWidget* f) {
        // Without this step Btn_OK would stay disabled and its case would count no click at all.
        QTest::keyClicks(f->findChild<QLineEdit*>("Edit_Tuki"), "4");
        auto* day = f->findChild<QLineEdit*>("Edit_Hi");
        QTest::keyClicks(day, "1");
        QTest::keyClick(day, Qt::Key_Return);
    };
    const Case cases[] = {
        {"Quenbar TMainF", "Btn_Close", [this] { return std::make_unique<quenbar::TMainF>(*quenbarDm); }},
        {"Quenbar TNengoF", "Btn_OK", [] { return std::make_unique<quenbar::TNengoF>(); }, typeDay},
        {"Quenbar TNengoF", "Btn_No", [] { return std::make_unique<quenbar::TNengoF>(); }},
        {"Quenbar TInputF", "Btn_Close", [this] { return std::make_unique<quenbar::TInputF>(*quenbarDm); }},
        {"Tolvek TMenuF", "Btn_Close",
         [this] { return std::make_unique<tolvek::TMenuF>(*tolvekDm, QStringList()); }},
        {"Tolvek TPassInF", "Button1", [this] { return std::make_unique<tolvek::TPassInF>(*tolvekDm); }},
        {"Dravol TMainF", "Btn_close", [this] { return std::make_unique<dravol::TMainF>(*dm); }},
        {"Dravol TGroup_Name", "Btn_Return", [this] { return std::make_unique<dravol::TGroup_Name>(*dm); }},
        {"Dravol TGroup_Name", "Btn_NO", [this] { return std::make_unique<dravol::TGroup_Name>(*dm); }},
    };
    // The form is made anew for each key, so a click left over from the Return pass cannot show up
    // in the keypad pass's counts.
    for (const Case& c : cases) {
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
            SCOPED_TRACE(std::string(c.form) + " " + c.button + (key == Qt::Key_Enter ? " keypad" : ""));
            std::unique_ptr<QWidget> form = c.make();
            form->show();
            form->activateWindow();
            // The form must be active before setFocus below can take; otherwise the hasFocus
            // assertion fails before any key is sent.
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            if (c.prepare)
                c.prepare(form.get());
            auto* target = form->findChild<QPushButton*>(c.button);
            ASSERT_NE(target, nullptr);
            std::map<QAbstractButton*, std::unique_ptr<QSignalSpy>> clicks;
            // Spies cover every QAbstractButton, not only push buttons, so a stray click on any
            // kind of button makes its count nonzero.
            for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
                clicks[b] = std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked);
            // A dialog would press its default button rather than the focused one.
            for (QPushButton* other : form->findChildren<QPushButton*>()) {
                // Only the first push button other than the target is made default, which is
                // enough to catch a default-button press; a form whose only push button is the
                // target gets none.
                if (other != target) {
                    other->setDefault(true);
                    break;
                }
            }
            target->setFocus();
            ASSERT_TRUE(target->hasFocus());
            // The key goes to the target itself; the loop below expects one click there and zero
            // on each other button, naming the button in any failure.
            QTest::keyClick(target, key, modifiers);
            for (const auto& [b, spy] : clicks)
                EXPECT_EQ(spy->count(), b == target ? 1 : 0) << b->objectName().toStdString();
        }
    }
}

} // namespace
