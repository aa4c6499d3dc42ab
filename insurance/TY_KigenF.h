// Quenbar's four care-insurance expiry lists (this month, next month, the month after, expired) with
// their prints: the shared expiry view in its Quenbar variant, whose double-click opens TY_ChangeF's
// correction for the line's resident.
#pragma once
#include "forms/TYuukouKigen_F.h"

namespace quenbar {

class TDM1;

class TY_KigenF : public forms::TYuukouKigen_F {
    Q_OBJECT
public:
    explicit TY_KigenF(TDM1& dm, QWidget* owner = nullptr);
};

} // namespace quenbar
