/*
 * Dialog that writes one new care note. Each opening clears the text and fills in the resident's
 * name and today's date. The input button checks the input and then writes inside a guarded write
 * on IBTr1. On success the returned number is kept for nextRyuiNo and the dialog is accepted;
 * empty text closes it without writing, and a bad date or a failed write keeps it open with the
 * text.
 */
#include "care_record/TRyui_In.h"

#include "store/CareNotes.h"
#include "store/CaseRecords.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/DayText.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"


namespace tolvek {

using platform::ui::placed;

TRyui_In::TRyui_In(TDataM& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    setObjectName("Ryui_In");
    setWindowTitle("留意事項新規入力");
    setFixedSize(400, 300);
    // The title bar carries no system buttons, so the dialog is left through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Edit_Name = placed(new QLineEdit(this), "Edit_Name", 16, 12, 200, 26);
    Edit_Name->setReadOnly(true);
    QFont bold = Edit_Name->font();
    bold.setBold(true);
    Edit_Name->setFont(bold);
    Label1 = placed(new QLabel("記入日", this), "Label1", 232, 16, 50, 20);
    Edit_Date = placed(new QLineEdit(this), "Edit_Date", 284, 12, 100, 26);
    Memo1 = placed(new QPlainTextEdit(this), "Memo1", 16, 48, 368, 190);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1 = platform::ui::pushButton(this, "Button1", "入　力", 176, 250, 100, 36);
    Button2 = platform::ui::pushButton(this, "Button2", "戻　る", 284, 250, 100, 36);

    using platform::ui::guarded;
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Btn_In_Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Btn_Close_Click(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TRyui_In::FormShow() {
    Memo1->clear();
    NextRyuiNo = 0; // taken when the note is stored
    Edit_Name->setText(store::ResidentName(dm_.files(), CurrentNameCode));
    Edit_Date->setText(platform::calendar::today().toString("yyyy/MM/dd"));
    Memo1->setFocus();
}

void TRyui_In::Btn_In_Click() {
    platform::ui::startSave();
    const QString text = platform::ui::memoLinesEnded(Memo1);
    // Empty text counts as nothing to save: the dialog closes without writing and nextRyuiNo stays
    // 0.
    if (text.isEmpty()) {
        close();
        return;
    }
    // A mistyped day keeps the form open with the text, so nothing typed is lost.
    if (!platform::calendar::parseDayText(Edit_Date->text())) {
        platform::ui::showMessage("日付の入力が間違っています");
        Edit_Date->setFocus();
        return;
    }
    // number reaches NextRyuiNo only after the write succeeds, so a failed write leaves it at 0.
    int number = 0;
    const bool stored = platform::ui::guardedWrite(dm_.IBTr1, [&] {
        number = store::WriteNote(dm_.files(), CurrentNameCode, Edit_Name->text(), Edit_Date->text(), text);
    });
    if (!stored)
        return; // the error's text was shown; the input stays
    NextRyuiNo = number;
    accept();
}

void TRyui_In::Btn_Close_Click() {
    close();
}

} // namespace tolvek
