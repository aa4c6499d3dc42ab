/*
 * Checks typed texts against their column lengths and reports the first text that is too long in a
 * message box.
 */
#include "forms/TypedTexts.h"

#include "platform/ui/Messages.h"

namespace forms {

bool TextsFitColumns(const store::File& file, const std::vector<store::TypedText>& texts) {
    const std::optional<store::TextTooLong> tooLong = store::FirstOverlong(file, texts);
    if (tooLong)
        platform::ui::showMessage(QString::fromUtf8(tooLong->what()));
    return !tooLong;
}

} // namespace forms
