// Text that is empty after trimming (spaces, full-width spaces, line breaks) is no entry: the writes
// of names, staff, groups, masters, phrases, template sentences and notes refuse it.
#pragma once
#include <QString>
#include <stdexcept>

namespace store {

struct BlankText : std::invalid_argument {
    BlankText();
};

// Throws BlankText, before any statement runs, when text holds nothing but white space.
void RefuseBlank(const QString& text);

} // namespace store
