/*
 * Maps how near an expiry date is, judged against today, to a list colour (red, blue or green),
 * with bold whenever a colour applies.
 */
#include "insurance/ExpiryColours.h"

#include "platform/calendar/Clock.h"
#include "platform/ui/Colors.h"

namespace quenbar {

store::ExpiryNearness ExpiryNearnessToday(const QString& expiry) {
    return store::ExpiryNearnessOf(expiry, platform::calendar::today());
}

std::optional<QColor> NearnessColour(std::optional<store::ExpiryNearness> nearness) {
    if (!nearness)
        return std::nullopt;
    switch (*nearness) {
    case store::ExpiryNearness::Due:
        return platform::ui::colors::Red;
    case store::ExpiryNearness::NextMonth:
        return platform::ui::colors::Blue;
    case store::ExpiryNearness::MonthAfterNext:
        return platform::ui::colors::Green;
    // Later dates fall through to nullopt, as a missing nearness does, so both draw normally and
    // not bold.
    case store::ExpiryNearness::Later:
        break;
    }
    return std::nullopt;
}

bool NearnessBold(std::optional<store::ExpiryNearness> nearness) {
    return NearnessColour(nearness).has_value();
}

} // namespace quenbar
