// Dravol's program-wide variables, through which its screens hand values to one another.
#pragma once

namespace forms {
class TName_GF;
}

namespace dravol {

extern int CurrentNameCode; // resident the next screen works on; 0 = none
extern int ManagerMode;     // 1 = the staff screen maintains managers, 0 = staff

// The resident picker shared with Tolvek, created at start and living for the run.
extern forms::TName_GF* Name_GF;

// Back to the values at program start (tests).
void ResetProgramVariables();

} // namespace dravol
