/*
 * Builds Font values and writes the text dump of laid-out pages. dumpPages writes a header line
 * per page and passes each item to dumpItem, which gives positions and sizes in millimetres to one
 * decimal and adds only the attributes that differ from their defaults. The helpers in the
 * anonymous namespace give every number, string, colour and side set one fixed form, so the same
 * pages always produce the same text.
 */
#include "platform/report/PageModel.h"

namespace platform::report {

Font Font::sans(double pointSize, bool bold) {
    Font f;
    f.pointSize = pointSize;
    f.bold = bold;
    return f;
}

// Keeps size and boldness from sans and swaps only the family.
Font Font::serif(double pointSize, bool bold) {
    Font f = sans(pointSize, bold);
    f.family = QString::fromLatin1(kSerifFamily);
    return f;
}

Font Font::pixels(double px, bool bold) {
    // A 96-dpi pixel is 72/96 of a point: 12 px × 72 / 96 = 9 pt.
    return sans(px * 72.0 / 96.0, bold);
}

QFont Font::toQFont() const {
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

QString mm(double v) {
    // Rounding a small negative value such as -0.04 gives "-0.0"; it is written "0.0" so a signed
    // zero does not change the dump.
    QString s = QString::number(v, 'f', 1);
    return s == QLatin1String("-0.0") ? QStringLiteral("0.0") : s;
}

QString point(double x, double y) {
    return mm(x) + u',' + mm(y);
}
QString size(double w, double h) {
    return mm(w) + u'x' + mm(h);
}

// Backslashes are escaped before quotes and newlines, or the backslashes those replacements add
// would be doubled again; the text a"b becomes "a\"b".
QString quoted(const QString& text) {
    QString s = text;
    s.replace(u'\\', QLatin1String("\\\\"))
        .replace(u'"', QLatin1String("\\\""))
        .replace(u'\n', QLatin1String("\\n"));
    return u'"' + s + u'"';
}

QString colour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// Sides are written in the fixed order L, T, R, B; no side at all is written "-" so the field
// never drops out of the line.
QString sidesText(const Borders& b) {
    QString s;
    if (b.left)
        s += u'L';
    if (b.top)
        s += u'T';
    if (b.right)
        s += u'R';
    if (b.bottom)
        s += u'B';
    return s.isEmpty() ? QStringLiteral("-") : s;
}

} // namespace

QString dumpItem(int pageNumber, const PageItem& item) {
    const QString page = u'p' + QString::number(pageNumber) + u' ';
    const QRectF& r = item.rect;
    switch (item.kind) {
    case PageItem::Kind::Text: {
        QString s = page + QStringLiteral("text ") + point(r.x(), r.y()) + u' ' +
                    size(r.width(), r.height()) + u' ' + quoted(item.text) + u' ' +
                    QString::number(item.font.pointSize) + QStringLiteral("pt");
        if (item.font.family == QLatin1String(kSerifFamily))
            s += QStringLiteral(" serif");
        else if (item.font.family != QLatin1String(kSansFamily))
            s += QStringLiteral(" font=") + item.font.family;
        if (item.font.bold)
            s += QStringLiteral(" bold");
        if (item.font.italic)
            s += QStringLiteral(" italic");
        if (item.font.underline)
            s += QStringLiteral(" underline");
        // Each alignment flag is tested on its own; AlignLeft and AlignTop, the defaults, add
        // nothing.
        if (item.alignment & Qt::AlignHCenter)
            s += QStringLiteral(" center");
        if (item.alignment & Qt::AlignRight)
            s += QStringLiteral(" right");
        if (item.alignment & Qt::AlignVCenter)
            s += QStringLiteral(" vcenter");
        if (item.alignment & Qt::AlignBottom)
            s += QStringLiteral(" bottom");
        if (item.clip)
            s += QStringLiteral(" clip");
        if (item.color != QColor(Qt::black))
            s += u' ' + colour(item.color);
        return s;
    }
    case PageItem::Kind::Line: {
        QString s = page + QStringLiteral("line ") + point(r.left(), r.top()) + u' ' +
                    point(r.right(), r.bottom()) + u' ' + mm(item.penWidth) + QStringLiteral("mm");
        if (item.color != QColor(Qt::black))
            s += u' ' + colour(item.color);
        return s;
    }
    case PageItem::Kind::Rect: {
        QString s = page + QStringLiteral("rect ") + point(r.x(), r.y()) + u' ' +
                    size(r.width(), r.height()) + u' ' + sidesText(item.sides);
        // Pen width and colour only matter when some side is drawn, so a rect that is only filled
        // shows neither.
        if (item.sides.any())
            s += u' ' + mm(item.penWidth) + QStringLiteral("mm");
        if (item.sides.any() && item.color != QColor(Qt::black))
            s += u' ' + colour(item.color);
        if (item.fill.isValid())
            s += QStringLiteral(" fill=") + colour(item.fill);
        return s;
    }
    case PageItem::Kind::Image:
        return page + QStringLiteral("image ") + point(r.x(), r.y()) + u' ' + size(r.width(), r.height()) +
               u' ' + QString::number(item.image.width()) + u'x' + QString::number(item.image.height());
    }
    return {};
}

// Each page's header line comes before its items and every line ends in a newline; empty Pages
// give an empty string.
QString dumpPages(const Pages& pages) {
    QString out;
    for (const Page& page : pages) {
        out += u'p' + QString::number(page.number) + QStringLiteral(" page ") +
               size(page.sizeMm.width(), page.sizeMm.height()) + u'\n';
        for (const PageItem& item : page.items)
            out += dumpItem(page.number, item) + u'\n';
    }
    return out;
}

} // namespace platform::report
