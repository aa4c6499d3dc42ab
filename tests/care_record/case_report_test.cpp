// The printed care records: the page model of CaseRep1N for the latest records and for one record,
// the record count of each choice, and the PDF's text.
#include "CaseViewFixture.h"
#include "tests/support/PdfText.h"

#include "care_record/TCase_OutF.h"
#include "care_record/TPrnCase1N.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Colors.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>

using platform::ui::as;
using tolvek::TCase_OutF;

namespace {

// Fixture for the printed records. Resident 3 is current and run mode "QZ" enables printing.
class CaseReportTest : public CaseViewTest {
protected:
    void SetUp() override {
        CaseViewTest::SetUp();
        addResident(3, "山田太郎");
        tolvek::CurrentNameCode = 3;
        tolvek::RunMode = "QZ";
    }
    // Records of resident 3 on the days 2026/03/01, 03/02 ... (record i on day i).
    void addRecords(int count) {
        // Only record 1, the oldest, is signed "OK" in CHECK_1, so only its band shows a
        // signature.
        for (int i = 1; i <= count; ++i)
            addRecord({.nameCode = 3,
                       .day = QString("2026/03/%1").arg(i, 2, 10, QChar('0')),
                       .text = QString("記録%1の本文").arg(i),
                       .check1 = i == 1 ? "OK" : ""});
    }
    // Queues fn for the display and shows it modally as the menu does.
    void showing(const std::function<void(TCase_OutF*)>& fn) {
        modal.then(as<TCase_OutF>(fn));
        platform::ui::showModal(new TCase_OutF(*dm), nullptr);
    }
    // Prints with the choice of that index ("８件" ... "全て") and returns the previewed pages.
    platform::report::Pages printLatest(TCase_OutF* f, int choice) {
        // Print only shows the choice group. Clicking an entry prints and hides the group again.
        QTest::mouseClick(f->Btn_Print, Qt::LeftButton);
        EXPECT_TRUE(f->RGroup1->isVisible());
        // Cleared here so that only this print's pages are returned.
        previews.clear();
        QTest::mouseClick(f->RGroup1Items->button(choice), Qt::LeftButton);
        EXPECT_FALSE(f->RGroup1->isVisible());
        EXPECT_EQ(previews.size(), 1u);
        // The print host made for the print must not remain a child of the display afterwards.
        EXPECT_EQ(f->findChildren<tolvek::TPrnCase1N*>().size(), 0); // the host is freed
        // When nothing was previewed, empty pages are returned, so the caller's comparison fails
        // instead of crashing.
        return previews.empty() ? platform::report::Pages{} : previews.front();
    }
};

QString dump(const platform::report::Pages& pages) {
    return platform::report::dumpPages(pages);
}

// The header of each page: a 210x297 mm page, the title, the subtitle and the right-aligned print
// date.
QString pageHeader(int page) {
    return QString("p%1 page 210.0x297.0\n"
                   "p%1 text 10.0,11.0 22.6x8.2 \"介護記録\" 16pt bold\n"
                   "p%1 text 50.0,14.0 21.2x5.1 \"全データ表示\" 10pt\n"
                   "p%1 text 130.0,14.0 70.0x4.6 \"印刷日2026/03/10\" 9pt right clip\n")
        .arg(page);
}

struct Printed {
    QString day;
    QString text;
    QString check1;
};

// One record's band of 32 mm whose top is at top (mm from the paper's top edge) on that page.
QString band(int page, double top, const Printed& r) {
    auto y = [top](double dy) { return QString::number(top + dy, 'f', 1); };
    QString lines = QString("rect 10.0,%1 190.0x32.0 LTRB 0.2mm\n").arg(y(0)) +
                    QString("text 12.0,%1 38.0x5.6 \"山田太郎\" 11pt bold clip\n").arg(y(1.5)) +
                    QString("text 51.0,%1 12.0x3.6 \"3\" 7pt clip\n").arg(y(2.5)) +
                    QString("text 64.0,%1 17.0x4.6 \"ケース\" 9pt right clip\n").arg(y(2));
    // Five caption rows 4.5 mm apart from 7.5: 7.5, 12, 16.5, 21 and 25.5. The date value is 20 mm
    // wide and the others 32.
    const char* captions[] = {"日　付", "内　容", "場　所", "記入者", "責任者"};
    // Item, place and writer are the same for every record. The responsible person is empty.
    const QString values[] = {r.day, "食事", "居室", "佐藤", ""};
    for (int i = 0; i < 5; ++i) {
        lines += QString("text 12.0,%1 12.0x4.1 \"%2\" 8pt clip\n").arg(y(7.5 + 4.5 * i), captions[i]);
        lines += QString("text 24.0,%1 %2x4.6 \"%3\" 9pt clip\n")
                     .arg(y(7.5 + 4.5 * i), i == 0 ? "20.0" : "32.0", values[i]);
    }
    // The time, then the record and instruction marks, each "n" and set 4 mm below their captions.
    lines += QString("text 45.0,%1 11.0x4.6 \"10:00\" 9pt clip\n"
                     "text 57.0,%1 11.0x4.1 \"記　録\" 8pt clip\n"
                     "text 60.0,%2 6.0x5.1 \"n\" 10pt bold clip\n"
                     "text 69.0,%1 11.0x4.1 \"指　示\" 8pt clip\n"
                     "text 72.0,%2 6.0x5.1 \"n\" 10pt bold clip\n")
                 .arg(y(7.5), y(11.5));
    // Only the first sign-off box shows a value, taken from check1. The second stays empty.
    lines += QString("text 56.0,%1 13.0x3.1 \"責任者確認\" 6pt clip\n"
                     "text 58.0,%2 8.0x3.6 \"%3\" 7pt clip\n"
                     "text 69.0,%1 13.0x3.1 \"施設長確認\" 6pt clip\n"
                     "text 71.0,%2 8.0x3.6 \"\" 7pt clip\n")
                 .arg(y(17), y(20.5), r.check1);
    // The rule spans the whole 32 mm band. The text box is 19 mm high at 1.5, and the instruction
    // box 8.5 mm high at 22.
    lines += QString("line 83.0,%1 83.0,%2 0.2mm\n").arg(y(0), y(32)) +
             QString("rect 85.0,%1 113.0x19.0 LTRB 0.2mm\n").arg(y(1.5)) +
             QString("text 86.0,%1 111.0x4.6 \"%2\" 9pt\n").arg(y(2.5), r.text) +
             QString("rect 85.0,%1 113.0x8.5 LTRB 0.2mm\n").arg(y(22)) +
             QString("text 86.0,%1 111.0x4.1 \"\" 8pt\n").arg(y(23));
    QString out;
    // Every element line is prefixed with its page number.
    for (const QString& line : lines.split('\n', Qt::SkipEmptyParts))
        out += QString("p%1 ").arg(page) + line + '\n';
    return out;
}

using testsupport::pdfText;

// Records 9 down to 2 fill page 1; record 1, the oldest, goes to page 2 when the choice reaches it.
TEST_F(CaseReportTest, LatestRecordsEightToAPageNewestFirst) {
    addRecords(9);
    struct Case {
        int choice; // "８件", "20件", "全て"
        int pages;
    };
    // Choice 0 prints eight records on one page. Choices 1 and 4 reach record 1, which goes to a
    // second page.
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{4, 2}}) {
        SCOPED_TRACE(c.choice);
        QString expected = pageHeader(1);
        // Bands start at 22 + 32i: 22, 54 … 246. The eighth ends at 278, and a ninth would end at
        // 310, past 297, so record 1 starts page 2 at 22.
        for (int i = 0; i < 8; ++i)
            expected += band(1, 22 + 32 * i,
                             {QString("2026/03/%1").arg(9 - i, 2, 10, QChar('0')),
                              QString("記録%1の本文").arg(9 - i), ""});
        if (c.pages == 2)
            expected += pageHeader(2) + band(2, 22, {"2026/03/01", "記録1の本文", "OK"});
        showing([&](TCase_OutF* f) {
            EXPECT_EQ(dump(printLatest(f, c.choice)).toStdString(), expected.toStdString());
        });
    }
}

TEST_F(CaseReportTest, OneRecordPrintsTheCurrentRecordAndALongTextStretchesItsBand) {
    addRecords(3);
    const QString longText =
        "朝から微熱があり、昼食は半量摂取。\r\n午後は居室で休まれた。\r\n夕方には平熱。\r\n"
        "夕食は全量摂取。\r\n夜間も様子を見ていく。\r\n家族に連絡済み。";
    // Record 2 gets a six-line text, an instruction and the important mark "y".
    exec(dm->IBDB2_Case,
         "update CASEDATA set CASEKIROKU = :t, CSAESHIJI = :s, CASEJYUUYOU = \"y\" where CASECT = 2",
         {{"t", longText}, {"s", QString("水分補給を促す")}});
    showing([&](TCase_OutF* f) {
        clickRow(f->DBGrid1, 1);
        previews.clear();
        QTest::mouseClick(f->Btn_Prn_1, Qt::LeftButton);
        ASSERT_EQ(previews.size(), 1u);
        const QStringList lines = dump(previews.front()).split('\n', Qt::SkipEmptyParts);
        // Six lines of 4.6 mm and the box's 1 mm inner margins need 29.6 mm instead of 19: the
        // instruction box moves down by 10.6 mm, and the band and the column rule grow to hold it.
        const QStringList expected{
            "p1 rect 10.0,22.0 190.0x41.1 LTRB 0.2mm",
            "p1 text 24.0,29.5 20.0x4.6 \"2026/03/02\" 9pt clip",
            "p1 text 60.0,33.5 6.0x5.1 \"y\" 10pt bold clip",
            "p1 line 83.0,22.0 83.0,63.1 0.2mm",
            "p1 rect 85.0,23.5 113.0x29.6 LTRB 0.2mm",
            "p1 text 86.0,24.5 111.0x4.6 \"朝から微熱があり、昼食は半量摂取。\" 9pt",
            "p1 text 86.0,47.5 111.0x4.6 \"家族に連絡済み。\" 9pt",
            "p1 rect 85.0,54.6 113.0x8.5 LTRB 0.2mm",
            "p1 text 86.0,55.6 111.0x4.1 \"水分補給を促す\" 8pt",
        };
        for (const QString& line : expected)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << lines.join('\n').toStdString();
        // Only one band is printed, and no second page.
        EXPECT_EQ(lines.filter("\"山田太郎\"").size(), 1); // one record only
        EXPECT_EQ(lines.filter("p2 ").size(), 0);
    });
}

TEST_F(CaseReportTest, ItemFilterAppliesToThePrint) {
    addRecords(4);
    // Records 1 and 3 get item 2, "排泄".
    exec(dm->IBDB2_Case, "update CASEDATA set CASENAIYOIID = 2 where CASECT in (1, 3)");
    showing([&](TCase_OutF* f) {
        QTest::mouseClick(f->ChBox_CorR, Qt::LeftButton);
        const int index = f->ComboBox1->findText("排泄");
        f->ComboBox1->setCurrentIndex(index);
        emit f->ComboBox1->activated(index);
        const QStringList lines = dump(printLatest(f, 0)).split('\n', Qt::SkipEmptyParts);
        // Item 2 is printed in two bands, one per record.
        EXPECT_EQ(lines.filter("\"排泄\"").size(), 2);
        // Record 3 is in the first band at 22 (text at 24.5) and record 1 in the second at 54
        // (56.5).
        EXPECT_EQ(lines.filter("の本文").join('\n').toStdString(),
                  "p1 text 86.0,24.5 111.0x4.6 \"記録3の本文\" 9pt\np1 text 86.0,56.5 111.0x4.6 "
                  "\"記録1の本文\" 9pt");
    });
}

// Each choice's count goes into the statement of the latest records; one record is read by its CASECT.
TEST_F(CaseReportTest, PrintStatementsNameTheCountOrTheRecord) {
    addRecords(2);
    const QString tail = " inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID  "
                         " inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID  "
                         " inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID "
                         " where NAMECODE = :parCODE                                              "
                         " order by DAY_STRING desc , CASECT desc       ";
    showing([&](TCase_OutF* f) {
        // The choice is shown in red, its entries too.
        EXPECT_EQ(f->RGroup1->palette().color(QPalette::WindowText), platform::ui::fromBgr(255));
        EXPECT_EQ(f->RGroup1Items->button(4)->palette().color(QPalette::WindowText),
                  platform::ui::fromBgr(255));
        // Each choice puts its count into "first"; "全て" uses 10000.
        const char* counts[] = {"8", "20", "40", "100", "10000"};
        for (int choice = 0; choice < 5; ++choice) {
            SCOPED_TRACE(choice);
            printLatest(f, choice);
            const QString head =
                " select first " + QString(counts[choice]) + " * from CASEDATA                  ";
            EXPECT_EQ(f->IBSQL_C_Prn.sql().toStdString(), (head + tail).toStdString());
        }
        // With two records listed newest first, row 1 is record 1, whose CASECT the one-record
        // print reads.
        clickRow(f->DBGrid1, 1);
        QTest::mouseClick(f->Btn_Prn_1, Qt::LeftButton);
        EXPECT_EQ(
            f->IBSQL_C_Prn.sql().toStdString(),
            " select  * from CASEDATA                   inner join CASEBETU  on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID   inner join RISKPLACE on CASEDATA.PLACE_CODE   = RISKPLACE.RISKPLACEID   inner join CASE_RISK on CASEDATA.CASE_RISK    = CASE_RISK.CASE_RISK_ID  where CASECT = :parCASECT                      ");
        ASSERT_TRUE(f->IBSQL_C_Prn.isOpen());
        EXPECT_EQ(f->IBSQL_C_Prn.fieldByName("CASECT").asInteger(), 1);
    });
}

TEST_F(CaseReportTest, PdfHoldsTheResidentsNameAndTheRecordsText) {
    addRecords(2);
    const QString file = QDir::current().filePath("care.pdf");
    // The save dialog returns a fixed path, and the preview hook presses the PDF button, so the
    // file is written without a person.
    platform::report::hooks().chooseSaveFile = [&](QWidget*, const QString&) { return file; };
    platform::report::hooks().showPreview = [](platform::report::PreviewDialog& d) {
        EXPECT_EQ(d.windowTitle(), "介護記録");
        d.Btn_Pdf->click();
    };
    showing([&](TCase_OutF* f) {
        QTest::mouseClick(f->Btn_Print, Qt::LeftButton);
        QTest::mouseClick(f->RGroup1Items->button(0), Qt::LeftButton);
    });
    ASSERT_TRUE(QFile::exists(file));
    const QString text = pdfText(file);
    // The PDF must hold the header, both records, both sign-off captions and the oldest day.
    for (const char* expected : {"介護記録", "全データ表示", "印刷日2026/03/10", "山田太郎", "記録2の本文",
                                 "記録1の本文", "責任者確認", "施設長確認", "2026/03/01"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
