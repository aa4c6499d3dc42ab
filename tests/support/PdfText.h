// The text of a PDF file as pdftotext reads it, to check what a report wrote.
#pragma once
#include <QString>

namespace testsupport {

enum class PdfLayout { Kept, Reading }; // -layout (columns where they stand) or reading order

// "<pdftotext failed>" when the tool does not run or fails.
QString pdfText(const QString& path, PdfLayout layout = PdfLayout::Kept);

} // namespace testsupport
