// Quenbar's program-wide variables, through which its forms hand values to one another, and the
// forms that live for the run.
#pragma once
#include <QString>
#include <vector>

namespace forms {
class TName_GF;
}

namespace quenbar {

class TNengoF;
class TTantouF;
class TPrint_F;
class TNonListF;

extern int CurrentNameCode;   // resident the next form works on; 0 = none
extern int CertificateExists; // 1 when the certificate form found the resident's HOKENDATA row
extern QString PickedDate;    // era date text of the date dialog; empty after cancelling
extern int FreeYearEntry;     // 1: the date dialog takes any year (return date); 0: a year of its list
extern int StaffCode;         // SYOKUIN_CODE chosen in the staff picker; 0 = none
extern QString StaffName;     // its SYOKUINNAME
extern std::vector<int> StaffCodes; // SYOKUIN_CODE of each line of the staff picker
extern int StaffCount;              // active staff members the picker loaded

// Created at start, living for the run (nullptr before and after).
extern forms::TName_GF* NameF;
extern TNengoF* NengoF;
extern TTantouF* TantouF;
extern TPrint_F* PrintF;
extern TNonListF* NonListF;

// Back to the values at program start (tests).
void ResetProgramVariables();

} // namespace quenbar
