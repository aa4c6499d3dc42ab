// A printed page checked as staff read it: no line of the page runs through or along a printed word.
#pragma once
#include "platform/report/PageModel.h"
#include "tests/support/PdfText.h"

#include <QStringList>

namespace testsupport {

// The words of the PDF written from pages that a line of the page model (a line or a side of a
// frame) crosses or passes nearer than marginMm, one description each; empty when every word
// stands clear of every line.
QStringList wordsTouchingLines(const platform::report::Pages& pages, const std::vector<PdfWord>& words,
                               double marginMm);

} // namespace testsupport
