/*
 * A frameless password prompt. FormShow resets PassResult and the field each time the prompt
 * opens. Enter checks the typed text against the password of kind PassKind through a query on the
 * name database, sets PassResult to 1 or 0 and closes in either case. The close button rejects,
 * leaving PassResult at 0.
 */
#include "care_record/TPassInF.h"

#include "store/PassTable.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QKeyEvent>

namespace tolvek {

TPassInF::TPassInF(TDataM& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    setObjectName("PassInF");
    setWindowTitle("パスワードの入力");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(239, 125);

    Bevel1 = platform::ui::raisedPanel(this, "Bevel1", 0, 0, 239, 125);
    Label1 = new QLabel("パスワードを入力してください", this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(16, 14, 210, 22);
    Edit_PASS = platform::ui::passwordEdit(this, "Edit_PASS", 40, 46, 160, 24);
    Button1 = platform::ui::pushButton(this, "Button1", "閉じる", 80, 84, 80, 28);

    // Only Enter is handled here; returning true consumes it, and returning false lets every other
    // key reach the edit.
    platform::ui::onKeyPress(Edit_PASS, [this](QKeyEvent* e) {
        if (!platform::ui::isEnterKey(*e))
            return false;
        Edit_PASSEnter();
        return true;
    });
    connect(Button1, &QPushButton::clicked, this, platform::ui::guarded([this] { Button1Click(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TPassInF::FormShow() {
    // Reset on every opening, so an earlier success does not carry over to this showing.
    PassResult = 0;
    Edit_PASS->clear();
    Edit_PASS->setFocus();
}

void TPassInF::Edit_PASSEnter() {
    platform::db::Query query(&dm_.IBDB1_Name, &dm_.IBTr1);
    // A database error leaves the prompt open and PassResult as it was.
    if (store::PasswordMatches(query, PassKind, Edit_PASS->text())) {
        PassResult = 1;
    } else {
        PassResult = 0;
        // On a wrong password the message is shown before the prompt closes with PassResult 0.
        platform::ui::showMessage("パスワードが違います");
        Edit_PASS->clear();
    }
    accept(); // one attempt per showing
}

void TPassInF::Button1Click() {
    // PassResult stays at the 0 that FormShow set.
    reject();
}

} // namespace tolvek
