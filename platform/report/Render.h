// Draws the page model with QPainter: on paper, into a PDF file, or into an image for the preview.
#pragma once
#include "platform/report/PageModel.h"
#include <QImage>
#include <QString>

class QPainter;
class QPagedPaintDevice;
class QPrinter;

namespace platform::report {

// Draws one page on a painter whose origin is the paper's top-left corner, at the resolution of
// the painter's device.
void renderPage(QPainter& painter, const Page& page);
// The page as an image at dpi dots per inch (white paper).
QImage renderPageImage(const Page& page, double dpi);
// Draws every page on a printer or PDF writer already set up for the paper (full page, no margins);
// the painter is begun and ended here. False when the device cannot be painted on.
bool renderPages(QPagedPaintDevice& device, const Pages& pages);
// Sets the printer's paper from the first page (size, orientation, full page).
void setUpPrinter(QPrinter& printer, const Pages& pages, const QString& documentName, int copies);
// Writes the pages as a PDF with the fonts embedded; ReportError when the file cannot be written.
void writePdf(const Pages& pages, const QString& path, const QString& title);
// Asks for a printer through hooks().choosePrinter and prints; false when cancelled.
// ReportError when the printer cannot be painted on.
bool printPages(const Pages& pages, const QString& documentName, int copies, QWidget* parent);

} // namespace platform::report
