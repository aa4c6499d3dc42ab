// The check of typed texts against their columns, said in a message box: the form keeps its input.
#pragma once
#include "store/TextLimits.h"

#include <vector>

namespace forms {

// False, after showing which field is too long and its limit, when a text does not fit its column.
bool TextsFitColumns(const store::File& file, const std::vector<store::TypedText>& texts);

} // namespace forms
