/*
 * Runs the shared code-list flow for the maintenance screens. ResetScreen empties everything,
 * ShowCategory captions the item buttons, and ShowTable opens one table's list in IBSQL_Show_1 and
 * DBGrid1. StartMode enters a mode and enables the apply buttons, ChooseEntry takes the
 * double-clicked row, and Apply checks the input and writes through IBSQL_ADD in the subclass's
 * transaction. Mode 0 adds, mode 1 corrects, and mode 2 deletes only on forms built with
 * canDelete. Apply and Cancel both return to IdleMode.
 */
#include "maintenance/CodeListForm.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"


namespace dravol {

// Apply removes the '\r' before showing this prompt in a message.
const QString ChooseEntryPrompt = QStringLiteral("左の表からダブルクリック\rにて選択してください");

CodeListForm::CodeListForm(platform::db::Database* db, platform::db::Transaction* tr, int idleMode,
                           bool canDelete, QWidget* owner)
    : QDialog(owner), IBSQL_Show_1(db, tr), IBSQL_ADD(db, tr), IdleMode(idleMode), CanDelete(canDelete) {
    IBSQL_Show_1.setObjectName("IBSQL_Show_1");
    IBSQL_ADD.setObjectName("IBSQL_ADD");
    platform::ui::ignoreEscape(this);
    // Shown is virtual, so it is deferred to the open; a call from this constructor would not
    // reach the subclass's override.
    platform::ui::loadOnOpen(this, [this] { Shown(); });
}

void CodeListForm::Bold(QLabel* l, const QColor& colour) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (colour.isValid())
        platform::ui::setTextColour(l, colour);
}

// DisableActions and SetActionButtons only act on the buttons given here, so they do nothing until
// this is called.
void CodeListForm::SetButtons(std::vector<QPushButton*> applying, std::vector<QPushButton*> starting) {
    ApplyButtons = std::move(applying);
    StartButtons = std::move(starting);
}

// ChosenCode is left as it was; only ShowTable and a deletion reset it.
void CodeListForm::ResetScreen(int mode) {
    Label_syori->clear();
    Label_No->clear();
    CloseCodeList(IBSQL_Show_1, DBGrid1);
    DisableActions();
    Category = 0;
    Items.clear();
    // The chosen code is kept in a label drawn in the form's colour: present, not shown.
    platform::ui::setTextColour(Label_No, palette().color(QPalette::Window));
    Edit1->clear();
    EditMode = mode;
}

void CodeListForm::ShowCategory(int category, const CodeTableSet& tables) {
    Items.clear();
    Category = category;
    Items.show(tables);
}

void CodeListForm::DisableActions() {
    for (QPushButton* b : ApplyButtons)
        b->setEnabled(false);
    for (QPushButton* b : StartButtons)
        b->setEnabled(false);
}

// The old list is closed and its statement cleared before Columns is replaced by the new table's
// column names.
void CodeListForm::ShowTable(const CodeTable& t) {
    IBSQL_Show_1.close();
    IBSQL_Show_1.clearSql();
    Chosen = t;
    // A choice made on another table must not hit this one.
    ChosenCode = -1;
    Label_No->clear();
    Columns = OpenCodeList(IBSQL_Show_1, DBGrid1, Chosen);
    SetActionButtons(false);
    Edit1->clear();
}

// The two groups are always enabled opposite each other: true enables apply and cancel, false
// enables the mode-starting buttons.
void CodeListForm::SetActionButtons(bool applying) {
    for (QPushButton* b : ApplyButtons)
        b->setEnabled(applying);
    for (QPushButton* b : StartButtons)
        b->setEnabled(!applying);
}

void CodeListForm::StartMode(int mode, const QString& prompt) {
    Edit1->clear();
    SetActionButtons(true);
    Label_syori->setText(prompt);
    EditMode = mode;
}

// Mode 1 always works on the chosen entry. Mode 2 does so only when CanDelete, so mode 2 on a form
// without deletion returns false.
bool CodeListForm::ChoosesEntry() const {
    return EditMode == 1 || (CanDelete && EditMode == 2);
}

void CodeListForm::ChooseEntry() {
    // The entry is the clicked row itself: two entries may hold the same text.
    if (IBSQL_Show_1.isEmpty())
        return;
    // The row's text is copied only in the correcting or deleting modes, so text typed for an
    // addition is not overwritten. The code is always taken.
    if (ChoosesEntry())
        Edit1->setText(IBSQL_Show_1.fieldByName(Columns.text).asString());
    ChosenCode = IBSQL_Show_1.fieldByName(Columns.code).asInteger();
    Label_No->setText(QString::number(ChosenCode));
}

void CodeListForm::Apply() {
    platform::ui::startSave();
    const QString text = Edit1->text();
    // An entry of spaces only is empty.
    if (EditMode == 0 && text.trimmed().isEmpty()) {
        platform::ui::showMessage("追加項目を入力してください");
        return;
    }
    // A deletion also needs text in the edit; ChooseEntry fills it from the chosen row.
    if (ChoosesEntry() && text.trimmed().isEmpty()) {
        platform::ui::showMessage("訂正項目を入力してください");
        return;
    }
    // No row has been chosen since the table was shown or since the last deletion.
    if (ChoosesEntry() && ChosenCode < 0) {
        platform::ui::showMessage(QString(ChooseEntryPrompt).replace('\r', QString()));
        return;
    }
    // Any other mode, such as mode 2 on a form that cannot delete, ends here without writing.
    if (EditMode != 0 && !ChoosesEntry())
        return;
    const bool deleting = EditMode == 2;
    // Called only once the checks pass, and before the length check, because it prepares
    // IBSQL_ADD, whose database and transaction TextFitsColumn uses.
    platform::db::Transaction& tr = WriteTransaction();
    const QString table = QString::fromLatin1(Chosen.table);
    // Nothing is stored on a deletion, so there is no text length to check.
    if (!deleting && !TextFitsColumn(IBSQL_ADD, QString::fromUtf8(Chosen.caption), table, Columns.text, text))
        return;
    // NewCode is set only by an addition.
    const bool stored = platform::ui::guardedWrite(tr, [&] {
        if (EditMode == 0)
            NewCode = store::AddCodeEntry(IBSQL_ADD, table, QString::fromLatin1(Chosen.codeColumn),
                                          Chosen.kind, text);
        else if (EditMode == 1)
            store::CorrectCodeEntry(IBSQL_ADD, table, Columns, ChosenCode, text);
        else
            store::DeleteCodeEntry(IBSQL_ADD, table, Columns, ChosenCode);
    });
    if (!stored)
        return; // the input stays for another try
    if (deleting)
        ChosenCode = -1; // that entry is gone
    // The list is reopened so the grid shows the change.
    Columns = OpenCodeList(IBSQL_Show_1, DBGrid1, Chosen);
    Cancel();
}

// The chosen code is kept, so a correction can be started again on the same row.
void CodeListForm::Cancel() {
    Edit1->clear();
    Label_syori->clear();
    EditMode = IdleMode;
    SetActionButtons(false);
}

} // namespace dravol
