/*
 * The shared correction form, built in its Quenbar variant on the data module's files and
 * CurrentNameCode.
 */
#include "insurance/TY_ChangeF.h"

#include "insurance/Globals.h"
#include "insurance/TDM1.h"

namespace quenbar {

TY_ChangeF::TY_ChangeF(TDM1& dm, QWidget* owner)
    : forms::TYukouChangeF(dm.files(), quenbar::CurrentNameCode, Variant::Quenbar, owner) {}

} // namespace quenbar
