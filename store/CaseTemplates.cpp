/*
 * Keeps the text templates of CASE_TEIKEI: lists them by number, tells from the catalogue whether
 * the table exists, creates it with a unique index on TEIKEI_NO, and inserts, updates and deletes
 * single templates in the caller's transaction. Each function closes the query it is given and
 * sets a fresh statement before use. The insert picks how to take its number from whether the
 * table carries that unique index.
 */
#include "store/CaseTemplates.h"

#include "store/BlankText.h"

#include "platform/db/Numbering.h"
#include "platform/db/Query.h"

namespace store {

void OpenCaseTemplates(platform::db::Query& q) {
    q.close();
    q.clearSql();
    q.setSql("select * from CASE_TEIKEI order by TEIKEI_NO");
    q.open();
}

bool CaseTemplateTableExists(platform::db::Query& q) {
    // Asked of the catalogue, so that an unreachable database reports its own error instead of
    // passing for a missing table.
    q.close();
    q.setSql("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'CASE_TEIKEI'");
    q.open();
    // count(*) always returns exactly one row, so field 0 is read without an eof check.
    const bool exists = q.field(0).asInteger() > 0;
    q.close();
    return exists;
}

void CreateCaseTemplateTable(platform::db::Query& q) {
    q.close();
    q.clearSql();
    q.addSql(" CREATE TABLE CASE_TEIKEI                         ");
    q.addSql(" ( TEIKEI_NO INTEGER                             ,");
    q.addSql("   TEIKEI_BN BLOB SUB_TYPE TEXT SEGMENT SIZE 80 ) ");
    q.execSql();
    q.close();
    // The index is created only after the table statement has run, because it names the table's
    // column.
    q.setSql("CREATE UNIQUE INDEX CASE_TEIKEI_NO ON CASE_TEIKEI (TEIKEI_NO)");
    q.execSql();
}

namespace {

// Whether TEIKEI_NO alone carries a unique index (tables made before it was created with one do not).
bool TemplateNumbersUnique(platform::db::Query& q) {
    q.close();
    q.setSql("select count(*) from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
             "where i.RDB$RELATION_NAME = 'CASE_TEIKEI' and i.RDB$UNIQUE_FLAG = 1 and i.RDB$SEGMENT_COUNT = 1 "
             "and s.RDB$FIELD_NAME = 'TEIKEI_NO' and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0");
    q.open();
    // Only an active, unique, single-column index on TEIKEI_NO counts; a composite or inactive
    // index leaves numbers free to repeat.
    const bool unique = q.field(0).asInteger() > 0;
    q.close();
    return unique;
}

} // namespace

int InsertCaseTemplate(platform::db::Query& q, const QString& text) {
    RefuseBlank(text);
    const auto insert = [&](int number) {
        q.close();
        q.clearSql();
        // clang-format off
        q.setSql(" insert into CASE_TEIKEI            ( TEIKEI_BN     , TEIKEI_NO     )  values                             ( :parTEIKEI_BN , :parTEIKEI_NO ) ");
        // clang-format on
        q.paramByName("parTEIKEI_BN").setBlobText(text);
        q.paramByName("parTEIKEI_NO").setInteger(number);
        q.execSql();
    };
    const platform::db::NumberColumn number{q.database(), "CASE_TEIKEI", "TEIKEI_NO"};
    // With the unique index a duplicate number makes the insert fail, and insertNumbered then
    // tries the next number; without the index a duplicate would not fail, so the number is taken
    // through insertSerialised instead.
    if (TemplateNumbersUnique(q))
        return platform::db::insertNumbered(*q.transaction(), {number}, insert);
    return platform::db::insertSerialised(*q.transaction(), number, insert);
}

void UpdateCaseTemplate(platform::db::Query& q, int number, const QString& text) {
    RefuseBlank(text);
    q.close();
    q.clearSql();
    // clang-format off
    q.setSql(" update CASE_TEIKEI set TEIKEI_BN = :parTEIKEI_BN  where  TEIKEI_NO  = :parTEIKEI_NO                ");
    // clang-format on
    q.paramByName("parTEIKEI_BN").setBlobText(text);
    q.paramByName("parTEIKEI_NO").setInteger(number);
    // A number with no template matches no row, so nothing changes.
    q.execSql();
}

void DeleteCaseTemplate(platform::db::Query& q, int number) {
    q.close();
    q.clearSql();
    q.setSql(" delete from CASE_TEIKEI where TEIKEI_NO = :parTEIKEI_NO ");
    q.paramByName("parTEIKEI_NO").setInteger(number);
    q.execSql();
}

} // namespace store
