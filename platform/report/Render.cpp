/*
 * Turns the page model into QPainter calls on a printer, a PDF writer or an image. Page items are
 * in millimetres, and renderPage scales them by the device's logical DPI, so the same pages come
 * out at any resolution. renderPages drives one painter across all pages and starts a device page
 * before each page after the first. writePdf and printPages take the paper from the first page
 * through pageLayoutFor, render the pages, and then pass a PDF file to repairToUnicodeFile once it
 * is complete.
 */
#include "platform/report/Render.h"
#include "platform/report/Hooks.h"
#include "platform/report/PdfTextMap.h"
#include "platform/report/Report.h"
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace platform::report {

namespace {

// Paper for the devices is the first page's size, or A4 when there are no pages. A landscape page
// such as 297 × 210 is given as the portrait paper 210 × 297 plus Landscape orientation, with zero
// margins, so the paper's corner is the page model's origin.
QPageLayout pageLayoutFor(const Pages& pages) {
    const QSizeF size = pages.empty() ? QSizeF(210, 297) : pages.front().sizeMm;
    const bool landscape = size.width() > size.height();
    const QPageSize paper(landscape ? size.transposed() : size, QPageSize::Millimeter);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void renderPage(QPainter& painter, const Page& page) {
    const QPaintDevice* device = painter.device();
    // Device pixels per millimetre: at 1200 dpi, 1200 / 25.4 ≈ 47.24.
    const double dx = device->logicalDpiX() / 25.4;
    const double dy = device->logicalDpiY() / 25.4;
    const auto toDevice = [&](const QRectF& r) {
        return QRectF(r.x() * dx, r.y() * dy, r.width() * dx, r.height() * dy);
    };
    const auto pen = [&](const PageItem& item) {
        // Pen widths are in mm, but the pen is never thinner than one device pixel.
        QPen p(item.color, std::max(item.penWidth * dx, 1.0));
        p.setCapStyle(Qt::SquareCap);
        return p;
    };

    // The outer save/restore hands the painter back with its hints, pen and font as the caller
    // left them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PageItem& item : page.items) {
        const QRectF r = toDevice(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text:
            // Saved per text so the clip and font set here do not carry over to the next item.
            painter.save();
            if (item.clip) // only sideways: a line may be a little higher than its box
                painter.setClipRect(QRectF(r.left(), 0, r.width(), page.sizeMm.height() * dy));
            painter.setFont(item.font.toQFont());
            painter.setPen(item.color);
            // TextDontClip lets a line run past its box; any clipping comes only from the sideways
            // clip above.
            painter.drawText(r, int(item.alignment) | Qt::TextSingleLine | Qt::TextDontClip, item.text);
            painter.restore();
            break;
        case PageItem::Kind::Line:
            painter.setPen(pen(item));
            // A line item is the diagonal of its rect; a horizontal line has a rect of height 0.
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rect:
            // The fill comes first so the sides are drawn over it. An invalid fill colour means no
            // fill, and each side is drawn only when it is selected.
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            painter.setPen(pen(item));
            if (item.sides.left)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (item.sides.top)
                painter.drawLine(r.topLeft(), r.topRight());
            if (item.sides.right)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (item.sides.bottom)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Image: {
            QRectF target = r;
            // Keeps the image's proportions: a 400 × 200 image in a 50 × 50 box becomes 50 × 25,
            // centred 12.5 down from the box's top.
            if (item.keepAspect && !item.image.isNull()) {
                const QSizeF fitted = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            }
            painter.drawImage(target, item.image);
            break;
        }
        }
    }
    painter.restore();
}

QImage renderPageImage(const Page& page, double dpi) {
    // Whole pixels, rounded up: 210 mm at 96 dpi is 793.7, so 794.
    const QSize size(int(std::ceil(page.sizeMm.width() * dpi / 25.4)),
                     int(std::ceil(page.sizeMm.height() * dpi / 25.4)));
    QImage image(size, QImage::Format_RGB32);
    // Setting the resolution gives the image a logical DPI of dpi, which renderPage reads to
    // convert millimetres.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // RGB32 images start uninitialised, so the paper is painted white before the items are drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, page);
    return image;
}

bool renderPages(QPagedPaintDevice& device, const Pages& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The device already has its first page after begin(), so newPage() comes only before each
        // further page.
        if (i > 0 && !device.newPage())
            return false;
        renderPage(painter, pages[i]);
    }
    return painter.end();
}

void setUpPrinter(QPrinter& printer, const Pages& pages, const QString& documentName, int copies) {
    printer.setPageLayout(pageLayoutFor(pages));
    printer.setFullPage(true);
    printer.setDocName(documentName);
    // A copy count below 1 is raised to 1.
    printer.setCopyCount(std::max(copies, 1));
}

void writePdf(const Pages& pages, const QString& path, const QString& title) {
    {
        // The writer lives in its own scope, so it is destroyed and the file closed before
        // repairToUnicodeFile reads it.
        QPdfWriter writer(path);
        // 1200 dpi, the same resolution at which Report measures texts.
        writer.setResolution(1200);
        writer.setPageLayout(pageLayoutFor(pages));
        writer.setTitle(title);
        if (!renderPages(writer, pages))
            throw ReportError(QStringLiteral("PDFファイルを作成できません: ") + path);
    }
    // Reached only after the whole PDF was written without error.
    repairToUnicodeFile(path, pages);
}

bool printPages(const Pages& pages, const QString& documentName, int copies, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, pages, documentName, copies);
    // A false from the hook ends here, with nothing printed.
    if (!hooks().choosePrinter(printer, parent))
        return false;
    printer.setFullPage(true); // the page model counts from the paper's corner
    // Read before rendering: it is empty for a physical printer and a path when output goes to a
    // file. It names the target in the error message and selects the PDF for repair.
    const QString file = printer.outputFileName();
    if (!renderPages(printer, pages))
        throw ReportError(QStringLiteral("印刷できません: ") +
                          (file.isEmpty() ? printer.printerName() : file));
    // Only a PDF written to a file is post-processed; output to a printer is left as it is.
    if (printer.outputFormat() == QPrinter::PdfFormat && !file.isEmpty())
        repairToUnicodeFile(file, pages);
    return true;
}

} // namespace platform::report
