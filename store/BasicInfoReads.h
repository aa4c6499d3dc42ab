// The reads of a resident's basic information that the view and its report share: the statements,
// each keyed by one integer parameter parCODE.
#pragma once
#include <QString>

namespace platform::db {
class Query;
}

namespace store {

// Doctor or care-manager code of a resident who has none: it matches no row.
inline constexpr int NoContactCode = -1;

QString NameRowSelect();        // NAME of NAME_CODE
QString JyohouViewSelect();     // JYOHOU with the texts of its 16 masters (a code without row: no row)
QString Jyohou2ViewSelect();    // JYOHOU2 with the texts of its 9 masters (likewise)
QString FzipRowSelect();        // FZIP of F_ZIP_CODE
QString PhotoRowSelect();       // PHOTO of PHOTO_CODE
QString DoctorRowSelect();      // DOCTOR of DC_CODE, whatever DCYN
QString CareManagerRowSelect(); // KEAMANE of KMAN_CODE, whatever KMANYN

// Closes q, puts in the statement, sets parCODE and opens it.
void OpenByCode(platform::db::Query& q, const QString& statement, int code);
// The resident's latest notes ("最新"), newest first, opened in q.
void OpenLatestNotes(platform::db::Query& q, int nameCode);

// The field's text on the current row; "" when the query is closed, has no row or lacks the field.
QString RowText(const platform::db::Query& q, const QString& field);

} // namespace store
