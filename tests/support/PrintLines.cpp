/*
 * Compares the lines drawn in the page model with where pdftotext placed the words of the written
 * PDF, both in millimetres from the page's top-left, and lists each word and line that meet.
 * linesOf turns a page's items into plain segments, and wordsTouchingLines checks every word
 * against every segment of its own page.
 */
#include "tests/support/PrintLines.h"

#include <QLineF>

namespace testsupport {

namespace {

// The straight lines a page draws: its lines and the drawn sides of its frames.
std::vector<QLineF> linesOf(const platform::report::Page& page) {
    using platform::report::PageItem;
    std::vector<QLineF> lines;
    for (const PageItem& item : page.items) {
        const QRectF& r = item.rect;
        if (item.kind == PageItem::Kind::Line) {
            // A Line item runs from its rect's top-left to its bottom-right corner.
            lines.emplace_back(r.topLeft(), r.bottomRight());
        } else if (item.kind == PageItem::Kind::Rect) {
            // A frame gives one segment for each side it draws, so an undrawn side never counts.
            if (item.sides.left)
                lines.emplace_back(r.topLeft(), r.bottomLeft());
            if (item.sides.right)
                lines.emplace_back(r.topRight(), r.bottomRight());
            if (item.sides.top)
                lines.emplace_back(r.topLeft(), r.topRight());
            if (item.sides.bottom)
                lines.emplace_back(r.bottomLeft(), r.bottomRight());
        }
    }
    return lines;
}

} // namespace

QStringList wordsTouchingLines(const platform::report::Pages& pages, const std::vector<PdfWord>& words,
                               double marginMm) {
    QStringList found;
    for (const PdfWord& w : words) {
        // Words on a page the model does not have are skipped, so pages is never indexed out of
        // range.
        if (w.page < 1 || w.page > int(pages.size()))
            continue;
        // A line touches the word when it passes through the word's box grown by the margin.
        const QRectF near = w.mm.adjusted(-marginMm, -marginMm, marginMm, marginMm);
        // Words count pages from 1 and pages is indexed from 0.
        for (const QLineF& l : linesOf(pages[w.page - 1])) {
            const QRectF span = QRectF(l.p1(), l.p2()).normalized();
            // Only lines within 0.01 mm of horizontal or vertical are tested; a slanted line
            // matches neither case and never counts.
            const bool horizontal = span.height() < 0.01, vertical = span.width() < 0.01;
            // The comparisons are strict, so a line lying exactly on the grown box's edge does not
            // touch. For a word 10 to 14 mm down with a margin of 0.5, the box spans 9.5 to 14.5;
            // a horizontal line at 14.2 across the word touches, one at 14.6 does not.
            const bool touches = (horizontal && span.top() > near.top() && span.top() < near.bottom() &&
                                  span.right() > near.left() && span.left() < near.right()) ||
                                 (vertical && span.left() > near.left() && span.left() < near.right() &&
                                  span.bottom() > near.top() && span.top() < near.bottom());
            if (touches)
                found << QStringLiteral("p%1 \"%2\" at %3,%4-%5,%6 mm: line %7,%8-%9,%10")
                             .arg(w.page)
                             .arg(w.text)
                             .arg(w.mm.left(), 0, 'f', 1)
                             .arg(w.mm.top(), 0, 'f', 1)
                             .arg(w.mm.right(), 0, 'f', 1)
                             .arg(w.mm.bottom(), 0, 'f', 1)
                             .arg(span.left(), 0, 'f', 1)
                             .arg(span.top(), 0, 'f', 1)
                             .arg(span.right(), 0, 'f', 1)
                             .arg(span.bottom(), 0, 'f', 1);
        }
    }
    return found;
}

} // namespace testsupport
