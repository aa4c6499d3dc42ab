/*
 * Defines Dravol's shared variables. ResetProgramVariables also empties UnconfirmedDeletions.
 */
#include "maintenance/Globals.h"
#include "maintenance/TDell_Form.h"

namespace dravol {

int CurrentNameCode = 0;
int ManagerMode = 0;
forms::TName_GF* Name_GF = nullptr;

void ResetProgramVariables() {
    CurrentNameCode = 0;
    ManagerMode = 0;
    UnconfirmedDeletions.clear();
}

} // namespace dravol
