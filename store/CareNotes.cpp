/*
 * Lists, reads and writes residents' notes in RYUIJIKOU. YES_NO marks a note as latest
 * (NoteLatest) or history (NoteHistory), and NULL marks it out of use. The Open functions close a
 * caller's query, load one statement and leave it on its first row; CorrectNoteText and
 * TakeNoteOutOfUse change one note by RYUI_NO. WriteNote is the only insert: it locks the
 * resident, turns the resident's notes marked latest into history, then inserts the new note as
 * latest under a fresh RYUI_NO, without committing.
 */
#include "store/CareNotes.h"

#include "store/BlankText.h"
#include "store/Files.h"
#include "store/Residents.h"
#include "platform/db/Database.h"
#include "platform/db/Numbering.h"
#include "platform/db/Query.h"

namespace store {

void OpenNotesList(platform::db::Query& query, int groupNo, bool allNotes) {
    query.close();
    query.clearSql();
    // There are four cases. Group 0 with allNotes gives every note, including those out of use.
    // Group 0 alone gives latest notes only. A group with allNotes gives latest and history notes
    // of that group's residents, but not out-of-use ones. A group alone gives their latest notes.
    if (groupNo == 0 && allNotes) {
        // Also the notes taken out of use (YES_NO NULL).
        query.addSql(" select * from RYUIJIKOU                order by NAME DESC , INPUT_DAY DESC   ");
    } else if (groupNo == 0) {
        query.addSql(" select * from RYUIJIKOU                where ( YES_NO = :parYESNO )           order "
                     "by NAME DESC , INPUT_DAY DESC   ");
        query.paramByName("parYESNO").setString(NoteLatest);
    } else if (allNotes) {
        // The any-subquery picks the notes of residents whose NAME row has this GROUP_NO.
        query.addSql(" select * from RYUIJIKOU              where ( NAME_CODE = any              ( select "
                     "NAME_CODE from NAME           where GROUP_NO = :parCODE ))       and(( YES_NO  = "
                     ":parYESNO1 )         or  ( YES_NO  = :parYESNO2 ))        order by NAME DESC , "
                     "INPUT_DAY DESC ");
        query.paramByName("parCODE").setInteger(groupNo);
        query.paramByName("parYESNO1").setString(NoteLatest);
        query.paramByName("parYESNO2").setString(NoteHistory);
    } else {
        query.addSql(" select * from RYUIJIKOU              where ( NAME_CODE = any              ( select "
                     "NAME_CODE from NAME           where GROUP_NO = :parCODE ))         and ( YES_NO   = "
                     ":parYESNO  )      order by NAME DESC , INPUT_DAY DESC ");
        query.paramByName("parCODE").setInteger(groupNo);
        query.paramByName("parYESNO").setString(NoteLatest);
    }
    query.open();
    query.first();
}

// Lists all of one resident's notes, whatever their YES_NO mark.
void OpenResidentNotes(platform::db::Query& query, int nameCode) {
    query.close();
    query.clearSql();
    query.addSql(" select * from RYUIJIKOU                where NAME_CODE = :parCODE             order by "
                 "NAME DESC , INPUT_DAY DESC   ");
    query.paramByName("parCODE").setInteger(nameCode);
    query.open();
    query.first();
}

// The statements stay whole, one literal each.
// clang-format off
void OpenLatestNotes(platform::db::Query& query) {
    query.close();
    query.clearSql();
    query.setSql(" select * from RYUIJIKOU              where  YES_NO   = :parYESNO          order by NAME DESC , INPUT_DAY DESC ");
    query.paramByName("parYESNO").setString(NoteLatest);
    query.open();
    query.first();
}

// Blank text is refused before the query is touched. Only NAIYOU changes, so the note keeps its
// latest or history mark.
void CorrectNoteText(platform::db::Query& query, int ryuiNo, const QString& text) {
    RefuseBlank(text);
    query.close();
    query.clearSql();
    query.setSql(" update RYUIJIKOU set NAIYOU = :parNAIYOU  where  RYUI_NO  = :parRYUI_NO            ");
    query.paramByName("parNAIYOU").setBlobText(text);
    query.paramByName("parRYUI_NO").setInteger(ryuiNo);
    query.execSql();
}

void TakeNoteOutOfUse(platform::db::Query& query, int ryuiNo) {
    query.close();
    query.clearSql();
    // parYES_NO is never set: it stays NULL.
    query.setSql(" update RYUIJIKOU set YES_NO = :parYES_NO  where  RYUI_NO  = :parRYUI_NO            ");
    query.paramByName("parRYUI_NO").setInteger(ryuiNo);
    query.execSql();
}
// clang-format on

std::optional<CareNote> LatestNote(platform::db::Query& query, int nameCode) {
    query.close();
    query.clearSql();
    query.addSql(" select * from RYUIJIKOU          where  ( NAME_CODE = :parCODE )  and    ( YES_NO    = "
                 ":parYESNO)  order by RYUI_NO DESC           ");
    query.paramByName("parCODE").setInteger(nameCode);
    query.paramByName("parYESNO").setString(NoteLatest);
    query.open();
    if (query.eof())
        return std::nullopt;
    CareNote note;
    note.ryuiNo = query.fieldByName("RYUI_NO").asInteger();
    note.nameCode = query.fieldByName("NAME_CODE").asInteger();
    note.name = query.fieldByName("NAME").asString();
    note.inputDay = query.fieldByName("INPUT_DAY").asString();
    note.text = query.fieldByName("NAIYOU").asString();
    note.yesNo = query.fieldByName("YES_NO").asString();
    return note;
}

// Wraps the query form with a fresh query on the resident database and its transaction.
std::optional<CareNote> LatestNote(const Files& files, int nameCode) {
    platform::db::Query query(files.name.db, files.name.tr);
    return LatestNote(query, nameCode);
}

int WriteNote(const Files& files, int nameCode, const QString& name, const QString& inputDay, const QString& text) {
    RefuseBlank(text);
    // One writer of the resident's notes at a time: the previous latest note is the one committed.
    LockResident(files.name.db, files.name.tr, nameCode);
    platform::db::Query history(files.name.db, files.name.tr);
    // Every note of this resident still marked latest becomes history before the insert. Once
    // committed, readers filtering on the latest mark then see only the new note.
    history.setSql(" update RYUIJIKOU set YES_NO = \"履歴\"  where NAME_CODE = :parNAME_CODE       and  "
                   "YES_NO = \"最新\"                 ");
    history.paramByName("parNAME_CODE").setInteger(nameCode);
    history.execSql();

    platform::db::Query insert(files.name.db, files.name.tr);
    // The SQL is loaded once, outside the numbering callback; only the parameters are bound on
    // each call.
    insert.setSql(
        " insert into RYUIJIKOU                 (RYUI_NO   , NAME_CODE , NAME      ,   INPUT_DAY , "
        "NAIYOU    , YES_NO    )  values                                (:parNo    , :parNAME_CODE , "
        ":parNAME  ,   :parINPUT , :parNAIYOU    , :parYES_NO) ");
    // insertNumbered picks a RYUI_NO above the column's highest, for example 119 when the highest
    // is 118, and returns it. The lambda binds every parameter itself, so a repeated call sets
    // them all again.
    return platform::db::insertNumbered(*files.name.tr, {{files.name.db, "RYUIJIKOU", "RYUI_NO"}},
                                        [&](int number) {
                                            insert.paramByName("parNo").setInteger(number);
                                            insert.paramByName("parNAME_CODE").setInteger(nameCode);
                                            insert.paramByName("parNAME").setString(name);
                                            insert.paramByName("parINPUT").setString(inputDay);
                                            insert.paramByName("parNAIYOU").setBlobText(text);
                                            insert.paramByName("parYES_NO").setString(NoteLatest);
                                            insert.execSql();
                                        });
}

} // namespace store
