// Quenbar's correction of a resident's care-insurance expiry and care level: the shared correction
// in its Quenbar variant, on the resident in CurrentNameCode.
#pragma once
#include "forms/TYukouChangeF.h"

namespace quenbar {

class TDM1;

class TY_ChangeF : public forms::TYukouChangeF {
    Q_OBJECT
public:
    explicit TY_ChangeF(TDM1& dm, QWidget* owner = nullptr);
};

} // namespace quenbar
