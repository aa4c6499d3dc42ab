/*
 * Shows the care notes from IBSQL_OUT one at a time and lets the user correct the shown note's
 * text or take the note out of use, writing through IBSQL_IN. Both queries use the resident
 * database and its transaction. ShowNote copies the current row into the controls, and Label_No
 * carries the note's RYUI_NO from there to the write. A stored correction or removal closes the
 * dialog with accept; a failed one leaves it open with the text as typed.
 */
#include "maintenance/TCyuui_TeiseiF.h"

#include "maintenance/TDM1.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/CareNotes.h"


namespace dravol {

using platform::ui::namedLabel;

TCyuui_TeiseiF::TCyuui_TeiseiF(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL_OUT(&dm.IBDB1_Name, &dm.IBTr1_Name), IBSQL_IN(&dm.IBDB1_Name, &dm.IBTr1_Name),
      dm_(dm) {
    setObjectName("Cyuui_TeiseiF");
    setWindowTitle("留意事項訂正・削除");
    platform::ui::ignoreEscape(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);
    IBSQL_OUT.setObjectName("IBSQL_OUT");
    IBSQL_IN.setObjectName("IBSQL_IN");

    Label1 = namedLabel(this, "Label1", "留意事項の訂正・削除", 12, 12, 300);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(17);
    Label1->setFont(title);
    Label1->setFixedHeight(26);
    Label2 = namedLabel(this, "Label2", "留意事項を選択してください", 12, 48, 220);
    Btn_Prro = platform::ui::pushButton(this, "Btn_Prro", "前のデータ", 240, 42, 110, 32);
    Btn_Next = platform::ui::pushButton(this, "Btn_Next", "次のデータ", 356, 42, 110, 32);
    Edit_Name = platform::ui::placed(new QLineEdit(this), "Edit_Name", 12, 84, 200, 24);
    Edit_Name->setReadOnly(true);
    Edit_Day = platform::ui::placed(new QLineEdit(this), "Edit_Day", 220, 84, 110, 24);
    Edit_Day->setReadOnly(true);
    Label_No = namedLabel(this, "Label_No", QString(), 340, 88, 80);
    Memo_Data = platform::ui::placed(new QPlainTextEdit(this), "Memo_Data", 12, 116, 480, 352);
    Memo_Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Btn_CX = platform::ui::pushButton(this, "Btn_CX", "訂　正", 510, 180, 120, 36);
    Label3 = namedLabel(this, "Label3", "削除する場合は注意！", 504, 290, 130);
    Btn_Del = platform::ui::pushButton(this, "Btn_Del", "削　除", 510, 312, 120, 36);
    Btn_close = platform::ui::pushButton(this, "Btn_close", "戻　る", 510, 8, 120, 34);

    using platform::ui::guarded;
    connect(Btn_Prro, &QPushButton::clicked, this, guarded([this] { Btn_PrroClick(); }));
    connect(Btn_Next, &QPushButton::clicked, this, guarded([this] { Btn_NextClick(); }));
    connect(Btn_CX, &QPushButton::clicked, this, guarded([this] { Btn_CXClick(); }));
    connect(Btn_Del, &QPushButton::clicked, this, guarded([this] { Btn_DelClick(); }));
    connect(Btn_close, &QPushButton::clicked, this, guarded([this] { Btn_closeClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TCyuui_TeiseiF::FormShow() {
    // The first note shown is whichever row is current after opening.
    store::OpenLatestNotes(IBSQL_OUT);
    ShowNote();
}

void TCyuui_TeiseiF::ShowNote() {
    Edit_Name->clear();
    Edit_Day->clear();
    Label_No->clear();
    Memo_Data->clear();
    // With no open list or no rows, every field is blank and Label_No shows 0.
    const bool row = IBSQL_OUT.isOpen() && !IBSQL_OUT.isEmpty();
    Edit_Name->setText(row ? IBSQL_OUT.fieldByName("NAME").asString() : QString());
    Edit_Day->setText(row ? IBSQL_OUT.fieldByName("INPUT_DAY").asString() : QString());
    // Label_No is what Btn_CXClick and Btn_DelClick read back with toInt to identify the note.
    Label_No->setText(QString::number(row ? IBSQL_OUT.fieldByName("RYUI_NO").asInteger() : 0));
    platform::ui::setMemoStoredText(Memo_Data, row ? IBSQL_OUT.fieldByName("NAIYOU").asString() : QString());
}

void TCyuui_TeiseiF::Btn_NextClick() {
    // Before FormShow has opened the list there is nothing to move through.
    if (!IBSQL_OUT.isOpen())
        return;
    IBSQL_OUT.next(); // stays on the last note at the end
    ShowNote();
}

void TCyuui_TeiseiF::Btn_PrroClick() {
    if (!IBSQL_OUT.isOpen())
        return;
    // Each move refreshes all four controls from the new current row.
    IBSQL_OUT.prior();
    ShowNote();
}

void TCyuui_TeiseiF::Btn_CXClick() {
    platform::ui::startSave();
    const QString text = platform::ui::memoLinesEnded(Memo_Data);
    // The number comes from Label_No, so the text in Memo_Data is written to the note ShowNote
    // last displayed.
    const int number = Label_No->text().toInt();
    const bool stored =
        platform::ui::guardedWrite(dm_.IBTr1_Name, [&] { store::CorrectNoteText(IBSQL_IN, number, text); });
    // Only a stored correction closes the dialog; after a failure, Memo_Data keeps the edited
    // text.
    if (stored)
        accept();
}

void TCyuui_TeiseiF::Btn_DelClick() {
    platform::ui::startSave();
    const int number = Label_No->text().toInt();
    // The note's YES_NO becomes NULL, neither current nor history.
    const bool stored =
        platform::ui::guardedWrite(dm_.IBTr1_Name, [&] { store::TakeNoteOutOfUse(IBSQL_IN, number); });
    // As with the correction, the dialog closes only when the change was stored.
    if (stored)
        accept();
}

void TCyuui_TeiseiF::Btn_closeClick() {
    // Closes without writing anything.
    reject();
}

} // namespace dravol
