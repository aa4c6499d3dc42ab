/*
 * Defines Quenbar's shared program variables and its run-long form pointers, with their start
 * values.
 */
#include "insurance/Globals.h"

namespace quenbar {

int CurrentNameCode = 0;
int CertificateExists = 0;
QString PickedDate;
int FreeYearEntry = 0;
int StaffCode = 0;
QString StaffName;
std::vector<int> StaffCodes;
int StaffCount = 0;

forms::TName_GF* NameF = nullptr;
TNengoF* NengoF = nullptr;
TTantouF* TantouF = nullptr;
TPrint_F* PrintF = nullptr;
TNonListF* NonListF = nullptr;

// Resets only the variables; the form pointers keep whatever they point to.
void ResetProgramVariables() {
    CurrentNameCode = 0;
    CertificateExists = 0;
    PickedDate.clear();
    FreeYearEntry = 0;
    StaffCode = 0;
    StaffName.clear();
    StaffCodes.clear();
    StaffCount = 0;
}

} // namespace quenbar
