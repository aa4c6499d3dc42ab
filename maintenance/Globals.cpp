#include "maintenance/Globals.h"

namespace dravol {

int CurrentNameCode = 0;
int ManagerMode = 0;
forms::TName_GF* Name_GF = nullptr;

void ResetProgramVariables() {
    CurrentNameCode = 0;
    ManagerMode = 0;
}

} // namespace dravol
