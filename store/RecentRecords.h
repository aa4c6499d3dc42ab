// Reads of the list of residents without recent care records: who has a record in a window of days,
// and who uses a service.
#pragma once
#include "store/ListedResident.h"
#include <QString>
#include <vector>

namespace platform::db {
class Query;
}

namespace store {

// The distinct NAMECODEs of CASEDATA with a DAY_STRING from start to today ("yyyy/mm/dd", both
// included), in code order.
std::vector<int> ResidentsRecordedBetween(platform::db::Query& cases, const QString& start,
                                          const QString& today);

// The shown residents who use the service of flagColumn ("INTOKUYO" or "INSHORT"; anything else is a
// logic error) and have a room number other than 0, in reading order.
std::vector<ListedResident> ServiceResidentsWithRoom(platform::db::Query& names, const QString& flagColumn);

} // namespace store
