// The colours of expiry dates in Quenbar's lists: red before next month (this month, already past,
// or an empty date), blue next month, green the month after, each in bold; later dates as they are.
#pragma once
#include "store/Expiry.h"

#include <QColor>
#include <QString>
#include <optional>

namespace quenbar {

// How near the expiry text is, seen today.
store::ExpiryNearness ExpiryNearnessToday(const QString& expiry);
// Its colour and weight; nullopt (no expiry to colour, or a later one) draws the text normally.
std::optional<QColor> NearnessColour(std::optional<store::ExpiryNearness> nearness);
bool NearnessBold(std::optional<store::ExpiryNearness> nearness);

} // namespace quenbar
