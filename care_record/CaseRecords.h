// The care-record lists' statement (a care record joined with its item, place and kind), and the
// resident's name that the record forms show.
#pragma once
#include "care_record/CaseCorrection.h" // CaseRecordSelect

#include <QString>

namespace tolvek {

class TDataM;

// NAME of the resident with that code; "" when there is none.
QString ResidentName(TDataM& dm, int nameCode);

} // namespace tolvek
