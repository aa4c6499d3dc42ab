#include "store/RecentRecords.h"

#include "platform/db/Query.h"

#include <stdexcept>

namespace store {

std::vector<int> ResidentsRecordedBetween(platform::db::Query& cases, const QString& start,
                                          const QString& today) {
    // The count is the number of rows of the distinct list: Firebird 3 refuses the count with an
    // "order by", and one read cannot disagree with itself.
    cases.close();
    cases.setSql(
        " select distinct NAMECODE       from CASEDATA                  where DAY_STRING >= :parSTART  "
        "and   DAY_STRING <= :parTODAY  order by NAMECODE             ");
    cases.paramByName("parSTART").setString(start);
    cases.paramByName("parTODAY").setString(today);
    cases.open();
    cases.fetchAll();
    std::vector<int> codes;
    codes.reserve(cases.recordCount());
    for (cases.first(); !cases.eof(); cases.next())
        codes.push_back(cases.field(0).asInteger());
    cases.close();
    return codes;
}

std::vector<ListedResident> ServiceResidentsWithRoom(platform::db::Query& names, const QString& flagColumn) {
    // The column goes into the statement text, so only the two service columns are accepted.
    if (flagColumn != "INTOKUYO" && flagColumn != "INSHORT")
        throw std::logic_error("no service column: " + flagColumn.toStdString());
    names.close();
    names.setSql(" select NAME_CODE,NAME,FURIGANA from  NAME        where " + flagColumn +
                 " = 1 and (not(ROOM_NO = 0)) " + " and   NAMEYN = 1                                " +
                 " order by FURIGANA                               ");
    names.open();
    names.fetchAll();
    std::vector<ListedResident> residents;
    residents.reserve(names.recordCount());
    for (names.first(); !names.eof(); names.next())
        residents.push_back(
            {names.fieldByName("NAME_CODE").asInteger(), names.fieldByName("NAME").asString()});
    names.close();
    return residents;
}

} // namespace store
