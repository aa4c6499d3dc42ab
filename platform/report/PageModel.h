// The laid-out pages of a report: placed texts, lines, rectangles and images in millimetres from the
// top-left corner of the paper. The preview, the printer and the PDF writer all render this model.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace platform::report {

inline constexpr const char* kSansFamily = "Noto Sans CJK JP";
inline constexpr const char* kSerifFamily = "Noto Serif CJK JP";

struct Font {
    QString family = QString::fromLatin1(kSansFamily);
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static Font sans(double pointSize, bool bold = false);
    static Font serif(double pointSize, bool bold = false);
    // The old forms gave sizes in pixels of a 96-dpi screen (a 12-pixel font is 9 points).
    static Font pixels(double px, bool bold = false);

    // Unhinted, so that advances scale exactly between the layout, the screen and the paper.
    QFont toQFont() const;
    bool operator==(const Font&) const = default;
};

// Which sides of a rectangle are drawn.
struct Borders {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;

    static Borders all() { return {true, true, true, true}; }
    static Borders none() { return {}; }
    bool any() const { return left || top || right || bottom; }
    bool isAll() const { return left && top && right && bottom; }
    bool operator==(const Borders&) const = default;
};

struct PageItem {
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    // Text, Rect, Image: the box. Line: from rect.topLeft() to rect.bottomRight().
    QRectF rect;
    // Text: one line, drawn in rect with the alignment; clipped to rect when clip is set.
    QString text;
    Font font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool clip = false;
    QColor color = Qt::black; // text ink or pen
    double penWidth = 0.2;    // mm, Line and Rect
    Borders sides;            // Rect
    QColor fill;              // Rect; invalid: not filled
    QImage image;             // Image, drawn scaled into rect
    bool keepAspect = true;   // Image
};

struct Page {
    int number = 1; // 1-based
    QSizeF sizeMm;  // paper size as printed (landscape: wider than high)
    std::vector<PageItem> items;
};

using Pages = std::vector<Page>;

// A stable text form of the pages, a line per page and one per item, for tests and diagnostics:
//   p1 page 210.0x297.0
//   p1 text 10.0,20.0 50.0x5.0 "氏名" 10pt bold right #ff0000
//   p1 line 10.0,30.0 200.0,30.0 0.2mm
//   p1 rect 10.0,20.0 190.0x30.0 LTRB 0.2mm fill=#ffff00
//   p1 image 20.0,40.0 30.0x40.0 640x480
// Attributes that have their default value (left/top alignment, black, not bold, the sans family)
// are left out.
QString dumpPages(const Pages& pages);
QString dumpItem(int pageNumber, const PageItem& item);

} // namespace platform::report
