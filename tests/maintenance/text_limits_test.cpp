// Typed texts that go into columns: one over its column's length is refused with the field and the
// limit, nothing stored and the input kept; one exactly at the limit is stored.
#include "DravolFixture.h"
#include "maintenance/TDoctorF.h"
#include "maintenance/TGroup_Name.h"
#include "maintenance/TKManF.h"
#include "maintenance/TManeger_Mente.h"
#include "maintenance/TReaderF.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

// One text field of one form. make builds the form on the data module, edit is the line edit's
// object name, bytes is the column's length in bytes, and stored is a count query taking :t.
struct LimitCase {
    const char* name;
    std::function<QDialog*(dravol::TDM1&)> make;
    const char* edit;
    const char* field; // as the message names it
    int bytes;
    bool staffFile;      // STAFNAME.FDB, else NAMEDATA.FDB
    const char* stored; // counts the rows whose text starts with :t
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLimitTest : public DravolTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(TextLimitTest, OverTheColumnIsRefusedAndAtTheLimitStored) {
    const LimitCase& c = GetParam();
    std::unique_ptr<QDialog> form(c.make(*dm));
    form->show();
    auto* edit = form->findChild<QLineEdit*>(c.edit);
    auto* ok = form->findChild<QPushButton*>("Btn_OK");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(ok, nullptr);
    platform::db::Database& db = c.staffFile ? dm->IBDB4_Staff : dm->IBDB1_Name;

    // One character over the limit; for group_name, 30 bytes gives 16 characters, or 32 bytes.
    const QString tooLong(c.bytes / 2 + 1, QChar(0x3042)); // two bytes each in Shift-JIS
    edit->setText(tooLong);
    ok->click();
    // The message gives the limit both ways: for group_name, 15 full-width or 30 half-width
    // characters.
    EXPECT_EQ(messages.texts(), QStringList{QString("「%1」が長すぎます。全角%2文字（半角%3文字）以内で入力してください。")
                                                .arg(QString::fromUtf8(c.field))
                                                .arg(c.bytes / 2)
                                                .arg(c.bytes)});
    EXPECT_FALSE(messages.lastText().contains("SQL"));
    EXPECT_EQ(count(db, c.stored, {{"t", tooLong.left(c.bytes / 2)}}), 0); // not even cut to the limit
    EXPECT_EQ(edit->text(), tooLong);

    messages.clear();
    // A different kana from the refused text, so a leftover of the first attempt cannot be
    // counted. For group_name it is 15 characters, exactly 30 bytes.
    const QString atLimit(c.bytes / 2, QChar(0x3044));
    edit->setText(atLimit);
    ok->click();
    EXPECT_EQ(count(db, c.stored, {{"t", atLimit}}), 1) << messages.texts().join('\n').toStdString();
}

// TReaderF and TDoctorF each appear twice with different edits, since one form fills several
// limited columns.
INSTANTIATE_TEST_SUITE_P(
    Forms, TextLimitTest,
    testing::Values(
        LimitCase{"group_name", [](dravol::TDM1& dm) { return new dravol::TGroup_Name(dm); }, "Edit_Group",
                  "グループ名", 30, false, "select count(*) from GROUP_NO where GP_NAME starting with :t"},
        LimitCase{"staff_name", [](dravol::TDM1& dm) { return new dravol::TManeger_Mente(dm); }, "Edit_Staff",
                  "職員名", 20, true, "select count(*) from SYOKUIN where SYOKUINNAME starting with :t"},
        LimitCase{"leader_title", [](dravol::TDM1& dm) { return new dravol::TReaderF(dm); }, "Edit_R1",
                  "リーダー　１", 10, false, "select count(*) from PASSTABLE where READER1 starting with :t"},
        LimitCase{"manager_title", [](dravol::TDM1& dm) { return new dravol::TReaderF(dm); }, "Edit_M2",
                  "責任者　２", 10, false, "select count(*) from PASSTABLE where READER10 starting with :t"},
        LimitCase{"doctor_name", [](dravol::TDM1& dm) { return new dravol::TDoctorF(dm); }, "Edit_D_Name",
                  "医師データ　医師名", 20, false, "select count(*) from DOCTOR where DCNAME starting with :t"},
        LimitCase{"hospital_name", [](dravol::TDM1& dm) { return new dravol::TDoctorF(dm); }, "Edit_H_Name",
                  "病院・診療所データ　病院名", 50, false, "select count(*) from DOCTOR where HOSPNAME starting with :t"},
        LimitCase{"care_manager_office", [](dravol::TDM1& dm) { return new dravol::TKManF(dm); },
                  "Edit_J_Name", "ケアマネデータ　事業所", 50, false,
                  "select count(*) from KEAMANE where KMANJIGYONAME starting with :t"}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace
