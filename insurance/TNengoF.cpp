#include "insurance/TNengoF.h"

#include "insurance/Globals.h"
#include "platform/calendar/Era.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace quenbar {

namespace {
// Where the year box in use stands; the other one shrinks to nothing.
const QRect YearPlace(64, 24, 57, 23);
const QRect Shrunk(1, 1, 0, 0);
} // namespace

TNengoF::TNengoF(QWidget* owner) : QDialog(owner) {
    using platform::ui::placed;
    setObjectName("NengoF");
    setWindowTitle("日付入力");
    setFixedSize(295, 149);
    // No border icons: only its two buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::ignoreEscape(this);

    Edit_Heisei = placed(new QLineEdit("平成", this), "Edit_Heisei", 14, 24, 46, 23);
    CBox_Nen = placed(new QComboBox(this), "CBox_Nen", 64, 24, 57, 23);
    Edit_Nen = placed(new QLineEdit(this), "Edit_Nen", 1, 1, 0, 0);
    platform::ui::closeInputMethod(Edit_Nen);
    Label3 = placed(new QLabel("年", this), "Label3", 124, 27, 16, 18);
    Edit_Tuki = placed(new QLineEdit(this), "Edit_Tuki", 142, 24, 34, 23);
    Label2 = placed(new QLabel("月", this), "Label2", 179, 27, 16, 18);
    Edit_Hi = placed(new QLineEdit(this), "Edit_Hi", 197, 24, 34, 23);
    Label1 = placed(new QLabel("日", this), "Label1", 234, 27, 16, 18);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "入力", 40, 88, 100, 32);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 155, 88, 100, 32);

    for (QLineEdit* e : {Edit_Tuki, Edit_Hi}) {
        platform::ui::allowOnly(e, platform::ui::keys::Digits);
        platform::ui::onKeyPress(e, [this](QKeyEvent* k) {
            if (!platform::ui::isEnterKey(*k))
                return false;
            Edit_NennCheck_KeyPress();
            return true;
        });
    }
    // Era, year, month, day, then the buttons: Tab passes over the year box not in use (hidden) and
    // over 入力 while it is disabled, so no digit goes where it cannot be seen.
    setTabOrder(Edit_Heisei, CBox_Nen);
    setTabOrder(CBox_Nen, Edit_Nen);
    setTabOrder(Edit_Nen, Edit_Tuki);
    setTabOrder(Edit_Tuki, Edit_Hi);
    setTabOrder(Edit_Hi, Btn_OK);
    setTabOrder(Btn_OK, Btn_No);
    // Enter in the day box builds the date and moves to 入力; Enter there presses it like every
    // focused button (the application's key filter).

    using platform::ui::guarded;
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));
}

QString TNengoF::Pick(bool freeYear) {
    FreeYearEntry = freeYear ? 1 : 0;
    PickedDate.clear();
    if (NengoF)
        platform::ui::showModalKeep(NengoF, platform::ui::Placement::ScreenCentre);
    return PickedDate;
}

void TNengoF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::ui::runGuarded([this] { FormShow(); });
}

void TNengoF::FormShow() {
    Edit_Tuki->clear();
    Edit_Hi->clear();
    Edit_Nen->clear();
    Btn_OK->setEnabled(false);
    // Dates are entered in today's era; an older one may be typed over it.
    Edit_Heisei->setText(platform::calendar::todayEraName());
    const bool freeYear = FreeYearEntry == 1;
    Edit_Nen->setVisible(freeYear);
    CBox_Nen->setVisible(!freeYear);
    if (freeYear) {
        Edit_Nen->setGeometry(YearPlace);
        CBox_Nen->setGeometry(Shrunk);
        Edit_Nen->setFocus();
        return;
    }
    Edit_Nen->setGeometry(Shrunk);
    CBox_Nen->setGeometry(YearPlace);
    const int year = platform::calendar::todayEraYear();
    CBox_Nen->clear();
    for (int i = 0; i < 5; ++i)
        CBox_Nen->addItem(QString::number(year + i));
    CBox_Nen->setCurrentIndex(0);
    CBox_Nen->setFocus();
}

void TNengoF::Edit_NennCheck_KeyPress() {
    // A text that is no date changes nothing: the user goes on typing. A day outside the era it names
    // is told with the era's range.
    const QString year = FreeYearEntry == 1 ? Edit_Nen->text() : CBox_Nen->currentText();
    QString outsideEra;
    const auto day = platform::calendar::parseTypedEraDate(
        Edit_Heisei->text() + year + "年" + Edit_Tuki->text() + "月" + Edit_Hi->text() + "日", outsideEra);
    if (!day) {
        if (!outsideEra.isEmpty())
            platform::ui::showMessage(outsideEra);
        return;
    }
    const QString text = platform::calendar::formatEra(*day, "ggeee年mm月dd日");
    if (!platform::calendar::parseEraDate(text))
        return;
    PickedDate = text;
    Btn_OK->setEnabled(true);
    Btn_OK->setFocus();
}

void TNengoF::Btn_OKClick() {
    accept();
}

void TNengoF::Btn_NoClick() {
    PickedDate.clear();
    reject();
}

} // namespace quenbar
