/*
 * Constructors of the band elements: each hands name and rect to its base, then stores the text,
 * font, field, system data or prefix it carries.
 */
#include "platform/report/Elements.h"

namespace platform::report {

Element::~Element() = default;

Label::Label(QString name, QRectF rect, QString text, Font font) : TextElement(std::move(name), rect) {
    this->text = std::move(text);
    this->font = std::move(font);
}

DataText::DataText(QString name, QRectF rect, QString field, Font font)
    : TextElement(std::move(name), rect), field(std::move(field)) {
    this->font = std::move(font);
}

Memo::Memo(QString name, QRectF rect, QString field, Font font)
    : DataText(std::move(name), rect, std::move(field), std::move(font)) {
    // A memo is a data text whose constructor turns on wrapping and stretching, so its box grows
    // to hold every line.
    wordWrap = true;
    stretch = true;
}

SysData::SysData(QString name, QRectF rect, Data data, QString prefix, Font font)
    : TextElement(std::move(name), rect), data(data), prefix(std::move(prefix)) {
    this->font = std::move(font);
}

} // namespace platform::report
