#include "care_record/TPassInF.h"

#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <stdexcept>

namespace tolvek {

bool PasswordMatches(platform::db::Query& query, const QString& column, const QString& typed) {
    // The column name goes into the statement text, so only the three password columns are allowed.
    if (column != "PASS1" && column != "PASS2" && column != "PASS3")
        throw std::logic_error("パスワードの列名が正しくありません: " + column.toStdString());
    query.close();
    query.setSql("select " + column + " from PASSTABLE where PASSCT = 1");
    query.open();
    const bool set = !query.eof() && !query.field(0).isNull();
    const QString expected = set ? QString::number(query.field(0).asInt64()) : QString();
    query.close();
    return set && expected == typed;
}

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

    platform::ui::onKeyPress(Edit_PASS, [this](QKeyEvent* e) {
        if (!platform::ui::isEnterKey(*e))
            return false;
        Edit_PASSEnter();
        return true;
    });
    connect(Button1, &QPushButton::clicked, this, platform::ui::guarded([this] { Button1Click(); }));
}

void TPassInF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::ui::runGuarded([this] { FormShow(); });
}

void TPassInF::FormShow() {
    PassResult = 0;
    Edit_PASS->clear();
    Edit_PASS->setFocus();
}

void TPassInF::Edit_PASSEnter() {
    platform::db::Query query(&dm_.IBDB1_Name, &dm_.IBTr1);
    // A database error leaves the prompt open and PassResult as it was.
    if (PasswordMatches(query, PassKind, Edit_PASS->text())) {
        PassResult = 1;
    } else {
        PassResult = 0;
        platform::ui::showMessage("パスワードが違います");
        Edit_PASS->clear();
    }
    accept(); // one attempt per showing
}

void TPassInF::Button1Click() {
    reject();
}

} // namespace tolvek
