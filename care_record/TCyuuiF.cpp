/*
 * The care-notes list, together with the note-panel builder that the notes screens share.
 * SetNotePanels gives a DataControlGrid a build step, which places a panel's widgets once, and a
 * fill step, which copies one row's fields into them. TCyuuiF uses it with the name shown, over
 * IBSQL_Out. On each opening FormShow resets to all groups, colours the two display buttons, fills
 * the group combo from IBSQL_G and opens the notes. The buttons and the combo reopen the list with
 * the latest-or-all choice and the group number. A new note goes through the resident picker, and
 * a double-clicked note sets NoteNameCode before the one-resident view opens.
 */
#include "care_record/TCyuuiF.h"

#include "store/CareNotes.h"
#include "store/Residents.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "forms/TName_GF.h"
#include "care_record/TRyui_In.h"
#include "care_record/TRyui_Only_OneF.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataControlGrid.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

namespace tolvek {

// Set only by DBMemo1DblClick in this file, just before TRyui_Only_OneF is created.
int NoteNameCode = 0;

using platform::ui::pixelFont;
using platform::ui::placed;

void SetNotePanels(platform::ui::DataControlGrid* grid, bool withName) {
    // build runs once for each panel; fill runs whenever a panel is given row row0 of the grid's
    // query.
    auto build = [withName](QFrame* panel) {
        if (withName) {
            auto* name = placed(new QLineEdit(panel), "DBEdit_Name", 6, 6, 200, 24);
            name->setReadOnly(true);
            name->setFont(pixelFont(name->font(), 14, true));
        }
        // Without the name row everything moves up: y is 34 or 8, and the memo's height 204-(y+22)
        // comes to 148 or 174, so the memo ends at 204 either way.
        const int y = withName ? 34 : 8;
        placed(new QLabel("記入日", panel), "Label_Day", 6, y, 44, 18);
        auto* day = placed(new QLabel(panel), "DBText_Day", 52, y, 100, 18);
        day->setTextFormat(Qt::PlainText);
        auto* flag = placed(new QLabel(panel), "DBText_NEW", 160, y, 60, 18);
        flag->setFont(pixelFont(flag->font(), 11, false));
        auto* no = placed(new QLabel(panel), "DBText_NO", 230, y, 72, 18);
        no->setFont(pixelFont(no->font(), 11, false));
        no->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* memo = placed(new QPlainTextEdit(panel), "DBMemo1", 6, y + 22, 297, 204 - (y + 22));
        memo->setReadOnly(true);
    };
    auto fill = [grid, withName](QFrame* panel, int row0) {
        const platform::db::Query* q = grid->query();
        auto text = [&](const char* field) {
            // Without a query the column is -1, and dataCellText receives that index.
            return platform::ui::dataCellText(q, row0, q ? q->fieldIndex(field) : -1);
        };
        if (withName)
            panel->findChild<QLineEdit*>("DBEdit_Name")->setText(text("NAME"));
        panel->findChild<QLabel*>("DBText_Day")->setText(text("INPUT_DAY"));
        const QString flag = text("YES_NO");
        panel->findChild<QLabel*>("DBText_NEW")->setText(flag);
        panel->findChild<QLabel*>("DBText_NO")->setText(text("RYUI_NO"));
        auto* memo = panel->findChild<QPlainTextEdit*>("DBMemo1");
        platform::ui::setMemoStoredText(memo, text("NAIYOU"));
        // The latest note stands out white; history and notes out of use are silver.
        QPalette pal = memo->palette();
        // The flag text is compared with store::NoteLatest; any other value, empty included, gives
        // silver.
        pal.setColor(QPalette::Base,
                     flag == store::NoteLatest ? platform::ui::colors::White : platform::ui::colors::Silver);
        memo->setPalette(pal);
    };
    grid->setPanelLayout(3, 3, QSize(311, 212));
    grid->setPanels(build, fill);
}

TCyuuiF::TCyuuiF(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL_Out(&dm.IBDB1_Name, &dm.IBTr1), IBSQL_G(&dm.IBDB1_Name, &dm.IBTr1), dm_(dm) {
    setObjectName("CyuuiF");
    setWindowTitle("留意事項");
    setFixedSize(960, 720);
    // Only a title bar is shown, with no close button, so the window is left with 戻る.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL_Out.setObjectName("IBSQL_Out");
    IBSQL_G.setObjectName("IBSQL_G");

    Panel1 = platform::ui::raisedPanel(this, "Panel1", 0, 0, 960, 49);
    Label2 = placed(new QLabel("介護における留意事項", Panel1), "Label2", 12, 8, 300, 32);
    Label2->setFont(pixelFont(Label2->font(), 24, true));
    S_Btn_New = placed(new platform::ui::SpeedButton("最新表示", Panel1), "S_Btn_New", 330, 8, 96, 32);
    S_Btn_ALL = placed(new platform::ui::SpeedButton("全件表示", Panel1), "S_Btn_ALL", 430, 8, 96, 32);
    for (auto* b : {S_Btn_New, S_Btn_ALL}) {
        b->setGroupIndex(1);
        b->setFont(pixelFont(b->font(), 14, true));
    }
    S_Btn_New->setDownState(true);
    Label3 = placed(new QLabel("表示グループ選択", Panel1), "Label3", 546, 2, 160, 16);
    Label3->setFont(pixelFont(Label3->font(), 12, true));
    platform::ui::setTextColour(Label3, QColor(0, 0, 128)); // navy
    C_Box1 = placed(new QComboBox(Panel1), "C_Box1", 546, 19, 170, 26);
    C_Box1->setMaxVisibleItems(20);
    Btn_New = platform::ui::pushButton(Panel1, "Btn_New", "新規作成", 730, 7, 104, 36);
    Btn_Close = platform::ui::pushButton(Panel1, "Btn_Close", "戻　　る", 844, 7, 104, 36);

    DBCtrlGrid1 = placed(new platform::ui::DataControlGrid(this), "DBCtrlGrid1", 0, 49, 960, 671);
    SetNotePanels(DBCtrlGrid1, true);
    DBCtrlGrid1->setQuery(&IBSQL_Out);

    using platform::ui::guarded;
    for (auto* b : {S_Btn_New, S_Btn_ALL})
        connect(b, &QAbstractButton::clicked, this, guarded([this] { S_Btn_CX_Click(); }));
    connect(C_Box1, &QComboBox::activated, this, guarded([this](int index) { C_Box1Select(index); }));
    connect(Btn_New, &QPushButton::clicked, this, guarded([this] { Btn_NewClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    connect(DBCtrlGrid1, &platform::ui::DataControlGrid::panelDoubleClicked, this,
            guarded([this](int row0, QWidget* widget) {
                // Double-clicks on anything but a note's memo are ignored.
                if (widget && widget->objectName() == "DBMemo1")
                    DBMemo1DblClick(row0);
            }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TCyuuiF::ColourDisplayButtons() {
    // The button that is down is drawn red and the other gray.
    const bool latest = S_Btn_New->downState();
    platform::ui::setTextColour(S_Btn_New, latest ? platform::ui::colors::Red : platform::ui::colors::Gray);
    platform::ui::setTextColour(S_Btn_ALL, latest ? platform::ui::colors::Gray : platform::ui::colors::Red);
}

void TCyuuiF::FormShow() {
    // Group 0 means every group; FillGroupCombo then selects position 0 to match.
    NotesGroupNo = 0;
    ColourDisplayButtons();
    FillGroupCombo();
    OpenNotesList();
}

void TCyuuiF::FillGroupCombo() {
    store::OpenNoteGroups(IBSQL_G);
    // Rows stand in GPNO order: an item's position is its group number.
    platform::ui::fillComboFromQuery(C_Box1, IBSQL_G, "GP_NAME");
    // The group names have been copied into the combo, so the query is closed at once.
    IBSQL_G.close();
    C_Box1->setCurrentIndex(0);
}

void TCyuuiF::OpenNotesList() {
    store::OpenNotesList(IBSQL_Out, NotesGroupNo, S_Btn_ALL->downState());
}

void TCyuuiF::S_Btn_CX_Click() {
    ColourDisplayButtons();
    // An empty combo (-1) is taken as group 0.
    NotesGroupNo = std::max(0, C_Box1->currentIndex());
    OpenNotesList();
}

void TCyuuiF::C_Box1Select(int index) {
    NotesGroupNo = std::max(0, index);
    OpenNotesList();
}

void TCyuuiF::Btn_NewClick() {
    // Cleared first, so a cancelled picker leaves 0 and no note input opens. The list is reopened
    // in either case.
    CurrentNameCode = 0;
    if (Name_GF)
        platform::ui::showModalKeep(Name_GF);
    if (CurrentNameCode > 0)
        platform::ui::showModal(new TRyui_In(dm_, this), this);
    OpenNotesList();
}

void TCyuuiF::DBMemo1DblClick(int row0) {
    const int column = IBSQL_Out.fieldIndex("NAME_CODE");
    // The resident comes from the double-clicked row's NAME_CODE.
    NoteNameCode = platform::ui::dataCellValue(&IBSQL_Out, row0, column).toInt();
    platform::ui::showModal(new TRyui_Only_OneF(dm_, this), this);
    Btn_Close->setFocus();
    // After the one-resident view closes, the grid is redrawn from the open query rather than
    // reopened.
    DBCtrlGrid1->refresh();
}

void TCyuuiF::Btn_CloseClick() {
    close();
}

} // namespace tolvek
