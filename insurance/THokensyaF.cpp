#include "insurance/THokensyaF.h"

#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "forms/TypedTexts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Residents.h"


namespace quenbar {

THokensyaF::THokensyaF(TDM1& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    using platform::ui::placed;
    setObjectName("HokensyaF");
    setWindowTitle("保険者の訂正");
    setFixedSize(400, 300);
    // Only a title bar is shown, without the system buttons, so the form is left through its two
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Escape would close the form and lose what was typed.
    platform::ui::ignoreEscape(this);

    Label1 = placed(new QLabel("保険者の訂正", this), "Label1", 20, 14, 240, 30);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(21);
    Label1->setFont(title);
    Edit_Name = placed(new QLineEdit(this), "Edit_Name", 20, 60, 200, 26);
    Label2 = placed(new QLabel("訂正前", this), "Label2", 20, 100, 60, 22);
    Edit_Hoken = placed(new QLineEdit(this), "Edit_Hoken", 84, 98, 290, 26);
    C_Box1 = placed(new QComboBox(this), "C_Box1", 84, 140, 290, 26);
    C_Box1->setEditable(true);
    C_Box1->setMaxVisibleItems(30);
    C_Box1->setInsertPolicy(QComboBox::NoInsert);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 84, 220, 130, 40);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "訂　正", 244, 220, 130, 40);

    // Tab order starts at the insurer box, which FormShow also focuses, then goes through the name
    // and the old insurer to the buttons.
    setTabOrder(C_Box1, Edit_Name);
    setTabOrder(Edit_Name, Edit_Hoken);
    setTabOrder(Edit_Hoken, Btn_No);
    setTabOrder(Btn_No, Btn_OK);

    using platform::ui::guarded;
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void THokensyaF::FormShow() {
    const store::Files files = dm_.files();
    C_Box1->clear();
    C_Box1->addItems(store::InsurerList(files));
    const store::ResidentInsurer r = store::ReadResidentInsurer(files, CurrentNameCode);
    Edit_Name->setText(r.name);
    Edit_Hoken->setText(r.hokensya);
    // The resident's own insurer: 訂　正 pressed at once changes nothing.
    C_Box1->setCurrentIndex(C_Box1->findText(r.hokensya, Qt::MatchExactly));
    // setCurrentText keeps the resident's insurer shown even when findText finds no list entry and
    // the index becomes -1.
    C_Box1->setCurrentText(r.hokensya);
    C_Box1->setFocus();
}

void THokensyaF::Btn_OKClick() {
    platform::ui::startSave();
    // The text is taken as it stands, whether picked or typed freely, since the box is editable
    // but inserts nothing into its list.
    const QString insurer = C_Box1->currentText();
    if (!forms::TextsFitColumns(dm_.files().name, {{"保険者", "NAME", "HOKENSYA", insurer}})) {
        C_Box1->setFocus();
        return;
    }
    // Closed once it is stored; a failure keeps the form and what was typed.
    if (platform::ui::guardedWrite(*dm_.files().name.tr,
                                   [&] { store::WriteInsurer(dm_.files(), CurrentNameCode, insurer); }))
        close();
}

void THokensyaF::Btn_NoClick() {
    close();
}

} // namespace quenbar
