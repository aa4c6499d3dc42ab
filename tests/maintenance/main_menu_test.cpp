// Dravol's start-up: the data module's six databases and the main menu.
#include "DravolFixture.h"

#include "forms/TName_GF.h"
#include "maintenance/TMainF.h"

#include <QTest>

using dravol::TMainF;
using platform::ui::as;

namespace {

// Uses the shared Dravol fixture unchanged.
class MainMenuTest : public DravolTest {};

TEST_F(MainMenuTest, DataModuleNamesTheSixDatabasesWithoutConnecting) {
    // Each database paired with the file name it must point at inside the test folder.
    const std::pair<platform::db::Database*, const char*> files[] = {
        {&dm->IBDB1_Name, "NAMEDATA.FDB"}, {&dm->IBDB2_INI, "TOLVEKINI.FDB"},
        {&dm->IBDB3_Case, "CASEDATA.FDB"}, {&dm->IBDB4_Staff, "STAFNAME.FDB"},
        {&dm->IBDB_Log, "KIHON_LOG.FDB"},  {&dm->IBDB_BAK, "DELL_LOG.FDB"},
    };
    EXPECT_EQ(dm->BasePath, filePath("TOLVEK.FDB"));
    for (const auto& [db, file] : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(db->databaseName(), filePath(file));
        // Naming the files must not attach: each stays disconnected until first used.
        EXPECT_FALSE(db->connected());
        EXPECT_EQ(db->sqlDialect(), 1);
        // Each database's default transaction is checked to start with that same database, not a
        // shared one.
        EXPECT_EQ(db->defaultTransaction()->databases().front(), db);
        // Every file opens with its own transaction.
        EXPECT_NO_THROW(scalar(*db, "select count(*) from RDB$RELATIONS"));
    }
    // Constructing the module sets the program-wide DM1 pointer to it.
    EXPECT_EQ(dravol::DM1, dm.get());
}

// A second data module commits a row with commitRetaining; the first module's count goes from 1 to
// 2 without reconnecting.
TEST_F(MainMenuTest, ResidentTransactionSeesAnotherConnectionsCommitAtOnce) {
    insertResident(1, "山田", "ﾔﾏﾀﾞ");
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from NAME"), 1);
    {
        // Scoped so the second module is destroyed before the count is read again.
        dravol::TDM1 other; // a second workstation
        platform::db::Query q(&other.IBDB1_Name);
        q.setSql("insert into NAME (NAME_CODE, NAME, NAMEYN) values (2, \"川上\", 1)");
        q.execSql();
        other.IBTr1_Name.commitRetaining();
    }
    EXPECT_EQ(count(dm->IBDB1_Name, "select count(*) from NAME"), 2);
}

// Files that Tolvek has never opened, made before the setup made NAME's admission columns: the menu
// adds them, once, without a word.
TEST_F(MainMenuTest, StartAddsTheAdmissionColumnsToOlderFiles) {
    // Drops both admission columns, as in files made before the setup added them.
    execName("alter table NAME drop NYUSYO_DAY");
    execName("alter table NAME drop TOKUYO_IN");
    const QString columns = "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = \"NAME\" and "
                            "RDB$FIELD_NAME in (\"NYUSYO_DAY\", \"TOKUYO_IN\")";
    { TMainF menu(*dm); }
    // The first menu adds both back, so the count is 2.
    EXPECT_EQ(count(dm->IBDB1_Name, columns), 2);
    TMainF again(*dm);
    // A second menu must neither fail nor add them again: the count stays 2 and no box is raised.
    EXPECT_EQ(count(dm->IBDB1_Name, columns), 2);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

TEST_F(MainMenuTest, ConstructionShowsThreeColumnsWithBuiltScreensEnabled) {
    TMainF menu(*dm);
    EXPECT_EQ(menu.windowTitle(), "介護記録メンテナンス");
    EXPECT_EQ(menu.size(), QSize(800, 600));
    // Construction sets the program-wide MainF pointer to this menu.
    EXPECT_EQ(dravol::MainF, &menu);
    struct Expected {
        const char* name;
        const char* caption;
    };
    const Expected labels[] = {
        {"Label1", "介護記録メンテナンス"},
        {"Label7", "２００９年２月１５日　版"},
        {"Label6", "データ訂正処理"},
        {"Label2", "基本項目"},
        {"Label8", "介護保険の有効期限"},
        {"Label3", "マスターファイルの処理"},
        {"Label5", "重要マスターファイルの処理"},
        {"Label4", "重要処理・・注意！！"},
    };
    for (const Expected& e : labels) {
        auto* l = menu.findChild<QLabel*>(e.name);
        ASSERT_NE(l, nullptr) << e.name;
        EXPECT_EQ(l->text(), e.caption);
    }
    const Expected buttons[] = {
        {"Btn_close", "閉　じ　る"},
        {"Btn_Naiyo_CX", "介護記録の訂正"},
        {"Btn_NAME_CX", "介護記録利用者名の訂正"},
        {"Btn_Ryuui", "留意事項の訂正・削除"},
        {"Btn_Case_Dell", "介護記録の削除"},
        {"Btn_Gest_Group", "利用者のグループ分け"},
        {"Btn_Gest_Dell", "利用者の非表示・削除"},
        {"Btn_Yuukou", "有効期限の確認"},
        {"Btn_Yuukou_Chenge", "有効期限の訂正"},
        {"Btn_Group_Name", "グループ名"},
        {"Btn_Redar", "リーダー・責任者名変更"},
        {"Btn_Staff_Mente", "職員の追加・削除"},
        {"Btn_Maneger_Mente", "責任者の追加・削除"},
        {"Btn_Ishi", "医師情報の追加訂正"},
        {"Btn_K_Man", "ケアマネの追加訂正"},
        {"Btn_Master_File", "マスターファイル"},
        {"Btn_Teikei_Bunn", "定型文のメンテナンス"},
        {"Btn_Pass", "パスワードの設定"},
        {"Btn_Teikei", "介護記録定型文作成"},
        {"Btn_Gest_FULL_Dell", "利用者の完全削除"},
    };
    for (const Expected& e : buttons) {
        auto* b = menu.findChild<QPushButton*>(e.name);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->text(), e.caption);
    }
    EXPECT_TRUE(menu.Btn_close->isEnabled());
    // Eight spare buttons stay captionless and disabled.
    for (const char* name : {"Btn_Kurashi_sel", "Button9", "Button10", "Button3", "Btn_Kurashi", "Btn_BakUp",
                             "Button13", "Button11"}) {
        auto* b = menu.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->text().isEmpty()) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
    }
    // Every button except close has the fixed 185 by 41 size.
    for (QPushButton* b : menu.findChildren<QPushButton*>()) {
        if (b == menu.Btn_close)
            continue;
        EXPECT_EQ(b->size(), QSize(185, 41)) << b->objectName().toStdString();
    }
}

TEST_F(MainMenuTest, ShowingFocusesCloseAndCloseEndsTheMenu) {
    TMainF menu(*dm);
    menu.show();
    // Focus is only given to a window that is active, so the menu is made active before checking
    // it.
    QApplication::setActiveWindow(&menu);
    EXPECT_TRUE(menu.Btn_close->hasFocus());
    QTest::mouseClick(menu.Btn_close, Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(MainMenuTest, PickerFirstClearsTheResidentAndReportsTheChoice) {
    insertResident(7, "山田", "ﾔﾏﾀﾞ");
    TMainF menu(*dm);
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1_Name, dravol::CurrentNameCode,
                            forms::TName_GF::Variant::Dravol, &menu);
    dravol::Name_GF = &picker;

    // Cancelled: nothing chosen, also after an earlier choice.
    dravol::CurrentNameCode = 7;
    // modal.then queues what the next modal picker does; cancelling resets CurrentNameCode from 7
    // to 0.
    modal.then(as<forms::TName_GF>([](forms::TName_GF* f) { f->Btn_CanselClick(); }));
    EXPECT_FALSE(menu.PickResident());
    EXPECT_EQ(dravol::CurrentNameCode, 0);

    modal.then(as<forms::TName_GF>([](forms::TName_GF* f) {
        // Only resident 7 was inserted, so the list holds one row.
        ASSERT_EQ(f->ListBox1->count(), 1);
        f->ListBox1->setCurrentRow(0);
        f->Btn_NAMESelect_Click();
    }));
    EXPECT_TRUE(menu.PickResident());
    EXPECT_EQ(dravol::CurrentNameCode, 7);
    // Cleared because picker is destroyed when the test ends while the global would still point at
    // it.
    dravol::Name_GF = nullptr;
}

TEST_F(MainMenuTest, BuiltScreensOpenFromTheirButtons) {
    TMainF menu(*dm);
    const std::pair<QPushButton*, const char*> screens[] = {
        {menu.Btn_Gest_Group, "dravol::TGest_Group"},
        {menu.Btn_Gest_Dell, "dravol::TGest_Dell"},
        {menu.Btn_Group_Name, "dravol::TGroup_Name"},
        {menu.Btn_Gest_FULL_Dell, "dravol::TDell_Form"},
        {menu.Btn_Naiyo_CX, "forms::TNaiyo_TeiseF"},
        {menu.Btn_NAME_CX, "dravol::TCase_Name_Cxx"},
        {menu.Btn_Ryuui, "dravol::TCyuui_TeiseiF"},
        {menu.Btn_Master_File, "dravol::TMasterMenteF"},
        {menu.Btn_Teikei_Bunn, "dravol::TTeikei_Mente_F"},
        {menu.Btn_Teikei, "dravol::TCase_TeikeiF"},
    };
    QStringList expected;
    for (const auto& [button, form] : screens) {
        EXPECT_TRUE(button->isEnabled()) << form;
        QTest::mouseClick(button, Qt::LeftButton);
        expected << form;
    }
    // Every click must show its form in click order, with no box along the way.
    EXPECT_EQ(modal.shown(), expected);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(MainMenuTest, StaffButtonsSetManagerMode) {
    TMainF menu(*dm);
    // The manager button sets ManagerMode to 1 and the staff button sets it back to 0.
    menu.Btn_Maneger_MenteClick();
    EXPECT_EQ(dravol::ManagerMode, 1);
    menu.Btn_Staff_MenteClick();
    EXPECT_EQ(dravol::ManagerMode, 0);
}

} // namespace
