/*
 * The shared expiry-list form, built in its Quenbar variant on the data module's files and
 * CurrentNameCode.
 */
#include "insurance/TY_KigenF.h"

#include "insurance/Globals.h"
#include "insurance/TDM1.h"

namespace quenbar {

TY_KigenF::TY_KigenF(TDM1& dm, QWidget* owner)
    : forms::TYuukouKigen_F(dm.files(), quenbar::CurrentNameCode, Variant::Quenbar, owner) {}

} // namespace quenbar
