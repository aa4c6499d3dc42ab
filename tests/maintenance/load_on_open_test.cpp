// A screen whose first read fails does not open, in each of the three programs: one box says why, no
// form is shown (nothing can be typed into a screen that read nothing), and the same screen opens as
// usual once the files can be read again.
#include "DravolFixture.h"

#include "care_record/TCase_InF.h"
#include "care_record/TCyuuiF.h"
#include "care_record/TDataM.h"
#include "care_record/TEiyo_Hai_Mt_F.h"
#include "care_record/TKihonF.h"
#include "care_record/TVaitalF.h"
#include "insurance/TDM1.h"
#include "insurance/THokensyaF.h"
#include "insurance/TInputF.h"
#include "insurance/TKaigoF.h"
#include "insurance/TShowF.h"
#include "maintenance/TMainF.h"
#include "store/Certificates.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <vector>

namespace {

// Each test moves databases out of reach, opens a screen, checks it refuses with one error box,
// then restores the files and checks the same screen opens.
class LoadOnOpenTest : public DravolTest {
protected:
    // Resident 1 exists and is the current resident in all three programs, so screens that read
    // the current resident have a row to read.
    void SetUp() override {
        DravolTest::SetUp();
        insertResident(1, "山田", "ﾔﾏﾀﾞ");
        dravol::CurrentNameCode = 1;
        tolvek::CurrentNameCode = 1;
        quenbar::CurrentNameCode = 1;
    }
    // The files can no longer be opened, as when their folder has gone; restore() brings them back.
    void unreachable(std::vector<platform::db::Database*> dbs) {
        for (platform::db::Database* db : dbs) {
            db->disconnect();
            moved_.emplace_back(db, db->databaseName());
            db->setDatabaseName(filePath("missing/" + QFileInfo(db->databaseName()).fileName()));
        }
    }
    void restore() {
        // Cleared afterwards so a later restore() does not rename the same databases again.
        for (const auto& [db, name] : moved_)
            db->setDatabaseName(name);
        moved_.clear();
    }
    void unreachableDravol() {
        unreachable({&dm->IBDB1_Name, &dm->IBDB2_INI, &dm->IBDB3_Case, &dm->IBDB4_Staff, &dm->IBDB_Log,
                     &dm->IBDB_BAK});
    }

    // Checks that make's form does not open while the files are away, with one box, and opens after.
    void opensOnlyWhenRead(const char* name, const char* className, const std::function<void()>& unreach,
                           const std::function<void()>& open) {
        SCOPED_TRACE(name);
        unreach();
        {
            platform::ui::ScopedModalDriver driver;
            messages.clear();
            open();
            // Exactly one box is expected; its texts are printed when the count differs.
            EXPECT_EQ(messages.count(), 1) << messages.texts().join("|").toStdString();
            if (messages.count() > 0) {
                EXPECT_EQ(messages.messages()[0].kind, platform::ui::MessageKind::Error);
            }
            EXPECT_TRUE(driver.shown().isEmpty()) << driver.shown().join("|").toStdString();
            // The form must be reported as not opened, and no other form as shown.
            EXPECT_EQ(driver.notOpened(), QStringList{className});
        }
        restore();
        platform::ui::ScopedModalDriver driver;
        messages.clear();
        open();
        // After restore(), the same open action must show exactly that form, with no box.
        EXPECT_EQ(driver.shown(), QStringList{className});
        EXPECT_TRUE(driver.notOpened().isEmpty());
        EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    }

    // Pairs of each redirected database and its original name, in the order they were moved.
    std::vector<std::pair<platform::db::Database*, QString>> moved_;
};

TEST_F(LoadOnOpenTest, DravolScreensFromTheMenu) {
    dravol::TMainF menu(*dm);
    const struct {
        const char* button;
        const char* form;
    } cases[] = {
        {"Btn_Yuukou", "forms::TYuukouKigen_F"},  {"Btn_Gest_Group", "dravol::TGest_Group"},
        {"Btn_Gest_Dell", "dravol::TGest_Dell"},  {"Btn_Group_Name", "dravol::TGroup_Name"},
        {"Btn_Redar", "dravol::TReaderF"},        {"Btn_Ishi", "dravol::TDoctorF"},
        {"Btn_K_Man", "dravol::TKManF"},          {"Btn_Teikei", "dravol::TCase_TeikeiF"},
        {"Btn_Ryuui", "dravol::TCyuui_TeiseiF"}, {"Btn_Naiyo_CX", "forms::TNaiyo_TeiseF"},
    };
    for (const auto& c : cases) {
        auto* button = menu.findChild<QPushButton*>(c.button);
        ASSERT_TRUE(button) << c.button;
        // Each button gets the same six Dravol files moved away before its click.
        opensOnlyWhenRead(c.button, c.form, [&] { unreachableDravol(); },
                          [&] { QTest::mouseClick(button, Qt::LeftButton); });
    }
}

TEST_F(LoadOnOpenTest, TolvekAndQuenbarScreens) {
    tolvek::TDataM tolvekDm;
    quenbar::TDM1 quenbarDm;
    // The quenbar schema is brought up to date while the files are still reachable, before any
    // case moves them.
    store::EnsureCertificateTable(quenbarDm.files());
    store::EnsureRegisteredColumn(quenbarDm.files());
    store::EnsureReductionStages(quenbarDm.files());
    const auto tolvekAway = [&] {
        // Tolvek reads four files while quenbar's screens here need only two of its files to be
        // away.
        unreachable({&tolvekDm.IBDB1_Name, &tolvekDm.IBDB2_Case, &tolvekDm.IBDB3_Staff, &tolvekDm.IBDB4_INI});
    };
    const auto quenbarAway = [&] { unreachable({&quenbarDm.IBDB1_Name, &quenbarDm.IBDB3_Staff}); };
    // Turns a factory into an open action: each call makes a new form and shows it modally.
    const auto shows = [](auto make) { return [make] { platform::ui::showModal(make(), nullptr); }; };
    opensOnlyWhenRead("TKihonF", "tolvek::TKihonF", tolvekAway, shows([&] { return new tolvek::TKihonF(tolvekDm); }));
    opensOnlyWhenRead("TVaitalF", "tolvek::TVaitalF", tolvekAway, shows([&] { return new tolvek::TVaitalF(tolvekDm); }));
    opensOnlyWhenRead("TCyuuiF", "tolvek::TCyuuiF", tolvekAway, shows([&] { return new tolvek::TCyuuiF(tolvekDm); }));
    opensOnlyWhenRead("TEiyo_Hai_Mt_F", "tolvek::TEiyo_Hai_Mt_F", tolvekAway,
                      shows([&] { return new tolvek::TEiyo_Hai_Mt_F(tolvekDm); }));
    // Made while the files are away: said once when it is made, not shown; kept, it reads again.
    {
        std::unique_ptr<tolvek::TCase_InF> caseIn;
        // The form is made on the first call, while files are away, and the same instance is shown
        // again after restore(), checking that a kept form reads anew.
        opensOnlyWhenRead("TCase_InF", "tolvek::TCase_InF", tolvekAway, [&] {
            if (!caseIn)
                caseIn = std::make_unique<tolvek::TCase_InF>(tolvekDm);
            platform::ui::showModalKeep(caseIn.get());
        });
    }
    opensOnlyWhenRead("TInputF", "quenbar::TInputF", quenbarAway, shows([&] { return new quenbar::TInputF(quenbarDm); }));
    opensOnlyWhenRead("TShowF", "quenbar::TShowF", quenbarAway, shows([&] { return new quenbar::TShowF(quenbarDm); }));
    opensOnlyWhenRead("THokensyaF", "quenbar::THokensyaF", quenbarAway,
                      shows([&] { return new quenbar::THokensyaF(quenbarDm); }));
    opensOnlyWhenRead("TKaigoF", "quenbar::TKaigoF", quenbarAway, shows([&] { return new quenbar::TKaigoF(quenbarDm); }));
}

} // namespace
