/*
 * Lays a Report's bands out on pages as a page model, which the preview, the printer or a PDF then
 * renders. Each layout() builds a fresh Engine. run() saves the dataset's position, walk() places
 * the title, the column header, one detail band per row and the summary, and the position is put
 * back even when an exception passes through. Every band is resolved before it is placed: data
 * texts get the current row's text, beforePrint runs, texts are measured at 1200 dpi and
 * stretched, and the elements become PageItems relative to the band. put() then moves those items
 * onto the current page and fills in page numbers, and page-of-pages texts are patched once the
 * total is known.
 */
#include "platform/report/Report.h"
#include "platform/calendar/Clock.h"
#include "platform/report/Preview.h"
#include "platform/report/Render.h"
#include "platform/ui/DataLink.h"
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace platform::report {

// The message is stored as UTF-8 bytes, which text() turns back into a QString.
ReportError::ReportError(const QString& what) : std::runtime_error(what.toStdString()) {}

// Returns the first element with that name in this band's order, or nullptr when none matches.
Element* Band::find(const QString& name) const {
    for (const auto& e : elements_)
        if (e->name == name)
            return e.get();
    return nullptr;
}

namespace {

// Texts are measured once, at a printer's resolution, and the page model keeps the result (memo
// lines included), so the screen and the paper show the same line breaks.
constexpr double kMeasureDpi = 1200;
// Tolerance for millimetre comparisons, so a band ending exactly at the body's bottom still fits
// despite floating-point rounding.
constexpr double kEps = 1e-6;

const QPaintDevice* measureDevice() {
    // A small image is enough, since only its resolution matters for font metrics. It is built
    // once, on first use.
    static const QImage device = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// 1200 px = 25.4 mm, so about 47.24 px make 1 mm.
double toMm(double px) {
    return px * 25.4 / kMeasureDpi;
}
double toPx(double mm) {
    return mm * kMeasureDpi / 25.4;
}

double textWidth(const Font& font, const QString& text) {
    return toMm(QFontMetricsF(font.toQFont(), measureDevice()).horizontalAdvance(text));
}

double lineHeight(const Font& font) {
    return toMm(QFontMetricsF(font.toQFont(), measureDevice()).height());
}

// Lines of a memo: the text's own line breaks, then breaks within the width (anywhere between
// Japanese characters, at blanks in Latin text). Width 0: no wrapping.
QStringList wrapLines(const Font& font, QString text, double widthMm) {
    text = platform::ui::storedLinesToText(text);
    QStringList lines;
    const QFont qfont = font.toQFont();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text.split(u'\n')) {
        // An empty paragraph stays as one empty line, so blank lines keep their height. A width of
        // 0 or less keeps the paragraph whole.
        if (paragraph.isEmpty() || widthMm <= 0) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, qfont, measureDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each line gets the wrap width in measuring pixels, and its text range then comes
            // from the layout.
            line.setLineWidth(toPx(widthMm));
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (piece.endsWith(u' '))
                piece.chop(1); // the blank the line was broken at
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

// A page-number text inside a BandOut: index is its position in items, and prefix goes before the
// number.
struct SysItem {
    int index;
    SysData::Data data;
    QString prefix;
};

// A band resolved for one printing: its items relative to the band's top-left, and its height.
struct BandOut {
    double height = 0;
    std::vector<PageItem> items;
    std::vector<SysItem> sysItems; // page numbers, known only when the band is put on a page
};

struct Box {
    const Element* element = nullptr;
    QRectF rect;
    // Millimetres a stretching text added to its designed height; boxes below it that move with
    // stretch go down by this much.
    double grow = 0;
    // Set when the box was pushed down, which also lets it extend the band's height.
    bool moved = false;
    QStringList lines;
    double lineHeight = 0;
    Font font; // a text's font, made smaller where it shrinks to fit
};

PageItem itemOf(PageItem::Kind kind, const QRectF& r) {
    PageItem item;
    item.kind = kind;
    item.rect = r;
    return item;
}

PageItem rectItem(const QRectF& r, const Borders& sides, double penWidth, const QColor& color,
                  const QColor& fill) {
    PageItem item = itemOf(PageItem::Kind::Rect, r);
    item.sides = sides;
    item.penWidth = penWidth;
    item.color = color;
    item.fill = fill;
    return item;
}

class Engine {
public:
    // bodyBottom_ is where body bands must end: the paper's height less the bottom margin and a
    // printable footer's design height, e.g. 297 − 10 − 15 = 272 mm.
    explicit Engine(Report& report) : r_(report), rows_(report.rows()), pageSize_(report.pageSizeMm()) {
        Band& footer = r_.pageFooter();
        bodyBottom_ = pageSize_.height() - r_.margins.bottom() - (footer.printable() ? footer.height : 0);
    }

    Pages run() {
        const bool anyRow = rows_ && !rows_->isEmpty();
        // A dataset with no rows and printIfEmpty off gives no pages at all; without a dataset, at
        // least one page is produced.
        if (rows_ && !anyRow && !r_.printIfEmpty)
            return {};
        // The position is restored on both paths, so the caller's dataset ends where it stood
        // whether layout succeeds or throws.
        const int saved = anyRow ? rows_->position() : -1;
        try {
            walk(anyRow);
        } catch (...) {
            if (anyRow)
                rows_->restore(saved);
            throw;
        }
        if (anyRow)
            rows_->restore(saved);
        return std::move(pages_);
    }

private:
    void walk(bool anyRow) {
        if (anyRow)
            rows_->first();
        // The first page's column header is placed after the title, while startPage adds the
        // column header itself on later pages.
        startPage();
        place(r_.title());
        placeHeader(r_.columnHeader());
        Band& detail = r_.detail();
        if (rows_) {
            if (anyRow && detail.printable())
                for (; !rows_->eof(); rows_->next())
                    place(detail);
            if (anyRow)
                rows_->last(); // the summary reads the last row
        } else if (r_.detailWithoutDataset) {
            place(detail);
        }
        place(r_.summary());
        // The footer of the last page; earlier pages get theirs when place() breaks the page.
        finishPage(true);
        const int total = int(pages_.size());
        // The total is known only now: page index 2 of 5 pages becomes prefix + "3 / 5".
        for (const auto& [page, index, prefix] : pagesOfPages_)
            pages_[page].items[index].text = prefix + QStringLiteral("%1 / %2").arg(page + 1).arg(total);
    }

    void startPage() {
        Page page;
        page.number = int(pages_.size()) + 1;
        page.sizeMm = pageSize_;
        pages_.push_back(std::move(page));
        y_ = r_.margins.top();
        // Nothing but headers stands on the page yet, so the next body band is put here whatever
        // its height.
        bodyOnPage_ = false;
        if (r_.pageFrame.any())
            pages_.back().items.push_back(
                rectItem(QRectF(r_.margins.left(), r_.margins.top(), r_.printableWidth(),
                                pageSize_.height() - r_.margins.top() - r_.margins.bottom()),
                         r_.pageFrame, 0.2, Qt::black, QColor()));
        // The page header goes on page 1 only when firstPageHeader is set.
        if (pages_.size() > 1 || r_.firstPageHeader)
            placeHeader(r_.pageHeader());
        if (pages_.size() > 1)
            placeHeader(r_.columnHeader());
    }

    void finishPage(bool last) {
        Band& footer = r_.pageFooter();
        // The last page keeps its footer only when lastPageFooter is set.
        if (!footer.printable() || (last && !r_.lastPageFooter))
            return;
        BandOut out;
        // The footer's bottom sits on the bottom margin, and its top follows from the resolved
        // height, stretching included.
        if (resolve(footer, out))
            put(out, pageSize_.height() - r_.margins.bottom() - out.height);
    }

    // Headers are put at y_ without a page-break check.
    void placeHeader(Band& band) {
        BandOut out;
        if (!band.printable() || !resolve(band, out))
            return;
        put(out, y_);
        y_ += out.height;
    }

    // A body band: on this page when it fits (or the page holds nothing else), else on the next.
    void place(Band& band) {
        BandOut out;
        if (!band.printable() || !resolve(band, out))
            return;
        // Breaks only when a body band already stands on the page, so a band taller than the body
        // still goes onto a page holding only headers, and forceNewPage has no effect on such a
        // page.
        if (bodyOnPage_ && (band.forceNewPage || y_ + out.height > bodyBottom_ + kEps)) {
            // The footer is finished before the new page exists, so it lands on the page being
            // left.
            finishPage(false);
            startPage();
        }
        put(out, y_);
        y_ += out.height;
        bodyOnPage_ = true;
    }

    void put(const BandOut& out, double top) {
        Page& page = pages_.back();
        std::size_t sys = 0;
        for (std::size_t i = 0; i < out.items.size(); ++i) {
            PageItem item = out.items[i];
            item.rect.translate(r_.margins.left(), top);
            // sysItems were recorded in increasing index order, so one cursor walks them alongside
            // the items.
            if (sys < out.sysItems.size() && out.sysItems[sys].index == int(i)) {
                const SysItem& s = out.sysItems[sys++];
                // The page number is known at once. A page-of-pages text keeps its provisional
                // text and is recorded by its page index and its index in page.items, which is the
                // current size because the item is pushed next.
                if (s.data == SysData::Data::PageNumber)
                    item.text = s.prefix + QString::number(page.number);
                else
                    pagesOfPages_.push_back({int(pages_.size()) - 1, int(page.items.size()), s.prefix});
            }
            page.items.push_back(std::move(item));
        }
    }

    QString fieldText(const DataText& d) const {
        std::unique_ptr<RowSource> own;
        RowSource* source = rows_;
        // An element with its own dataset reads that query's current row through a temporary
        // RowSource, released on return.
        if (d.dataset) {
            own = queryRows(d.dataset);
            source = own.get();
        }
        // No dataset, or no current row, gives an empty text.
        if (!source || !source->hasRow())
            return {};
        // A formatter gets the raw value; otherwise the field's own text is used.
        return d.formatter ? d.formatter(source->value(d.field)) : source->text(d.field);
    }

    QString sysText(const SysData& s) const {
        switch (s.data) {
        case SysData::Data::Date:
            return platform::calendar::today().toString(QStringLiteral("yyyy/MM/dd"));
        case SysData::Data::Time:
            return platform::calendar::now().toString(QStringLiteral("hh:mm"));
        case SysData::Data::DateTime:
            return platform::calendar::now().toString(QStringLiteral("yyyy/MM/dd hh:mm"));
        // These are provisional texts, so measuring has text of about the right width: put()
        // replaces the page number, and walk() replaces the page-of-pages text.
        case SysData::Data::PageNumber:
            return QString::number(pages_.size());
        case SysData::Data::PageOfPages:
            return QStringLiteral("%1 / %1").arg(pages_.size());
        }
        return {};
    }

    // Gives the data texts their row's text, runs the band's hook and lays out its elements.
    bool resolve(Band& band, BandOut& out) {
        for (const auto& e : band.elements()) {
            // A data text with no field keeps whatever text it was given, while SysData texts are
            // rebuilt each time with their prefix.
            if (auto* d = dynamic_cast<DataText*>(e.get()); d && !d->field.isEmpty())
                d->text = fieldText(*d);
            else if (auto* s = dynamic_cast<SysData*>(e.get()))
                s->text = s->prefix + sysText(*s);
        }
        // beforePrint sees the fresh texts and may change any element before it is measured. A
        // false leaves the band out, so place() and placeHeader() put nothing and y_ stays where
        // it was.
        if (band.beforePrint && !band.beforePrint(band))
            return false;

        std::vector<Box> boxes;
        // Hidden elements neither print nor push others down.
        for (const auto& e : band.elements())
            if (e->visible)
                boxes.push_back(measure(*e));
        for (Box& b : boxes) {
            // A moving box goes down by the largest growth of any grown box that ended at or above
            // its top and overlaps it horizontally. For example, a memo at top 5, designed 10
            // high, that grew by 8 pushes a label at top 20 down to 28.
            if (!b.element->moveWithStretch)
                continue;
            double dy = 0;
            for (const Box& s : boxes)
                if (s.grow > 0 && s.rect.bottom() - s.grow <= b.rect.top() + kEps &&
                    s.rect.left() <= b.rect.right() && b.rect.left() <= s.rect.right())
                    dy = std::max(dy, s.grow);
            b.rect.translate(0, dy);
            b.moved = dy > 0;
        }
        // The band becomes as tall as its lowest grown or moved box, never shorter than designed:
        // with a design height of 30 and that label 5 high, 33.
        double height = band.height;
        for (const Box& b : boxes)
            if (b.grow > 0 || b.moved)
                height = std::max(height, b.rect.bottom());
        // Elements that stretch with the band gain the band's growth, 3 mm in that example.
        for (Box& b : boxes)
            if (b.element->stretchWithBand)
                b.rect.setHeight(b.rect.height() + height - band.height);

        out.height = height;
        // The band's frame spans the printable width at the resolved height.
        if (band.frame.any())
            out.items.push_back(rectItem(QRectF(0, 0, r_.printableWidth(), height), band.frame,
                                         band.frameWidth, Qt::black, QColor()));
        for (const Box& b : boxes)
            emitBox(b, out);
        return true;
    }

    static Box measure(const Element& e) {
        Box b;
        b.element = &e;
        b.rect = e.rect;
        const auto* t = dynamic_cast<const TextElement*>(&e);
        // Elements other than texts keep their designed rectangle.
        if (!t)
            return b;
        b.lineHeight = lineHeight(t->font);
        b.font = t->font;
        if (t->wordWrap) {
            const double pad = t->padding;
            // A design width of 0 means no wrapping, and the width is then taken from the widest
            // line plus padding on both sides.
            b.lines = wrapLines(t->font, t->text, e.rect.width() > 0 ? e.rect.width() - 2 * pad : 0);
            if (b.rect.width() <= 0) {
                double w = 0;
                for (const QString& line : b.lines)
                    w = std::max(w, textWidth(t->font, line));
                b.rect.setWidth(w + 2 * pad);
            }
            // For example, 3 lines of 4.2 mm with padding 1 need 14.6 mm, so a designed 10 mm with
            // stretch grows by 4.6. Without stretch, lines that do not fit are dropped later in
            // emitBox.
            const double needed = b.lines.size() * b.lineHeight + 2 * pad;
            // Height 0 takes the needed height without counting it as growth, so no other box
            // moves for it.
            if (b.rect.height() <= 0) {
                b.rect.setHeight(needed);
            } else if (t->stretch && needed > b.rect.height() + kEps) {
                b.grow = needed - b.rect.height();
                b.rect.setHeight(needed);
            }
        } else {
            // A single-line text: width 0 means the measured width, and shrinkToFit applies only
            // when a width is given.
            b.lines = QStringList{platform::ui::storedLinesToOneLine(t->text)};
            if (b.rect.width() <= 0)
                b.rect.setWidth(textWidth(t->font, b.lines.front()));
            else if (t->shrinkToFit)
                b.font = fitted(t->font, b.lines.front(), b.rect.width());
            if (b.rect.height() <= 0)
                b.rect.setHeight(b.lineHeight);
        }
        return b;
    }

    // The font, in steps of a tenth of a point, in which text is no wider than width.
    static Font fitted(Font font, const QString& text, double width) {
        const double needed = textWidth(font, text);
        if (needed <= width)
            return font;
        // A first guess in proportion to the width, floored to a tenth: a 10 pt text 60 mm wide in
        // 45 mm gives 7.5 pt.
        font.pointSize = std::floor(font.pointSize * width / needed * 10) / 10;
        // Then steps down by 0.1 pt while the text is still too wide, stopping once the size is 1
        // pt or less; rounding the tenths keeps the steps from drifting.
        while (font.pointSize > 1 && textWidth(font, text) > width)
            font.pointSize = std::round(font.pointSize * 10 - 1) / 10;
        return font;
    }

    static void emitBox(const Box& b, BandOut& out) {
        const Element& e = *b.element;
        switch (e.kind()) {
        case Element::Kind::Label:
        case Element::Kind::DataText:
        case Element::Kind::Memo:
        case Element::Kind::SysData: {
            const auto& t = static_cast<const TextElement&>(e);
            // The frame and background go first so the text is drawn over them.
            if (t.frame.any() || t.background.isValid())
                out.items.push_back(rectItem(b.rect, t.frame, t.frameWidth, Qt::black, t.background));
            PageItem item;
            item.font = b.font;
            item.color = t.color;
            if (t.wordWrap) {
                // Wrapped lines are always top-aligned, one item per line, keeping only the
                // horizontal alignment.
                item.alignment = (t.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
                const QRectF inner = b.rect.adjusted(t.padding, t.padding, -t.padding, -t.padding);
                for (int i = 0; i < b.lines.size(); ++i) {
                    const double top = inner.top() + i * b.lineHeight;
                    // Because of i > 0, the first line is emitted even when the box is lower than
                    // one line.
                    if (i > 0 && top + b.lineHeight > inner.bottom() + kEps)
                        break; // no room, no stretch
                    item.rect = QRectF(inner.left(), top, inner.width(), b.lineHeight);
                    item.text = b.lines[i];
                    out.items.push_back(item);
                }
            } else {
                // Only single-line SysData texts get page numbers filled in. The index recorded is
                // this item's, since it is pushed just after.
                if (e.kind() == Element::Kind::SysData) {
                    const auto& s = static_cast<const SysData&>(e);
                    if (s.data == SysData::Data::PageNumber || s.data == SysData::Data::PageOfPages)
                        out.sysItems.push_back({int(out.items.size()), s.data, s.prefix});
                }
                item.alignment = t.alignment;
                item.rect = b.rect;
                item.text = b.lines.front();
                // A text is clipped sideways only when it has a designed width, so an auto-width
                // text is never clipped.
                item.clip = e.rect.width() > 0;
                out.items.push_back(item);
            }
            break;
        }
        case Element::Kind::Line: {
            const auto& l = static_cast<const Line&>(e);
            // A line uses its rect's diagonal, as renderPage draws it.
            PageItem item = itemOf(PageItem::Kind::Line, b.rect);
            item.penWidth = l.penWidth;
            item.color = l.color;
            out.items.push_back(item);
            break;
        }
        case Element::Kind::Frame: {
            const auto& f = static_cast<const Frame&>(e);
            out.items.push_back(rectItem(b.rect, f.sides, f.penWidth, f.color, f.fill));
            break;
        }
        case Element::Kind::Image: {
            const auto& img = static_cast<const Image&>(e);
            // An element without an image adds nothing to the page.
            if (img.image.isNull())
                break;
            PageItem item = itemOf(PageItem::Kind::Image, b.rect);
            item.image = img.image;
            item.keepAspect = img.keepAspect;
            out.items.push_back(item);
            break;
        }
        }
    }

    // A page-of-pages text waiting for the total: the index of its page in pages_ and the index of
    // the item on that page.
    struct PageOfPages {
        int page;
        int index;
        QString prefix;
    };

    Report& r_;
    RowSource* rows_;
    QSizeF pageSize_;
    Pages pages_;
    // y_ is the top, in mm, of the next band on the current page; bodyOnPage_ tells whether a body
    // band already stands on it.
    double y_ = 0;
    double bodyBottom_ = 0;
    bool bodyOnPage_ = false;
    std::vector<PageOfPages> pagesOfPages_;
};

} // namespace

Report::Report() {
    // One band per BandType in the enum's order, so band() can index by int(type).
    for (int i = 0; i < 6; ++i)
        bands_[i] = std::make_unique<Band>(BandType(i));
}

Report::~Report() = default;

void Report::setDataset(platform::db::Query* query) {
    // A null query gives no row source, meaning no dataset.
    rows_ = queryRows(query);
}

void Report::setRows(std::unique_ptr<RowSource> rows) {
    rows_ = std::move(rows);
}

Band& Report::band(BandType type) {
    return *bands_[int(type)];
}

Element* Report::find(const QString& name) const {
    for (const auto& band : bands_)
        if (Element* e = band->find(name))
            return e;
    return nullptr;
}

QSizeF Report::pageSizeMm() const {
    // paperSize is kept in portrait form, so landscape A4 gives 297 × 210.
    return orientation == Orientation::Landscape ? paperSize.transposed() : paperSize;
}

double Report::printableWidth() const {
    // e.g. 210 − 10 − 10 = 190 mm.
    return pageSizeMm().width() - margins.left() - margins.right();
}

Pages Report::layout() {
    // A fresh Engine per call, so each layout starts from page 1 with a new page list.
    return Engine(*this).run();
}

void Report::preview(QWidget* owner) {
    // The layout is done before the dialog is built, so dataset errors come out of preview()
    // itself.
    PreviewDialog dialog(layout(), reportTitle, copies, previewZoom, owner);
    dialog.setFileName(fileName);
    hooks().showPreview(dialog);
}

bool Report::print(QWidget* owner) {
    return printPages(layout(), reportTitle, copies, owner);
}

void Report::exportPdf(const QString& path) {
    writePdf(layout(), path, reportTitle);
}

} // namespace platform::report
