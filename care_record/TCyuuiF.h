// The care-notes list: the latest notes, or all notes, of every resident or of one group, as panels in
// three columns; from here a new note is written and one resident's notes are opened.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/SpeedButton.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace platform::ui {
class DataControlGrid;
}

namespace tolvek {

class TDataM;

// NAME_CODE of the resident whose notes TRyui_Only_OneF shows.
extern int NoteNameCode;

// The note panels of the notes screens (311 x 212, three columns): the resident's name (withName),
// "記入日" and the day, the flag, the number and the text, its background white for the latest note
// and silver for any other.
void SetNotePanels(platform::ui::DataControlGrid* grid, bool withName);

class TCyuuiF : public QDialog {
    Q_OBJECT
public:
    explicit TCyuuiF(TDataM& dm, QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* Label2;
    platform::ui::SpeedButton* S_Btn_New; // 最新表示
    platform::ui::SpeedButton* S_Btn_ALL; // 全件表示
    QLabel* Label3;
    QComboBox* C_Box1; // groups; the position is the group number
    QPushButton* Btn_New;
    QPushButton* Btn_Close;
    platform::ui::DataControlGrid* DBCtrlGrid1;

    platform::db::Query IBSQL_Out; // the notes
    platform::db::Query IBSQL_G;   // the groups

    int NotesGroupNo = 0; // 0 = all groups

    void FormShow();
    void S_Btn_CX_Click();
    void C_Box1Select(int index);
    void Btn_NewClick();
    void DBMemo1DblClick(int row0);
    void Btn_CloseClick();

    void FillGroupCombo();
    void OpenNotesList();

private:
    void ColourDisplayButtons();
    TDataM& dm_;
};

} // namespace tolvek
