// The text of a PDF file as pdftotext reads it, to check what a report wrote.
#pragma once
#include <QRectF>
#include <QString>
#include <vector>

namespace testsupport {

enum class PdfLayout { Kept, Reading }; // -layout (columns where they stand) or reading order

// "<pdftotext failed>" when the tool does not run or fails.
QString pdfText(const QString& path, PdfLayout layout = PdfLayout::Kept);

// A word as pdftotext places it: its page (from 1) and its box in millimetres from the paper's
// top-left corner, as the page model measures.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF mm;
};
// Empty when the tool does not run or fails.
std::vector<PdfWord> pdfWords(const QString& path);

} // namespace testsupport
