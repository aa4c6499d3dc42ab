// Rendering the page model: PDF files (text checked with pdftotext), the preview window and printing,
// all through the replaceable hooks, so nothing waits for a user.
#include "ReportTest.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

namespace reporttest {
namespace {

// Runs a tool and returns its standard output; a tool that fails or runs past 30 seconds gives a
// marker text, so the checks fail with that text in their message.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& path) {
    // -layout keeps the page's arrangement, and - sends the text to standard output for run to
    // read.
    return run("pdftotext", {"-layout", path, "-"});
}

// A care-record list: 30 rows make two pages.
class OutputTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Thirty rows of 10 mm: under the 12 mm page header, 265 mm of the 277 mm page area holds
        // 26 rows, so four go to page 2.
        std::vector<Record> rows{{1, "山田太郎", "朝食を全量摂取されました。", "y"}};
        for (int i = 2; i <= 30; ++i)
            rows.push_back({i, QStringLiteral("利用者%1").arg(i), "特記なし", {}});
        insert(rows);
        // reportTitle gives the preview's window title and the file name offered when saving a
        // PDF.
        report.reportTitle = "介護記録";
        report.pageHeader().height = 12;
        report.pageHeader().add<Label>("T", QRectF(0, 2, 0, 0), "介護記録", Font::sans(14, true));
        report.pageHeader()
            .add<SysData>("D", QRectF(120, 4, 70, 0), SysData::Data::Date, "印刷日")
            .alignment = Qt::AlignRight;
        report.detail().height = 10;
        report.detail().frame = Borders::all();
        // This bold serif font and the bold sans title are the two fonts the PDF test looks for.
        report.detail().add<DataText>("NAME", QRectF(2, 2, 40, 0), "NAME", Font::serif(11, true));
        report.detail().add<Memo>("NOTE", QRectF(50, 2, 120, 6), "NOTE");
        report.setDataset(&records());
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    Report report;
};

TEST_F(OutputTest, PdfHoldsTheJapaneseTextInEmbeddedFonts) {
    for (Orientation o : {Orientation::Portrait, Orientation::Landscape}) {
        report.orientation = o;
        const QString file = path(o == Orientation::Portrait ? "portrait.pdf" : "landscape.pdf");
        // In landscape the page count is still 2, as checked below.
        report.exportPdf(file);

        const QString text = pdfText(file);
        for (const char* expected :
             {"介護記録", "山田太郎", "朝食を全量摂取されました。", "印刷日2026/01/05", "利用者30"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
        const QString info = run("pdfinfo", {file}).simplified();
        EXPECT_TRUE(info.contains("Pages: 2")) << info.toStdString();
        // 595 × 842 points is A4 at 72 points per inch.
        EXPECT_TRUE(info.contains(o == Orientation::Portrait ? "Page size: 595 x 842 pts (A4)"
                                                             : "Page size: 842 x 595 pts (A4)"))
            << info.toStdString();
        const QString fonts = run("pdffonts", {file});
        EXPECT_TRUE(fonts.contains("NotoSansCJKjp-Bold")) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains("NotoSerifCJKjp-Bold")) << fonts.toStdString();
        // The first two lines of pdffonts are headings; every font line after them must read yes,
        // as embedded fonts do.
        for (const QString& line : fonts.split('\n', Qt::SkipEmptyParts).mid(2)) {
            EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.toStdString();
        }
    }
}

TEST_F(OutputTest, PdfThatCannotBeWrittenIsAReportError) {
    // The folder does not exist in the temporary directory, so the file cannot be created.
    const QString file = path("missing/folder/out.pdf");
    try {
        report.exportPdf(file);
        FAIL() << "no error";
    } catch (const ReportError& e) {
        // The message carries the path; from the preview the same text goes to showError instead.
        EXPECT_EQ(e.text(), "PDFファイルを作成できません: " + file);
    }
}

TEST_F(OutputTest, PreviewShowsThePagesAndSavesAndPrintsThroughItsHooks) {
    QWidget owner;
    const QString saved = path("saved.pdf"), printed = path("printed.pdf");
    std::vector<QString> asked;
    hooks().chooseSaveFile = [&](QWidget*, const QString& suggested) {
        asked.push_back(suggested);
        // The first answer lacks .pdf while the file checked later is saved.pdf, so the extension
        // is added; the empty second answer stands for a cancelled chooser.
        return asked.size() == 1 ? path("saved") : QString(); // the second time: cancelled
    };
    hooks().choosePrinter = [&](QPrinter& printer, QWidget*) {
        // The printer arrives portrait and full page; the hook then sends its output to a PDF file
        // instead of a device.
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        EXPECT_TRUE(printer.fullPage());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    int shown = 0;
    // The hook stands in for showing the dialog and drives it while open; preview returns after
    // the hook.
    hooks().showPreview = [&](PreviewDialog& dialog) {
        ++shown;
        EXPECT_EQ(dialog.parentWidget(), &owner);
        EXPECT_EQ(dialog.windowTitle(), "介護記録");
        EXPECT_EQ(dialog.pageCount(), 2);
        EXPECT_EQ(dialog.Label_Page->text(), "1 / 2");
        // Prior is off on page 1, and Next on the last page.
        EXPECT_FALSE(dialog.Btn_Prior->isEnabled());
        dialog.Btn_Next->click();
        EXPECT_EQ(dialog.currentPage(), 2);
        EXPECT_EQ(dialog.Label_Page->text(), "2 / 2");
        EXPECT_FALSE(dialog.Btn_Next->isEnabled());
        dialog.Btn_First->click();
        EXPECT_EQ(dialog.currentPage(), 1);

        // Before zooming the page image is the paper's 210 mm at the dialog's logical dots per
        // inch, within 2 pixels.
        const int fullWidth = dialog.Page_View->pixmap().width();
        EXPECT_NEAR(fullWidth, 210 / 25.4 * dialog.logicalDpiX(), 2);
        dialog.Combo_Zoom->setCurrentIndex(dialog.Combo_Zoom->findText("50%"));
        // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's
        // choice would.
        dialog.Combo_Zoom->activated(dialog.Combo_Zoom->currentIndex());
        EXPECT_NEAR(dialog.Page_View->pixmap().width(), fullWidth / 2.0, 2);

        dialog.Btn_Pdf->click();
        EXPECT_TRUE(pdfText(saved).contains("山田太郎"));
        // The chooser's second answer is empty, so saving returns false.
        EXPECT_FALSE(dialog.savePdf()); // cancelled in the file chooser
        dialog.Btn_Print->click();
        EXPECT_TRUE(pdfText(printed).contains("山田太郎"));
        dialog.Btn_Close->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };

    report.preview(&owner);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(asked.size(), 2u);
    // The suggested file is the report title with .pdf, inside some folder.
    EXPECT_TRUE(asked[0].endsWith("/介護記録.pdf")) << asked[0].toStdString();
}

// Two previews one after the other: the second opens only when the first has been closed.
TEST_F(OutputTest, PreviewsAppearInTurn) {
    Report second;
    second.reportTitle = "利用者基本情報";
    second.detail().height = 10;
    second.detail().add<Label>("L", QRectF(0, 0, 40, 0), "基本情報");

    std::vector<QString> events;
    // The hook closes each dialog at once; the events show the first closing before the second
    // opens.
    hooks().showPreview = [&](PreviewDialog& dialog) {
        events.push_back("open " + dialog.windowTitle());
        dialog.Btn_Close->click();
        events.push_back("closed " + dialog.windowTitle());
    };
    report.preview();
    second.preview();
    EXPECT_EQ(events, (std::vector<QString>{"open 介護記録", "closed 介護記録", "open 利用者基本情報",
                                            "closed 利用者基本情報"}));
}

TEST_F(OutputTest, PrintCancelledOrFailing) {
    // A cancelled printer choice makes print return false.
    hooks().choosePrinter = [](QPrinter&, QWidget*) { return false; };
    EXPECT_FALSE(report.print());

    // A PDF that cannot be written from the preview: the error goes to the message hook.
    std::vector<QString> errors;
    hooks().showError = [&](QWidget*, const QString& text) { errors.push_back(text); };
    hooks().chooseSaveFile = [&](QWidget*, const QString&) { return path("missing/out.pdf"); };
    // From the preview a failed save goes to showError and returns false rather than throwing.
    hooks().showPreview = [](PreviewDialog& dialog) { EXPECT_FALSE(dialog.savePdf()); };
    report.preview();
    EXPECT_EQ(errors, std::vector<QString>{"PDFファイルを作成できません: " + path("missing/out.pdf")});

    hooks().choosePrinter = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("printed.pdf"));
        return true;
    };
    EXPECT_TRUE(report.print());
    // 利用者30 is on page 2, so the printed file holds both pages.
    EXPECT_TRUE(pdfText(path("printed.pdf")).contains("利用者30"));
}

// The image of a page (what the preview shows) has the paper's size at the resolution asked for.
TEST_F(OutputTest, PageImageHasThePaperSize) {
    const Pages pages = report.layout();
    const QImage image = renderPageImage(pages[0], 254); // 10 dots a millimetre
    // 210 × 297 mm at 10 dots per millimetre gives 2100 × 2970.
    EXPECT_EQ(image.size(), QSize(2100, 2970));
    // 5 mm in from the corner lies in the margin and stays white.
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(100, 220), qRgb(255, 255, 255)); // the first detail frame's corner at 10,22 mm
}

} // namespace
} // namespace reporttest
