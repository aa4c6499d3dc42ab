// Tolvek's main menu: run modes, the level toggle, the password prompt, the NAME columns, the version.
#include "TolvekFixture.h"

#include "care_record/TCase_InF.h"
#include "store/Residents.h"
#include "forms/TName_GF.h"
#include "care_record/TPassInF.h"
#include "care_record/Tspr_F.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/Colors.h"

#include <QLineEdit>
#include <QTest>

using platform::ui::as;
using tolvek::TMenuF;
using tolvek::TPassInF;

namespace {

class MenuTest : public TolvekTest {
protected:
    void SetUp() override {
        TolvekTest::SetUp();
        // Gives the three levels known passwords, so each case can type the one it needs; tests
        // that want a NULL column overwrite it after this.
        execName("update PASSTABLE set PASS1 = 1111, PASS2 = 2222, PASS3 = 3333 where PASSCT = 1");
    }
    // The prompt's answer: types the text and presses Enter, or closes with "閉じる".
    static platform::ui::ScopedModalDriver::Callback typePassword(const QString& text) {
        // Returns a modal-driver callback that runs once a TPassInF opens; the text is captured by
        // value because the callback runs later, inside showModal.
        return as<TPassInF>([text](TPassInF* f) {
            QTest::keyClicks(f->Edit_PASS, text);
            QTest::keyClick(f->Edit_PASS, Qt::Key_Return);
        });
    }
    static platform::ui::ScopedModalDriver::Callback closePrompt() {
        // Button1 closes the prompt without an answer, which the tests read back as PassResult 0.
        return as<TPassInF>([](TPassInF* f) { QTest::mouseClick(f->Button1, Qt::LeftButton); });
    }
    // The level edit sits on the menu itself, not in a modal window, so it is typed into directly
    // and Enter submits it.
    void typeLevelPassword(TMenuF& menu, const QString& text) {
        QTest::keyClicks(menu.LabeledEdit_Pass, text);
        QTest::keyClick(menu.LabeledEdit_Pass, Qt::Key_Return);
    }
    void clickLevel(TMenuF& menu) { QTest::mouseClick(menu.Label_User, Qt::LeftButton); }
};

// One start of the menu: the command-line switches and what the run mode, label and splash colour
// must be afterwards.
struct RunModeCase {
    QStringList params;
    const char* password; // typed into the prompt that "/QZ" brings; nullptr: closed
    const char* runMode;
    const char* label;
    bool staffSplash;
};

// The table's outcomes: no switch, "/GB" or "/gbq" start as KW staff; "/XY" leaves the run mode
// empty yet keeps the staff label and turns the splash off its staff colour; PASS3 at the prompt
// gives QZ as 管理者用; PASS1 or closing falls back to KW staff.
TEST_F(MenuTest, StartSwitchGivesRunModeLabelAndSplashColour) {
    const RunModeCase cases[] = {
        {{}, nullptr, "KW", "職員用", true},        {{"/GB"}, nullptr, "KW", "職員用", true},
        {{"/gbq"}, nullptr, "KW", "職員用", true},  {{"/XY"}, nullptr, "", "職員用", false},
        {{"/qz"}, "3333", "QZ", "管理者用", false}, {{"/QZX", "/GB"}, "3333", "QZ", "管理者用", false},
        {{"/QZ"}, "1111", "KW", "職員用", true},    {{"/QZ"}, nullptr, "KW", "職員用", true},
    };
    for (const RunModeCase& c : cases) {
        SCOPED_TRACE(c.params.join(' ').toStdString());
        // Clears the run mode and other program variables from the previous case, so each start
        // begins from the same state.
        tolvek::ResetProgramVariables();
        // Only the first switch decides whether the "/QZ" prompt comes, matched
        // case-insensitively, so "/qz" and "/QZX" bring it too. The answer is queued before the
        // menu is built because the menu's constructor shows the prompt modally.
        if (c.params.value(0).startsWith("/q", Qt::CaseInsensitive))
            modal.then(c.password ? typePassword(c.password) : closePrompt());
        // The splash is built before the menu but read after it, so its colour shows what the
        // menu's start set.
        tolvek::Tspr_F splash;
        TMenuF menu(*dm, c.params);
        EXPECT_EQ(tolvek::RunMode, c.runMode);
        EXPECT_EQ(menu.Label_User->text(), c.label);
        EXPECT_EQ(splash.Color(),
                  c.staffSplash ? platform::ui::colors::SplashStaff : platform::ui::colors::SplashOther);
        EXPECT_FALSE(menu.LabeledEdit_Pass->isVisibleTo(&menu));
        // A callback still queued means no prompt appeared, so this proves the prompt showed
        // exactly when one was queued.
        EXPECT_EQ(modal.pending(), 0u);
    }
}

TEST_F(MenuTest, CreationFillsDateVersionAndStartState) {
    // Pins the clock for the constructor alone and resets it right after, so only creation reads
    // 2026/12/14 and Label_Today can be compared exactly.
    platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    // Set beforehand to show that creation resets the chosen resident to 0.
    tolvek::CurrentNameCode = 5;
    TMenuF menu(*dm, {});
    platform::calendar::setNow({});
    EXPECT_EQ(menu.Label_Today->text(), "2026/12/14");
    EXPECT_EQ(menu.Label_Ver->text(), "Ver " CARE_PROJECT_VERSION);
    EXPECT_EQ(tolvek::CurrentNameCode, 0);
    EXPECT_EQ(tolvek::StartDir, dir());
    // 99 is the value the splash's progress bar later shows.
    EXPECT_EQ(menu.StartProgress, 99);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MenuTest, LevelToggle) {
    TMenuF menu(*dm, {});
    ASSERT_EQ(menu.Label_User->text(), "職員用");

    // Only a left click counts.
    QTest::mouseClick(menu.Label_User, Qt::RightButton);
    // A right click leaves the edit hidden.
    EXPECT_FALSE(menu.LabeledEdit_Pass->isVisibleTo(&menu));

    // Clicking the staff label opens the password edit; a second click only hides it.
    clickLevel(menu);
    EXPECT_TRUE(menu.LabeledEdit_Pass->isVisibleTo(&menu));
    // The second click hides the edit without raising or lowering the level.
    clickLevel(menu);
    EXPECT_FALSE(menu.LabeledEdit_Pass->isVisibleTo(&menu));
    EXPECT_EQ(tolvek::RunMode, "KW");

    // A wrong password: message, staff, label unchanged, edit emptied and hidden.
    clickLevel(menu);
    // The typed text must match exactly: "03333" is refused, although its number equals PASS3.
    typeLevelPassword(menu, "03333");
    EXPECT_EQ(messages.lastText(), "パスワードが間違っています");
    EXPECT_EQ(tolvek::RunMode, "KW");
    EXPECT_EQ(menu.Label_User->text(), "職員用");
    EXPECT_FALSE(menu.LabeledEdit_Pass->isVisibleTo(&menu));
    // After a wrong password the edit is also emptied, so the next try starts blank.
    EXPECT_TRUE(menu.LabeledEdit_Pass->text().isEmpty());

    // PASS3 raises the level to the responsible person.
    clickLevel(menu);
    typeLevelPassword(menu, "3333");
    EXPECT_EQ(tolvek::RunMode, "QZ");
    EXPECT_EQ(menu.Label_User->text(), "責任者用");
    EXPECT_FALSE(menu.LabeledEdit_Pass->isVisibleTo(&menu));

    // A click drops it again at once.
    clickLevel(menu);
    // At the responsible level, a click lowers the level at once, with no prompt and no edit
    // shown.
    EXPECT_EQ(tolvek::RunMode, "KW");
    EXPECT_EQ(menu.Label_User->text(), "職員用");
    EXPECT_FALSE(menu.LabeledEdit_Pass->isVisibleTo(&menu));
}

// The administrator level comes only from the start switch: once dropped, typing PASS3 again
// reaches 責任者用, not 管理者用.
TEST_F(MenuTest, AdministratorLevelDropsWithOneClickAndReturnsOnlyAsResponsible) {
    modal.then(typePassword("3333"));
    TMenuF menu(*dm, {"/QZ"});
    ASSERT_EQ(menu.Label_User->text(), "管理者用");
    clickLevel(menu);
    EXPECT_EQ(tolvek::RunMode, "KW");
    EXPECT_EQ(menu.Label_User->text(), "職員用");
    clickLevel(menu);
    typeLevelPassword(menu, "3333");
    EXPECT_EQ(menu.Label_User->text(), "責任者用");
}

TEST_F(MenuTest, NullPass3AcceptsNoPassword) {
    // With PASS3 NULL, neither "0" nor empty text is accepted, so a NULL column matches no input.
    execName("update PASSTABLE set PASS3 = NULL");
    TMenuF menu(*dm, {});
    for (const char* typed : {"0", ""}) {
        clickLevel(menu);
        typeLevelPassword(menu, typed);
        EXPECT_EQ(tolvek::RunMode, "KW");
        EXPECT_EQ(messages.lastText(), "パスワードが間違っています");
    }
}

TEST_F(MenuTest, PasswordPromptContract) {
    TMenuF menu(*dm, {});
    // Sets the global PassKind (the column the prompt checks), queues the answer, shows the prompt
    // and returns the global PassResult it leaves.
    auto prompt = [&](const char* kind, platform::ui::ScopedModalDriver::Callback answer) {
        tolvek::PassKind = kind;
        modal.then(std::move(answer));
        platform::ui::showModal(new TPassInF(*dm, &menu), &menu);
        return tolvek::PassResult;
    };
    EXPECT_EQ(prompt("PASS1", typePassword("1111")), 1);
    EXPECT_EQ(prompt("PASS2", typePassword("2222")), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(prompt("PASS1", typePassword("2222")), 0);
    EXPECT_EQ(messages.lastText(), "パスワードが違います");
    // Closed after an earlier success: the answer is 0 again.
    EXPECT_EQ(prompt("PASS2", typePassword("2222")), 1);
    // Closing right after a success gives 0, so the result does not carry over from an earlier
    // prompt.
    EXPECT_EQ(prompt("PASS2", closePrompt()), 0);

    execName("update PASSTABLE set PASS1 = NULL");
    messages.clear();
    // A NULL PASS1 refuses "0" as well and shows the wrong-password message.
    EXPECT_EQ(prompt("PASS1", typePassword("0")), 0);
    EXPECT_EQ(messages.lastText(), "パスワードが違います");
}

TEST_F(MenuTest, PromptRefusesAnyOtherColumn) {
    TMenuF menu(*dm, {});
    // A PassKind that is not one of the password columns is refused: result 0 and a single message
    // that quotes the given kind.
    tolvek::PassKind = "PASS1 from PASSTABLE union select PASSCT";
    modal.then(typePassword("1"));
    platform::ui::showModal(new TPassInF(*dm, &menu), &menu);
    EXPECT_EQ(tolvek::PassResult, 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().contains("PASS1 from PASSTABLE")) << messages.lastText().toStdString();
}

TEST_F(MenuTest, NameColumnsAreAddedOnceAndKept) {
    // Counts rows in Firebird's RDB$RELATION_FIELDS for table NAME and the given field; exactly
    // one row means the column exists.
    auto hasColumn = [&](const char* column) {
        return scalar(dm->IBDB1_Name,
                      QString("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = \"NAME\" "
                              "and RDB$FIELD_NAME = \"%1\"")
                          .arg(column))
                   .toInt() == 1;
    };
    // Files made before the setup made the two columns.
    execName("alter table NAME drop NYUSYO_DAY");
    // Dropping both columns makes the file look like one made before the start added them;
    // building a menu must add them back.
    execName("alter table NAME drop TOKUYO_IN");
    ASSERT_FALSE(hasColumn("NYUSYO_DAY"));
    ASSERT_FALSE(hasColumn("TOKUYO_IN"));
    { TMenuF menu(*dm, {}); }
    EXPECT_TRUE(hasColumn("NYUSYO_DAY"));
    EXPECT_TRUE(hasColumn("TOKUYO_IN"));
    // A second start on the same files adds nothing and shows nothing.
    dm.reset();
    dm = std::make_unique<tolvek::TDataM>();
    TMenuF again(*dm, {});
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(hasColumn("TOKUYO_IN"));
}

// Readings typed in full-width kana before they were converted on storing hid their residents from
// the pickers: the start stores them as the others are; what cannot be a reading stays as it is.
TEST_F(MenuTest, StartStoresFullWidthReadingsAsTheOthersAre) {
    // Stored reading and what the start leaves: full-width katakana and the ideographic space
    // become half-width, hiragana becomes half-width katakana with the voiced mark split off (が to
    // ｶﾞ), half-width stays, and kanji is left alone.
    const std::pair<QString, QString> cases[] = {
        {"アライ　ヨシコ", "ｱﾗｲ ﾖｼｺ"},
        {"がとう", "ｶﾞﾄｳ"},
        {"ｲﾄｳ ﾊﾅ", "ｲﾄｳ ﾊﾅ"}, // already stored as it should be
        {"山田", "山田"},       // no reading: left for the entry form
    };
    // Ends one past the last code inserted, so readings() walks codes 1 to 4.
    int code = 1;
    for (const auto& [stored, expected] : cases) {
        ResidentRow r;
        r.code = code++;
        r.furigana = stored;
        insertResident(r);
    }
    const auto readings = [&] {
        QStringList all;
        for (int c = 1; c < code; ++c)
            all << scalar(dm->IBDB1_Name, QString("select FURIGANA from NAME where NAME_CODE = %1").arg(c)).toString();
        return all;
    };
    { TMenuF menu(*dm, {}); }
    QStringList expected;
    for (const auto& c : cases)
        expected << c.second;
    EXPECT_EQ(readings(), expected);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
    // Once stored so, a later start finds nothing to set.
    EXPECT_EQ(store::ConvertFullWidthReadings(dm->files().name), 0);
}

TEST_F(MenuTest, UnreachableDatabaseShowsTheEngineTextAndTheMenuStillOpens) {
    // The data module is destroyed before Tolvek.INI is rewritten, so the new one reads an ini
    // that points into a folder that does not exist.
    dm.reset();
    QFile::remove(dir() + "/Tolvek.INI");
    QFile ini(dir() + "/Tolvek.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write((dir() + "/missing/TOLVEK.FDB\n").toUtf8());
    ini.close();
    dm = std::make_unique<tolvek::TDataM>();
    TMenuF menu(*dm, {});
    ASSERT_EQ(messages.count(), 1);
    // The engine's text or details must name the file that failed to open.
    EXPECT_TRUE(messages.lastTextAndDetails().contains("NAMEDATA.FDB")) << messages.lastText().toStdString();
    EXPECT_FALSE(messages.lastText().contains("9371"));
    // Despite the failure, the menu opens at staff level.
    EXPECT_EQ(menu.Label_User->text(), "職員用");
}

TEST_F(MenuTest, PasswordEditsMaskWithAsterisks) {
    TMenuF menu(*dm, {});
    clickLevel(menu);
    QTest::keyClicks(menu.LabeledEdit_Pass, "12");
    // displayText shows one asterisk per typed character, while text() keeps the digits.
    EXPECT_EQ(menu.LabeledEdit_Pass->displayText(), "**");
    TPassInF prompt(*dm, &menu);
    QTest::keyClicks(prompt.Edit_PASS, "345");
    EXPECT_EQ(prompt.Edit_PASS->displayText(), "***");
}

// The password row cannot be read: the error's text is shown and nothing changes.
class MenuWithoutPasswordsTest : public TolvekTest {};

// With PASSTABLE dropped, the start shows nothing; the failure appears only when a password is
// checked, as one message naming the table.
TEST_F(MenuWithoutPasswordsTest, DatabaseErrorKeepsLevelEditAndAnswer) {
    execName("drop table PASSTABLE");
    TMenuF menu(*dm, {});
    ASSERT_EQ(messages.count(), 0);
    QTest::mouseClick(menu.Label_User, Qt::LeftButton);
    QTest::keyClicks(menu.LabeledEdit_Pass, "3333");
    QTest::keyClick(menu.LabeledEdit_Pass, Qt::Key_Return);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastTextAndDetails().contains("PASSTABLE")) << messages.lastText().toStdString();
    EXPECT_TRUE(menu.LabeledEdit_Pass->isVisibleTo(&menu));
    // On a database error the edit keeps its text and stays visible, unlike the wrong-password
    // case, which empties and hides it.
    EXPECT_EQ(menu.LabeledEdit_Pass->text(), "3333");
    EXPECT_EQ(tolvek::RunMode, "KW");
    EXPECT_EQ(menu.Label_User->text(), "職員用");

    tolvek::PassKind = "PASS1";
    bool stillOpen = false;
    modal.then(as<TPassInF>([&](TPassInF* f) {
        QTest::keyClicks(f->Edit_PASS, "1111");
        QTest::keyClick(f->Edit_PASS, Qt::Key_Return);
        // Read inside the callback right after Enter: the prompt stays open when the password row
        // cannot be read.
        stillOpen = f->isVisible();
    }));
    platform::ui::showModal(new TPassInF(*dm, &menu), &menu);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(tolvek::PassResult, 0);
    // One message from the level edit and one from the prompt.
    EXPECT_EQ(messages.count(), 2);
}

TEST_F(MenuTest, SplashShowsItsTextsAndTheMenuProgress) {
    tolvek::Tspr_F splash;
    EXPECT_EQ(splash.windowTitle(), "Tolvek　ケース記録データベース");
    EXPECT_EQ(splash.Label2->text(), "利用者情報管理データベース");
    EXPECT_EQ(splash.Label1->text(), "お待ちください");
    EXPECT_EQ(splash.size(), QSize(528, 147));
    EXPECT_EQ(splash.Color(), QColor(Qt::white));
    EXPECT_EQ(splash.ProgressBar1->maximum(), 100);
    TMenuF menu(*dm, {});
    // After the menu is built, one timer tick shows 99 on the bar, the StartProgress value that
    // creation sets.
    splash.Timer1Timer();
    EXPECT_EQ(splash.ProgressBar1->value(), 99);
}

TEST(SplashTest, PlacementRoundsHalvesToEven) {
    // The splash goes at half the screen size, less 270 and 240, with halves rounded to even:
    // 1025/2 = 512.5 gives 512 and 769/2 = 384.5 gives 384, while 1027/2 = 513.5 gives 514 and
    // 771/2 = 385.5 gives 386.
    EXPECT_EQ(tolvek::Tspr_F::Placement(QSize(1920, 1080)), QPoint(960 - 270, 540 - 240));
    EXPECT_EQ(tolvek::Tspr_F::Placement(QSize(1025, 769)), QPoint(512 - 270, 384 - 240));
    EXPECT_EQ(tolvek::Tspr_F::Placement(QSize(1027, 771)), QPoint(514 - 270, 386 - 240));
}

} // namespace

namespace {

// The menu's buttons open their screens: the picker first where the screen needs a resident.
class MenuScreensTest : public MenuTest {};

TEST_F(MenuScreensTest, ButtonsOpenTheirScreens) {
    // One resident, so the picker has a line to choose.
    execName("insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, NAMEYN, GROUP_NO) values (1, :n, :f, 1, "
             "1, 0)",
             {{"n", QString("青木　花子")}, {"f", QString("ｱｵｷ")}});
    TMenuF menu(*dm, {});
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    // The menu reaches the picker and the input screen through these globals, so each one points
    // at a local here.
    tolvek::Name_GF = &picker;
    tolvek::TCase_InF caseIn(*dm, &menu);
    tolvek::Case_InF = &caseIn;
    auto choose = platform::ui::as<forms::TName_GF>(
        [](forms::TName_GF* f) { QTest::mouseClick(f->Btn_Select, Qt::LeftButton); });
    auto cancel = platform::ui::as<forms::TName_GF>(
        [](forms::TName_GF* f) { QTest::mouseClick(f->Btn_Cansel, Qt::LeftButton); });
    QStringList seen;
    // Notes the class of each screen that opens, to check the order of screens afterwards.
    auto record = [&](QWidget* f) { seen << f->metaObject()->className(); };

    // Callbacks run in queue order: first the picker's answer, then the screen that follows it.
    modal.then(choose);
    modal.then(record);
    QTest::mouseClick(menu.S_Btn_Case_In, Qt::LeftButton);
    modal.then(choose);
    modal.then(record);
    QTest::mouseClick(menu.S_Btn_Case_Show, Qt::LeftButton);
    // No resident chosen: no screen.
    modal.then(cancel);
    // A cancelled picker opens no screen, so nothing is queued after the cancel.
    QTest::mouseClick(menu.S_Btn_Case_Show, Qt::LeftButton);
    modal.then(record);
    // The handover screen opens without the picker.
    QTest::mouseClick(menu.S_Btn_Hikitugi_Show, Qt::LeftButton);

    // Cleared before the locals they point at are destroyed, so no global is left dangling after
    // the test.
    tolvek::Case_InF = nullptr;
    tolvek::Name_GF = nullptr;
    EXPECT_EQ(seen, QStringList({"tolvek::TCase_InF", "tolvek::TCase_OutF", "tolvek::THikitugiF"}));
    EXPECT_EQ(modal.pending(), 0u);
    // No resident stays chosen once the screens have closed.
    EXPECT_EQ(tolvek::CurrentNameCode, 0);
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

} // namespace
