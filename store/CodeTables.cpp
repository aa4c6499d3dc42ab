/*
 * Reads and edits small code tables whose table and column names the caller passes in. Each
 * function resets the given query, builds its SQL text piece by piece and runs it in the query's
 * own transaction; none of them commits. A kind of 0 or 1 adds a CASE_RISK condition or value, and
 * any other kind adds none.
 */
#include "store/CodeTables.h"

#include "store/BlankText.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"

namespace store {

QStringList OpenCodeList(platform::db::Query& q, const QString& table, int kind) {
    q.close();
    q.clearSql();
    q.addSql("select * From   ");
    q.addSql(table);
    // kind 1 or 0 keeps only the rows with that CASE_RISK; any other value opens the whole table,
    // and the open query's field names are returned.
    if (kind == 1)
        q.addSql(" where CASE_RISK = 1   ");
    else if (kind == 0)
        q.addSql(" where CASE_RISK = 0   ");
    q.open();
    return q.fieldNames();
}

int AddCodeEntry(platform::db::Query& q, const QString& table, const QString& codeColumn, int kind,
                 const QString& text) {
    // Blank text is refused before the query is touched.
    RefuseBlank(text);
    const auto insert = [&](int code) {
        q.close();
        q.clearSql();
        q.addSql(" insert into  ");
        q.addSql(table);
        // Values are positional: the code, the text, then CASE_RISK only for kind 0 or 1; with any
        // other kind the table has to have exactly two columns.
        q.addSql(" values (     ");
        q.addSql(" :parNew_NO , ");
        q.addSql(" :parData     ");
        if (kind == 1)
            q.addSql(" , 1   ");
        else if (kind == 0)
            q.addSql(" , 0   ");
        q.addSql("           )  ");
        q.paramByName("parNew_NO").setInteger(code);
        q.paramByName("parData").setString(text);
        q.execSql();
    };
    // Over the whole table: both CASEBETU kinds share one sequence of codes.
    return platform::db::insertNumbered(*q.transaction(), {{q.database(), table, codeColumn}}, insert);
}

void CorrectCodeEntry(platform::db::Query& q, const QString& table, const CodeColumns& columns, int code,
                      const QString& text) {
    RefuseBlank(text);
    q.close();
    q.clearSql();
    q.addSql(" update      ");
    q.addSql(table);
    q.addSql(" set         ");
    q.addSql(columns.text + " = :parTEISEI");
    q.addSql(" where       ");
    // Table and column names are pasted into the text; only the code and the text are parameters.
    // A code with no row updates nothing.
    q.addSql(columns.code + " = :parCOL_NO");
    q.paramByName("parTEISEI").setString(text);
    q.paramByName("parCOL_NO").setInteger(code);
    q.execSql();
}

void DeleteCodeEntry(platform::db::Query& q, const QString& table, const CodeColumns& columns, int code) {
    q.close();
    q.clearSql();
    q.addSql(" delete from  ");
    q.addSql(table);
    q.addSql(" where        ");
    // No text check here; deleting a code that has no row changes nothing.
    q.addSql(columns.code + " = :parCOL_NO ");
    q.paramByName("parCOL_NO").setInteger(code);
    q.execSql();
}

} // namespace store
