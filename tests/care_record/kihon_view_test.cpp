// The basic-information view: its state after construction, the full load of a resident, the age
// across a birthday, the services, the clearing between residents, the photo fallbacks, the print
// gating and the menu's button.
#include "KihonFixture.h"

#include "store/BasicInfoReads.h"
#include "care_record/TDataInF.h"
#include "care_record/TKihonF.h"
#include "forms/TName_GF.h"
#include "care_record/TPrnKihon.h"
#include "platform/ui/Colors.h"

#include <QListWidget>

using platform::ui::as;
using tolvek::TKihonF;

namespace {

class KihonViewTest : public KihonTest {
protected:
    void SetUp() override {
        KihonTest::SetUp();
        addDoctor(1, "佐藤医師", "中央病院");
        addCareManager(1, "田中ケアマネ", "ひまわり事業所");
        tolvek::CurrentNameCode = 1;
        tolvek::RunMode = "QZ";
    }
    // Queues fn for the modal TKihonF and then shows a fresh form. Assertions written after
    // showing() run once the modal call has returned.
    void showing(const std::function<void(TKihonF*)>& fn) {
        modal.then(as<TKihonF>(fn));
        platform::ui::showModal(new TKihonF(*dm), nullptr);
    }
    // Looks the name up first as a line edit and then as a plain-text memo. A name that is neither
    // records a test failure and yields an empty string, so a renamed control fails the test
    // instead of crashing it.
    static QString text(TKihonF* f, const char* name) {
        if (QLineEdit* e = f->edit(name))
            return e->text();
        if (QPlainTextEdit* m = f->memo(name))
            return m->toPlainText();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // Another resident through "他の利用者の選択", without a picker: the view reloads CurrentNameCode.
    static void reload(TKihonF* f, int code) {
        // The global has to change before the click, because the button reloads whatever
        // CurrentNameCode holds.
        tolvek::CurrentNameCode = code;
        QTest::mouseClick(f->Btn_Select, Qt::LeftButton);
    }
};

TEST_F(KihonViewTest, StateAfterConstruction) {
    TKihonF f(*dm);
    EXPECT_EQ(f.objectName(), "KihonF");
    EXPECT_EQ(f.windowTitle(), "利用者基本情報");
    EXPECT_EQ(f.size(), QSize(960, 720));
    EXPECT_EQ(f.Label55->text(), "利用者基本情報");
    EXPECT_EQ(f.Btn_Select->text(), "他の利用者の選択");
    EXPECT_EQ(f.Btn_Prn->text(), "印　刷");
    EXPECT_EQ(f.Button1->text(), "訂　正");
    EXPECT_EQ(f.Btn_Close->text(), "閉　じ　る");
    // This placeholder shows until a resident is loaded.
    EXPECT_EQ(f.Label_CODE->text(), "-----");
    // The service buttons are checked on this disabled panel in the services test.
    EXPECT_FALSE(f.Panel3->isEnabled());
    EXPECT_TRUE(f.Edit114->isHidden());
    // The view spells the second service ショートスティ, while the printed report spells it ショートステイ. Each
    // test pins its own spelling.
    const QStringList services{"特養入所", "ショートスティ", "ディサービス", "グループホーム"};
    const platform::ui::SpeedButton* buttons[] = {f.SpeedButton1, f.SpeedButton2, f.SpeedButton3,
                                                  f.SpeedButton4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->text(), services[i]);
        // The group indices run from 1 to 4, one per button.
        EXPECT_EQ(buttons[i]->groupIndex(), i + 1);
    }
    const QStringList tabs{"生活状況", "身体状況", "健康状況", "介護の状況",
                           "備　考",   "家族情報", "医師情報", "ケアマネ情報"};
    ASSERT_EQ(f.PageControl1->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.PageControl1->tabText(i), tabs[i]);
        EXPECT_EQ(f.PageControl1->widget(i)->objectName(), QString("TabSheet%1").arg(i + 1));
    }
    // This is a sample of edits from the header and several tabs. All of them are read-only, and
    // changes go through the correction button instead.
    for (const char* name : {"Edit101", "Edit105", "Edit115", "Edit_A01", "Edit_A17", "Edit_B24", "Edit_C20",
                             "Edit_D01", "Edit_E17", "Edit_G17", "Edit_H08"}) {
        ASSERT_NE(f.edit(name), nullptr) << name;
        EXPECT_TRUE(f.edit(name)->isReadOnly()) << name;
    }
    for (const char* name : {"Memo_A01", "Memo_A02", "Memo_C01", "Memo_C02", "Memo_C03", "Memo_D01",
                             "Memo_D02", "Memo_F01", "Memo_E01", "Memo_E02", "Memo_G01", "Memo_H01"})
        EXPECT_NE(f.memo(name), nullptr) << name;
    EXPECT_EQ(f.Image1->size(), QSize(321, 241));
    EXPECT_EQ(f.Image1->objectName(), "Image1");
}

// The addNote arguments are the note number, the resident, the date, the text and the status. Note
// 2 is marked 最新, so it is the one shown, and its CRLF pairs become plain line breaks in the memo.
TEST_F(KihonViewTest, ShowsEveryPartOfTheResident) {
    addBasicInfo({.photo = defaultPhoto()});
    addNote(1, 1, "2026/02/01", "古い留意事項", "履歴");
    addNote(2, 1, "2026/03/01", "転倒に注意\r\n夜間は見守り\r\n", "最新");
    showing([&](TKihonF* f) {
        EXPECT_EQ(f->Label_CODE->text(), "1");
        // Edit105 reads 90 because Showa 10 is 1935. The fixture's current date must therefore
        // fall on or after 20 May 2025 and before 20 May 2026. Era dates appear as stored, with
        // Edit107 zero-padded and Edit104 not.
        const std::pair<const char*, QString> expected[] = {
            {"Edit101", "青木　花子"},
            {"Edit102", "ｱｵｷ ﾊﾅｺ"},
            {"Edit103", "女性"},
            {"Edit104", "昭和10年5月20日"},
            {"Edit105", "90"},
            {"Edit106", "0012345678"},
            {"Edit107", "令和08年03月31日"},
            {"Edit108", "要介護３"},
            {"Edit109", "札幌市"},
            {"Edit110", "HOKENあり"},
            {"Edit111", "NENKINあり"},
            {"Edit113", "2026/03/01"},
            {"Edit115", "令和02年04月01日"},
            {"Edit_A01", "IDOあり"},
            {"Edit_A11", "杖"},
            {"Edit_A06", "HAISETUあり"},
            {"Edit_A17", "機械浴"},
            {"Edit_B01", "CHIHOUあり"},
            {"Edit_B11", "物忘れ"},
            {"Edit_B02", "徘徊"},
            {"Edit_B03", "軽度"},
            {"Edit_B04", "SEISHINNあり"},
            {"Edit_B14", "穏やか"},
            {"Edit_B05", "MEあり"},
            {"Edit_B15", "眼鏡"},
            {"Edit_B21", "130/80"},
            {"Edit_B23", "36.2"},
            {"Edit_B22", "150"},
            {"Edit_B24", "45"},
            {"Edit_C01", "KANSENあり"},
            {"Edit_C12", "左半身"},
            {"Edit_C03", "ARERUGIあり"},
            {"Edit_C13", "卵"},
            {"Edit_C10", "KUCHあり"},
            {"Edit_C20", "毎食後"},
            {"Memo_A01", "日中は居間\n"},
            {"Memo_A02", "長女と同居\n"},
            {"Memo_C01", "高血圧\n"},
            {"Memo_C03", "服薬管理\n"},
            {"Memo_D01", "車椅子で移動\n食事は自立\n"},
            {"Memo_F01", "趣味は俳句\n"},
            {"Edit_D01", "2026/03/01"},
            {"Memo_D02", "転倒に注意\n夜間は見守り\n"},
            {"Edit_E01", "青木　一郎"},
            {"Edit_E03", "長男"},
            {"Edit_E02", "060-0010"},
            {"Edit_E05", "西1条"},
            {"Edit_E07", "090-1111-1111"},
            {"Memo_E02", "週末"},
            {"Edit_E17", "090-2222-2222"},
            {"Edit_G01", "佐藤医師"},
            {"Edit_G03", "札幌市北区"},
            {"Edit_G11", "中央病院"},
            {"Edit_G12", "060-0001"},
            {"Edit_G17", "011-111-3333"},
            {"Memo_G01", "往診は火曜"},
            {"Edit_H01", "ひまわり事業所"},
            {"Edit_H02", "田中ケアマネ"},
            {"Edit_H08", "011-333-3333"},
            {"Memo_H01", "月末訪問"},
        };
        for (const auto& [name, value] : expected)
            EXPECT_EQ(text(f, name), value) << name;
        // The stored photo loads, so the image is not null.
        EXPECT_FALSE(f->Image1->image().isNull());
        EXPECT_TRUE(f->Btn_Prn->isEnabled());
        EXPECT_EQ(f->PageControl1->currentIndex(), 0);
        // After loading, the focus rests on the close button.
        EXPECT_EQ(f->focusWidget(), f->Btn_Close);
        QTest::mouseClick(f->Btn_Close, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    // Closing the view resets the selected resident to 0.
    EXPECT_EQ(tolvek::CurrentNameCode, 0);
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

TEST_F(KihonViewTest, AgeInFullYearsTurnsOnTheBirthday) {
    // For the Showa 10 birth (1935), 2009 gives 74 from 20 May onwards and 73 before it. Taisho 3
    // (1914) gives 112 by 10 March 2026, and Meiji 45 (1912) turns 114 on its birthday. Showa 64
    // (1989) gives 36 on the day before its birthday. An impossible month, 30 February, and an
    // empty birth date all leave the age blank.
    const struct {
        QString birth;
        QDate today;
        QString age;
    } cases[] = {
        {"昭和10年5月20日", {2009, 5, 19}, "73"},
        {"昭和10年5月20日", {2009, 5, 20}, "74"},
        {"昭和10年5月20日", {2009, 12, 31}, "74"},
        {"昭和10年5月20日", {2009, 4, 30}, "73"},
        {"昭和10年05月20日", {2009, 5, 20}, "74"},
        {"大正3年1月1日", {2026, 3, 10}, "112"},
        {"明治45年7月29日", {2026, 7, 29}, "114"},
        {"昭和64年1月7日", {2026, 1, 6}, "36"},
        {"昭和10年13月1日", {2026, 3, 10}, ""},
        {"昭和10年2月30日", {2026, 3, 10}, ""},
        {"", {2026, 3, 10}, ""},
    };
    int code = 1;
    for (const auto& c : cases)
        addBasicInfo({.code = code++, .birth = c.birth});
    showing([&](TKihonF* f) {
        int code = 1;
        for (const auto& c : cases) {
            // The clock is set before each reload because the age is worked out anew from the
            // current date on every load.
            platform::calendar::setNow(QDateTime(c.today, QTime(8, 0)));
            reload(f, code++);
            EXPECT_EQ(f->Edit105->text(), c.age)
                << c.birth.toStdString() << " on " << c.today.toString().toStdString();
            // The birth date is shown verbatim even when the age cannot be computed from it.
            EXPECT_EQ(f->Edit104->text(), c.birth);
        }
    });
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

TEST_F(KihonViewTest, ServicesInUseStayUpInBlackBold) {
    const struct {
        // Each case lists which of the four buttons should stand up. OUTKAIGO drives the fourth
        // button, and OUTKANGO drives none of them.
        int tokuyo, shortStay, days, kaigo, kango;
        bool up[4];
    } cases[] = {
        {1, 0, 0, 0, 0, {true, false, false, false}},
        {0, 0, 0, 1, 0, {false, false, false, true}},  // OUTKAIGO is the group home here
        {0, 0, 0, 0, 1, {false, false, false, false}}, // OUTKANGO shows nowhere
        {0, 1, 1, 0, 0, {false, true, true, false}},
    };
    int code = 1;
    for (const auto& c : cases)
        addBasicInfo({.code = code++,
                      .tokuyo = c.tokuyo,
                      .shortStay = c.shortStay,
                      .days = c.days,
                      .kaigo = c.kaigo,
                      .kango = c.kango});
    // This resident takes the next code, 5. Its NULL columns must leave every button down, the
    // same as 0.
    addBasicInfo({.code = code, .tokuyo = QVariant(), .shortStay = QVariant()}); // NULL counts as 0
    showing([&](TKihonF* f) {
        platform::ui::SpeedButton* buttons[] = {f->SpeedButton1, f->SpeedButton2, f->SpeedButton3,
                                                f->SpeedButton4};
        auto check = [&](const bool(&up)[4], int code) {
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(testing::Message() << "resident " << code << " button " << i + 1);
                // The logic is inverted: a service in use is shown as a button that is not down,
                // and its font is bold.
                EXPECT_EQ(buttons[i]->downState(), !up[i]);
                EXPECT_EQ(buttons[i]->font().bold(), up[i]);
                // On the disabled panel, as drawn: black for a service in use.
                EXPECT_FALSE(buttons[i]->isEnabled());
                // The disabled palette is what is drawn, so a service in use must get black text
                // there and any other service gray.
                EXPECT_EQ(buttons[i]->palette().color(QPalette::Disabled, QPalette::ButtonText),
                          up[i] ? platform::ui::colors::Black : platform::ui::colors::Gray);
            }
        };
        int code = 1;
        for (const auto& c : cases) {
            reload(f, code);
            check(c.up, code++);
        }
        // After the loop, code is 5, the resident with NULL columns.
        reload(f, code);
        check({false, false, false, false}, code);
    });
}

// Nothing of one resident stays when the next one has no such rows: no doctor, care manager, note,
// family or details of the previous resident.
TEST_F(KihonViewTest, EveryLoadStartsEmpty) {
    addBasicInfo({.photo = defaultPhoto()});
    addNote(1, 1, "2026/03/01", "転倒に注意", "最新");
    addBasicInfo({.code = 2, .name = "井上　二郎", .jyohou = false, .jyohou2 = false, .fzip = false});
    addBasicInfo({.code = 3, .name = "上田　三郎", .doctor = QVariant(), .careManager = QVariant()});
    // A row with code 0 is no one's doctor or care manager.
    addDoctor(0, "ゼロ医師", "ゼロ病院");
    addCareManager(0, "ゼロケアマネ", "ゼロ事業所");
    showing([&](TKihonF* f) {
        // This first load fills the doctor, care manager and note, so that the following loads can
        // show they are cleared.
        EXPECT_EQ(f->edit("Edit_G01")->text(), "佐藤医師");
        EXPECT_EQ(f->edit("Edit_H02")->text(), "田中ケアマネ");
        EXPECT_EQ(f->memo("Memo_D02")->toPlainText(), "転倒に注意");

        reload(f, 2);
        EXPECT_EQ(f->Edit101->text(), "井上　二郎");
        EXPECT_EQ(f->Label_CODE->text(), "2");
        // For resident 2, every Edit_ field plus the care level and Edit113 must be empty, while
        // the header keeps resident 2's own name and code.
        for (QLineEdit* e : f->findChildren<QLineEdit*>()) {
            const QString name = e->objectName();
            if (name.startsWith("Edit_") || name == "Edit108" || name == "Edit113") {
                EXPECT_TRUE(e->text().isEmpty()) << name.toStdString();
            }
        }
        for (QPlainTextEdit* m : f->findChildren<QPlainTextEdit*>())
            EXPECT_TRUE(m->toPlainText().isEmpty()) << m->objectName().toStdString();
        // The kept doctor code falls back to store::NoContactCode rather than staying 1 from the
        // previous resident.
        EXPECT_EQ(f->ResidentDoctorCode, store::NoContactCode);

        // Resident 3 has a JYOHOU row, so the IDO field fills, yet the doctor and care manager
        // stay empty instead of showing the code-0 rows.
        reload(f, 3); // JYOHOU without doctor and care manager
        EXPECT_EQ(f->edit("Edit_A01")->text(), "IDOあり");
        EXPECT_TRUE(f->edit("Edit_G01")->text().isEmpty());
        EXPECT_TRUE(f->edit("Edit_G11")->text().isEmpty());
        EXPECT_TRUE(f->edit("Edit_H01")->text().isEmpty());
        EXPECT_TRUE(f->edit("Edit_H02")->text().isEmpty());

        reload(f, 99); // no resident at all
        // With no resident row, the code label still shows the requested code, while the name and
        // age are blank.
        EXPECT_EQ(f->Label_CODE->text(), "99");
        EXPECT_TRUE(f->Edit101->text().isEmpty());
        EXPECT_TRUE(f->Edit105->text().isEmpty());
        EXPECT_FALSE(f->SpeedButton1->downState());
    });
}

TEST_F(KihonViewTest, CodeWithoutMasterRowHidesOnlyThatRowsControls) {
    // The IDO code -1 matches no master row. That blanks every field read by the same query,
    // including the care level, insurance, pension, doctor and care manager.
    addBasicInfo({.idoCode = -1});
    showing([&](TKihonF* f) {
        for (const char* name : {"Edit108", "Edit110", "Edit111", "Edit113", "Edit_A01", "Edit_A11",
                                 "Edit_B01", "Edit_B21", "Edit_C01", "Edit_C12"})
            EXPECT_TRUE(f->edit(name)->text().isEmpty()) << name;
        // The kept codes do not change: no doctor, no care manager.
        EXPECT_TRUE(f->edit("Edit_G01")->text().isEmpty());
        EXPECT_TRUE(f->edit("Edit_H02")->text().isEmpty());
        // JYOHOU2 and the rest as usual.
        EXPECT_EQ(f->edit("Edit_B04")->text(), "SEISHINNあり");
        EXPECT_EQ(f->edit("Edit_C13")->text(), "卵");
        EXPECT_EQ(f->memo("Memo_D01")->toPlainText(), "車椅子で移動\n食事は自立\n");
        // The age comes from the birth date, so it is unaffected.
        EXPECT_EQ(f->Edit105->text(), "90");
    });
}

TEST_F(KihonViewTest, TheNewestCurrentNoteShows) {
    addBasicInfo({});
    // Note 4 is excluded by its 履歴 status, note 5 by its empty status and note 6 because it
    // belongs to another resident. Of notes 2 and 3 that remain, note 3 is the one expected, even
    // though its date is earlier.
    addNote(3, 1, "2026/03/05", "新しい方", "最新");
    addNote(2, 1, "2026/03/09", "番号の小さい方", "最新");
    addNote(4, 1, "2026/03/10", "履歴は出ない", "履歴");
    addNote(5, 1, "2026/03/10", "取り消し済み", QString());
    addNote(6, 2, "2026/03/10", "別の利用者", "最新");
    showing([&](TKihonF* f) {
        EXPECT_EQ(f->memo("Memo_D02")->toPlainText(), "新しい方");
        EXPECT_EQ(f->edit("Edit_D01")->text(), "2026/03/05");
    });
}

TEST_F(KihonViewTest, PhotoFallsBackToTheDefaultPicture) {
    // Bytes that are not an image and a resident with no PHOTO row both fall back to the default
    // picture file.
    addBasicInfo({.photo = QByteArray("no picture")});
    addBasicInfo({.code = 2}); // no PHOTO row
    addNote(1, 1, "2026/03/01", "転倒に注意", "最新");
    showing([&](TKihonF* f) {
        EXPECT_FALSE(f->Image1->image().isNull());
        reload(f, 2);
        EXPECT_FALSE(f->Image1->image().isNull());
        EXPECT_EQ(messages.count(), 0);

        // Without the default picture the view says so and still shows the rest.
        ASSERT_TRUE(QFile::remove(filePath("photo00.jpg")));
        reload(f, 1);
        EXPECT_TRUE(f->Image1->image().isNull());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.lastText().contains("photo00.jpg")) << messages.lastText().toStdString();
        EXPECT_EQ(f->edit("Edit_E01")->text(), "青木　一郎");
        EXPECT_EQ(f->edit("Edit_G01")->text(), "佐藤医師");
        EXPECT_EQ(f->memo("Memo_D02")->toPlainText(), "転倒に注意");
    });
}

TEST_F(KihonViewTest, PrintFollowsTheRunModeAndCorrectionNever) {
    addBasicInfo({});
    // Mode "KW" disables printing, while "QZ" and an empty mode enable it. Correction and
    // selection stay enabled in every mode.
    for (const auto& c : {std::pair<QString, bool>{"KW", false}, {"QZ", true}, {"", true}}) {
        const QString mode = c.first;
        const bool printable = c.second;
        tolvek::RunMode = mode;
        showing([&](TKihonF* f) {
            EXPECT_EQ(f->Btn_Prn->isEnabled(), printable) << mode.toStdString();
            EXPECT_TRUE(f->Button1->isEnabled());
            EXPECT_TRUE(f->Btn_Select->isEnabled());
        });
    }
}

TEST_F(KihonViewTest, PickerChoosesAnotherResidentAndCancellingReloadsTheSame) {
    addBasicInfo({});
    addBasicInfo({.code = 2, .name = "井上　二郎", .furigana = "ｲﾉｳｴ"});
    // The picker is registered as the global Name_GF, so Btn_Select and clicks into the name open
    // it instead of reloading directly.
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    tolvek::Name_GF = &picker;
    showing([&](TKihonF* f) {
        modal.then(as<forms::TName_GF>([](forms::TName_GF* p) {
            ASSERT_EQ(p->ListBox1->count(), 2);
            // Row 1 is the second of the two residents, code 2.
            p->ListBox1->setCurrentRow(1);
            QTest::mouseClick(p->Btn_Select, Qt::LeftButton);
        }));
        QTest::mouseClick(f->Edit101, Qt::LeftButton); // a click into the name chooses too
        EXPECT_EQ(f->Edit101->text(), "井上　二郎");
        EXPECT_EQ(tolvek::CurrentNameCode, 2);

        // Switching to tab 5 first shows that cancelling still reloads, because the view returns
        // to tab 0.
        f->PageControl1->setCurrentIndex(5);
        modal.then(as<forms::TName_GF>(
            [](forms::TName_GF* p) { QTest::mouseClick(p->Btn_Cansel, Qt::LeftButton); }));
        QTest::mouseClick(f->Btn_Select, Qt::LeftButton);
        EXPECT_EQ(f->Edit101->text(), "井上　二郎");
        EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    });
    tolvek::Name_GF = nullptr;
    // Zero pending means every queued handler was consumed by a modal.
    EXPECT_EQ(modal.pending(), 0u);
}

// Each load starts a new transaction: what another workstation committed meanwhile shows.
TEST_F(KihonViewTest, ReloadSeesWhatOthersCommitted) {
    addBasicInfo({});
    showing([&](TKihonF* f) {
        // A second Database on the same file with its own transaction stands in for the other
        // workstation.
        platform::db::Database other;
        other.setDatabaseName(dm->IBDB1_Name.databaseName());
        platform::db::Transaction tr;
        tr.setDefaultDatabase(&other);
        platform::db::Query q(&other, &tr);
        q.setSql("update NAME set HOKENSYA = \"小樽市\" where NAME_CODE = 1");
        q.execSql();
        tr.commit();
        reload(f, 1);
        EXPECT_EQ(f->Edit109->text(), "小樽市");
    });
}

// "訂　正" opens the correction of the shown resident; what it stored shows at once.
TEST_F(KihonViewTest, CorrectionOpensTheEntryFormAndTheViewShowsWhatItStored) {
    addBasicInfo({});
    // The global starts at 0 so the handler can check that the correction button sets it to 1.
    tolvek::BasicInfoEditMode = 0;
    showing([&](TKihonF* f) {
        modal.then(as<tolvek::TDataInF>([](tolvek::TDataInF* d) {
            EXPECT_EQ(tolvek::BasicInfoEditMode, 1);
            EXPECT_EQ(d->Edit_M_101->text(), "青木　花子");
            d->Edit_M_101->setText("青木　花代");
            d->PageControl1->setCurrentIndex(0);
            // Btn_Change stores the edited name and closes the entry form. The view then shows the
            // new name, the recomputed age and the doctor.
            QTest::mouseClick(d->Btn_Change, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible());
        }));
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(f->Edit101->text(), "青木　花代");
        EXPECT_EQ(f->Edit105->text(), "90");
        EXPECT_EQ(f->edit("Edit_G01")->text(), "佐藤医師");

        // Closed without storing: the same resident as before.
        modal.then(as<tolvek::TDataInF>([](tolvek::TDataInF* d) {
            d->Edit_M_101->setText("消える");
            d->PageControl1->setCurrentIndex(0);
            // Btn_Close discards the typed name, so the view keeps showing what was last stored.
            QTest::mouseClick(d->Btn_Close, Qt::LeftButton);
        }));
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        EXPECT_EQ(f->Edit101->text(), "青木　花代");
        EXPECT_EQ(tolvek::CurrentNameCode, 1);
    });
    // The view was shown once and the entry form twice.
    EXPECT_EQ(modal.shown(), QStringList({"tolvek::TKihonF", "tolvek::TDataInF", "tolvek::TDataInF"}));
    // Only the store raises a message; closing without storing raises none.
    EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
}

TEST_F(KihonViewTest, MenuOpensTheViewOnlyForAChosenResident) {
    addBasicInfo({});
    // The menu keeps the same picker arrangement as the view tests.
    tolvek::TMenuF menu(*dm, {});
    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    tolvek::Name_GF = &picker;
    EXPECT_TRUE(menu.S_Btn_Kihon_Show->isEnabled());
    QString shownName;
    modal.then(
        as<forms::TName_GF>([](forms::TName_GF* p) { QTest::mouseClick(p->Btn_Select, Qt::LeftButton); }));
    modal.then(as<TKihonF>([&](TKihonF* f) { shownName = f->Edit101->text(); }));
    QTest::mouseClick(menu.S_Btn_Kihon_Show, Qt::LeftButton);
    EXPECT_EQ(shownName, "青木　花子");
    EXPECT_EQ(tolvek::CurrentNameCode, 0);

    modal.then(
        as<forms::TName_GF>([](forms::TName_GF* p) { QTest::mouseClick(p->Btn_Cansel, Qt::LeftButton); }));
    QTest::mouseClick(menu.S_Btn_Kihon_Show, Qt::LeftButton);
    tolvek::Name_GF = nullptr;
    EXPECT_EQ(modal.shown(), QStringList({"forms::TName_GF", "tolvek::TKihonF", "forms::TName_GF"}));
    EXPECT_EQ(modal.pending(), 0u);
}

} // namespace

namespace {

// On the demo data every shown resident has an age, a photo, a care level, a doctor and a care
// manager; the residents with notes show their latest one.
class KihonDemoTest : public TolvekTest {
protected:
    testsupport::Data data() const override { return testsupport::Data::Demo; }
};

TEST_F(KihonDemoTest, EveryDemoResidentShowsWhole) {
    platform::db::Query q(&dm->IBDB1_Name);
    // Only residents with NAMEYN = 1 are walked, in code order.
    q.setSql("select NAME_CODE from NAME where NAMEYN = 1 order by NAME_CODE");
    q.open();
    std::vector<int> codes;
    for (; !q.eof(); q.next())
        codes.push_back(q.field(0).asInteger());
    q.close();
    ASSERT_FALSE(codes.empty());
    // This is the lowest resident code holding a 最新 note, and it is the only resident whose note
    // fields are checked.
    const int withNote =
        scalar(dm->IBDB1_Name, "select min(NAME_CODE) from RYUIJIKOU where YES_NO = \"最新\"").toInt();
    // The first code is selected before showing, so the initial load is of a real resident.
    tolvek::CurrentNameCode = codes.front();
    modal.then(as<TKihonF>([&](TKihonF* f) {
        for (int code : codes) {
            tolvek::CurrentNameCode = code;
            // Each click reloads whichever code the loop has just selected.
            QTest::mouseClick(f->Btn_Select, Qt::LeftButton);
            SCOPED_TRACE(testing::Message() << "resident " << code);
            EXPECT_FALSE(f->Edit101->text().isEmpty());
            EXPECT_FALSE(f->Edit105->text().isEmpty()) << f->Edit104->text().toStdString();
            EXPECT_FALSE(f->Edit108->text().isEmpty());
            EXPECT_FALSE(f->edit("Edit_G01")->text().isEmpty());
            EXPECT_FALSE(f->edit("Edit_H02")->text().isEmpty());
            EXPECT_FALSE(f->Image1->image().isNull());
            if (code == withNote) {
                EXPECT_FALSE(f->memo("Memo_D02")->toPlainText().isEmpty());
                EXPECT_FALSE(f->edit("Edit_D01")->text().isEmpty());
            }
        }
    }));
    platform::ui::showModal(new TKihonF(*dm), nullptr);
    // Loading every demo resident must raise no message.
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

} // namespace
