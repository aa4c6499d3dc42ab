// Care notes (RYUIJIKOU): the lists of the notes screens, a resident's latest note, and the writing of
// a new note, which turns the resident's previous latest note into history.
#pragma once
#include <QString>
#include <optional>

namespace platform::db {
class Query;
}

namespace store {

struct Files;

inline const QString NoteLatest = QStringLiteral("最新");
inline const QString NoteHistory = QStringLiteral("履歴");

struct CareNote {
    int ryuiNo = 0;
    int nameCode = 0;
    QString name;     // the resident's name when the note was written
    QString inputDay; // as typed
    QString text;     // lines ended by CR LF
    QString yesNo;    // "最新", "履歴" or "" (taken out of use)
};

// Opens the notes list: all groups (groupNo 0) or the residents of one group; the latest notes only
// or all of them. Residents in descending name order, each one's newest first.
void OpenNotesList(platform::db::Query& query, int groupNo, bool allNotes);

// Opens every note of one resident, newest first.
void OpenResidentNotes(platform::db::Query& query, int nameCode);

// Opens every latest note for correction, residents in descending name order, on the first note.
void OpenLatestNotes(platform::db::Query& query);
// The text of the note ryuiNo, in query's transaction (the caller commits).
void CorrectNoteText(platform::db::Query& query, int ryuiNo, const QString& text);
// Takes the note ryuiNo out of use: its YES_NO becomes NULL, neither latest nor history (the caller
// commits).
void TakeNoteOutOfUse(platform::db::Query& query, int ryuiNo);

// The resident's latest note (the highest RYUI_NO among its "最新" notes), read through query; none
// when the resident has no latest note.
std::optional<CareNote> LatestNote(platform::db::Query& query, int nameCode);
std::optional<CareNote> LatestNote(const Files& files, int nameCode);

// Writes a new latest note for the resident in IBTr1 and turns the previous latest into history; the
// number is taken as highest + 1 in the same transaction. The resident's NAME row is locked first, so
// that notes of one resident are written one after another (ResidentDeleted when it is gone). Returns
// the note's RYUI_NO. The caller
// commits both together (or rolls both back).
int WriteNote(const Files& files, int nameCode, const QString& name, const QString& inputDay, const QString& text);

} // namespace store
