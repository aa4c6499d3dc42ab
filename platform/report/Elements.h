// What a band holds: fixed and data-bound texts, memos, lines, frames, images and system data.
// Positions and sizes are millimetres from the band's top-left corner (the left page margin).
#pragma once
#include "platform/report/PageModel.h"
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>

namespace platform::db {
class Query;
}

namespace platform::report {

class Element {
public:
    enum class Kind { Label, DataText, Memo, SysData, Line, Frame, Image };
    Element(QString name, QRectF rect) : name(std::move(name)), rect(rect) {}
    virtual ~Element();
    virtual Kind kind() const = 0;

    QString name; // to find it from a before-print hook
    QRectF rect;
    bool visible = true;
    // Grows by as much as a stretching memo makes the band taller (frames, vertical rules).
    bool stretchWithBand = false;
    // Moves down by the growth of a stretching memo above it that overlaps it horizontally.
    bool moveWithStretch = false;
};

// A text: a single line unless wordWrap is set. A width of 0 makes it as wide as its text (from x),
// a height of 0 one line of its font high. A text of fixed width that does not wrap is clipped to it.
class TextElement : public Element {
public:
    using Element::Element;
    QString text;
    Font font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    Borders frame;           // drawn around the (stretched) box
    double frameWidth = 0.2; // mm
    QColor background;       // invalid: transparent
    double padding = 0;      // mm between the box's edges and a wrapping text
    bool wordWrap = false;   // breaks lines at its width (and at line breaks in the text)
    bool stretch = false;    // with wordWrap: the box grows to hold every line, and the band with it
    // A single line of fixed width whose text is wider is set in a font just small enough to fit,
    // rather than clipped or running into its neighbour.
    bool shrinkToFit = false;
};

class Label : public TextElement {
public:
    Label(QString name, QRectF rect, QString text, Font font = {});
    Kind kind() const override { return Kind::Label; }
};

// The text of a field of the current row. The dataset is the report's unless one is given here
// (a report may read several queries); a closed or empty dataset prints nothing.
class DataText : public TextElement {
public:
    DataText(QString name, QRectF rect, QString field, Font font = {});
    Kind kind() const override { return Kind::DataText; }
    QString field;
    platform::db::Query* dataset = nullptr;
    // Turns the field's value (an invalid QVariant for NULL) into the printed text; without one
    // the field's own text is printed.
    std::function<QString(const QVariant& value)> formatter;
};

// Multi-line text that wraps within its width and stretches its band: a field's text, or the fixed
// text when no field is given.
class Memo : public DataText {
public:
    Memo(QString name, QRectF rect, QString field = {}, Font font = {});
    Kind kind() const override { return Kind::Memo; }
};

class SysData : public TextElement {
public:
    enum class Data {
        Date,        // the day of printing, "yyyy/MM/dd"
        Time,        // "hh:mm"
        DateTime,    // "yyyy/MM/dd hh:mm"
        PageNumber,  // "3"
        PageOfPages, // "3 / 5"
    };
    SysData(QString name, QRectF rect, Data data, QString prefix = {}, Font font = {});
    Kind kind() const override { return Kind::SysData; }
    Data data;
    QString prefix; // printed before the value ("印刷日")
};

// A straight line from the rect's top-left to its bottom-right: width 0 gives a vertical line,
// height 0 a horizontal one.
class Line : public Element {
public:
    Line(QString name, QRectF rect) : Element(std::move(name), rect) {}
    Kind kind() const override { return Kind::Line; }
    double penWidth = 0.2; // mm
    QColor color = Qt::black;
};

class Frame : public Element {
public:
    Frame(QString name, QRectF rect, Borders sides = Borders::all())
        : Element(std::move(name), rect), sides(sides) {}
    Kind kind() const override { return Kind::Frame; }
    Borders sides;
    double penWidth = 0.2; // mm
    QColor color = Qt::black;
    QColor fill; // invalid: not filled
};

class Image : public Element {
public:
    Image(QString name, QRectF rect, QImage image = {})
        : Element(std::move(name), rect), image(std::move(image)) {}
    Kind kind() const override { return Kind::Image; }
    QImage image;
    bool keepAspect = true; // scaled to fit the rect, centred
};

} // namespace platform::report
