// Resident upkeep and facility figures: the insurer correction (preselection, a chosen and a typed
// insurer, one too long), the admission date (平成 and 令和, month 13, no resident), the unregistered
// residents (2,000 certificate rows, a row without a code, a registration from the list) and the
// facility figures (the examples on a pinned clock, no residents, an unreadable admission date).
#include "QuenbarFixture.h"

#include "insurance/THeikinF.h"
#include "insurance/THokensyaF.h"
#include "insurance/TInputF.h"
#include "insurance/TMainF.h"
#include "insurance/TNonListF.h"
#include "insurance/TTokuyo_InF.h"

using platform::ui::as;
using quenbar::THeikinF;
using quenbar::THokensyaF;
using quenbar::TTokuyo_InF;

namespace {

const QString ResidentDeletedText = QStringLiteral("この利用者は他の端末で削除されました。入力は保存されていません。");

// Another workstation deletes the resident (as the complete deletion does, its NAME row last).
void deleteElsewhere(int code) {
    quenbar::TDM1 other;
    ASSERT_EQ(other.OpenAtStart().text, "");
    for (const char* table : {"JYOHOU", "NAME"})
        testsupport::execSql(other.IBDB1_Name, QString("delete from %1 where NAME_CODE = :c").arg(table), {{"c", code}});
}

class UpkeepTest : public QuenbarTest {
protected:
    void SetUp() override {
        QuenbarTest::SetUp();
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        makeTables();
        makeRunForms();
    }

    QVariant stored(int code, const char* column) {
        return scalar(QString("select %1 from NAME where NAME_CODE = :c").arg(column), {{"c", code}});
    }
};

// ---- 保険者の訂正 -----------------------------------------------------------------------------

class InsurerTest : public UpkeepTest {
protected:
    void SetUp() override {
        UpkeepTest::SetUp();
        insertResident(1, "青木　花子", "ｱｱｱ");
        insertResident(2, "井上　次郎", "ｲｲｲ");
        insertResident(3, "上田　三郎", "ｳｳｳ");
        execName("update NAME set HOKENSYA = \"青葉町\" where NAME_CODE = 2");
        execName("update NAME set HOKENSYA = \"みなみ市\" where NAME_CODE = 3");
    }
    // Picks 井上 (the second of the list) from the main form's button; fill runs in the correction.
    void correct(const std::function<void(THokensyaF*)>& fill) {
        modal.then([](QWidget* w) {
            auto* picker = static_cast<forms::TName_GF*>(w);
            picker->ListBox1->setCurrentRow(1);
            picker->Btn_Select->click();
        });
        modal.then(as<THokensyaF>(fill));
        quenbar::TMainF mainF(*dm);
        click(mainF.Btn_Hoken_Sya);
        EXPECT_EQ(modal.pending(), 0u);
    }
};

TEST_F(InsurerTest, ShowsTheResidentsOwnInsurerSoThatCorrectingAtOnceChangesNothing) {
    correct([](THokensyaF* f) {
        EXPECT_EQ(f->windowTitle(), "保険者の訂正");
        EXPECT_EQ(f->size(), QSize(400, 300));
        EXPECT_EQ(f->Btn_OK->text(), "訂　正");
        EXPECT_EQ(f->Btn_No->text(), "キャンセル");
        EXPECT_EQ(f->Label2->text(), "訂正前");
        EXPECT_EQ(f->Edit_Name->text(), "井上　次郎");
        EXPECT_EQ(f->Edit_Hoken->text(), "青葉町");
        QStringList lines;
        for (int i = 0; i < f->C_Box1->count(); ++i)
            lines << f->C_Box1->itemText(i);
        lines.sort();
        EXPECT_EQ(lines, QStringList({"さくら市", "みなみ市", "青葉町"}));
        EXPECT_EQ(f->C_Box1->currentText(), "青葉町");
        EXPECT_EQ(f->C_Box1->maxVisibleItems(), 30);
        EXPECT_EQ(tabOrder(f).mid(0, 5), QStringList({"C_Box1", "Edit_Name", "Edit_Hoken", "Btn_No", "Btn_OK"}));
        click(f->Btn_OK);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(stored(2, "HOKENSYA"), "青葉町");
    EXPECT_EQ(stored(1, "HOKENSYA"), "さくら市");
}

TEST_F(InsurerTest, WritesAChosenLineOrATypedInsurer) {
    correct([](THokensyaF* f) {
        f->C_Box1->setCurrentIndex(f->C_Box1->findText("みなみ市"));
        click(f->Btn_OK);
    });
    EXPECT_EQ(stored(2, "HOKENSYA"), "みなみ市");
    correct([](THokensyaF* f) {
        f->C_Box1->lineEdit()->clear();
        f->C_Box1->lineEdit()->insert("新しい市"); // as an input method commits it
        click(f->Btn_OK);
    });
    EXPECT_EQ(stored(2, "HOKENSYA"), "新しい市");
    correct([](THokensyaF* f) {
        f->C_Box1->setCurrentIndex(f->C_Box1->findText("さくら市"));
        click(f->Btn_No);
    });
    EXPECT_EQ(stored(2, "HOKENSYA"), "新しい市");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

TEST_F(InsurerTest, AnInsurerLongerThanTheColumnIsAMessageAndTheFormStays) {
    correct([this](THokensyaF* f) {
        f->C_Box1->setCurrentText(QString(21, QChar(u'町'))); // 42 bytes
        click(f->Btn_OK);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(messages.texts(), QStringList({"「保険者」が長すぎます。全角20文字（半角40文字）以内で入力してください。"}));
        EXPECT_EQ(f->C_Box1->currentText(), QString(21, QChar(u'町')));
        f->C_Box1->setCurrentText(QString(20, QChar(u'町'))); // 40 bytes: fits
        click(f->Btn_OK);
        EXPECT_FALSE(f->isVisible());
    });
    EXPECT_EQ(stored(2, "HOKENSYA"), QString(20, QChar(u'町')));
}

// The resident deleted by another workstation while the correction was open: said, nothing stored,
// the form keeps what was typed.
TEST_F(InsurerTest, AResidentDeletedMeanwhileIsSaid) {
    correct([this](THokensyaF* f) {
        f->C_Box1->setCurrentText("みなみ市");
        deleteElsewhere(2);
        click(f->Btn_OK);
        EXPECT_EQ(messages.texts(), QStringList{ResidentDeletedText});
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->C_Box1->currentText(), "みなみ市");
        click(f->Btn_No);
    });
    EXPECT_EQ(count("select count(*) from NAME where NAME_CODE = 2"), 0);
    EXPECT_EQ(count("select count(*) from NAME where HOKENSYA = 'みなみ市'"), 1);
}

// ---- 特養入所日の入力 -------------------------------------------------------------------------

class AdmissionTest : public UpkeepTest {
protected:
    void SetUp() override {
        UpkeepTest::SetUp();
        insertResident(1, "青木　花子", "ｱｱｱ");
        insertResident(2, "井上　次郎", "ｲｲｲ");
        insertResident(3, "上田　三郎", "ｳｳｳ");
        insertResident(4, "江藤　四郎", "ｴｴｴ", 2, "K4", "", 0); // not in the home
        execName("update NAME set TOKUYO_IN = \"令和02年04月01日\" where NAME_CODE = 3");
    }
    void entering(const std::function<void(TTokuyo_InF*)>& fn) {
        modal.then(as<TTokuyo_InF>(fn));
        quenbar::TMainF mainF(*dm);
        click(mainF.Btn_In_Day);
        EXPECT_EQ(modal.pending(), 0u);
    }
    static void type(TTokuyo_InF* f, const QString& era, const QString& year, const QString& month,
                     const QString& day) {
        f->Edit_Wareki->setText(era);
        for (QLineEdit* e : {f->Edit_Nen, f->Edit_Tuki, f->Edit_Hi})
            e->clear();
        QTest::keyClicks(f->Edit_Nen, year);
        QTest::keyClicks(f->Edit_Tuki, month);
        QTest::keyClicks(f->Edit_Hi, day);
    }
};

TEST_F(AdmissionTest, DatesOfTodaysEraAndOfHeisei) {
    entering([](TTokuyo_InF* f) {
        EXPECT_EQ(f->windowTitle(), "入所日");
        EXPECT_EQ(f->size(), QSize(480, 560));
        EXPECT_EQ(f->Btn_OK->text(), "入　力");
        EXPECT_EQ(column(f->DBGrid1, 1), QStringList({"青木　花子", "井上　次郎"}));
        // Today's era, and the box takes another.
        EXPECT_EQ(f->Edit_Wareki->text(), "令和");
        EXPECT_FALSE(f->Edit_Wareki->isReadOnly());

        doubleClickRow(f->DBGrid1, 1);
        EXPECT_EQ(f->Label_No->text(), "2");
        EXPECT_EQ(f->Edit_Name->text(), "井上　次郎");
        type(f, "令和", "8", "4", "1");
        click(f->Btn_OK);
        EXPECT_EQ(column(f->DBGrid1, 1), QStringList({"青木　花子"}));
        EXPECT_EQ(f->Edit_Name->text(), "");
        EXPECT_EQ(f->Edit_Nen->text(), "");

        doubleClickRow(f->DBGrid1, 0);
        type(f, "平成", "20", "3", "31");
        click(f->Btn_OK);
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
    });
    EXPECT_EQ(stored(2, "TOKUYO_IN"), "令和08年04月01日");
    EXPECT_EQ(stored(1, "TOKUYO_IN"), "平成20年03月31日");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

TEST_F(AdmissionTest, WrongDatesAndNoResidentWriteNothing) {
    entering([this](TTokuyo_InF* f) {
        type(f, "令和", "8", "4", "1");
        click(f->Btn_OK);
        EXPECT_EQ(messages.lastText(), "利用者をダブルクリックで選択してください");

        doubleClickRow(f->DBGrid1, 1);
        for (const auto& [month, day] : {std::pair<QString, QString>{"13", "1"}, {"2", "30"}, {"", "1"}}) {
            type(f, "令和", "8", month, day);
            click(f->Btn_OK);
            EXPECT_EQ(messages.lastText(), "日付の入力が間違っています") << month.toStdString();
            // Nothing is lost: the resident and what was typed stay.
            EXPECT_EQ(f->Edit_Name->text(), "井上　次郎");
            EXPECT_EQ(f->Edit_Tuki->text(), month);
        }
        // Only digits reach the boxes; Enter does nothing.
        f->Edit_Nen->clear();
        QTest::keyClicks(f->Edit_Nen, "1a2");
        QTest::keyClick(f->Edit_Nen, Qt::Key_Return);
        EXPECT_EQ(f->Edit_Nen->text(), "12");
        EXPECT_EQ(f->IBSQL.recNo(), 2); // the list stays on the chosen row
    });
    EXPECT_EQ(messages.count(), 4);
    EXPECT_EQ(count("select count(*) from NAME where TOKUYO_IN is not null"), 1);
}

// The chosen resident deleted by another workstation before 入力: said, nothing stored, the resident
// and the date typed stay.
TEST_F(AdmissionTest, AResidentDeletedMeanwhileIsSaid) {
    entering([this](TTokuyo_InF* f) {
        doubleClickRow(f->DBGrid1, 1);
        type(f, "令和", "8", "4", "1");
        deleteElsewhere(2);
        click(f->Btn_OK);
        EXPECT_EQ(messages.texts(), QStringList{ResidentDeletedText});
        EXPECT_EQ(f->Edit_Name->text(), "井上　次郎");
        EXPECT_EQ(f->Edit_Hi->text(), "1");
    });
    EXPECT_EQ(count("select count(*) from NAME where TOKUYO_IN is not null"), 1);
}

// ---- Escape ------------------------------------------------------------------------------------

// Both forms have no border icons: Escape leaves them open with what was typed.
TEST_F(UpkeepTest, EscapeKeepsTheFormAndWhatWasTyped) {
    insertResident(1, "青木　花子", "ｱｱｱ");
    quenbar::CurrentNameCode = 1;
    auto* insurer = new THokensyaF(*dm);
    auto* admission = new TTokuyo_InF(*dm);
    const std::pair<QDialog*, QLineEdit*> cases[] = {{insurer, insurer->C_Box1->lineEdit()},
                                                     {admission, admission->Edit_Nen}};
    for (const auto& [form, box] : cases) {
        SCOPED_TRACE(form->objectName().toStdString());
        modal.then([box = box](QWidget* w) {
            box->setFocus();
            box->clear();
            QTest::keyClicks(box, "12");
            QTest::keyClick(box, Qt::Key_Escape);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(box->text(), "12");
            static_cast<QDialog*>(w)->reject();
        });
        platform::ui::showModal(form, nullptr);
    }
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(stored(1, "HOKENSYA"), "さくら市");
}

// ---- a data folder where Tolvek has never started ------------------------------------------------

// Files made before the setup made NAME's admission columns: the main form adds them at start, so the
// admission dates and the facility figures open without an engine message and work.
TEST_F(UpkeepTest, FilesTolvekNeverOpenedGetTheAdmissionColumnsAtStart) {
    nameF.reset(); // nothing of NAME in use while its columns go
    quenbar::NameF = nullptr;
    dropAdmissionColumns();
    insertResident(1, "青木　花子", "ｱｱｱ");
    execName("update NAME set SEX_ST = \"男性\" where NAME_CODE = 1");
    quenbar::TMainF mainF(*dm);
    modal.then(as<TTokuyo_InF>([](TTokuyo_InF* f) {
        ASSERT_EQ(column(f->DBGrid1, 1), QStringList({"青木　花子"}));
        doubleClickRow(f->DBGrid1, 0);
        QTest::keyClicks(f->Edit_Nen, "8");
        QTest::keyClicks(f->Edit_Tuki, "4");
        QTest::keyClicks(f->Edit_Hi, "1");
        click(f->Btn_OK);
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
    }));
    click(mainF.Btn_In_Day);
    EXPECT_EQ(stored(1, "TOKUYO_IN"), "令和08年04月01日");
    // 257 days to 14 December: 8.57 months, for the one man.
    modal.then(as<THeikinF>([](THeikinF* f) {
        EXPECT_EQ(f->Label_M_In->text(), "8.57");
        EXPECT_EQ(f->Label_M_Mt->text(), "1");
        EXPECT_EQ(f->Label_A_In->text(), "8.57");
    }));
    click(mainF.Btn_Heikin);
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

// A day outside the era it names is told with the era's range and written nowhere.
TEST_F(AdmissionTest, DaysOutsideTheirEraWriteNothing) {
    const std::tuple<const char*, const char*, const char*, const char*, const char*> cases[] = {
        {"令和", "1", "4", "30", "令和の日付は令和元年5月1日からです"},
        {"平成", "31", "5", "1", "平成の日付は平成元年1月8日から平成31年4月30日までです"},
    };
    entering([&](TTokuyo_InF* f) {
        doubleClickRow(f->DBGrid1, 1);
        for (const auto& [era, year, month, day, range] : cases) {
            type(f, era, year, month, day);
            click(f->Btn_OK);
            EXPECT_EQ(messages.lastText(),
                      QString::fromUtf8("日付の入力が間違っています\n") + QString::fromUtf8(range));
            EXPECT_EQ(f->Edit_Name->text(), "井上　次郎");
        }
    });
    EXPECT_EQ(count("select count(*) from NAME where TOKUYO_IN is not null"), 1);
}

// ---- 未登録の入所利用者 ------------------------------------------------------------------------

TEST_F(UpkeepTest, UnregisteredResidentsBesideTwoThousandCertificates) {
    // 2,000 certificate rows and one without a code; resident 2 among them.
    {
        platform::db::Query q(&dm->IBDB1_Name);
        q.setSql("insert into HOKENDATA (X_NAME_CODE, Z_YN) values (:c, 1)");
        for (int code = 2; code <= 2001; ++code) {
            q.paramByName("c").setInteger(code);
            q.execSql();
        }
        q.setSql("insert into HOKENDATA (X_NAME_CODE, Z_YN) values (null, 1)");
        q.execSql();
        dm->IBTr1.commitRetaining();
    }
    insertResident(1, "青木　花子", "ｱｱｱ");
    insertResident(2, "井上　次郎", "ｲｲｲ");
    insertResident(3000, "上田　三郎", "ｳｳｳ");
    insertResident(3001, "江藤　四郎", "ｴｴｴ", 2, "K", "", 0); // not in the home
    // A registration removed in the certificate form: hidden, and it has a record.
    insertResident(3002, "小川　五郎", "ｵｵｵ");
    insertCertificate(3002, "小川　五郎", "ｵｵｵ", 2, {}, 0);
    execName("update NAME set NAMEYN = 0 where NAME_CODE = 3002");

    quenbar::TMainF mainF(*dm);
    modal.then(as<quenbar::TNonListF>([this](quenbar::TNonListF* f) {
        EXPECT_EQ(f->windowTitle(), "未登録利用者");
        EXPECT_EQ(f->size(), QSize(300, 560));
        EXPECT_EQ(f->DBGrid1->columnTitle(1), "名　前");
        EXPECT_EQ(column(f->DBGrid1, 0), QStringList({"1", "3000"}));
        // Registering 上田 from the list: the certificate form, then the list without 上田.
        modal.then(as<quenbar::TInputF>([](quenbar::TInputF* in) {
            EXPECT_EQ(in->Edit_Name->text(), "上田　三郎");
            click(in->Btn_OK);
        }));
        doubleClickRow(f->DBGrid1, 1);
        EXPECT_EQ(column(f->DBGrid1, 0), QStringList({"1"}));
    }));
    click(mainF.Button1);
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(certificate(3000).value("Z_YN"), "1");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();

    // Every showing reads the list anew; an empty list's double-click opens nothing.
    execName("update NAME set INTOKUYO = 0 where NAME_CODE = 1");
    modal.then(as<quenbar::TNonListF>([](quenbar::TNonListF* f) {
        EXPECT_EQ(f->DBGrid1->rowCount(), 0);
        QTest::mouseDClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    }));
    click(mainF.Button1);
    EXPECT_EQ(modal.shown(), QStringList({"quenbar::TNonListF", "quenbar::TInputF", "quenbar::TNonListF"}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

// ---- 平均介護度など -----------------------------------------------------------------------------

TEST(FigureFormat, AtMostTwoDecimalsWithoutZeros) {
    const std::pair<double, const char*> cases[] = {{3.456, "3.46"}, {3.5, "3.5"}, {4.0, "4"},  {0.25, ".25"},
                                                    {0, ""},         {2, "2"},     {80.333, "80.33"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(THeikinF::FormatFigure(value), QString::fromUtf8(text)) << value;
}

class FiguresTest : public UpkeepTest {
protected:
    void addPerson(int code, const QString& sex, std::optional<int> level, const QString& birth,
                   const QString& admission = {}) {
        insertResident(code, QString("利用者%1").arg(code), "ｱ", level.value_or(0));
        if (!level)
            execName("update JYOHOU set KAOGODO_CODE = null where NAME_CODE = :c", {{"c", code}});
        execName("update NAME set SEX_ST = :s, DATESTRING = :b where NAME_CODE = :c",
                 {{"s", sex}, {"b", birth}, {"c", code}});
        if (!admission.isEmpty())
            execName("update NAME set TOKUYO_IN = :t where NAME_CODE = :c", {{"t", admission}, {"c", code}});
    }
    QStringList figures(const std::function<void(THeikinF*)>& more = {}) {
        QStringList shown;
        modal.then(as<THeikinF>([&](THeikinF* f) {
            for (QLabel* l : {f->Label_M_Heikin, f->Label_F_Heikin, f->Label_A_Heikin, f->Label_M_Age, f->Label_F_Age,
                              f->Label_A_Age, f->Label_M_In, f->Label_F_In, f->Label_A_In, f->Label_M_CT, f->Label_F_CT,
                              f->Label_A_CT, f->Label_M_Mt, f->Label_F_Mt, f->Label_A_Mt})
                shown << l->text();
            if (more)
                more(f);
        }));
        quenbar::TMainF mainF(*dm);
        click(mainF.Btn_Heikin);
        return shown;
    }
};

TEST_F(FiguresTest, ExamplesOnAPinnedClock) {
    // 10 March 2009 (平成21年): born 昭和5年3月20日 is 78, born 昭和5年3月10日 is 79.
    platform::calendar::setNow(QDateTime(QDate(2009, 3, 10), QTime(9, 0)));
    addPerson(1, "男性", 0, "昭和5年3月20日", "平成21年01月01日");
    addPerson(2, "男性", 4, "昭和5年3月10日");
    addPerson(3, "女性", std::nullopt, "昭和10年12月1日", "平成20年03月10日");
    addPerson(4, "女性", 5, "不明");
    addPerson(5, "", 6, "");                   // neither man nor woman: in 全体 only
    insertResident(6, "利用者6", "ｱ", 2, "K", "", 0); // not in the home
    const QStringList shown = figures([](THeikinF* f) {
        EXPECT_EQ(f->windowTitle(), "特養入所者データ");
        EXPECT_EQ(f->Label_Day->text(), "2009/03/10 現在 ");
        EXPECT_EQ(f->Label8->text(), "入所月数の計算対象人数");
    });
    // Care points: men (5 + 1) / 2 = 3; women (5 + 0) / 2 = 2.5; all 11 / 5 = 2.2.
    // Ages: men (78 + 79) / 2; women 73 (one birth date unreadable); all (78 + 79 + 73) / 3.
    // Months: the man 68 days / 30; the woman 365 days / 30; all 433 / 60.
    EXPECT_EQ(shown, QStringList({"3", "2.5", "2.2", "78.5", "73", "76.67", "2.27", "12.17", "7.22", "2", "2", "5",
                                  "1", "1", "2"}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

TEST_F(FiguresTest, TheMonthsExampleAndAnUnreadableAdmissionDate) {
    platform::calendar::setNow(QDateTime(QDate(2009, 3, 2), QTime(9, 0))); // 平成21年03月02日
    addPerson(1, "男性", 2, "昭和5年3月20日", "平成21年01月01日");
    addPerson(2, "男性", 2, "昭和5年3月20日", "入所日不明");
    const QStringList shown = figures();
    EXPECT_EQ(shown[6], "2");  // 60 days: 2 months
    EXPECT_EQ(shown[12], "1"); // the unreadable date is counted out
    EXPECT_EQ(shown[7], "*.**");
    EXPECT_EQ(shown[8], "2");
    EXPECT_EQ(messages.texts(),
              QStringList({"入所日が日付として読めない利用者が1人いました。入所期間（月）の計算から除いています。"}));
}

TEST_F(FiguresTest, NoResidentsShowPlaceholdersNotADivisionByZero) {
    EXPECT_EQ(figures(), QStringList({"*.**", "*.**", "*.**", "*.**", "*.**", "*.**", "*.**", "*.**", "*.**", "0",
                                      "0", "0", "0", "0", "0"}));
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

} // namespace
