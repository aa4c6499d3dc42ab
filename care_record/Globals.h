// Tolvek's program-wide variables, through which its forms hand values to one another.
#pragma once
#include <QString>

namespace forms {
class TName_GF;
}

namespace tolvek {

// The resident picker, created at start and living for the run.
extern forms::TName_GF* Name_GF;

extern int CurrentNameCode;   // resident the next form works on; 0 = none
extern QString StartDir;      // current directory when the menu was created
extern QString RunMode;       // "QZ" administrator, "KW" staff, empty after another start switch
extern QString PassKind;      // PASSTABLE column the password prompt checks: "PASS1" or "PASS2"
extern int PassResult;        // 1 = the prompt accepted the password, 0 = not
extern int CurrentCaseNo;     // CASECT handed to the correction form
extern int VitalAllResidents; // 1 = vital list for all residents, 0 = for the current one
extern int BasicInfoEditMode; // 0 = basic information of a new resident, 1 = a correction
extern QString ChosenTemplateText;
extern int SkipManagerCheck; // 1 = the correction form may save without a manager

// Back to the values at program start (tests).
void ResetProgramVariables();

} // namespace tolvek
