/*
 * Defines the program-wide variables with their start values. The reset restores all of them
 * except Name_GF, which keeps the picker created at start.
 */
#include "care_record/Globals.h"

namespace tolvek {

forms::TName_GF* Name_GF = nullptr;
int CurrentNameCode = 0;
QString StartDir;
QString RunMode;
QString PassKind;
int PassResult = 0;
int CurrentCaseNo = 0;
int VitalAllResidents = 0;
int BasicInfoEditMode = 0;
QString ChosenTemplateText;
int SkipManagerCheck = 0;

void ResetProgramVariables() {
    CurrentNameCode = 0;
    StartDir.clear();
    RunMode.clear();
    PassKind.clear();
    PassResult = 0;
    CurrentCaseNo = 0;
    VitalAllResidents = 0;
    BasicInfoEditMode = 0;
    ChosenTemplateText.clear();
    SkipManagerCheck = 0;
}

} // namespace tolvek
