// The three expiry views of Quenbar: the care-insurance grid (who is listed, colours on a pinned
// clock, both orders, the correction from a double-click), the other certificates' six lists, and
// the older four lists with their correction and print.
#include "QuenbarFixture.h"

#include "insurance/THoken_etcF.h"
#include "insurance/TKaigoF.h"
#include "insurance/TMainF.h"
#include "insurance/TShowF.h"
#include "insurance/TY_ChangeF.h"
#include "insurance/TY_KigenF.h"
#include "platform/report/PageModel.h"
#include "platform/report/Preview.h"
#include "platform/ui/Colors.h"

using platform::ui::as;
using quenbar::THoken_etcF;
using quenbar::TKaigoF;

namespace {

namespace colors = platform::ui::colors;

// Each test runs on a clock pinned to 令和08年12月14日 with the certificate tables and the run forms in
// place. A test queues its modal scripts first, then clicks a main-form button. Each script runs
// while its form is shown modally.
class ExpiryViewsTest : public QuenbarTest {
protected:
    // The base SetUp must come first: it resets the program variables and creates dm, which
    // makeTables and makeRunForms both use.
    void SetUp() override {
        QuenbarTest::SetUp();
        // 令和08年12月14日: next month 令和09年01月, then 02月, then 03月.
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        // The clock is pinned before the tables and forms are made, so everything built at start
        // sees this date. The fixture's TearDown unpins it.
        makeTables();
        makeRunForms();
    }

    // Residents of the home whose expiries fall before and into the next three months.
    void addHomeResidents() {
        insertResident(1, "青木　花子", "ｱｵｷ", 2, "K1", "令和09年01月01日"); // next month
        insertResident(2, "井上　次郎", "ｲﾉｳｴ", 0, "K2", "令和08年12月31日"); // this month
        insertResident(3, "上田　三郎", "ｳｴﾀﾞ", 5, "K3", "令和09年02月01日"); // the month after
        insertResident(4, "江藤　四郎", "ｴﾄｳ", 1, "K4", "令和09年03月01日");  // later
        insertResident(5, "小川　五郎", "ｵｶﾞﾜ", 3, "K5", "");                 // empty: expired
        insertResident(6, "加藤　六子", "ｶﾄｳ", 4, "K6", "平成31年04月30日");   // an older era
        insertResident(7, "木村　七海", "ｷﾑﾗ", 4, "K7");
        // Resident 7's expiry is NULL, while resident 5's is the empty text, so the list holds
        // both kinds. The by-expiry order puts 7 before 5.
        execName("update NAME set WEL_END_DATE = null where NAME_CODE = 7");
        // Not listed: hidden, not in the home, no JYOHOU row, a care level without a YOUKAIGO row.
        insertResident(8, "久保　八郎", "ｸﾎﾞ");
        // insertResident always stores NAMEYN 1, so hiding resident 8 needs this separate update.
        execName("update NAME set NAMEYN = 0 where NAME_CODE = 8");
        // Resident 9 has INTOKUYO 0 and keeps OUTKAIGO at its default 0, so it belongs to no
        // service of the home.
        insertResident(9, "剣持　九", "ｹﾝﾓﾁ", 2, "K9", "令和09年01月01日", 0);
        insertResident(10, "小林　十", "ｺﾊﾞﾔｼ");
        execName("delete from JYOHOU where NAME_CODE = 10");
        // Resident 11 is otherwise shown and in the home with a default expiry, so only its care
        // level keeps it off the list.
        insertResident(11, "佐藤　十一", "ｻﾄｳ", 9);
    }

    // Returns a NAME column of one resident as text; NULL reads as an empty string. The column
    // name is spliced into the SQL, so callers pass fixed column names.
    QString stored(int code, const char* column) {
        return scalar(QString("select %1 from NAME where NAME_CODE = :c").arg(column), {{"c", code}}).toString();
    }
};

// ---- 介護保険有効期限 ---------------------------------------------------------------------------

TEST_F(ExpiryViewsTest, CareExpiryListsTheHomeResidentsWithACareLevel) {
    addHomeResidents();
    // The script is queued before the main form exists. It runs when Btn_kaigo opens TKaigoF
    // modally, and the pending check at the end proves it ran.
    modal.then(as<TKaigoF>([](TKaigoF* f) {
        EXPECT_EQ(f->windowTitle(), "介護保険有効期限");
        EXPECT_EQ(f->size(), QSize(560, 640));
        EXPECT_TRUE(f->R_Bton1->isChecked());
        EXPECT_EQ(f->R_Bton1->text(), "期限順（古い日付から）");
        EXPECT_EQ(f->Label4->text(), "緑字：再来月が有効期限");
        EXPECT_EQ(f->DBGrid1->columnTitle(0), "CODE");
        EXPECT_EQ(f->DBGrid1->columnTitle(3), "要介護度");
        // By expiry as texts: NULL, the empty text, 平成, then 令和.
        EXPECT_EQ(column(f->DBGrid1, 0), QStringList({"7", "5", "6", "2", "1", "3", "4"}));
        // The level column shows a label rather than the stored code. Row 4 by expiry is resident
        // 1, which stores 2 and shows 要介護３.
        EXPECT_EQ(f->DBGrid1->cellText(4, 3), "要介護３");
        f->R_Bton2->click();
        EXPECT_EQ(column(f->DBGrid1, 1),
                  QStringList({"青木　花子", "井上　次郎", "上田　三郎", "江藤　四郎", "小川　五郎", "加藤　六子",
                               "木村　七海"}));

        // Colours of the expiry column, in name order.
        const std::optional<QColor> expected[] = {colors::Blue,  colors::Red, colors::Green, std::nullopt,
                                                  colors::Red,   colors::Red, std::nullopt};
        // In name order the rows are residents 1 to 7. Resident 1 (令和09年01月) is blue, 2 (令和08年12月)
        // is red, and 3 (令和09年02月) is green. Resident 4 (令和09年03月) has no colour. Resident 5
        // (empty) and 6 (平成) are red. Resident 7 (NULL) has no colour.
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(f->DBGrid1->cellForeground(r, 2), expected[r]) << r;
            EXPECT_EQ(f->DBGrid1->cellBold(r, 2), expected[r].has_value()) << r;
            // Only the expiry column is coloured; the name column keeps the grid's default in
            // every row.
            EXPECT_EQ(f->DBGrid1->cellForeground(r, 1), std::nullopt) << r;
        }
    }));
    quenbar::TMainF mainF(*dm);
    click(mainF.Btn_kaigo);
    EXPECT_EQ(modal.pending(), 0u);
}

TEST_F(ExpiryViewsTest, CareExpiryCorrectionStoresTheDateAndLevelAndReopensTheList) {
    addHomeResidents();
    modal.then(as<TKaigoF>([this](TKaigoF* f) {
        f->R_Bton2->click();
        // The correction dialog opens modally from inside the grid's double-click handler, so its
        // script must be queued before the double-click.
        modal.then(as<quenbar::TY_ChangeF>([](quenbar::TY_ChangeF* c) {
            EXPECT_EQ(c->Edit_Name->text(), "上田　三郎");
            EXPECT_EQ(c->Edit_New_Nenn->text(), "09"); // starts from the old expiry
            c->Edit_New_Nenn->setText("10");
            c->Edit_New_Tuki->setText("3");
            c->Edit_New_Hi->setText("31");
            c->ComboBox1->setCurrentIndex(1);
            click(c->Btn_OK);
        }));
        // In name order, row 2 is resident 3, 上田.
        doubleClickRow(f->DBGrid1, 2);
        EXPECT_EQ(modal.pending(), 0u);
        // By name the list returns to the row it stood on, with the new values.
        EXPECT_EQ(f->IBSQL.recNo(), 3);
        EXPECT_EQ(f->DBGrid1->cellText(2, 2), "令和10年03月31日");
        EXPECT_EQ(f->DBGrid1->cellText(2, 3), "要介護４");

        // By date it starts at the top again.
        f->R_Bton1->click();
        modal.then(as<quenbar::TY_ChangeF>([](quenbar::TY_ChangeF* c) { click(c->Btn_Close); }));
        // After the correction, resident 3 moves to the end of the date order (7, 5, 6, 2, 1, 4,
        // 3). Row 3 is therefore resident 2; closing its dialog still leaves CurrentNameCode at 2.
        doubleClickRow(f->DBGrid1, 3);
        EXPECT_EQ(f->IBSQL.recNo(), 1);
    }));
    quenbar::TMainF mainF(*dm);
    click(mainF.Btn_kaigo);
    EXPECT_EQ(quenbar::CurrentNameCode, 2);
    EXPECT_EQ(stored(3, "WEL_END_DATE"), "令和10年03月31日");
    // count returns the scalar as an int, so this checks the stored level code itself, not a
    // number of rows.
    EXPECT_EQ(count("select KAOGODO_CODE from JYOHOU where NAME_CODE = 3"), 1);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

// With no residents the grid has no rows. A double-click inside its empty area must open no
// correction dialog.
TEST_F(ExpiryViewsTest, DoubleClickOnAnEmptyCareExpiryGridOpensNothing) {
    modal.then(as<TKaigoF>([](TKaigoF* f) {
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
        QTest::mouseDClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    }));
    quenbar::TMainF mainF(*dm);
    click(mainF.Btn_kaigo);
    // Only the expiry view itself was shown modally.
    EXPECT_EQ(modal.shown(), QStringList({"quenbar::TKaigoF"}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

// ---- その他保険関連 -----------------------------------------------------------------------------

struct OtherCase {
    // One case for each certificate list and each order. The fourth column holds a stage label or
    // a ratio, depending on the certificate.
    const char* name;
    // A pointer to the radio button that selects the certificate, applied to the form inside the
    // script.
    QRadioButton* THoken_etcF::*certificate;
    bool byName;
    const char* title;
    QStringList codes;
    QStringList fourth; // the fourth column's texts
    const char* fourthTitle;
};

// Gives googletest the case's name for its failure output.
void PrintTo(const OtherCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the pinned clock, tables and run forms of the expiry fixture.
class OtherCertificatesTest : public ExpiryViewsTest, public ::testing::WithParamInterface<OtherCase> {
protected:
    void addCertificates() {
        insertResident(1, "青木　花子", "ｱｵｷ");
        insertResident(2, "井上　次郎", "ｲﾉｳｴ");
        insertResident(3, "上田　三郎", "ｳｴﾀﾞ");
        insertResident(4, "江藤　四郎", "ｴﾄｳ");
        // Resident 4's certificate row carries flags for two lists but must appear in neither,
        // because the resident is hidden.
        execName("update NAME set NAMEYN = 0 where NAME_CODE = 4");
        // 青木's registration was removed: still listed. 江藤 is hidden: not listed.
        insertCertificate(1, "青木　花子", "ｱｵｷ", 2,
                          {{"X_K_GENDO", 1}, {"X_K_DANKAI", 3}, {"X_K_D_E_DAY", "令和09年05月01日"},
                           {"X_K_F_GENMEN", 1}, {"X_K_F_WARIAI", 30}, {"X_K_F_E_DAY", "令和08年12月31日"}},
                          0);
        // Stage labels are not the stored numbers: stage 0 here shows 第四段階, while 青木's stage 3
        // shows 第一段階.
        insertCertificate(2, "井上　次郎", "ｲﾉｳｴ", 2,
                          {{"X_K_GENDO", 1}, {"X_K_DANKAI", 0}, {"X_K_D_E_DAY", "令和08年12月01日"},
                           {"X_K_GENMEN", 1}, {"X_K_G_WARIAI", 50}, {"X_K_G_E_DAY", "令和09年01月01日"}});
        // A burden limit without a stage: in neither 限度額 list.
        insertCertificate(3, "上田　三郎", "ｳｴﾀﾞ", 2,
                          {{"X_K_GENDO", 1}, {"X_K_D_E_DAY", "令和09年02月01日"}, {"X_K_GENMEN", 1},
                           {"X_K_G_WARIAI", 20}, {"X_K_G_E_DAY", "令和08年06月30日"}});
        // This row sets X_K_F_GENMEN, the same flag as 青木's row, yet only 青木 is in the 軽減 list.
        insertCertificate(4, "江藤　四郎", "ｴﾄｳ", 2,
                          {{"X_K_GENDO", 1}, {"X_K_DANKAI", 1}, {"X_K_GENMEN", 1}, {"X_K_F_GENMEN", 1}});
    }
};

TEST_P(OtherCertificatesTest, ListsTheCertificateInItsOrder) {
    const OtherCase& c = GetParam();
    addCertificates();
    modal.then(as<THoken_etcF>([&](THoken_etcF* f) {
        (f->*c.certificate)->click();
        (c.byName ? f->R_Btn_X1 : f->R_Btn_X2)->click();
        EXPECT_EQ(f->Label_Hyoudai->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(column(f->DBGrid1, 0), c.codes);
        EXPECT_EQ(column(f->DBGrid1, 3), c.fourth);
        const QStringList titles{f->DBGrid1->columnTitle(0), f->DBGrid1->columnTitle(1), f->DBGrid1->columnTitle(2),
                                 f->DBGrid1->columnTitle(3)};
        EXPECT_EQ(titles, QStringList({"コード", "名前", "有効期限", QString::fromUtf8(c.fourthTitle)}));
        // Red and bold below the first day of next month, in the expiry column only.
        for (int r = 0; r < f->DBGrid1->rowCount(); ++r) {
            // All expiries here are 令和 dates with zero-padded fields, so comparing texts gives
            // date order. For example, 令和08年12月31日 is due and 令和09年01月01日 is not.
            const bool due = f->DBGrid1->cellText(r, 2) < "令和09年01月01日";
            EXPECT_EQ(f->DBGrid1->cellForeground(r, 2), due ? colors::Red : colors::Black) << r;
            EXPECT_EQ(f->DBGrid1->cellBold(r, 2), due) << r;
            EXPECT_EQ(f->DBGrid1->cellForeground(r, 1), colors::Black) << r;
        }
    }));
    quenbar::TMainF mainF(*dm);
    click(mainF.Btn_Hoken_Etc);
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

// By date, resident 2 (令和08年12月01日) comes before resident 1 (令和09年05月01日) in the 限度額 lists. In the
// 減額 lists, resident 3 (令和08年06月30日) comes before resident 2 (令和09年01月01日).
INSTANTIATE_TEST_SUITE_P(
    Lists, OtherCertificatesTest,
    ::testing::Values(
        OtherCase{"gendo_by_name", &THoken_etcF::R_Bton1, true, "介護保険特定負担限度額認定書", {"1", "2"},
                  {"第一段階", "第四段階"}, "段階"},
        OtherCase{"gendo_by_date", &THoken_etcF::R_Bton1, false, "介護保険特定負担限度額認定書", {"2", "1"},
                  {"第四段階", "第一段階"}, "段階"},
        OtherCase{"genmen_by_name", &THoken_etcF::R_Bton2, true, "介護保険利用者負担額減額・免除等認定書", {"2", "3"},
                  {"50", "20"}, "割合"},
        OtherCase{"genmen_by_date", &THoken_etcF::R_Bton2, false, "介護保険利用者負担額減額・免除等認定書",
                  {"3", "2"}, {"20", "50"}, "割合"},
        OtherCase{"keigen_by_name", &THoken_etcF::R_Bton3, true, "社会福祉法人等利用者負担軽減確認証", {"1"}, {"30"},
                  "割合"},
        OtherCase{"keigen_by_date", &THoken_etcF::R_Bton3, false, "社会福祉法人等利用者負担軽減確認証", {"1"}, {"30"},
                  "割合"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OtherCertificatesTest, OpensOnTheBurdenLimitInTheCheckedOrder) {
    addCertificates();
    modal.then(as<THoken_etcF>([](THoken_etcF* f) {
        EXPECT_EQ(f->windowTitle(), "各種保険有効期限");
        EXPECT_TRUE(f->R_Bton1->isChecked());
        EXPECT_TRUE(f->R_Btn_X1->isChecked());
        EXPECT_EQ(column(f->DBGrid1, 0), QStringList({"1", "2"})); // by name, as the radio says
        // The last three certificate radios are shown but disabled.
        for (QRadioButton* off : {f->R_Bton4, f->R_Bton5, f->R_Bton6})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        EXPECT_EQ(f->R_Bton6->text(), "障害");
        EXPECT_EQ(f->Label2->text(), "赤字：今月が有効期限");
    }));
    quenbar::TMainF mainF(*dm);
    click(mainF.Btn_Hoken_Etc);
    EXPECT_EQ(modal.pending(), 0u);
}

// ---- 介護保険有効期限（旧） -------------------------------------------------------------------

TEST_F(ExpiryViewsTest, OlderListsCorrectTheLinesResidentAndPrintBesideTheFullPrint) {
    addHomeResidents();
    // Resident 12 shares resident 1's name, but has its own number and an expiry this month.
    insertResident(12, "青木　花子", "ｱｵｷ", 2, "K12", "令和08年12月20日"); // the same name as resident 1
    std::vector<platform::report::Pages> previews;
    // The hook records each preview's pages instead of showing it, so both prints can be checked
    // after the forms close.
    platform::report::hooks().showPreview = [&](platform::report::PreviewDialog& d) { previews.push_back(d.pages()); };
    modal.then(as<quenbar::TY_KigenF>([this](quenbar::TY_KigenF* f) {
        EXPECT_EQ(f->objectName(), "Y_KigenF");
        ASSERT_EQ(f->ListBox_A->count(), 2);
        // A line shows the expiry, the insurance number and the name, separated by colons.
        EXPECT_EQ(f->ListBox_A->item(1)->text(), "令和08年12月20日  :  K12  :  青木　花子");
        modal.then(as<forms::TYukouChangeF>([](forms::TYukouChangeF* c) {
            EXPECT_EQ(c->objectName(), "Y_ChangeF");
            EXPECT_EQ(c->Edit_K_No->text(), "K12"); // the line's resident, not the other of that name
            click(c->Btn_No);                      // キャンセル leaves
        }));
        // Click before double-clicking, so the line is selected as it would be for a user.
        const QPoint at = f->ListBox_A->visualItemRect(f->ListBox_A->item(1)).center();
        QTest::mouseClick(f->ListBox_A->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f->ListBox_A->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(modal.pending(), 0u);
        // Btn_0 makes the one preview checked after the view closes.
        click(f->Btn_0);
    }));
    quenbar::TMainF mainF(*dm);
    click(mainF.Btn_K_Yuukou_Old);
    // Opening the correction sets the current resident to 12, even though it was cancelled.
    EXPECT_EQ(quenbar::CurrentNameCode, 12);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(platform::report::dumpPages(previews[0]).contains("\"有効期限が　今月　の利用者\""));

    // The report form made at start still prints the overview afterwards.
    insertCertificate(1, "青木　花子", "ｱｵｷ", 2);
    modal.then(as<quenbar::TShowF>([](quenbar::TShowF* f) { click(f->Btn_Prn_All); }));
    click(mainF.Btn_W_Show);
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_TRUE(platform::report::dumpPages(previews[1]).contains("\"介護保険番号\""));
    EXPECT_TRUE(platform::report::dumpPages(previews[1]).contains("\"青木　花子\""));
    // The hook captures the local previews vector, so it must not outlive this test.
    platform::report::resetHooks();
}

} // namespace
