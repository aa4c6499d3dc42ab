// The basic-information report: the three previews from the view, what each page prints, the service
// marks, the empty doctor and care manager of a resident without them, a failed read, and the PDFs.
#include "KihonFixture.h"
#include "tests/support/PdfText.h"

#include "care_record/TKihonF.h"
#include "care_record/TPrnKihon.h"
#include "platform/report/PageModel.h"


using platform::report::Pages;
using tolvek::TPrnKihon;

namespace {

class KihonReportTest : public KihonTest {
protected:
    void SetUp() override {
        KihonTest::SetUp();
        addDoctor(1, "佐藤医師", "中央病院");
        addCareManager(1, "田中ケアマネ", "ひまわり事業所");
        tolvek::CurrentNameCode = 1;
        tolvek::RunMode = "QZ";
    }
};

// The texts of a page, in the order they are placed.
QStringList texts(const platform::report::Page& page) {
    // Only text items with non-empty text are kept, so a field left blank disappears from the list
    // and tests can check that it is absent with contains(). Index 0 is then the first non-empty
    // text on the page, which the print test expects to be the title.
    QStringList out;
    for (const auto& item : page.items)
        if (item.kind == platform::report::PageItem::Kind::Text && !item.text.isEmpty())
            out << item.text;
    return out;
}

// Reads the four mark labels in the order A to D from the first page's report object, without
// laying it out. In the ServiceMarks cases, tokuyo alone sets A, days alone sets C, and shortStay
// and kaigo together set B and D.
QStringList marks(TPrnKihon& prn) {
    QStringList out;
    for (const char* name : {"QRLabel_A", "QRLabel_B", "QRLabel_C", "QRLabel_D"})
        out << prn.KihonPrn.find<platform::report::Label>(name)->text;
    return out;
}

QString readingPdfText(const QString& path) {
    // The reading layout lets each expected phrase be found as a substring of the text extracted
    // from the exported PDF.
    return testsupport::pdfText(path, testsupport::PdfLayout::Reading);
}

TEST_F(KihonReportTest, PrintShowsTheThreePagesOneAfterTheOther) {
    addBasicInfo({});
    // The queued handler runs once the showModal call below has the form on screen. Clicking print
    // inside it produces the previews and PDF names that the assertions after showModal inspect.
    modal.then(platform::ui::as<tolvek::TKihonF>([&](tolvek::TKihonF* f) {
        QTest::mouseClick(f->Btn_Prn, Qt::LeftButton);
        // This is checked after the click has returned, so the print object must not outlive the
        // three previews as a child of the form.
        EXPECT_EQ(f->findChildren<TPrnKihon*>().size(), 0); // freed after the previews
    }));
    platform::ui::showModal(new tolvek::TKihonF(*dm), nullptr);
    // There is one preview per report page, and each preview is a one-page Pages collection.
    ASSERT_EQ(previews.size(), 3u);
    // Saving page 2 does not overwrite page 1.
    EXPECT_EQ(pdfNames, QStringList({"利用者基本情報1.pdf", "利用者基本情報2.pdf", "利用者基本情報3.pdf"}));
    for (const Pages& pages : previews) {
        ASSERT_EQ(pages.size(), 1u);
        // The size is in millimetres, so 210 by 297 is A4 portrait.
        EXPECT_EQ(pages[0].sizeMm, QSizeF(210, 297));
        EXPECT_EQ(texts(pages[0]).value(0), "利用者基本情報");
    }
    // Page 1 carries the header, insurance and service marks (both ○ and --- appear for the
    // default resident), followed by the life and body details with their tab captions.
    const QStringList page1 = texts(previews[0][0]);
    for (const char* t : {"基本情報",
                          "2026/03/10",
                          "利用者名",
                          "青木　花子",
                          "女性",
                          "昭和10年5月20日",
                          "介護保険番号",
                          "0012345678",
                          "札幌市",
                          "要介護３",
                          "HOKENあり",
                          "NENKINあり",
                          "利用開始日",
                          "令和02年04月01日",
                          "利用サービス",
                          "特養入所",
                          "○",
                          "ショートステイ",
                          "ディサービス",
                          "訪問サービス",
                          "---",
                          "生活、身体情報",
                          "150",
                          "45",
                          "移　動",
                          "IDOあり",
                          "杖",
                          "入　浴",
                          "機械浴",
                          "精神状態",
                          "SEISHINNあり",
                          "穏やか",
                          "認知症",
                          "物忘れ",
                          "問題行動",
                          "徘徊",
                          "認知能力",
                          "軽度",
                          "生活状況",
                          "日中は居間",
                          "生活環境",
                          "長女と同居"})
        EXPECT_TRUE(page1.contains(t)) << t;
    // Page 2 holds the health and care details: blood pressure, temperature, infection, skin,
    // allergy, paralysis, oral care, illnesses and the care memo.
    const QStringList page2 = texts(previews[1][0]);
    for (const char* t :
         {"健康、介護状況", "通常血圧",   "130/80",       "36.2",       "感染症", "KANSENあり", "なし",
          "皮膚刺激",       "HIFUあり",   "乾燥",         "アレルギー", "卵",     "麻　痺",     "左半身",
          "口腔保清",       "毎食後",     "現疾患",       "高血圧",     "既往症", "骨折",       "医療の状況",
          "服薬管理",       "介護の状況", "車椅子で移動", "食事は自立"})
        EXPECT_TRUE(page2.contains(t)) << t;
    // Page 3 holds the remarks, the doctor, the care manager and both family entries with their
    // emergency details.
    const QStringList page3 = texts(previews[2][0]);
    for (const char* t : {"備考",       "趣味は俳句",   "------",        "その他情報",    "主治医",
                          "佐藤医師",   "中央病院",     "担当ケアマネ",  "田中ケアマネ",  "ひまわり事業所",
                          "家族情報",   "青木　一郎",   "長男",          "060-0010",      "札幌市西区",
                          "西1条",      "011-444-1111", "緊急連絡先",    "090-1111-1111", "平日夜のみ",
                          "青木　次郎", "次男",         "090-2222-2222", "週末",          "備　考"})
        EXPECT_TRUE(page3.contains(t)) << t;
    // Printing the default resident must raise no message at all.
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

TEST_F(KihonReportTest, ServiceMarks) {
    // Each row is one resident's five service columns with the marks expected for A to D.
    // QVariant() stands for a NULL column, so the fourth case checks that NULL prints as --- just
    // as 0 does.
    const struct {
        QVariant tokuyo, shortStay, days, kaigo, kango;
        QStringList marks;
    } cases[] = {
        {1, 0, 0, 0, 0, {"○", "---", "---", "---"}},
        {0, 1, 1, 1, 0, {"---", "○", "○", "○"}},
        {0, 0, 0, 0, 1, {"---", "---", "---", "---"}}, // OUTKANGO is not printed
        {QVariant(), QVariant(), 1, QVariant(), QVariant(), {"---", "---", "○", "---"}},
    };
    // Residents get codes 1 to 4 in case order. The checking loop resets code so that it walks the
    // same order.
    int code = 1;
    for (const auto& c : cases)
        addBasicInfo({.code = code++,
                      .tokuyo = c.tokuyo,
                      .shortStay = c.shortStay,
                      .days = c.days,
                      .kaigo = c.kaigo,
                      .kango = c.kango});
    code = 1;
    for (const auto& c : cases) {
        // TPrnKihon reads the selected resident when it is constructed, so the global must be set
        // before each one is built.
        tolvek::CurrentNameCode = code++;
        TPrnKihon prn(*dm);
        // code was post-incremented just above, so code - 1 is the resident being checked.
        EXPECT_EQ(marks(prn), c.marks) << "resident " << code - 1;
    }
    // Code 42 matches no resident. Every mark then falls back to ---, and the default resident's
    // name must not appear on the laid-out page.
    tolvek::CurrentNameCode = 42; // no NAME row
    TPrnKihon prn(*dm);
    EXPECT_EQ(marks(prn), QStringList({"---", "---", "---", "---"}));
    EXPECT_FALSE(texts(prn.KihonPrn.layout()[0]).contains("青木　花子"));
}

// A resident without doctor or care manager prints none, never a row with code 0; a code without
// master row empties only the fields of its own query.
TEST_F(KihonReportTest, MissingCodesPrintEmpty) {
    // Rows with code 0 exist so that a resident whose doctor or care manager code is missing would
    // visibly print them if code 0 were looked up.
    addDoctor(0, "ゼロ医師", "ゼロ病院");
    addCareManager(0, "ゼロケアマネ", "ゼロ事業所");
    // Resident 1 has no JYOHOU row, resident 2 has NULL doctor and care manager codes, and
    // resident 3 has an IDO code of -1 that matches no master row.
    addBasicInfo({.code = 1, .jyohou = false});
    addBasicInfo({.code = 2, .doctor = QVariant(), .careManager = QVariant()});
    addBasicInfo({.code = 3, .idoCode = -1});
    for (int code : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "resident " << code);
        tolvek::CurrentNameCode = code;
        TPrnKihon prn(*dm);
        // In all three cases, neither the code-0 rows nor doctor 1 and care manager 1 reach page
        // 3.
        const QStringList page3 = texts(prn.KihonPrn3.layout()[0]);
        for (const char* t :
             {"ゼロ医師", "ゼロ病院", "ゼロケアマネ", "ゼロ事業所", "佐藤医師", "田中ケアマネ"})
            EXPECT_FALSE(page3.contains(t)) << t;
        EXPECT_TRUE(page3.contains("趣味は俳句")); // JYOHOU2 is read as usual
        EXPECT_TRUE(page3.contains("青木　一郎"));
    }
    // For resident 3, the IDO code with no master row blanks the care level and the walking aid on
    // page 1. The name and the JYOHOU2 mental-state field still print.
    tolvek::CurrentNameCode = 3;
    TPrnKihon prn(*dm);
    const QStringList page1 = texts(prn.KihonPrn.layout()[0]);
    EXPECT_FALSE(page1.contains("要介護３"));
    EXPECT_FALSE(page1.contains("杖"));
    EXPECT_TRUE(page1.contains("青木　花子"));
    EXPECT_TRUE(page1.contains("SEISHINNあり"));
    EXPECT_EQ(messages.count(), 0) << messages.lastText().toStdString();
}

// A report missing what it could not read would pass for the resident's whole record: the failed
// read is said once and no page is previewed.
TEST_F(KihonReportTest, FailedReadIsShownOnceAndNoPageIsPreviewed) {
    addBasicInfo({});
    modal.then(platform::ui::as<tolvek::TKihonF>([&](tolvek::TKihonF* f) {
        // The table is dropped inside the handler, after the form has already loaded the resident,
        // so only the read made for printing fails.
        execName("drop table FZIP");
        QTest::mouseClick(f->Btn_Prn, Qt::LeftButton);
    }));
    platform::ui::showModal(new tolvek::TKihonF(*dm), nullptr);
    // Exactly one message is shown, and its text or details must name the table that could not be
    // read.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.lastTextAndDetails().contains("FZIP")) << messages.lastText().toStdString();
    EXPECT_TRUE(previews.empty());
}

TEST_F(KihonReportTest, PdfOfEachPage) {
    addBasicInfo({});
    // The report object is built without a form, and each page's report is exported straight to a
    // PDF.
    TPrnKihon prn(*dm);
    const struct {
        platform::report::Report* report;
        QStringList expected;
    } pages[] = {{&prn.KihonPrn, {"利用者基本情報", "花子", "要介護３", "IDOあり", "長女と同居"}},
                 {&prn.KihonPrn2, {"健康、介護状況", "130/80", "KANSENあり", "車椅子で移動"}},
                 {&prn.KihonPrn3, {"家族情報", "佐藤医師", "ひまわり事業所", "平日夜のみ"}}};
    int i = 0;
    for (const auto& p : pages) {
        // The files are kihon1.pdf to kihon3.pdf. The pre-increment makes i count from 1, which
        // also numbers the page in failure messages.
        const QString path = filePath(QString("kihon%1.pdf").arg(++i));
        p.report->exportPdf(path);
        const QString text = readingPdfText(path);
        for (const QString& t : p.expected)
            EXPECT_TRUE(text.contains(t)) << "page " << i << ": " << t.toStdString();
    }
}

} // namespace
