// Escape must not close Dravol's input screens: what was typed would be lost without a word.
#include "DravolFixture.h"

#include "maintenance/TCase_TeikeiF.h"
#include "maintenance/TCyuui_TeiseiF.h"
#include "maintenance/TMasterMenteF.h"
#include "forms/TNaiyo_TeiseF.h"
#include "maintenance/TTeikei_Mente_F.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {

// Opens each listed input screen on the shared data module and sends it Escape. Each screen must
// still be visible and must not have emitted finished afterwards.
class EscapeKeyTest : public DravolTest {};

TEST_F(EscapeKeyTest, EscapeLeavesTheInputScreensOpen) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>(dravol::TDM1&)>>>
        screens = {
            {"TNaiyo_TeiseF", [](dravol::TDM1& d) { return std::make_unique<forms::TNaiyo_TeiseF>(d.files()); }},
            {"TCyuui_TeiseiF", [](dravol::TDM1& d) { return std::make_unique<dravol::TCyuui_TeiseiF>(d); }},
            {"TCase_TeikeiF", [](dravol::TDM1& d) { return std::make_unique<dravol::TCase_TeikeiF>(d); }},
            {"TTeikei_Mente_F", [](dravol::TDM1& d) { return std::make_unique<dravol::TTeikei_Mente_F>(d); }},
            {"TMasterMenteF", [](dravol::TDM1& d) { return std::make_unique<dravol::TMasterMenteF>(d); }},
        };
    for (const auto& [name, make] : screens) {
        SCOPED_TRACE(name);
        // Each screen is made fresh and destroyed at the end of its own pass, so one screen's
        // state never reaches the next.
        std::unique_ptr<QDialog> f = make(*dm);
        f->show();
        bool finished = false;
        // finished is emitted whatever result the dialog ends with, so this catches Escape closing
        // the screen even if visibility alone looked right.
        QObject::connect(f.get(), &QDialog::finished, [&] { finished = true; });
        QTest::keyClick(f.get(), Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(finished);
    }
}

} // namespace
