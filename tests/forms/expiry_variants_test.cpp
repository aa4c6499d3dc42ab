// Quenbar's variants of the expiry screens: the correction that starts from the old expiry and whose
// キャンセル leaves, and the lists whose double-click opens that correction for the line's resident.
#include "FormsFixture.h"

#include "forms/TYukouChangeF.h"
#include "forms/TYuukouKigen_F.h"
#include "platform/calendar/Clock.h"

#include <QApplication>
#include <QTest>

using forms::TYukouChangeF;
using forms::TYuukouKigen_F;
using platform::ui::as;
using Variant = TYukouChangeF::Variant;

namespace {

class ExpiryVariantsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        platform::calendar::setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); // 令和08年12月
    }
    void TearDown() override {
        platform::calendar::setNow({});
        FormsTest::TearDown();
    }

    void addInsured(int code, const QString& name, const QString& endDate, int level = 1) {
        execName(
            "insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, OUTKANGO, "
            "NAMEYN, GROUP_NO, WEL_END_DATE, KAIGONO) values (:c, :n, \"ﾃｽﾄ\", 1, 0, 0, 0, 0, 1, 0, :d, :k)",
            {{"c", code}, {"n", name}, {"d", endDate}, {"k", QString("K%1").arg(code)}});
        execName("insert into JYOHOU (NAME_CODE, KAOGODO_CODE) values (:c, :l)", {{"c", code}, {"l", level}});
    }
    QString stored(int code) {
        return scalarName("select WEL_END_DATE from NAME where NAME_CODE = :c", {{"c", code}}).toString();
    }
    static QStringList newDate(const TYukouChangeF* c) {
        return {c->Edit_New_Warki->text(), c->Edit_New_Nenn->text(), c->Edit_New_Tuki->text(),
                c->Edit_New_Hi->text()};
    }

    int currentNameCode = 0;
};

TEST_F(ExpiryVariantsTest, QuenbarCorrectionStartsFromAnOldExpiryOfTodaysEra) {
    addInsured(1, "山田花子", "令和08年03月31日", 2);
    currentNameCode = 1;
    TYukouChangeF c(files(), currentNameCode, Variant::Quenbar);
    EXPECT_EQ(c.objectName(), "Y_ChangeF");
    EXPECT_EQ(c.windowTitle(), "介護保険有効期限メンテナンス");
    EXPECT_EQ(c.size(), QSize(417, 300));
    EXPECT_TRUE(c.Edit_K_No->isReadOnly());
    EXPECT_TRUE(c.Edit_Kaigo->isReadOnly());
    EXPECT_EQ(c.Edit_K_No->text(), "K1");
    EXPECT_EQ(newDate(&c), QStringList({"令和", "08", "03", "31"}));
    EXPECT_EQ(c.ComboBox1->currentIndex(), 2);
    EXPECT_EQ(messages.count(), 0);

    // Dravol's correction starts with an empty new date and an editable insurance number.
    TYukouChangeF d(files(), currentNameCode);
    EXPECT_EQ(d.objectName(), "YukouChangeF");
    EXPECT_FALSE(d.Edit_K_No->isReadOnly());
    EXPECT_EQ(newDate(&d), QStringList({"令和", "", "", ""}));
}

// An old expiry of an earlier era is shown in its era, but its era year would name another year
// under today's era name: the new date starts empty. An unreadable one is said in Quenbar's words.
TEST_F(ExpiryVariantsTest, QuenbarCorrectionOfAnEarlierEraOrAnUnreadableExpiry) {
    struct Case {
        const char* stored;
        QStringList oldDate;
        QStringList messages;
    };
    const Case cases[] = {
        {"平成30年03月31日", {"平成", "30", "03", "31"}, {}},
        {"", {"", "", "", ""}, {"日付の取得の失敗"}},
        {"12月まで", {"", "", "", ""}, {"日付の取得の失敗"}},
    };
    int code = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        ++code;
        addInsured(code, QString("利用者%1").arg(code), k.stored);
        currentNameCode = code;
        messages.clear();
        TYukouChangeF c(files(), currentNameCode, Variant::Quenbar);
        EXPECT_EQ(QStringList({c.Edit_Old_Warki->text(), c.Edit_Old_Nenn->text(), c.Edit_Old_Tuki->text(),
                               c.Edit_Old_Hi->text()}),
                  k.oldDate);
        EXPECT_EQ(newDate(&c), QStringList({"令和", "", "", ""}));
        EXPECT_EQ(messages.texts(), k.messages);
    }
}

TEST_F(ExpiryVariantsTest, QuenbarCancelLeavesWithoutWritingAndABadDateKeepsTheForm) {
    addInsured(1, "山田花子", "令和08年03月31日");
    currentNameCode = 1;
    modal.then(as<TYukouChangeF>([&](TYukouChangeF* c) {
        c->Edit_New_Tuki->setText("13");
        c->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{"日付が間違っています"});
        EXPECT_TRUE(c->isVisible());
        EXPECT_TRUE(c->Edit_New_Nenn->hasFocus() || !QApplication::activeWindow());
        QTest::mouseClick(c->Btn_No, Qt::LeftButton);
        EXPECT_FALSE(c->isVisible());
    }));
    platform::ui::showModal(new TYukouChangeF(files(), currentNameCode, Variant::Quenbar), nullptr);
    EXPECT_EQ(stored(1), "令和08年03月31日");

    modal.then(as<TYukouChangeF>([](TYukouChangeF* c) {
        c->Edit_New_Hi->setText("30");
        c->Btn_OKClick();
        EXPECT_FALSE(c->isVisible());
    }));
    platform::ui::showModal(new TYukouChangeF(files(), currentNameCode, Variant::Quenbar), nullptr);
    EXPECT_EQ(stored(1), "令和08年03月30日");
}

TEST_F(ExpiryVariantsTest, QuenbarListsOpenQuenbarsCorrectionForTheLinesResident) {
    addInsured(1, "山田花子", "令和08年12月20日");
    addInsured(2, "高橋四郎", "令和08年11月30日");
    modal.then(as<TYuukouKigen_F>([&](TYuukouKigen_F* f) {
        EXPECT_EQ(f->objectName(), "Y_KigenF");
        EXPECT_EQ(f->windowTitle(), "介護保険の有効期限");
        EXPECT_EQ(f->ListBox_A->count(), 1);
        ASSERT_EQ(f->ListBox_X->count(), 1);
        modal.then(as<TYukouChangeF>([](TYukouChangeF* c) {
            EXPECT_EQ(c->objectName(), "Y_ChangeF");
            EXPECT_EQ(c->Edit_Name->text(), "高橋四郎");
            c->Edit_New_Nenn->setText("09");
            c->Btn_OKClick();
        }));
        f->ListBox_X->setCurrentRow(0);
        f->ListBox_XDblClick();
        EXPECT_EQ(currentNameCode, 2);
        EXPECT_EQ(f->ListBox_X->count(), 0); // refilled after the correction
    }));
    platform::ui::showModal(new TYuukouKigen_F(files(), currentNameCode, Variant::Quenbar), nullptr);
    EXPECT_EQ(modal.pending(), 0u);
    EXPECT_EQ(stored(2), "令和09年11月30日");
}

} // namespace
