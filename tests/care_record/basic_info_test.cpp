// The basic-information form: its state when opened, registration of a new resident through its
// widgets (five rows in one transaction, the photo's bytes), corrections, the date, byte and service
// rules, the phrase pickers and the doctor and care-manager pairs.
#include "TolvekFixture.h"

#include "care_record/TDataInF.h"
#include "forms/TName_GF.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Photo.h"
#include "store/BasicInfo.h"
#include "store/TextLimits.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QStyleOption>
#include <QTest>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Failure messages then show a list as its items joined by " | " instead of raw bytes.
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << l.join(" | ").toStdString();
}

using platform::ui::as;
using tolvek::TDataInF;

namespace {

// Encodes a 64×48 image of one colour as JPEG in memory. Different colours give different bytes,
// so a test can tell which picture was stored.
QByteArray jpegOf(const QColor& c) {
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// The file is read without checking the open; a file that cannot be opened reads as an empty
// array.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class BasicInfoTest : public TolvekTest {
protected:
    void SetUp() override {
        // The clock is pinned before the base setup, so the data module built there already sees
        // 2026/12/14. StartDir points at the data folder, which is where the form finds
        // photo00.jpg.
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        TolvekTest::SetUp();
        tolvek::StartDir = dir();
    }
    void TearDown() override {
        // The form holds a reference to *dm, so it is destroyed before the base teardown releases
        // the data module.
        form.reset();
        TolvekTest::TearDown();
        platform::calendar::setNow({});
    }

    // Shows a new form as its caller would (mode and resident set first).
    TDataInF* open(int mode, int code = 0) {
        // The form reads these program variables when it is built: mode 0 is a new resident and
        // mode 1 a correction of resident code. Making a new form destroys the one before.
        tolvek::BasicInfoEditMode = mode;
        tolvek::CurrentNameCode = code;
        form = std::make_unique<TDataInF>(*dm);
        form->show();
        return form.get();
    }

    void fillRequired(TDataInF* f) {
        // Only the required inputs are filled. Setting text does not run the boxes' leave checks,
        // so BirthDate() and ExpiryDate() convert the dates directly.
        f->Edit_M_101->setText("山田花子");
        f->Edit_M_102->setText("ﾔﾏﾀﾞﾊﾅｺ");
        f->Edit_M_103->setText("0012345678");
        f->Edit_M_105->setText("さくら市");
        // Index 2 of the care-level list is stored as KAOGODO_CODE 2, as
        // RegistrationStoresFiveRowsAndThePhotoBytes checks.
        f->CBox_M_108->setCurrentIndex(2);
        // Index 0 is 昭和, so the birth date is 昭和10年5月3日, which is 1935/05/03. The expiry is year 9
        // of today's era 令和.
        f->CBox_M_104->setCurrentIndex(0);
        f->Edit_M_Nenn->setText("10");
        f->Edit_M_Tuki->setText("5");
        f->Edit_M_Hi->setText("3");
        ASSERT_TRUE(f->BirthDate());
        f->Edit_E_Nenn->setText("9");
        f->Edit_E_Tuki->setText("3");
        f->Edit_E_Hi->setText("31");
        ASSERT_TRUE(f->ExpiryDate());
    }

    int count(const QString& table, const QString& keyColumn, int code) {
        // Table and key column are joined into the text and the code is written in as a number.
        // The result is the row count under that key.
        return scalar(dm->IBDB1_Name,
                      QString("select count(*) from %1 where %2 = %3").arg(table, keyColumn).arg(code))
            .toInt();
    }
    int rowsOfResident(int code) {
        // Sums the five tables a registration writes. 0 means nothing was stored and 5 means a
        // complete registration.
        return count("NAME", "NAME_CODE", code) + count("JYOHOU", "NAME_CODE", code) +
               count("JYOHOU2", "NAME_CODE", code) + count("FZIP", "F_ZIP_CODE", code) +
               count("PHOTO", "PHOTO_CODE", code);
    }
    QVariantMap row(const QString& table, const QString& keyColumn, int code) {
        platform::db::Query q(&dm->IBDB1_Name);
        q.setSql(QString("select * from %1 where %2 = :c").arg(table, keyColumn));
        q.paramByName("c").setInteger(code);
        q.open();
        QVariantMap m;
        // Every column is read as a string, and null becomes an invalid QVariant so that it
        // differs from "". A missing row gives an empty map, whose value() is also an invalid
        // QVariant.
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                m.insert(q.field(i).name(),
                         q.field(i).isNull() ? QVariant() : QVariant(q.field(i).asString()));
        return m;
    }
    QString writeJpeg(const QString& name, const QColor& c) {
        QFile f(filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(jpegOf(c));
        return filePath(name);
    }
    void phrases(const QString& table, const QStringList& texts) {
        // INI_NO numbers the phrases from 1 in the given order; the phrase tables are in
        // IBDB4_INI.
        for (int i = 0; i < texts.size(); ++i)
            exec(dm->IBDB4_INI, QString("insert into %1 (INI_NO, INI_TEXT) values (:n, :t)").arg(table),
                 {{"n", i + 1}, {"t", texts[i]}});
    }
    void doctors() {
        // Two doctors with codes 3 and 7 and one care manager with code 4.
        // DoctorPairsFollowTheChoice expects the form to list the doctors in code order.
        execName("insert into DOCTOR (DC_CODE, DCYN, DCNAME, HOSPNAME, DCTEL1, HOSPTEL1) values "
                 "(3, 1, \"佐藤医師\", \"中央病院\", \"011-1\", \"011-9\")");
        execName("insert into DOCTOR (DC_CODE, DCYN, DCNAME, HOSPNAME, DCTEL1, HOSPTEL1) values "
                 "(7, 1, \"鈴木医師\", \"北病院\", \"022-2\", \"022-9\")");
        execName("insert into KEAMANE (KMAN_CODE, KMANYN, KMANJIGYONAME, KMANNAME, KMANTEL1) values "
                 "(4, 1, \"あおば事業所\", \"田中\", \"033-3\")");
    }

    // Nothing said and no dialog shown on the way there; then the store button clicked.
    void storeByClick(TDataInF* f, QPushButton* button) {
        // Checks that nothing happened before the store: no picture chooser, no modal dialog and
        // no message. A message's texts are shown on failure.
        EXPECT_EQ(chooser.count(), 0);
        EXPECT_TRUE(modal.shown().isEmpty());
        EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
        // The first tab is selected before the click, as a user returning to the input tab would
        // do it. Leaving a tab can run the checks of its focused box.
        f->PageControl1->setCurrentIndex(0);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
    }

    std::unique_ptr<TDataInF> form;
    // answer() sets what the chooser returns when the form asks for a picture. count() tells
    // whether it was asked at all.
    platform::ui::ScopedPictureChooser chooser;
};

TEST_F(BasicInfoTest, StateAfterConstruction) {
    // The form is built directly, without the mode variables and without being shown: its state
    // right after construction.
    TDataInF f(*dm);
    EXPECT_EQ(f.objectName(), "DataInF");
    EXPECT_EQ(f.windowTitle(), "利用者基本情報");
    EXPECT_EQ(f.size(), QSize(960, 720));
    ASSERT_EQ(f.PageControl1->count(), 9);
    const char* tabs[] = {"入　　力",   "基本情報", "生活情報",       "身体情報", "健康情報",
                          "介護の状況", "家族情報", "医師・ケアマネ", "備　考"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f.PageControl1->tabText(i), tabs[i]);
    EXPECT_FALSE(f.PageControl1->isTabVisible(8));
    for (const char* name :
         {"Btn_Close",    "Btn_OK",      "Btn_Change",    "Btn_Cansel", "Edit_M_101",  "Edit_M_105",
          "CBox_M_108",   "CBox_M_104",  "Edit_E_Wareki", "Edit_In_Hi", "Label_Umare", "Image1",
          "Check_Tokuyo", "Check_Other", "RadioGroup1",   "Label_Z06",  "Edit_121",    "CBox_121",
          "Edit_127",     "Memo_C03",    "Memo_D02",      "Edit_E17",   "Memo_E02",    "Edit_F26",
          "CBox_F04",     "Panel_Sel",   "ListBox1",      "Btn_sel",    "Panel_Sel_2", "ListBox2",
          "Btn_No_2"})
        EXPECT_NE(f.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(f.Btn_OK->text(), "登　　録");
    EXPECT_EQ(f.Btn_Change->text(), "変　更");
    EXPECT_FALSE(f.Btn_Photo_Del->isEnabled());
    EXPECT_TRUE(f.edit("Edit_F01")->isReadOnly());
    EXPECT_FALSE(f.Image1->image().isNull()); // the placeholder
}

TEST_F(BasicInfoTest, NewResidentOpensWithDefaults) {
    // The only stored resident is 5, so the new resident is offered 6, one above the highest code
    // in use.
    insertResident({5, "既存"});
    TDataInF* f = open(0);
    EXPECT_EQ(f->Label_Top->text(), "利用者基本情報　新規入力");
    EXPECT_EQ(f->Label_CODE_NO->text(), "6");
    EXPECT_TRUE(f->Btn_OK->isEnabled());
    EXPECT_FALSE(f->Btn_Change->isEnabled());
    EXPECT_EQ(f->CBox_M_103->currentText(), "女性");
    EXPECT_EQ(f->CBox_M_108->currentIndex(), -1);
    // The care-level list has seven entries, and none is chosen until the user picks one.
    EXPECT_EQ(f->CBox_M_108->count(), 7);
    EXPECT_EQ(f->CBox_M_108->itemText(0), "要介護５");
    EXPECT_EQ(f->CBox_M_104->currentText(), "昭和");
    EXPECT_EQ(f->Edit_E_Wareki->text(), "令和"); // today's era under the pinned clock
    EXPECT_EQ(f->Edit_In_Wareki->text(), "令和");
    EXPECT_EQ(f->Label_ToDay->text(), "2026/12/14");
    EXPECT_TRUE(f->Check_Tokuyo->isChecked());
    EXPECT_EQ(f->EnterKeyMode, 1);
    EXPECT_EQ(f->PageControl1->currentIndex(), 1);
    EXPECT_EQ(f->PhotoFileName, filePath("photo00.jpg"));
    EXPECT_EQ(f->focusWidget(), f->Edit_M_101); // typing starts in the name
}

TEST_F(BasicInfoTest, RegistrationStoresFiveRowsAndThePhotoBytes) {
    doctors();
    // Master code 1 of MESHI, so that the meal choice made below has a row to name.
    execName("insert into MESHI (MESHI_CODE, MESHI) values (1, \"自立\")");
    const QString photo = writeJpeg("face.jpg", Qt::red);
    // Answered before the click, because clicking Btn_Photo_In asks the chooser for a file.
    chooser.answer(photo);
    TDataInF* f = open(0);
    fillRequired(f);
    QTest::mouseClick(f->Btn_Photo_In, Qt::LeftButton);
    EXPECT_EQ(f->PhotoChanged, 1);
    // Index 1 of the meal list is stored as MESHI_CODE 1, as checked below.
    f->combo("CBox_102")->setCurrentIndex(1);
    f->edit("Edit_102")->setText("ゆっくり");
    f->edit("Edit_114")->setText("卵");
    f->edit("Edit_126")->setText("150");
    // Memo_A01's text is stored in MEDICAL_NOW with \r\n ending each line, the last one included.
    f->memo("Memo_A01")->setPlainText("一行目\n二行目");
    f->edit("Edit_E01")->setText("山田太郎");
    f->edit("Edit_E07")->setText("長男");
    f->combo("CBox_F01")->setCurrentIndex(1);
    // The doctor's change handler is called here, in addition to setting the index. Index 1 is the
    // second doctor in code order, so DC_CODE 7 is stored.
    f->CBox_F01Change(1);
    // Admission 2/4/1 in today's era 令和 is stored as 令和02年04月01日: two-digit year, month and day.
    f->Edit_In_Nen->setText("2");
    f->Edit_In_Tuki->setText("4");
    f->Edit_In_Hi->setText("1");
    QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
    EXPECT_EQ(f->result(), QDialog::Accepted);
    ASSERT_EQ(f->StoredCode, 1);

    // The birth date is stored unpadded (昭和10年5月3日), while the expiry and admission dates are
    // zero-padded. ROOM_NO is not written and stays null.
    const QVariantMap name = row("NAME", "NAME_CODE", 1);
    const std::pair<const char*, QVariant> nameCols[] = {
        {"NAME", "山田花子"},      {"FURIGANA", "ﾔﾏﾀﾞﾊﾅｺ"},
        {"SEX_ST", "女性"},        {"DATESTRING", "昭和10年5月3日"},
        {"KAIGONO", "0012345678"}, {"WEL_END_DATE", "令和09年03月31日"},
        {"HOKENSYA", "さくら市"},  {"BATDATE", "--/--/--"},
        {"INTOKUYO", "1"},         {"INSHORT", "0"},
        {"PHOTO_CODE", "1"},       {"NAMEYN", "1"},
        {"GROUP_NO", "0"},         {"TOKUYO_IN", "令和02年04月01日"},
        {"SUB_GP5", "0"},          {"ROOM_NO", QVariant()},
    };
    for (const auto& [col, value] : nameCols)
        EXPECT_EQ(name.value(col), value) << col;
    // IDI_CODE is 0 where no choice was made, KEAOTHER stays null, and KOUSHIN_DAY is the pinned
    // today.
    const QVariantMap j = row("JYOHOU", "NAME_CODE", 1);
    const std::pair<const char*, QVariant> jCols[] = {
        {"KAOGODO_CODE", "2"},      {"MESHI_CODE", "1"},
        {"MESHIOTHER", "ゆっくり"}, {"IDI_CODE", "0"},
        {"DC_CODE", "7"},           {"KMAN_CODE", "4"},
        {"F_ZIP_CODE", "1"},        {"HOKEN", "0"},
        {"KEAOTHER", QVariant()},   {"KOUSHIN_DAY", "2026/12/14"},
        {"BOKEUGOKI", ""},
    };
    for (const auto& [col, value] : jCols)
        EXPECT_EQ(j.value(col), value) << col;
    const QVariantMap j2 = row("JYOHOU2", "NAME_CODE", 1);
    EXPECT_EQ(j2.value("ARERUGI_OTHER"), "卵");
    EXPECT_EQ(j2.value("TAKASA"), "150");
    EXPECT_EQ(j2.value("MEDICAL_NOW"), "一行目\r\n二行目\r\n");
    EXPECT_EQ(j2.value("SONOTA"), "");
    const QVariantMap fz = row("FZIP", "F_ZIP_CODE", 1);
    EXPECT_EQ(fz.value("F1NAME"), "山田太郎");
    EXPECT_EQ(fz.value("F1TUZUKI"), "長男");
    EXPECT_EQ(fz.value("F2NAME"), "");
    platform::db::Query q(&dm->IBDB1_Name);
    q.setSql("select PHOTO from PHOTO where PHOTO_CODE = 1");
    q.open();
    ASSERT_FALSE(q.eof());
    // The stored bytes equal the chosen file's bytes exactly.
    EXPECT_EQ(q.field(0).asBytes(), fileBytes(photo));
}

TEST_F(BasicInfoTest, DefaultPhotoAndMissingDefaultPhoto) {
    TDataInF* f = open(0);
    fillRequired(f);
    // The default picture is moved away after the form opened, so the store must read it again and
    // fails.
    QFile::rename(filePath("photo00.jpg"), filePath("away.jpg"));
    f->Btn_OK->click();
    // With the picture unreadable, none of the five rows is written and the form stays open.
    EXPECT_EQ(rowsOfResident(1), 0);
    ASSERT_EQ(messages.count(), 1);
    // The file's name and what to do; where it was looked for and why it failed only in the details.
    EXPECT_EQ(messages.lastText(), "写真のファイル「photo00.jpg」を開けませんでした。"
                                   "ファイルがあるか確かめて、写真を選び直してください。");
    EXPECT_TRUE(messages.messages().back().details.startsWith(filePath("photo00.jpg")));
    EXPECT_TRUE(f->isVisible());

    // Once the file is back, the same click stores all five rows together with the default
    // picture's bytes.
    QFile::rename(filePath("away.jpg"), filePath("photo00.jpg"));
    f->Btn_OK->click();
    EXPECT_EQ(rowsOfResident(1), 5);
    platform::db::Query q(&dm->IBDB1_Name);
    q.setSql("select PHOTO from PHOTO where PHOTO_CODE = 1");
    q.open();
    EXPECT_EQ(q.field(0).asBytes(), fileBytes(filePath("photo00.jpg")));
}

TEST_F(BasicInfoTest, DamagedPhotoFileGivesAnErrorAndKeepsTheDefault) {
    QFile bad(filePath("bad.jpg"));
    bad.open(QIODevice::WriteOnly);
    bad.write("no jpeg at all");
    bad.close();
    chooser.answer(filePath("bad.jpg"));
    TDataInF* f = open(0);
    QTest::mouseClick(f->Btn_Photo_In, Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().contains("bad.jpg"));
    // The refused file leaves the form's photo state as it was at opening.
    EXPECT_EQ(f->PhotoChanged, 0);
    EXPECT_EQ(f->PhotoFileName, filePath("photo00.jpg"));
}

TEST_F(BasicInfoTest, AFailedStatementLeavesNoneOfTheFiveRows) {
    TDataInF* f = open(0);
    fillRequired(f);
    // Four bytes that are valid UTF-8 but outside Shift-JIS.
    const QString noShiftJis = QString::fromUtf8("150\xF0\x9F\x98\x80"); // the JYOHOU2 insert fails
    f->edit("Edit_126")->setText(noShiftJis);
    f->Btn_OKClick();
    EXPECT_EQ(rowsOfResident(1), 0);
    // At least two messages: first the general error, then the detail.
    ASSERT_GE(messages.count(), 2);
    EXPECT_EQ(messages.texts().first(), "エラーが発生しました、内容を確認してください");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->edit("Edit_126")->text(), noShiftJis);
    // Corrected, the same click stores all five.
    f->edit("Edit_126")->setText("150");
    f->Btn_OKClick();
    EXPECT_EQ(rowsOfResident(1), 5);
}

TEST_F(BasicInfoTest, NewCodeIsAboveEveryCodeStillUsed) {
    // The new code must be higher than every code still found in these tables. Here: resident 3,
    // then a record under 9 gives 10; PHOTO 11 gives 12; a note under 12 gives 13; the archive's
    // 17 gives 18.
    insertResident({3, "在籍"});
    CareRecordRow rec;
    rec.nameCode = 9; // a deleted resident's records stay
    insertRecord(rec);
    EXPECT_EQ(store::PeekNextNameCode(dm->files()), 10);
    execName("insert into PHOTO (PHOTO_CODE) values (11)"); // left behind: its code is not offered
    EXPECT_EQ(store::PeekNextNameCode(dm->files()), 12);
    // A note left under a deleted resident's code never passes to the next new resident.
    execName("insert into RYUIJIKOU (RYUI_NO, NAME_CODE, YES_NO) values (1, 12, '最新')");
    EXPECT_EQ(store::PeekNextNameCode(dm->files()), 13);
    // These rows use codes 12 and 15, both below the archive's 17.
    exec(dm->IBDB2_Case, "insert into KANGODATA (KANGONO, NAMECODE) values (1, 12)");
    execName("CREATE TABLE HOKENDATA (X_NAME_CODE INTEGER)");
    execName("insert into HOKENDATA (X_NAME_CODE) values (15)");
    // A resident deleted for good keeps his code in the archive.
    exec(dm->IBDB_BAK, "insert into DELL_NAME (NAME_CODE) values (17)");
    TDataInF* f = open(0);
    // The label shows the code computed when the form opened.
    EXPECT_EQ(f->Label_CODE_NO->text(), "18");
    fillRequired(f);
    // Another workstation takes 18 meanwhile: the click takes the next code.
    insertResident({18, "他の端末"});
    f->Btn_OKClick();
    EXPECT_EQ(f->StoredCode, 19);
    EXPECT_EQ(rowsOfResident(19), 5);
}

class BasicInfoCorrection : public BasicInfoTest {
protected:
    // A resident registered through the form, then stored rows as another program may have left them.
    void registerResident() {
        // Registers resident 1 through the form: a remark, family member 2's name and the second
        // doctor. The direct updates then store values the form does not make, such as an expiry
        // of 平成35年 and an older KOUSHIN_DAY.
        doctors();
        TDataInF* f = open(0);
        fillRequired(f);
        f->memo("Memo_D01")->setPlainText("見守り");
        f->edit("Edit_E11")->setText("次郎");
        f->CBox_F01Change(1);
        f->Btn_OKClick();
        ASSERT_EQ(f->StoredCode, 1);
        // The registration form is released and its messages cleared, so each test sees only its
        // own.
        form.reset();
        messages.clear();
        execName("update NAME set WEL_END_DATE = \"平成35年01月01日\", TOKUYO_IN = \"平成20年03月31日\", "
                 "DATESTRING = \"大正5年3月1日\", NAMEYN = 0, GROUP_NO = 2, SUB_GP3 = 1, BATDATE = \"x\" "
                 "where NAME_CODE = 1");
        execName("update JYOHOU set KOUSHIN_DAY = \"2020/01/01\" where NAME_CODE = 1");
    }
    QVariantMap allRows() {
        // Keys are "TABLE.COLUMN" over the four tables other than PHOTO. QVariantMap keeps keys
        // sorted, which is why the changed keys compare in alphabetical order.
        QVariantMap all;
        const std::pair<const char*, const char*> tables[] = {
            {"NAME", "NAME_CODE"}, {"JYOHOU", "NAME_CODE"}, {"JYOHOU2", "NAME_CODE"}, {"FZIP", "F_ZIP_CODE"}};
        for (const auto& [t, k] : tables) {
            const QVariantMap r = row(t, k, 1);
            for (auto it = r.cbegin(); it != r.cend(); ++it)
                all.insert(QString(t) + "." + it.key(), it.value());
        }
        return all;
    }
};

TEST_F(BasicInfoCorrection, UnchangedCorrectionWritesBackTheSameValues) {
    registerResident();
    const QVariantMap before = allRows();
    TDataInF* f = open(1, 1);
    EXPECT_EQ(f->Label_Top->text(), "利用者基本情報　訂正");
    // Btn_Close is enabled only with the first tab shown, as the checks around it show.
    EXPECT_FALSE(f->Btn_Close->isEnabled());
    EXPECT_EQ(f->Edit_E_Wareki->text(), "平成"); // the stored era, not today's
    EXPECT_EQ(f->Edit_E_Nenn->text(), "35");
    EXPECT_EQ(f->CBox_M_104->currentIndex(), 1);
    EXPECT_EQ(f->Edit_M_Nenn->text(), "5");
    EXPECT_EQ(f->combo("CBox_F02")->currentIndex(), 1);
    EXPECT_EQ(f->edit("Edit_F04")->text(), "022-2");
    EXPECT_EQ(f->memo("Memo_D01")->toPlainText(), "見守り\n"); // its whole text, the final line break too
    // 平成35年01月01日 would be 2023, before the pinned 2026/12/14, so the expiry counts as ended.
    EXPECT_EQ(f->Label_Hissu->text(), "有効期限が終了しています");
    f->PageControl1->setCurrentIndex(0);
    EXPECT_TRUE(f->Btn_Close->isEnabled());
    f->Btn_ChangeClick();
    EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
    const QVariantMap after = allRows();
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            changed << it.key();
    // Only five keys change. KOUSHIN_DAY becomes today, and BATDATE, GROUP_NO, NAMEYN and SUB_GP3
    // are written as the form writes them, no longer as the direct update set them. Both era dates
    // go back unchanged.
    EXPECT_EQ(changed, QStringList({"JYOHOU.KOUSHIN_DAY", "NAME.BATDATE", "NAME.GROUP_NO", "NAME.NAMEYN",
                                    "NAME.SUB_GP3"}));
    EXPECT_EQ(after.value("NAME.WEL_END_DATE"), "平成35年01月01日");
    EXPECT_EQ(after.value("NAME.TOKUYO_IN"), "平成20年03月31日");
}

TEST_F(BasicInfoCorrection, DeletedResidentIsNotReportedAsStored) {
    registerResident();
    TDataInF* f = open(1, 1);
    f->Edit_M_101->setText("新しい名前");
    // The FZIP row disappears while the form is open, as another workstation might remove it.
    execName("delete from FZIP where F_ZIP_CODE = 1");
    f->Btn_ChangeClick();
    EXPECT_FALSE(messages.texts().contains("データを登録しました"));
    EXPECT_EQ(messages.lastText(), "この利用者の家族情報のデータがデータベースにないため、訂正を保存できませんでした。"
                                   "何も保存されていません。管理者に連絡して、データを確かめてもらってください。");
    EXPECT_TRUE(f->isVisible());
    // The NAME update already made in the same transaction is rolled back.
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("NAME"), "山田花子"); // rolled back
}

TEST_F(BasicInfoCorrection, DatesThatDoNotConvertStoreNothing) {
    registerResident();
    TDataInF* f = open(1, 1);
    f->Edit_M_101->setText("変更");
    // February 30 does not exist, so the expiry is refused before anything is written.
    f->Edit_E_Tuki->setText("2");
    f->Edit_E_Hi->setText("30");
    f->Btn_ChangeClick();
    EXPECT_EQ(messages.texts(), QStringList({"有効期限の日付入力が間違っています"}));
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("NAME"), "山田花子");
    EXPECT_TRUE(f->isVisible());

    messages.clear();
    // Typed anew, the stored 平成35年 would be refused for its era: the expiry in its own era.
    f->Edit_E_Wareki->setText("令和");
    // 令和5年3月30日 converts, so this time it is the admission day 32 that is refused.
    f->Edit_E_Nenn->setText("5");
    f->Edit_E_Tuki->setText("3");
    f->Edit_In_Hi->setText("32");
    f->Btn_ChangeClick();
    EXPECT_EQ(messages.texts(), QStringList({"入所日の日付入力が間違っています"}));
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("NAME"), "山田花子");

    // An admission date left wholly empty is no date.
    messages.clear();
    f->Edit_In_Nen->clear();
    f->Edit_In_Tuki->clear();
    f->Edit_In_Hi->clear();
    // With all three admission boxes empty, the store goes through and TOKUYO_IN is written as
    // null.
    f->Btn_ChangeClick();
    EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("TOKUYO_IN"), QVariant());
}

TEST_F(BasicInfoCorrection, UnreadableStoredDateLeavesOnlyItsEditsEmpty) {
    registerResident();
    // An empty expiry and a day that its month lacks: only the boxes of these two dates stay
    // empty. Everything else loads, and one message names both dates.
    execName("update NAME set WEL_END_DATE = \"\", DATESTRING = \"昭和10年2月30日\" where NAME_CODE = 1");
    TDataInF* f = open(1, 1);
    EXPECT_TRUE(f->Edit_E_Nenn->text().isEmpty());
    EXPECT_TRUE(f->Edit_M_Hi->text().isEmpty());
    EXPECT_EQ(f->Edit_M_101->text(), "山田花子");
    EXPECT_EQ(f->edit("Edit_E11")->text(), "次郎");
    EXPECT_EQ(f->Edit_In_Nen->text(), "20");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().contains("有効期限"));
    EXPECT_TRUE(messages.lastText().contains("生年月日"));
}

TEST_F(BasicInfoCorrection, CodeOutsideItsListStoresNullAndDamagedPhotoShowsTheDefault) {
    registerResident();
    // Codes that are not in the form's lists, and photo bytes that are not a picture.
    execName("update JYOHOU set KAOGODO_CODE = 99, DC_CODE = 42 where NAME_CODE = 1");
    execName("update PHOTO set PHOTO = :p where PHOTO_CODE = 1", {{"p", QByteArray("broken")}});
    TDataInF* f = open(1, 1);
    EXPECT_EQ(f->CBox_M_108->currentIndex(), -1);
    EXPECT_EQ(f->combo("CBox_F01")->currentIndex(), -1);
    EXPECT_TRUE(f->edit("Edit_F04")->text().isEmpty());
    EXPECT_EQ(f->Image1->image().size(), QSize(96, 120)); // photo00.jpg of the data folder
    // The unreadable photo is replaced with the default picture and no message is shown.
    EXPECT_EQ(messages.count(), 0);
    // Unchosen lists are stored as null, not as the codes read at opening.
    f->Btn_ChangeClick();
    const QVariantMap j = row("JYOHOU", "NAME_CODE", 1);
    EXPECT_EQ(j.value("KAOGODO_CODE"), QVariant());
    EXPECT_EQ(j.value("DC_CODE"), QVariant());
}

TEST_F(BasicInfoCorrection, ChangedPhotoIsStoredOnlyWhenChosen) {
    registerResident();
    const QByteArray stored = fileBytes(filePath("photo00.jpg"));
    TDataInF* f = open(1, 1);
    // The cancelled choice leaves the stored photo bytes untouched by the correction.
    chooser.answer(std::nullopt); // cancelled: the stored photo stays
    f->Btn_Photo_InClick();
    f->Btn_ChangeClick();
    platform::db::Query q(&dm->IBDB1_Name);
    q.setSql("select PHOTO from PHOTO where PHOTO_CODE = 1");
    q.open();
    EXPECT_EQ(q.field(0).asBytes(), stored);
    q.close();
    form.reset();
    const QString blue = writeJpeg("blue.jpg", Qt::blue);
    f = open(1, 1);
    chooser.answer(blue);
    f->Btn_Photo_InClick();
    f->Btn_ChangeClick();
    // The same query is reopened; it now reads the blue picture's bytes.
    q.open();
    EXPECT_EQ(q.field(0).asBytes(), fileBytes(blue));
}

TEST_F(BasicInfoTest, RemarksOverTheirColumnStoreNothing) {
    TDataInF* f = open(0);
    fillRequired(f);
    // In Shift-JIS each あ takes two bytes, so 16 of them are 32 bytes, over the column's 30. The
    // 15 below make exactly 30 and are stored.
    f->edit("Edit_117")->setText(QString(16, QChar(0x3042))); // 32 bytes
    f->Btn_OKClick();
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastText().contains("睡　眠"));
    EXPECT_TRUE(messages.lastText().contains("半角30文字"));
    EXPECT_EQ(rowsOfResident(1), 0);
    f->edit("Edit_117")->setText(QString(15, QChar(0x3042)));
    f->Btn_OKClick();
    EXPECT_EQ(rowsOfResident(1), 5);
}

// Every kind of typed text of the form against its column: over it, the field and the limit are
// said, nothing is stored and the text stays; exactly at it, the text is stored.
TEST_F(BasicInfoTest, TypedTextsOverTheirColumnNameTheFieldAndTheLimit) {
    struct Case {
        const char* edit;
        const char* field;
        int bytes;
        const char* table;
        const char* key;
        const char* column;
        // The message also brings the field's tab to the front; 0 is the first tab.
        int page; // the tab shown with the message
    };
    const Case cases[] = {
        {"Edit_M_105", "保険者", 40, "NAME", "NAME_CODE", "HOKENSYA", 1},
        {"Edit_100", "移　動", 40, "JYOHOU", "NAME_CODE", "IDOOTHER", 2},
        {"Edit_122", "問題行動", 40, "JYOHOU", "NAME_CODE", "BOKEUGOKI", 3},
        {"Edit_126", "身　長", 30, "JYOHOU2", "NAME_CODE", "TAKASA", 3},
        {"Edit_117", "睡　眠", 30, "JYOHOU2", "NAME_CODE", "SUIMIN_OTHER", 4},
        {"Edit_E11", "家族情報２　氏　名", 50, "FZIP", "F_ZIP_CODE", "F2NAME", 6},
        {"Edit_E07", "家族情報１　続柄", 40, "FZIP", "F_ZIP_CODE", "F1TUZUKI", 6},
    };
    TDataInF* f = open(0);
    fillRequired(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        QLineEdit* e = f->edit(c.edit);
        const QString before = e->text();
        // One full-width character over the limit: for 40 bytes that is 21 characters, or 42
        // bytes.
        const QString tooLong(c.bytes / 2 + 1, QChar(0x3042));
        e->setText(tooLong);
        messages.clear();
        // The first tab is shown before each store, so the tab change to c.page can be seen.
        f->PageControl1->setCurrentIndex(0);
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{QString("「%1」が長すぎます。全角%2文字（半角%3文字）以内で入力してください。")
                                                    .arg(QString::fromUtf8(c.field))
                                                    .arg(c.bytes / 2)
                                                    .arg(c.bytes)});
        EXPECT_EQ(f->PageControl1->currentIndex(), c.page);
        EXPECT_EQ(e->text(), tooLong);
        EXPECT_EQ(rowsOfResident(1), 0);
        // The text before is restored, so each case starts from a form that stores.
        e->setText(before);
    }
    // All at their limits at once: stored as typed.
    for (const Case& c : cases)
        f->edit(c.edit)->setText(QString(c.bytes / 2, QChar(0x3044)));
    messages.clear();
    f->Btn_OKClick();
    EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
    for (const Case& c : cases)
        EXPECT_EQ(row(c.table, c.key, 1).value(c.column), QString(c.bytes / 2, QChar(0x3044))) << c.edit;
}

TEST_F(BasicInfoTest, NameTextsOverTheirColumnGetAPlainLimitAndStoreNothing) {
    TDataInF* f = open(0);
    fillRequired(f);
    // 11 full-width 山 are 22 bytes, over the name's 20. 13 digits are over the insurance number's
    // 12.
    const std::tuple<QLineEdit*, QString, const char*> cases[] = {
        {f->Edit_M_101, QString(11, QChar(0x5C71)),
         "「名　前」が長すぎます。全角10文字（半角20文字）以内で入力してください。"},
        {f->Edit_M_103, "1234567890123", "「介護保険番号」が長すぎます。全角6文字（半角12文字）以内で入力してください。"},
    };
    for (const auto& [e, text, message] : cases) {
        const QString before = e->text();
        e->setText(text);
        f->PageControl1->setCurrentIndex(0);
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{message});
        // Both fields are on tab 1 (基本情報), which the message brings to the front.
        EXPECT_EQ(f->PageControl1->currentIndex(), 1);
        EXPECT_EQ(e->text(), text); // kept for correcting
        EXPECT_EQ(rowsOfResident(1), 0);
        messages.clear();
        e->setText(before);
    }
    f->Btn_OKClick();
    EXPECT_EQ(rowsOfResident(1), 5);
}

TEST_F(BasicInfoTest, BadValuesStoreNothingAndStay) {
    TDataInF* f = open(0);
    fillRequired(f);
    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* message; // nullptr: the first missing field gets the focus
    };
    // Only half-width digits pass the insurance number, so full-width digits and letters are
    // refused too. A name or insurer of blanks alone gives no message; the focus goes to the first
    // missing field instead.
    const Case cases[] = {
        {f->Edit_M_103, "12-34", "「介護保険番号」は半角数字で入力してください"},
        {f->Edit_M_103, "１２３４", "「介護保険番号」は半角数字で入力してください"},
        {f->Edit_M_103, "ABC", "「介護保険番号」は半角数字で入力してください"},
        {f->Edit_M_Tuki, "2", nullptr}, // with day 30 below: changed after a valid birth date
        {f->Edit_M_101, "　 ", nullptr},
        {f->Edit_M_105, "  ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = c.edit->text();
        const QString dayBefore = f->Edit_M_Hi->text();
        c.edit->setText(QString::fromUtf8(c.typed));
        // For the month case the day is set to 30, so 2月30日 cannot convert. The day is restored
        // after each case.
        const bool birthDay = c.edit == f->Edit_M_Tuki;
        if (birthDay)
            f->Edit_M_Hi->setText("30");
        messages.clear();
        f->Btn_OKClick();
        if (birthDay)
            EXPECT_EQ(messages.texts(), QStringList{"生年月日の日付入力が間違っています"});
        else if (c.message)
            EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(c.edit->text(), QString::fromUtf8(c.typed)); // kept for correcting
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(rowsOfResident(1), 0);
        c.edit->setText(before);
        f->Edit_M_Hi->setText(dayBefore);
    }
    // Once all values are restored, the same store writes the five rows.
    messages.clear();
    f->Btn_OKClick();
    EXPECT_EQ(rowsOfResident(1), 5);
}

TEST_F(BasicInfoCorrection, BadValuesStoreNothing) {
    registerResident();
    TDataInF* f = open(1, 1);
    const std::tuple<QLineEdit*, const char*, const char*> cases[] = {
        {f->Edit_M_Hi, "30", "生年月日の日付入力が間違っています"}, // 大正5年3月 has 31 days; February below
        {f->Edit_M_103, "12-34", "「介護保険番号」は半角数字で入力してください"},
        {f->Edit_M_101, "　", "空白だけの入力は登録できません。何も登録していません。"},
    };
    for (const auto& [edit, typed, message] : cases) {
        SCOPED_TRACE(typed);
        const QString before = edit->text(), monthBefore = f->Edit_M_Tuki->text();
        edit->setText(QString::fromUtf8(typed));
        // Together with day 30, month 2 makes 大正5年2月30日, which does not exist.
        if (edit == f->Edit_M_Hi)
            f->Edit_M_Tuki->setText("2");
        messages.clear();
        f->Btn_ChangeClick();
        EXPECT_TRUE(messages.texts().contains(QString::fromUtf8(message))) << messages.lastText().toStdString();
        EXPECT_FALSE(messages.texts().contains("データを登録しました"));
        EXPECT_EQ(edit->text(), QString::fromUtf8(typed));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("NAME"), "山田花子");
        // The stored birth date is also untouched, so a refused correction writes nothing at all.
        EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("DATESTRING"), "大正5年3月1日");
        edit->setText(before);
        f->Edit_M_Tuki->setText(monthBefore);
    }
}

// A birth date emptied in a correction (by staff, or by the refusal of a mistyped day) or left
// unreadable: 変　更 stores nothing, says the box to fill or correct and puts the focus there.
struct BirthBoxesCase {
    const char* name;
    void (*change)(TDataInF* f);
    QStringList messages;
    // Pointer to the member holding the edit that should have the focus afterwards, read as
    // f->*focus.
    QLineEdit* TDataInF::*focus;
};
// Lets gtest name a failing case by its name field.
void PrintTo(const BirthBoxesCase& c, std::ostream* os) {
    *os << c.name;
}

class BirthBoxesEmptied : public BasicInfoCorrection, public testing::WithParamInterface<BirthBoxesCase> {};

// 2月30日 typed over the stored 大正5年3月1日, the day's box still focused.
void typeFebruary30(TDataInF* f) {
    // The day box gets the focus first, so that leaving it later (by the tab change) runs the
    // day's check.
    f->Edit_M_Hi->setFocus();
    f->Edit_M_Tuki->setText("2");
    f->Edit_M_Hi->setText("30");
}

TEST_P(BirthBoxesEmptied, ChangeStoresNothingAndFocusesTheBox) {
    const BirthBoxesCase& c = GetParam();
    registerResident();
    const QVariantMap before = allRows();
    TDataInF* f = open(1, 1);
    // Only an active window delivers focus changes, and these cases depend on them.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The name is changed first, so a store that went through would show up in allRows.
    f->Edit_M_101->setText("新しい名前");
    f->Edit_M_101->setFocus();
    c.change(f);
    f->PageControl1->setCurrentIndex(0);
    QTest::mouseClick(f->Btn_Change, Qt::LeftButton);
    EXPECT_EQ(messages.texts(), c.messages);
    // Nothing in the four tables changed.
    EXPECT_EQ(allRows(), before);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->PageControl1->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->*c.focus);
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, BirthBoxesEmptied,
    testing::Values(
        BirthBoxesCase{"AllThreeCleared",
                       [](TDataInF* f) {
                           f->Edit_M_Nenn->clear();
                           f->Edit_M_Tuki->clear();
                           f->Edit_M_Hi->clear();
                       },
                       {"「生年月日の年」を入力してください"},
                       &TDataInF::Edit_M_Nenn},
        BirthBoxesCase{"MonthCleared",
                       [](TDataInF* f) { f->Edit_M_Tuki->clear(); },
                       {"「生年月日の月」を入力してください"},
                       &TDataInF::Edit_M_Tuki},
        BirthBoxesCase{"DayCleared",
                       [](TDataInF* f) { f->Edit_M_Hi->clear(); },
                       {"「生年月日の日」を入力してください"},
                       &TDataInF::Edit_M_Hi},
        // Going to the tab of 変　更 leaves the day, which refuses the date and empties the three boxes.
        BirthBoxesCase{"RefusedOnTheWayToChange",
                       typeFebruary30,
                       {"日付の入力が間違っています", "「生年月日の年」を入力してください"},
                       &TDataInF::Edit_M_Nenn},
        // Filled while the day's box was never left: the date is checked at 変　更.
        BirthBoxesCase{"DayPastItsMonth",
                       [](TDataInF* f) {
                           f->Edit_M_Tuki->setText("2");
                           f->Edit_M_Hi->setText("30");
                       },
                       {"生年月日の日付入力が間違っています"},
                       &TDataInF::Edit_M_Hi},
        BirthBoxesCase{"MonthThatDoesNotExist",
                       [](TDataInF* f) { f->Edit_M_Tuki->setText("13"); },
                       {"生年月日の日付入力が間違っています"},
                       &TDataInF::Edit_M_Tuki}),
    [](const auto& info) { return std::string(info.param.name); });

// A new resident's birth date refused after a good one was converted: the converted date still
// shows, but the emptied boxes are said at 登録 and nothing is stored.
TEST_F(BasicInfoTest, RegistrationWithTheBirthBoxesEmptiedByARefusalStoresNothing) {
    TDataInF* f = open(0);
    f->activateWindow();
    // The window must be active for the tab change to leave the day box and run its check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    fillRequired(f);
    typeFebruary30(f);
    f->PageControl1->setCurrentIndex(0); // leaves the day: refused, the three boxes emptied
    QTest::mouseClick(f->Btn_OK, Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList({"日付の入力が間違っています", "「生年月日の年」を入力してください"}));
    EXPECT_EQ(rowsOfResident(1), 0);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit_M_Nenn);
    messages.clear();
    // The three boxes are refilled with a date that exists; the store then goes through.
    f->Edit_M_Nenn->setText("10");
    f->Edit_M_Tuki->setText("2");
    f->Edit_M_Hi->setText("28");
    f->Btn_OKClick();
    EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("DATESTRING"), "昭和10年2月28日");
}

// The form's own limits: said with the field on Enter, and again at 登録 (the address lines' limit is
// tighter than their columns), which then shows the field's tab and stores nothing.
TEST_F(BasicInfoTest, ByteLimitsOnEnterAndAtRegistration) {
    TDataInF* f = open(0);
    fillRequired(f);
    const QString itemAtRegistration = store::TextTooLongMessage("移　動", 40); // its column's limit too
    // Each case gives the edit, its character limit on Enter, the Enter message, the message at 登録
    // if it differs, and the tab shown.
    const std::tuple<const char*, int, QString, QString, int> cases[] = {
        {"Edit_100", 20, "「移　動」は２０字以下で入力してください", itemAtRegistration, 2},
        {"Edit_E03", 25, "「家族情報１　住　所」は２５字以下で入力してください", {}, 6},
        {"Edit_E14", 25, "「家族情報２　住　所（２行目）」は２５字以下で入力してください", {}, 6},
    };
    for (const auto& [name, chars, text, atRegistration, page] : cases) {
        SCOPED_TRACE(name);
        QLineEdit* e = f->edit(name);
        e->setText(QString(chars, QChar(0x3042)));
        // At the limit, Enter says nothing.
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(messages.count(), 0);
        e->setText(QString(chars, QChar(0x3042)) + "a");
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(messages.texts(), QStringList({text}));
        // The over-long text is kept, not cut, so the user can correct it.
        EXPECT_EQ(e->text().size(), chars + 1);
        messages.clear();
        for (const QString& over : {QString(chars, QChar(0x3042)) + "a", QString(36, QChar(0x3042))}) {
            e->setText(over);
            f->PageControl1->setCurrentIndex(0);
            f->Btn_OKClick();
            EXPECT_EQ(messages.texts(), QStringList({atRegistration.isEmpty() ? text : atRegistration}));
            EXPECT_EQ(f->PageControl1->currentIndex(), page);
            EXPECT_EQ(e->text(), over);
            EXPECT_EQ(rowsOfResident(1), 0);
            messages.clear();
        }
        e->setText(QString(chars, QChar(0x3042)));
    }
    f->Btn_OKClick();
    EXPECT_EQ(messages.texts(), QStringList({"データを登録しました"}));
    // Edit_E14 is stored in F2ZIP2; 25 あ fit and are stored.
    EXPECT_EQ(row("FZIP", "F_ZIP_CODE", 1).value("F2ZIP2"), QString(25, QChar(0x3042)));
}

// A reading typed as a PC here types it (full-width katakana, hiragana) is stored in the half-width
// katakana of the other readings, and the picker lists the resident; what cannot be a reading is said
// with its reason, kept for correcting, and nothing is stored.
TEST_F(BasicInfoTest, ReadingsAreStoredInHalfWidthKatakanaAndListed) {
    const QString refusedChars =
        "「フリガナ」に使えない文字があります：%1\r\nフリガナはカタカナかひらがなで入力してください。";
    struct Case {
        QString typed;
        QString stored; // empty: refused with message
        QString message = {};
    };
    // Full-width katakana, hiragana, decomposed marks and mixed widths all become half-width
    // katakana; full-width spaces become half-width ones, and outer blanks are dropped. 50
    // characters are stored, 51 are refused.
    const Case cases[] = {
        {"アライ　ヨシコ", "ｱﾗｲ ﾖｼｺ"},
        {"がっこう　ぱーく", "ｶﾞｯｺｳ ﾊﾟｰｸ"},
        {"ヴェルディ・ジュゼッペ", "ｳﾞｪﾙﾃﾞｨ･ｼﾞｭｾﾞｯﾍﾟ"},
        {"ヰヱヮヵヶ", "ｲｴﾜｶｹ"},
        {"ﾔﾏﾀﾞ ﾊﾅｺ", "ﾔﾏﾀﾞ ﾊﾅｺ"},
        {"やまダ ﾊﾅｺ", "ﾔﾏﾀﾞ ﾊﾅｺ"},
        {"　スズキ ", "ｽｽﾞｷ"},
        {QString::fromUtf16(u"カ\u3099ク"), "ｶﾞｸ"}, // decomposed, as some pasted text is
        {QString(50, QChar(u'ｱ')), QString(50, QChar(u'ｱ'))},
        {"山田　ハナコ", {}, refusedChars.arg("山　田")},
        {"Yamada2", {}, refusedChars.arg("Y　a　m　d　2")},
        {"ッチ", {}, "「フリガナ」は「ｯ」では始められません。ア行からワ行の文字で始めてください。"},
        {"ーイ", {}, "「フリガナ」は「ｰ」では始められません。ア行からワ行の文字で始めてください。"},
        {QString(51, QChar(u'ｱ')), {}, store::TextTooLongMessage("フリガナ", 50)},
    };
    QStringList listed;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case gets a new form; a refused case stores nothing, so codes increase only for
        // stored cases.
        TDataInF* f = open(0);
        fillRequired(f);
        // Every case has its own name, so the picker's list can be compared with the stored cases
        // one to one.
        const QString name = QString("利用者%1").arg(++n);
        f->Edit_M_101->setText(name);
        f->Edit_M_102->setText(c.typed);
        messages.clear();
        f->Btn_OKClick();
        if (c.stored.isEmpty()) {
            EXPECT_EQ(messages.texts(), QStringList{c.message});
            EXPECT_EQ(f->Edit_M_102->text(), c.typed);
            EXPECT_EQ(f->PageControl1->currentIndex(), 1);
            // Nothing was stored, so the check uses the code the form offered (NameCode), not
            // StoredCode.
            EXPECT_EQ(rowsOfResident(f->NameCode), 0);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{"データを登録しました"});
            EXPECT_EQ(row("NAME", "NAME_CODE", f->StoredCode).value("FURIGANA"), c.stored);
            listed << name;
        }
        form.reset();
    }
    // A correction stores the reading the same way.
    TDataInF* f = open(1, 1);
    // Resident 1 is the first case that was stored.
    f->Edit_M_102->setText("さとう　はなこ");
    messages.clear();
    f->Btn_ChangeClick();
    EXPECT_EQ(messages.texts(), QStringList{"データを登録しました"});
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("FURIGANA"), "ｻﾄｳ ﾊﾅｺ");
    form.reset();

    forms::TName_GF picker(&dm->IBDB1_Name, &dm->IBTr1, tolvek::CurrentNameCode);
    // Queued before the picker is shown modally; the callback compares the listed names with the
    // stored ones, both sorted.
    modal.then(as<forms::TName_GF>([&](forms::TName_GF* p) {
        QStringList names;
        for (int i = 0; i < p->ListBox1->count(); ++i)
            names << p->ListBox1->item(i)->text();
        names.sort();
        listed.sort();
        EXPECT_EQ(names, listed);
    }));
    platform::ui::showModalKeep(&picker);
}

TEST_F(BasicInfoTest, BirthDateConversion) {
    TDataInF* f = open(0);
    // Index 0 is 昭和, 1 is 大正 and 2 is 明治, so for example 大正15年12月24日 gives 1926/12/24.
    const std::tuple<int, const char*, const char*, const char*, const char*> cases[] = {
        {0, "10", "5", "3", "1935/05/03"},
        {1, "15", "12", "24", "1926/12/24"},
        {2, "45", "7", "29", "1912/07/29"}};
    for (const auto& [era, y, m, d, text] : cases) {
        f->CBox_M_104->setCurrentIndex(era);
        f->Edit_M_Nenn->setText(y);
        f->Edit_M_Tuki->setText(m);
        f->Edit_M_Hi->setText(d);
        EXPECT_TRUE(f->BirthDate());
        EXPECT_EQ(f->Label_Umare->text(), text);
    }
    f->CBox_M_104->setCurrentIndex(0);
    f->Edit_M_Nenn->setText("10");
    f->Edit_M_Tuki->setText("13");
    f->Edit_M_Hi->setText("1");
    // Month 13 is refused: the year box is emptied, and the label keeps the last good date,
    // 1912/07/29.
    EXPECT_FALSE(f->BirthDate());
    EXPECT_EQ(messages.texts(), QStringList({"日付の入力が間違っています"}));
    EXPECT_TRUE(f->Edit_M_Nenn->text().isEmpty());
    EXPECT_EQ(f->Label_Umare->text(), "1912/07/29");
}

// A date that its era does not have is refused with the era's range, on Enter in its day and at
// 登録; nothing is stored while one stands in the form.
TEST_F(BasicInfoTest, DatesOutsideTheirEraStoreNothing) {
    TDataInF* f = open(0);
    fillRequired(f);
    f->CBox_M_104->setCurrentIndex(1); // 大正
    f->Edit_M_Nenn->setText("20");
    f->Edit_M_Tuki->setText("1");
    f->Edit_M_Hi->setText("1");
    // Enter in the day box runs the check at once. 大正 ended in its 15th year, so 大正20年 is refused
    // with the era's range.
    QTest::keyClick(f->Edit_M_Hi, Qt::Key_Return);
    EXPECT_EQ(
        messages.texts(),
        QStringList({"日付の入力が間違っています\n大正の日付は大正元年7月30日から大正15年12月25日までです"}));
    EXPECT_TRUE(f->Edit_M_Nenn->text().isEmpty());

    struct Case {
        QComboBox* eraBox;  // the birth era, or
        QLineEdit* eraEdit; // the era typed over today's
        QLineEdit *year, *month, *day;
        const char *era, *date, *message;
    };
    const Case cases[] = {
        {f->CBox_M_104, nullptr, f->Edit_M_Nenn, f->Edit_M_Tuki, f->Edit_M_Hi, "大正", "15/12/26",
         "生年月日の日付入力が間違っています\n大正の日付は大正元年7月30日から大正15年12月25日までです"},
        {nullptr, f->Edit_E_Wareki, f->Edit_E_Nenn, f->Edit_E_Tuki, f->Edit_E_Hi, "令和", "1/4/30",
         "日付の入力が間違っています\n令和の日付は令和元年5月1日からです"},
        {nullptr, f->Edit_In_Wareki, f->Edit_In_Nen, f->Edit_In_Tuki, f->Edit_In_Hi, "平成", "31/5/1",
         "入所日の日付入力が間違っています\n平成の日付は平成元年1月8日から平成31年4月30日までです"},
    };
    // The refusal above emptied the birth boxes, so the required inputs are filled again.
    fillRequired(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QStringList ymd = QString::fromUtf8(c.date).split('/');
        QLineEdit* const edits[] = {c.year, c.month, c.day};
        QStringList before;
        for (int i = 0; i < 3; ++i) {
            before << edits[i]->text();
            edits[i]->setText(ymd[i]);
        }
        const int eraBefore = c.eraBox ? c.eraBox->currentIndex() : -1;
        const QString eraTextBefore = c.eraEdit ? c.eraEdit->text() : QString();
        // The birth era is chosen in a list, while the expiry and admission eras are typed over
        // today's era.
        if (c.eraBox)
            c.eraBox->setCurrentText(QString::fromUtf8(c.era));
        else
            c.eraEdit->setText(QString::fromUtf8(c.era));
        messages.clear();
        // Each date lies one day outside its era, such as 令和1年4月30日, and is refused at 登録 with the
        // era's range.
        f->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(rowsOfResident(1), 0);
        for (int i = 0; i < 3; ++i)
            edits[i]->setText(before[i]);
        if (c.eraBox)
            c.eraBox->setCurrentIndex(eraBefore);
        else
            c.eraEdit->setText(eraTextBefore);
    }
    messages.clear();
    f->Btn_OKClick();
    EXPECT_EQ(rowsOfResident(1), 5);
}

TEST_F(BasicInfoTest, AnOlderEraMayBeTypedForExpiryAndAdmission) {
    TDataInF* f = open(0);
    fillRequired(f);
    // An era older than today's is accepted for the expiry and the admission date.
    f->Edit_E_Wareki->setText("平成");
    f->Edit_E_Nenn->setText("20");
    f->Edit_E_Tuki->setText("3");
    f->Edit_E_Hi->setText("31");
    ASSERT_TRUE(f->ExpiryDate());
    EXPECT_EQ(f->WelEndText, "平成20年03月31日");
    f->Edit_In_Wareki->setText("平成");
    f->Edit_In_Nen->setText("31");
    f->Edit_In_Tuki->setText("4");
    f->Edit_In_Hi->setText("30");
    f->Btn_OKClick();
    const QVariantMap name = row("NAME", "NAME_CODE", 1);
    EXPECT_EQ(name.value("WEL_END_DATE"), "平成20年03月31日");
    EXPECT_EQ(name.value("TOKUYO_IN"), "平成31年04月30日");
    form.reset();
    // The correction shows the stored era again, not today's.
    TDataInF* g = open(1, 1);
    EXPECT_EQ(g->Edit_E_Wareki->text(), "平成");
    EXPECT_EQ(g->Edit_In_Nen->text(), "31");
}

TEST_F(BasicInfoTest, ServicesExcludeEachOther) {
    TDataInF* f = open(0);
    // Short stay clears the home service. Then day service and a second click on short stay keep
    // it cleared. Clearing day service, the last one checked, brings the home service back.
    // Checking the home service clears Check_Other.
    QTest::mouseClick(f->Check_Short, Qt::LeftButton);
    EXPECT_FALSE(f->Check_Tokuyo->isChecked());
    QTest::mouseClick(f->Check_Day, Qt::LeftButton);
    QTest::mouseClick(f->Check_Short, Qt::LeftButton);
    EXPECT_FALSE(f->Check_Tokuyo->isChecked());
    QTest::mouseClick(f->Check_Day, Qt::LeftButton);
    EXPECT_TRUE(f->Check_Tokuyo->isChecked());
    f->Check_Other->setChecked(true);
    QTest::mouseClick(f->Check_Tokuyo, Qt::LeftButton);
    EXPECT_TRUE(f->Check_Tokuyo->isChecked());
    EXPECT_FALSE(f->Check_Other->isChecked());
}

TEST_F(BasicInfoTest, PhrasePickersReplaceAndAppend) {
    phrases("QZ_SYUSYOKU", {"米飯", "全粥"});
    phrases("QZ_JYOUTAI", {"穏やか", "活動的"});
    phrases("QZ_HOKENSYA", {"さくら市", "青葉町"});
    TDataInF* f = open(0);
    QLineEdit* e = f->edit("Edit_103");
    e->setText("前の文");
    // The replacing picker for an edit; its panel geometry depends on the edit it was opened for.
    f->OpenReplacingPicker(e);
    EXPECT_EQ(f->Panel_Sel->geometry(), QRect(669, 128, 217, 353));
    ASSERT_EQ(f->ListBox1->count(), 2);
    f->ListBox1->setCurrentRow(1);
    QTest::mouseClick(f->Btn_sel, Qt::LeftButton);
    EXPECT_EQ(e->text(), "全粥");
    // Once a line is taken, the panel collapses to 0×0.
    EXPECT_EQ(f->Panel_Sel->size(), QSize(0, 0));

    QPlainTextEdit* m = f->memo("Memo_A01");
    for (int i : {0, 1}) {
        // The appending picker adds each chosen line, ended with \r\n, to the memo.
        f->OpenAppendingPicker(m);
        EXPECT_EQ(f->Panel_Sel_2->geometry(), QRect(688, 264, 217, 353));
        f->ListBox2->setCurrentRow(i);
        f->ListBox2DblClick();
    }
    EXPECT_EQ(platform::ui::memoLinesEnded(m), "穏やか\r\n活動的\r\n");
    // Typed text without a line break at the end: the phrase goes on in its line.
    m->setPlainText(m->toPlainText() + "夜間");
    // The memo's text does not end with a line break, so the chosen phrase continues that line.
    f->OpenAppendingPicker(m);
    f->ListBox2->setCurrentRow(0);
    f->ListBox2DblClick();
    EXPECT_EQ(platform::ui::memoLinesEnded(m), "穏やか\r\n活動的\r\n夜間穏やか\r\n");

    // Entering the insurer opens its own phrase list from QZ_HOKENSYA.
    f->Edit_M_105Enter();
    EXPECT_EQ(f->Panel_Sel->geometry(), QRect(504, 112, 217, 353));
    EXPECT_EQ(f->ListBox1->count(), 2);
    f->ListBox1DblClick(); // no choice: nothing happens, the panel stays
    EXPECT_EQ(f->Panel_Sel->width(), 217);
    f->ListBox1->setCurrentRow(1);
    f->ListBox1DblClick();
    EXPECT_EQ(f->Edit_M_105->text(), "青葉町");
}

TEST_F(BasicInfoTest, DoctorPairsFollowTheChoice) {
    doctors();
    TDataInF* f = open(0);
    // Doctors are listed in code order; the first is chosen but its phone edits stay empty.
    ASSERT_EQ(f->DoctorCodes, std::vector<int>({3, 7}));
    EXPECT_EQ(f->combo("CBox_F01")->currentIndex(), 0);
    EXPECT_TRUE(f->edit("Edit_F04")->text().isEmpty());
    f->combo("CBox_F02")->setCurrentIndex(1);
    // activated is emitted by hand because setCurrentIndex does not emit it. The handler moves
    // CBox_F01 to the same doctor and fills both phones.
    emit f->combo("CBox_F02")->activated(1);
    EXPECT_EQ(f->combo("CBox_F01")->currentText(), "鈴木医師");
    EXPECT_EQ(f->edit("Edit_F04")->text(), "022-2");
    EXPECT_EQ(f->edit("Edit_F14")->text(), "022-9");
}

TEST_F(BasicInfoTest, DataMarksOfTheFirstTab) {
    doctors();
    TDataInF* f = open(0);
    f->combo("CBox_100")->setCurrentIndex(1);
    f->memo("Memo_E01")->setPlainText("メモ");
    f->PageControl1->setCurrentIndex(0);
    // Six marks, one per later tab: the meal choice and the memo mark the first and the fifth.
    const char* expected[] = {"データの入力があります", "", "", "", "データの入力があります", ""};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f->Label_Z[i]->text(), expected[i]) << i;
}

// Focus-driven behaviour: the window is made active so that focus changes run the handlers.
class BasicInfoFocus : public BasicInfoTest {
protected:
    TDataInF* openActive() {
        TDataInF* f = open(0);
        // Only an active window runs focus-in and focus-out handlers.
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
};

TEST_F(BasicInfoFocus, EnterChainAndColours) {
    TDataInF* f = openActive();
    f->Edit_M_101->setFocus();
    // The focused edit gets the colour (166, 202, 240); it loses it once left.
    EXPECT_EQ(f->Edit_M_101->palette().color(QPalette::Base), QColor(166, 202, 240));
    QTest::keyClick(f->Edit_M_101, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit_M_101); // mode 1: Enter stays
    // Choosing 移動する switches EnterKeyMode to 0, so Enter moves on to the next box.
    f->RadioGroup1_0->setChecked(true);
    EXPECT_EQ(f->EnterKeyMode, 0);
    f->Edit_M_101->setFocus();
    QTest::keyClick(f->Edit_M_101, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Edit_M_102);
    EXPECT_NE(f->Edit_M_101->palette().color(QPalette::Base), QColor(166, 202, 240));
    // The year box takes digits only, so "1a2" becomes "12".
    QTest::keyClicks(f->Edit_M_Nenn, "1a2");
    EXPECT_EQ(f->Edit_M_Nenn->text(), "12");
}

// With 移動する, Enter walks the first tab's boxes in the form's order (typing lands in the box seen
// next), no list drops down by itself, and a list closed with Enter leaves the form answering.
TEST_F(BasicInfoFocus, EnterWalksTheBoxesInTheFormsOrder) {
    phrases("QZ_HOKENSYA", {"さくら市"});
    TDataInF* f = openActive();
    // 移動する: Enter walks the boxes.
    f->RadioGroup1_0->setChecked(true);
    struct Step {
        QWidget* box;
        QString pasted;
        Qt::Key key = Qt::Key_unknown; // pressed before Enter
    };
    // Each step checks where the focus is before anything is typed, so a box skipped or reached
    // twice fails at once.
    const Step path[] = {
        {f->Edit_M_101, "新井良子"},
        {f->Edit_M_102, "アライ　ヨシコ"},
        {f->Edit_M_103, "0012345678"},
        {f->ListBox1, {}, Qt::Key_Space}, // the insurer's phrase list: Space chooses its line, Enter takes it
        {f->CBox_M_108, {}, Qt::Key_Down},
        {f->CBox_M_110, {}},
        {f->CBox_M_111, {}},
        {f->CBox_M_103, {}},
        {f->Edit_E_Nenn, "9"},
        {f->Edit_E_Tuki, "3"},
        {f->Edit_E_Hi, "31"},
        {f->CBox_M_104, {}},
        {f->Edit_M_Nenn, "10"},
        {f->Edit_M_Tuki, "5"},
        {f->Edit_M_Hi, "3"},
        {f->Check_Tokuyo, {}},
    };
    f->Edit_M_101->setFocus();
    for (const Step& s : path) {
        SCOPED_TRACE(s.box->objectName().toStdString());
        ASSERT_EQ(QApplication::focusWidget(), s.box);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The text is inserted as if pasted.
        if (!s.pasted.isEmpty())
            qobject_cast<QLineEdit*>(s.box)->insert(s.pasted);
        if (s.key != Qt::Key_unknown)
            QTest::keyClick(s.box, s.key);
        QTest::keyClick(s.box, Qt::Key_Return);
    }
    EXPECT_EQ(QApplication::focusWidget(), f->Check_Tokuyo);
    EXPECT_EQ(f->Edit_M_102->text(), "ｱﾗｲ ﾖｼｺ"); // in the stored form once left
    EXPECT_EQ(f->Edit_M_105->text(), "さくら市");
    EXPECT_EQ(f->CBox_M_108->currentIndex(), 0);
    EXPECT_EQ(f->Label_Umare->text(), "1935/05/03");
    EXPECT_EQ(f->Label_Hissu->text(), "必須事項の入力が完了しました");
    EXPECT_EQ(messages.count(), 0);

    // A list the user drops down and closes with Enter: the box keeps the focus (its list took it
    // only for a while) and the next key goes on from it.
    f->CBox_M_110->setFocus();
    // The list dropped down takes the keyboard for a while, but the form's focus widget stays the
    // box.
    f->CBox_M_110->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(f->focusWidget(), f->CBox_M_110);
    // Return in the open list closes it and returns the focus to the box.
    QTest::keyClick(f->CBox_M_110->view(), Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->CBox_M_110);
    QTest::keyClick(f->CBox_M_110, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->CBox_M_111);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(BasicInfoFocus, LeavingAnEmptyExpiryDayAndEnteringTheInsurer) {
    phrases("QZ_HOKENSYA", {"さくら市"});
    TDataInF* f = openActive();
    // Leaving an empty expiry day refuses the date, and the focus is sent back to the expiry year.
    f->Edit_E_Hi->setFocus();
    f->Edit_M_Hi->setFocus();
    EXPECT_EQ(messages.texts(), QStringList({"日付の入力が間違っています"}));
    EXPECT_EQ(QApplication::focusWidget(), f->Edit_E_Nenn);
    // Entering the insurer opens its phrase list, which takes the focus.
    f->Edit_M_105->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), f->ListBox1);
    EXPECT_EQ(f->Panel_Sel->geometry(), QRect(504, 112, 217, 353));
    f->ListBox1->setCurrentRow(0);
    // Return takes the chosen line and goes on to the care level.
    QTest::keyClick(f->ListBox1, Qt::Key_Return);
    EXPECT_EQ(f->Edit_M_105->text(), "さくら市");
    EXPECT_EQ(QApplication::focusWidget(), f->CBox_M_108);
}

TEST_F(BasicInfoFocus, MissingCareLevelTakesTheFocusAtRegistration) {
    TDataInF* f = openActive();
    fillRequired(f);
    // The care level is emptied after fillRequired chose one.
    f->CBox_M_108->setCurrentIndex(-1);
    f->PageControl1->setCurrentIndex(0);
    f->Btn_OK->click();
    EXPECT_EQ(f->PageControl1->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->CBox_M_108);
    EXPECT_EQ(rowsOfResident(1), 0);
    // A missing care level gives no message; the form shows tab 1 and focuses the list.
    EXPECT_EQ(messages.count(), 0);
}

// Every phrase list of the form, reached by keyboard, has no line chosen: Enter there takes nothing
// (the insurer's list closes and the walk goes on to 要介護度, the others stay open); a line chosen
// with the arrow keys is taken by Enter, replacing an edit's text or added to a memo's.
TEST_F(BasicInfoFocus, EnterInEveryPhraseListTakesOnlyAChosenLine) {
    const std::pair<const char*, const char*> lists[] = {
        {"Edit_M_105", "QZ_HOKENSYA"}, {"Edit_100", "QZ_IDOU"},      {"Edit_101", "QZ_IJYOU"},
        {"Edit_102", "QZ_SYOKUJI"},    {"Edit_103", "QZ_SYUSYOKU"},  {"Edit_104", "QZ_FUKUSYOKU"},
        {"Edit_105", "QZ_HAISETU"},    {"Edit_106", "QZ_NYUUYOKU"},  {"Edit_107", "QZ_CHOHOU"},
        {"Edit_108", "QZ_SEISHINN"},   {"Edit_109", "QZ_SHIRYOKU"},  {"Edit_110", "QZ_CYORYOKU"},
        {"Edit_111", "QZ_GENNGO"},     {"Edit_112", "QZ_KANSEN"},    {"Edit_113", "QZ_MAHI"},
        {"Edit_114", "QZ_ARERUGI"},    {"Edit_115", "QZ_BENPI"},     {"Edit_116", "QZ_HIFU"},
        {"Edit_117", "QZ_SUIMIN"},     {"Edit_118", "QZ_ENGE"},      {"Edit_119", "QZ_IREBA"},
        {"Edit_120", "QZ_JYOKUSOU"},   {"Edit_121", "QZ_KOUKUU"},    {"Edit_E07", "QZ_TUDUKI"},
        {"Edit_E17", "QZ_TUDUKI"},     {"Memo_A01", "QZ_JYOUTAI"},   {"Memo_A02", "QZ_KANNKYOU"},
        {"Memo_C01", "QZ_KOUSYUKU"},   {"Memo_C02", "QZ_KIOU"},      {"Memo_C03", "QZ_NOWIRYOU"},
        {"Memo_D01", "QZ_NOWKAIGO"},
    };
    QStringList tables;
    // QZ_TUDUKI serves two edits, so each table is filled only once, keeping INI_NO unique.
    for (const auto& [target, table] : lists)
        if (!tables.contains(table)) {
            tables << table;
            phrases(table, {QString(table) + "の一", QString(table) + "の二"});
        }
    TDataInF* f = openActive();
    for (const auto& entry : lists) {
        const char* const target = entry.first;
        const QString table = QString::fromLatin1(entry.second);
        SCOPED_TRACE(target);
        const bool insurer = f->Edit_M_105->objectName() == target;
        // The insurer is a member of the form; the other edits are found in its Edits map, and
        // anything else is a memo.
        QLineEdit* edit = insurer ? f->Edit_M_105 : f->Edits.count(target) ? f->edit(target) : nullptr;
        QPlainTextEdit* memo = edit ? nullptr : f->memo(target);
        QListWidget* list = memo ? f->ListBox2 : f->ListBox1;
        QFrame* panel = memo ? f->Panel_Sel_2 : f->Panel_Sel;
        const auto text = [&] { return edit ? edit->text() : memo->toPlainText(); };
        const auto openList = [&] {
            // The insurer's list opens only when the focus enters the edit, so the focus is first
            // moved away.
            if (insurer) {
                f->Btn_Photo_In->setFocus();
                f->Edit_M_105->setFocus(); // the list opens and takes the focus
            } else {
                if (edit)
                    f->OpenReplacingPicker(edit);
                else
                    f->OpenAppendingPicker(memo);
                list->setFocus(Qt::TabFocusReason);
            }
            ASSERT_EQ(QApplication::focusWidget(), list);
            ASSERT_EQ(list->count(), 2);
            EXPECT_EQ(list->item(0)->text(), table + "の一");
            EXPECT_TRUE(list->selectedItems().isEmpty());
        };
        // A memo's text ends in a line break, so a taken phrase starts a new line.
        edit ? edit->setText("前の文") : memo->setPlainText("前の文\n");
        openList();
        // With no line chosen, Return takes nothing.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(text(), edit ? "前の文" : "前の文\n");
        // The insurer's list closes on that Return and the walk goes on, so the list is opened
        // again. The other lists stay open.
        if (insurer) {
            EXPECT_EQ(panel->size(), QSize(0, 0));
            EXPECT_EQ(QApplication::focusWidget(), f->CBox_M_108);
            openList();
        } else {
            EXPECT_EQ(panel->width(), 217);
        }
        // The second line, whether the list made its first line current or none.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        // The second line replaces an edit's text or is added to a memo's text with \r\n.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(text(), edit ? table + "の二" : "前の文\n" + table + "の二\n");
        EXPECT_EQ(panel->size(), QSize(0, 0));
    }
    EXPECT_EQ(messages.count(), 0);
}

// A correction walked with Enter (移動する): the insurer's phrase list opens with no line chosen and
// Enter there goes on without taking one, so 変　更 keeps the stored insurer; every box reached has
// its text selected, so that a digit typed replaces the year shown, and every control reached shows
// the focus, the check box at the end of the walk too. Walked again once the birth date was converted
// (the required inputs complete), Enter still goes where the walk aims and never opens the photo dialog.
TEST_F(BasicInfoCorrection, EnterWalkKeepsTheStoredInsurerAndShowsTheFocus) {
    registerResident();
    // The stored insurer is the list's second phrase, and the expiry year is 08 in today's era 令和.
    execName("update NAME set HOKENSYA = \"青葉町\", WEL_END_DATE = \"令和08年03月31日\" where NAME_CODE = 1");
    phrases("QZ_HOKENSYA", {"さくら市", "青葉町"});
    TDataInF* f = open(1, 1);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->RadioGroup1_0->setChecked(true);
    // True only if the style would draw the keyboard focus: focus held and reached by keyboard.
    const auto focusShown = [](QWidget* w) {
        QStyleOption option;
        option.initFrom(w);
        return option.state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    };
    struct Step {
        QWidget* box;
        const char* typed = nullptr;
    };
    const Step path[] = {
        {f->Edit_M_101},  {f->Edit_M_102},
        {f->Edit_M_103},  {f->ListBox1}, // the insurer's phrase list
        {f->CBox_M_108},  {f->CBox_M_110},
        {f->CBox_M_111},  {f->CBox_M_103},
        {f->Edit_E_Nenn, "9"}, // showing 08
        {f->Edit_E_Tuki}, {f->Edit_E_Hi},
        {f->CBox_M_104},  {f->Edit_M_Nenn},
        {f->Edit_M_Tuki}, {f->Edit_M_Hi},
        {f->Check_Tokuyo},
    };
    // Pass 2 walks the same boxes again, now that the required inputs are complete.
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        f->Edit_M_101->setFocus();
        for (const Step& s : path) {
            SCOPED_TRACE(s.box->objectName().toStdString());
            ASSERT_EQ(QApplication::focusWidget(), s.box)
                << QApplication::focusWidget()->objectName().toStdString();
            // The walk starts by setFocus, not by keyboard, so the first box is not checked.
            if (s.box != f->Edit_M_101) { // where the walk starts
                EXPECT_TRUE(focusShown(s.box));
                if (auto* e = qobject_cast<QLineEdit*>(s.box)) {
                    EXPECT_FALSE(e->text().isEmpty());
                    EXPECT_EQ(e->selectedText(), e->text());
                }
            }
            if (s.box == f->ListBox1) {
                EXPECT_EQ(f->ListBox1->count(), 2);
                EXPECT_TRUE(f->ListBox1->selectedItems().isEmpty());
            }
            // The year's text is selected, so "9" replaces "08"; the expiry is stored as
            // 令和09年03月31日.
            if (s.typed)
                QTest::keyClicks(s.box, s.typed);
            // The walk ends at the check box, where no key is pressed.
            if (s.box != f->Check_Tokuyo)
                QTest::keyClick(s.box, Qt::Key_Return);
        }
        EXPECT_EQ(f->Label_Hissu->text(), "必須事項の入力が完了しました");
    }
    EXPECT_EQ(f->Edit_M_105->text(), "青葉町");
    EXPECT_EQ(f->Edit_E_Nenn->text(), "9");
    // The check box draws the focus: the same box without the keyboard's focus mark looks different.
    const QImage marked = f->Check_Tokuyo->grab().toImage();
    // Without the keyboard-focus attribute, the grab must differ from the marked one.
    f->setAttribute(Qt::WA_KeyboardFocusChange, false);
    EXPECT_NE(f->Check_Tokuyo->grab().toImage(), marked);
    f->setAttribute(Qt::WA_KeyboardFocusChange, true);
    storeByClick(f, f->Btn_Change); // the photo dialog never opened
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("HOKENSYA"), "青葉町");
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("WEL_END_DATE"), "令和09年03月31日");
}

// The keys typed after a click or Tab go where the keyboard's focus is, as a user's do.
void typeIntoFocus(const QString& keys) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); // replaces what the box shows
    QTest::keyClicks(w, keys);
}

// A click as the user makes it; a combo's list that the click drops down is closed again.
void clickInto(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    // A click on a combo drops its list down; Escape closes it so that the focus stays on the box.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}

// A correction opens complete: from the first pass over 生年月日 on, leaving any box that checks the
// required inputs (by a click, Tab, or Enter that stays) keeps the focus where it was aimed, and what
// is typed there is stored.
TEST_F(BasicInfoCorrection, AClickOrTabLandsWhereAimedAndTheTypedDigitsAreStored) {
    registerResident();
    TDataInF* f = open(1, 1);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Return in the birth day converts the stored birth date and completes the required inputs.
    clickInto(f->Edit_M_Hi);
    QTest::keyClick(f->Edit_M_Hi, Qt::Key_Return);
    ASSERT_EQ(f->Label_Hissu->text(), "必須事項の入力が完了しました");
    ASSERT_EQ(QApplication::focusWidget(), f->Edit_M_Hi);
    enum How { Click, Tab, Enter };
    struct Leave {
        QWidget* from;
        How how;
        QWidget* to; // where the focus lands: the box clicked, the next one in the form's order, or the same
        const char* typed;
    };
    // The twelve boxes that check the required inputs when left; 保険者 is left from its phrase list.
    const Leave cases[] = {
        {f->Edit_E_Tuki, Click, f->Edit_E_Nenn, "30"}, {f->Edit_M_101, Click, f->Edit_E_Tuki, "1"},
        {f->Edit_M_102, Click, f->Edit_E_Tuki, "2"},   {f->Edit_M_105, Click, f->Edit_E_Tuki, "3"},
        {f->CBox_M_108, Click, f->Edit_E_Tuki, "4"},   {f->CBox_M_110, Click, f->Edit_E_Tuki, "5"},
        {f->CBox_M_111, Click, f->Edit_E_Tuki, "6"},   {f->CBox_M_103, Click, f->Edit_E_Tuki, "7"},
        {f->CBox_M_104, Click, f->Edit_E_Tuki, "8"},   {f->Edit_M_Nenn, Click, f->Edit_E_Tuki, "9"},
        {f->Edit_M_Tuki, Click, f->Edit_E_Tuki, "10"}, {f->Edit_E_Nenn, Click, f->Edit_E_Tuki, "11"},
        {f->CBox_M_103, Tab, f->Edit_E_Nenn, "30"},    {f->Edit_E_Nenn, Tab, f->Edit_E_Tuki, "12"},
        {f->Edit_M_101, Enter, f->Edit_M_101, "Aoba"}, {f->CBox_M_110, Enter, f->CBox_M_110, nullptr},
    };
    for (const Leave& c : cases) {
        SCOPED_TRACE(c.from->objectName().toStdString() + " -> " + c.to->objectName().toStdString());
        clickInto(c.from);
        // Clicking the insurer opens its phrase list, which takes the focus.
        ASSERT_EQ(QApplication::focusWidget(), c.from == f->Edit_M_105 ? f->ListBox1 : c.from);
        if (c.how == Click)
            clickInto(c.to);
        else
            QTest::keyClick(QApplication::focusWidget(), c.how == Tab ? Qt::Key_Tab : Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), c.to)
            << QApplication::focusWidget()->objectName().toStdString();
        if (!c.typed)
            continue;
        // Ctrl+A first, so the digits replace the box's text.
        typeIntoFocus(c.typed);
        EXPECT_EQ(qobject_cast<QLineEdit*>(c.to)->text(), c.typed);
    }
    storeByClick(f, f->Btn_Change);
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("NAME"), "Aoba");
    // The expiry year ends as 30 and the month as 12, both from the last typing in each box; the
    // day stays the stored 01.
    EXPECT_EQ(row("NAME", "NAME_CODE", 1).value("WEL_END_DATE"), "平成30年12月01日");
}

// A new resident: the entry that first completes the required inputs takes the focus to
// 写真の読み込み, unless it leaves its box by a click, Tab or the Enter walk, which land where aimed;
// afterwards the focus goes only where the user sends it and the digits typed there are stored.
TEST_F(BasicInfoFocus, PhotoButtonTakesTheFocusOnceWhenTheRequiredInputsComplete) {
    enum Entry { EnterInBirthDay, CareLevelChosen, ClickOutOfBirthDay, EnterWalkFromBirthDay };
    // Each case gives the entry that completes the required inputs and where the focus lands.
    const std::pair<Entry, const char*> cases[] = {
        {EnterInBirthDay, "Btn_Photo_In"},
        {CareLevelChosen, "Btn_Photo_In"},
        {ClickOutOfBirthDay, "Edit_M_101"},
        {EnterWalkFromBirthDay, "Check_Tokuyo"},
    };
    for (const auto& [entry, landing] : cases) {
        SCOPED_TRACE(landing);
        TDataInF* f = openActive();
        if (entry == EnterWalkFromBirthDay)
            f->RadioGroup1_0->setChecked(true);
        // Everything but the last entry, without the checks that run on leaving a box.
        f->Edit_M_101->setText("山田花子");
        f->Edit_M_102->setText("ﾔﾏﾀﾞﾊﾅｺ");
        f->Edit_M_103->setText("0012345678");
        f->Edit_M_105->setText("さくら市");
        f->Edit_E_Nenn->setText("9");
        f->Edit_E_Tuki->setText("3");
        f->Edit_E_Hi->setText("31");
        f->Edit_M_Nenn->setText("10");
        f->Edit_M_Tuki->setText("5");
        // For the care-level case the birth date is converted first and the level left empty, so
        // choosing the level completes the inputs. The other cases preset the level and finish
        // with the birth day.
        if (entry == CareLevelChosen) {
            f->Edit_M_Hi->setText("3");
            ASSERT_TRUE(f->BirthDate());
        } else {
            f->CBox_M_108->setCurrentIndex(2);
        }
        // Still incomplete, so the label is empty.
        ASSERT_EQ(f->Label_Hissu->text(), "");
        switch (entry) {
        case CareLevelChosen:
            QTest::mouseClick(f->CBox_M_108, Qt::LeftButton); // its list drops down
            ASSERT_NE(QApplication::activePopupWidget(), nullptr);
            QTest::keyClick(f->CBox_M_108->view(), Qt::Key_Down);
            QTest::keyClick(f->CBox_M_108->view(), Qt::Key_Return);
            break;
        case ClickOutOfBirthDay:
            clickInto(f->Edit_M_Hi);
            typeIntoFocus("3");
            clickInto(f->Edit_M_101);
            break;
        default:
            clickInto(f->Edit_M_Hi);
            typeIntoFocus("3");
            QTest::keyClick(f->Edit_M_Hi, Qt::Key_Return);
        }
        EXPECT_EQ(f->Label_Hissu->text(), "必須事項の入力が完了しました");
        ASSERT_EQ(QApplication::focusWidget(), f->findChild<QWidget*>(landing));
        // Not again: every box left from here keeps the focus where it was sent.
        clickInto(f->Edit_E_Tuki);
        // From here the focus follows only the user: a click, Tab and Enter land where sent.
        typeIntoFocus("4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), f->Edit_E_Hi);
        typeIntoFocus("30");
        clickInto(f->Edit_M_101);
        ASSERT_EQ(QApplication::focusWidget(), f->Edit_M_101);
        typeIntoFocus("Yamada");
        QTest::keyClick(f->Edit_M_101, Qt::Key_Return);
        // Enter moves on only in walk mode; otherwise it stays.
        ASSERT_EQ(QApplication::focusWidget(),
                  entry == EnterWalkFromBirthDay ? f->Edit_M_102 : f->Edit_M_101);
        clickInto(f->CBox_M_110);
        QTest::keyClick(f->CBox_M_110, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(),
                  entry == EnterWalkFromBirthDay ? f->CBox_M_111 : f->CBox_M_110);
        storeByClick(f, f->Btn_OK);
        EXPECT_EQ(row("NAME", "NAME_CODE", f->StoredCode).value("NAME"), "Yamada");
        // Month 4 and day 30 typed above, in today's era 令和, year 9.
        EXPECT_EQ(row("NAME", "NAME_CODE", f->StoredCode).value("WEL_END_DATE"), "令和09年04月30日");
        EXPECT_EQ(row("NAME", "NAME_CODE", f->StoredCode).value("DATESTRING"), "昭和10年5月3日");
        messages.clear();
    }
}

TEST_F(BasicInfoTest, MenuButtonOpensANewResident) {
    // The menu is built with the data module; the button is enabled.
    tolvek::TMenuF menu(*dm, {});
    ASSERT_TRUE(menu.S_Btn_Kihon_In->isEnabled());
    // Set to 1 before the click, so the final check shows that the button sets it to 0.
    tolvek::BasicInfoEditMode = 1;
    bool shown = false;
    // Queued before the click, which opens the form modally and returns after it closes.
    modal.then(as<TDataInF>([&](TDataInF* f) {
        shown = true;
        EXPECT_EQ(f->Label_Top->text(), "利用者基本情報　新規入力");
    }));
    QTest::mouseClick(menu.S_Btn_Kihon_In, Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_EQ(tolvek::BasicInfoEditMode, 0);
}

} // namespace
