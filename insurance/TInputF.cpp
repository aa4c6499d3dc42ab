/*
 * Shows, enters and corrects one resident's insurance certificates, and removes the resident's
 * registration. Each time the form opens, FormShow empties every widget, reads the resident header
 * for CurrentNameCode and then the certificate row. Sections A to C are each switched on by a tick
 * box. The event filter turns left clicks on the date and staff boxes into picker dialogs, and
 * checks the rate boxes when the focus leaves them. Saving runs in a fixed order: the resident
 * code, the rates, the ticked sections' completeness, the column widths, then a write against the
 * row as loaded (loadedRow_), so a row changed elsewhere meanwhile is not overwritten.
 */
#include "insurance/TInputF.h"

#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/TNengoF.h"
#include "insurance/TTantouF.h"
#include "forms/TypedTexts.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Certificates.h"
#include "store/People.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace quenbar {

namespace {

using platform::ui::placed;

// A label given an object name and a fixed rectangle; the height defaults to 20.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 20) {
    return placed(new QLabel(text, parent), name, x, y, w, h);
}

// A line edit 24 high. Read-only boxes get their text only from code: the load, the copy buttons
// or the picker dialogs.
QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w, bool readOnly = false) {
    auto* e = placed(new QLineEdit(parent), name, x, y, w, 24);
    e->setReadOnly(readOnly);
    return e;
}

// Radio buttons of one panel, exclusive among themselves only; a group that allows none checked, so
// that the form can show "not given".
QRadioButton* radio(QFrame* panel, const char* name, const QString& caption, int x, int w) {
    auto* r = placed(new QRadioButton(caption, panel), name, x, 4, w, 22);
    r->setAutoExclusive(false);
    return r;
}

// The group is parented to owner, so it lives as long as the form, while the buttons stay children
// of their panel. Only the buttons passed in are exclusive among each other.
void makeExclusive(QObject* owner, std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* b : buttons)
        group->addButton(b);
    group->setExclusive(true);
}

// Used by FormShow for all eight radios and by EnableGendoSection for the four stages. It works
// one button at a time, restoring each group's exclusivity before the next.
void uncheckAll(std::initializer_list<QRadioButton*> buttons) {
    // An exclusive group keeps one checked: take it out of the group's rule for a moment.
    for (QRadioButton* b : buttons) {
        // A button never passed to makeExclusive has no group and is simply unchecked.
        QButtonGroup* g = b->group();
        if (g)
            g->setExclusive(false);
        b->setChecked(false);
        if (g)
            g->setExclusive(true);
    }
}

// Empty or non-numeric text gives no value, as does a number too large for an int. For example
// "50" gives 50, and "" gives none.
std::optional<int> rateOf(const QLineEdit* e) {
    bool ok = false;
    const int v = e->text().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// Builds a fixed layout about 817 by 600 and wires every event. Loading is left to the form's
// opening.
TInputF::TInputF(TDM1& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    using platform::ui::pushButton;
    setObjectName("InputF");
    setWindowTitle("保険証管理");
    setMinimumSize(800, 600);
    setMaximumSize(817, 600);
    resize(817, 600);
    // The custom hint with only a title hint leaves the title bar without close, minimise or
    // maximise buttons. The form leaves only through Btn_OK, Button1 or Btn_Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Escape would close the form and lose what was typed.
    platform::ui::ignoreEscape(this);

    // ---- header
    Panel1 = placed(new QFrame(this), "Panel1", 0, 0, 817, 86);
    platform::ui::setBackground(Panel1, platform::ui::colors::SkyBlue);
    Edit_Name = edit(Panel1, "Edit_Name", 12, 10, 170, true);
    QFont nameFont = Edit_Name->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(15);
    Edit_Name->setFont(nameFont);
    Label_Furigana = namedLabel(Panel1, "Label_Furigana", QString(), 12, 38, 170, 18);
    // Empty until FormShow finds the resident; ResidentCode reads it, and while it is empty every
    // write gets code 0.
    Label_Code = namedLabel(Panel1, "Label_Code", QString(), 12, 60, 60, 18);
    Label2 = namedLabel(Panel1, "Label2", "介護保険", 196, 12, 60);
    Edit_Kaigo_No = edit(Panel1, "Edit_Kaigo_No", 256, 10, 110, true);
    Edit_Kaigo_End = edit(Panel1, "Edit_Kaigo_End", 370, 10, 150);
    Edit_Kaigodo = edit(Panel1, "Edit_Kaigodo", 524, 10, 84);
    Label1 = namedLabel(Panel1, "Label1", "保険者", 196, 46, 60);
    Edit_Hokensya = edit(Panel1, "Edit_Hokensya", 256, 44, 264, true);
    Btn_OK = pushButton(Panel1, "Btn_OK", "入力/訂正", 640, 8, 160, 34);
    Btn_Close = pushButton(Panel1, "Btn_Close", "閉じる", 640, 46, 160, 32);
    QFont bold = Btn_OK->font();
    bold.setBold(true);
    Btn_OK->setFont(bold);
    Btn_Close->setFont(bold);

    // ---- A: burden limit
    Check_K_Gendo = placed(new QCheckBox(this), "Check_K_Gendo", 10, 96, 17, 20);
    Label_A1 = namedLabel(this, "Label_A1", "介護保険特定負担限度額認定書", 30, 96, 360);
    Label_A1->setFont(bold);
    Edit_K_Gendo = edit(this, "Edit_K_Gendo", 30, 120, 150);
    Btn_K_Gendo = pushButton(this, "Btn_K_Gendo", "コピー", 184, 120, 60, 24);
    Panel_Kaigo = placed(new QFrame(this), "Panel_Kaigo", 30, 148, 370, 30);
    R_Btn_K1 = radio(Panel_Kaigo, "R_Btn_K1", "第四段階", 4, 88);
    R_Btn_K2 = radio(Panel_Kaigo, "R_Btn_K2", "第三段階", 94, 88);
    R_Btn_K3 = radio(Panel_Kaigo, "R_Btn_K3", "第二段階", 184, 88);
    R_Btn_K4 = radio(Panel_Kaigo, "R_Btn_K4", "第一段階", 274, 88);
    makeExclusive(this, {R_Btn_K1, R_Btn_K2, R_Btn_K3, R_Btn_K4});
    Label_D = namedLabel(this, "Label_D", "有効期限", 30, 186, 64);
    Edit_K_Dan_E_Day = edit(this, "Edit_K_Dan_E_Day", 96, 184, 150);
    Btn_Dankai = pushButton(this, "Btn_Dankai", "クリアー", 250, 184, 70, 24);

    // ---- B: reduction and exemption
    ChecK_K_Menjyo = placed(new QCheckBox(this), "ChecK_K_Menjyo", 10, 222, 17, 20);
    Label_B1 = namedLabel(this, "Label_B1", "介護保険利用者負担額減額・免除等認定書 ", 30, 222, 370);
    Label_B1->setFont(bold);
    Edit_K_Menjyo = edit(this, "Edit_K_Menjyo", 30, 246, 150);
    Btn_K_Menjyo = pushButton(this, "Btn_K_Menjyo", "コピー", 184, 246, 60, 24);
    Label_B5 = namedLabel(this, "Label_B5", "減額割合", 30, 278, 64);
    Edit_K_Menjyo_X = edit(this, "Edit_K_Menjyo_X", 96, 276, 50);
    Label_B4 = namedLabel(this, "Label_B4", "/１００", 150, 278, 60);
    Label_B2 = namedLabel(this, "Label_B2", "発行日", 220, 278, 50);
    Edit_K_Menjyo_D1 = edit(this, "Edit_K_Menjyo_D1", 270, 276, 130, true);
    // The issue-date row is hidden, yet its box is still loaded, saved, cleared and enabled with
    // section B, and is one of the date boxes.
    Label_B2->hide();
    Edit_K_Menjyo_D1->hide();
    Label_B3 = namedLabel(this, "Label_B3", "有効期限", 30, 310, 64);
    Edit_K_Menjyo_D2 = edit(this, "Edit_K_Menjyo_D2", 96, 308, 150, true);
    Btn_Menjyo_Gen = pushButton(this, "Btn_Menjyo_Gen", "クリアー", 250, 308, 70, 24);

    // ---- C: social-welfare reduction
    Check_K_Futan = placed(new QCheckBox(this), "Check_K_Futan", 10, 346, 17, 20);
    Label_C1 = namedLabel(this, "Label_C1", "社会福祉法人等利用者負担軽減確認証", 30, 346, 370);
    Label_C1->setFont(bold);
    Edit_K_Futan = edit(this, "Edit_K_Futan", 30, 370, 150);
    Label_C5 = namedLabel(this, "Label_C5", "減額割合", 30, 402, 64);
    Edit_K_Futan_X = edit(this, "Edit_K_Futan_X", 96, 400, 50);
    Label_C4 = namedLabel(this, "Label_C4", "/１００", 150, 402, 60);
    Label_C2 = namedLabel(this, "Label_C2", "発行日", 220, 402, 50);
    Edit_K_Futan_D1 = edit(this, "Edit_K_Futan_D1", 270, 400, 130, true);
    Label_C2->hide();
    Edit_K_Futan_D1->hide();
    Label_C3 = namedLabel(this, "Label_C3", "有効期限", 30, 434, 64);
    Edit_K_Futan_D2 = edit(this, "Edit_K_Futan_D2", 96, 432, 150, true);
    Btn_Fuku_Keigen = pushButton(this, "Btn_Fuku_Keigen", "クリアー", 250, 432, 70, 24);

    // ---- removal
    Button1 = pushButton(this, "Button1", "登録削除", 10, 474, 100, 30);
    // The red label tells what the removal also reaches; Button1Click does the removal.
    Label3 = namedLabel(this, "Label3", "Tolvekからも削除されます", 118, 480, 250);
    platform::ui::setTextColour(Label3, platform::ui::colors::Red);
    Memo1 = placed(new QPlainTextEdit(this), "Memo1", 10, 512, 390, 78);
    Memo1->setReadOnly(true);
    Memo1->setPlainText("この画面では入力・訂正ができます。\n日付・担当者は別画面から選択します。\n\n"
                        "注！　表題の部分は変更できません");
    // The help memo takes the button face colour as its base, so it reads as fixed text rather
    // than an input box.
    QPalette face = Memo1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Memo1->setPalette(face);

    // ---- D: public assistance
    Label_D1 = namedLabel(this, "Label_D1", "生活保護", 420, 100, 70);
    Label_D1->setFont(bold);
    Panel_Hogo = placed(new QFrame(this), "Panel_Hogo", 496, 94, 200, 30);
    // Neither button checked means not given on load. On save, anything but S1 is stored as 0,
    // just as S0 would be.
    R_Btn_S0 = radio(Panel_Hogo, "R_Btn_S0", "なし", 4, 80);
    R_Btn_S1 = radio(Panel_Hogo, "R_Btn_S1", "あり", 90, 80);
    makeExclusive(this, {R_Btn_S0, R_Btn_S1});

    // ---- medical certificates
    Bevel2 = platform::ui::raisedPanel(this, "Bevel2", 416, 130, 392, 176);
    Label28 = namedLabel(this, "Label28", "後期高齢者医療被保険者証", 426, 136, 370);
    Label20 = namedLabel(this, "Label20", "有効期限", 440, 160, 64);
    Edit_Iryo = edit(this, "Edit_Iryo", 506, 158, 150, true);
    Btn_C_Kouki = pushButton(this, "Btn_C_Kouki", "クリアー", 662, 158, 70, 24);
    Label10 = namedLabel(this, "Label10", "後期高齢者医療限度額適用・標準負担額減額認定証", 426, 190, 370);
    Label21 = namedLabel(this, "Label21", "有効期限", 440, 214, 64);
    Edit_Iryo_Gendo = edit(this, "Edit_Iryo_Gendo", 506, 212, 150, true);
    Btn_C_Kouki_Gen = pushButton(this, "Btn_C_Kouki_Gen", "クリアー", 662, 212, 70, 24);
    Label11 = namedLabel(this, "Label11", "高齢重度障害者医療費受給者証", 426, 244, 370);
    Label22 = namedLabel(this, "Label22", "有効期限", 440, 268, 64);
    Edit_syogai = edit(this, "Edit_syogai", 506, 266, 150, true);
    Btn_C_Syougai = pushButton(this, "Btn_C_Syougai", "クリアー", 662, 266, 70, 24);

    // ---- storage
    Label12 = namedLabel(this, "Label12", "各保険証の保管先（施設・家族）", 420, 314, 300);
    Label12->setFont(bold);
    Panel_Hokan = placed(new QFrame(this), "Panel_Hokan", 416, 334, 392, 30);
    R_Btn_Hokan_0 = radio(Panel_Hokan, "R_Btn_Hokan_0", "家族にて保管・管理", 4, 180);
    R_Btn_Hokan_1 = radio(Panel_Hokan, "R_Btn_Hokan_1", "施設にて保管・管理", 190, 180);
    makeExclusive(this, {R_Btn_Hokan_0, R_Btn_Hokan_1});
    Label13 = namedLabel(this, "Label13", "家族保管の場合", 420, 368, 200);
    Label18 = namedLabel(this, "Label18", "返却日", 440, 392, 60);
    Edit_H_Kaesu = edit(this, "Edit_H_Kaesu", 506, 390, 150, true);
    Label19 = namedLabel(this, "Label19", "担当者", 440, 422, 60);
    Edit_H_Tanto = edit(this, "Edit_H_Tanto", 506, 420, 150, true);
    Btn_Tanto = pushButton(this, "Btn_Tanto", "クリアー", 662, 420, 70, 24);

    // ---- remarks
    Label14 = namedLabel(this, "Label14", "備考", 420, 452, 60);
    Memo_X = placed(new QPlainTextEdit(this), "Memo_X", 416, 472, 392, 118);
    Memo_X->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Number and date boxes take their keys without the input method.
    dateBoxes_ = {Edit_K_Dan_E_Day, Edit_K_Menjyo_D1, Edit_K_Menjyo_D2, Edit_K_Futan_D1, Edit_K_Futan_D2,
                  Edit_Iryo,        Edit_Iryo_Gendo,  Edit_syogai,      Edit_H_Kaesu};
    for (QLineEdit* box : dateBoxes_) {
        platform::ui::closeInputMethod(box);
        box->installEventFilter(this);
    }
    // The staff box is filtered for clicks only; it opens the staff dialog and is not a date box.
    Edit_H_Tanto->installEventFilter(this);
    for (QLineEdit* number : {Edit_K_Gendo, Edit_K_Menjyo, Edit_K_Futan})
        platform::ui::closeInputMethod(number);
    // Each rate box takes only digits. Enter runs its handler, which empties a value over 100; the
    // key lambda answers false for every other key.
    const std::pair<QLineEdit*, void (TInputF::*)()> rates[] = {
        {Edit_K_Menjyo_X, &TInputF::Edit_K_Menjyo_XKeyPress}, {Edit_K_Futan_X, &TInputF::Edit_K_Futan_XKeyPress}};
    for (const auto& [rate, handler] : rates) {
        platform::ui::allowOnly(rate, platform::ui::keys::Digits);
        // Structured bindings cannot be captured by a lambda before C++20, so the handler is
        // copied into h.
        platform::ui::onKeyPress(rate, [this, h = handler](QKeyEvent* e) {
            if (!platform::ui::isEnterKey(*e))
                return false;
            (this->*h)();
            return true;
        });
        rate->installEventFilter(this); // leaving the box checks the rate
    }

    using platform::ui::guarded;
    const std::pair<QAbstractButton*, void (TInputF::*)()> clicks[] = {
        {Check_K_Gendo, &TInputF::Check_K_GendoClick},
        {ChecK_K_Menjyo, &TInputF::ChecK_K_MenjyoClick},
        {Check_K_Futan, &TInputF::Check_K_FutanClick},
        {Btn_K_Gendo, &TInputF::Btn_K_GendoClick},
        {Btn_K_Menjyo, &TInputF::Btn_K_MenjyoClick},
        {Btn_Dankai, &TInputF::Btn_DankaiClick},
        {Btn_Menjyo_Gen, &TInputF::Btn_Menjyo_GenClick},
        {Btn_Fuku_Keigen, &TInputF::Btn_Fuku_KeigenClick},
        {Btn_C_Kouki, &TInputF::Btn_C_KoukiClick},
        {Btn_C_Kouki_Gen, &TInputF::Btn_C_Kouki_GenClick},
        {Btn_C_Syougai, &TInputF::Btn_C_SyougaiClick},
        {Btn_Tanto, &TInputF::Btn_TantoClick},
        {Btn_OK, &TInputF::Btn_OKClick},
        {Button1, &TInputF::Button1Click},
        {Btn_Close, &TInputF::Btn_CloseClick},
    };
    // Each button's clicked signal runs its member handler through guarded.
    for (const auto& [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));

    // FormShow is tied to the form's opening, not run here, so it reads CurrentNameCode as it
    // stands each time the form is shown.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

// Watches three kinds of box: the two rate boxes for losing focus, and the date boxes and the
// staff box for a left-button release, which opens a dialog and is consumed. Every other event
// goes on to QDialog.
bool TInputF::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == Edit_K_Menjyo_X || watched == Edit_K_Futan_X)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Not when another window takes the focus (a message box among them). Said once the focus has
        // moved, not inside the focus change.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto* rate = static_cast<QLineEdit*>(watched);
            if (!RateProblem(rate).isEmpty()) {
                // A click that left the box for a date or staff box says it itself, before its dialog.
                rateToTell_ = rate;
                // The message waits for the event loop, so the focus change ends first.
                // rateToTell_ is a QPointer and becomes null if the box is destroyed before then.
                QTimer::singleShot(0, this, [this] { TellPendingRate(); });
            }
        }
    }
    // The release, not the press, opens the dialog; by then the press has already moved the focus
    // out of any rate box.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Edit_H_Tanto) {
            platform::ui::runGuarded([this] { Edit_H_TantoClick(); });
            return true;
        }
        for (QLineEdit* box : dateBoxes_) {
            if (watched == box) {
                platform::ui::runGuarded([this, box] { Edit_Nen_In_D2Click(box); });
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reads the resident code back from Label_Code; an empty label gives 0, which Btn_OKClick refuses.
int TInputF::ResidentCode() const {
    return Label_Code->text().toInt();
}

// Every line edit, tick, radio, label and the memo is emptied first, so nothing of the previously
// shown resident is left. Only a found header sets Label_Code.
void TInputF::FormShow() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    for (QCheckBox* c : {Check_K_Gendo, ChecK_K_Menjyo, Check_K_Futan})
        c->setChecked(false);
    uncheckAll({R_Btn_K1, R_Btn_K2, R_Btn_K3, R_Btn_K4, R_Btn_S0, R_Btn_S1, R_Btn_Hokan_0, R_Btn_Hokan_1});
    Label_Furigana->clear();
    Label_Code->clear();
    Memo_X->clear();

    // A reading error leaves the load: the form does not open on half its data.
    const store::Files files = dm_.files();
    const store::ResidentHeader h = store::ReadResidentHeader(files, CurrentNameCode);
    if (h.found) {
        Label_Code->setText(QString::number(CurrentNameCode));
        Label_Furigana->setText(h.furigana);
        Edit_Name->setText(h.name);
        Edit_Kaigo_No->setText(h.kaigoNo);
        Edit_Hokensya->setText(h.hokensya);
        Edit_Kaigo_End->setText(h.welEndDate);
    }
    // The care-level names are read on each open; KaigoCode, not the box text, is what
    // CertificateFromForm stores.
    KaigoNames = store::CareLevelNamesByCode(files);
    KaigoCode = store::ResidentCareLevel(files, CurrentNameCode);
    // Looked up by code: a code without its name shows nothing.
    const auto name = KaigoNames.find(KaigoCode);
    Edit_Kaigodo->setText(name == KaigoNames.end() ? QString() : name->second);
    // The sections are enabled only after the load, because each Enable step reads its tick. An
    // unticked section is cleared and disabled.
    LoadCertificate();
    EnableGendoSection();
    EnableMenjyoSection();
    EnableFutanSection();
    Btn_Close->setFocus();
}

// loadedRow_ is reset first, so a resident without a row never keeps the previous one. With no
// row, CertificateExists becomes 0 and the row stays none, and FitsColumns then also checks the
// reading.
void TInputF::LoadCertificate() {
    loadedRow_.reset();
    const std::optional<store::Certificate> row = store::ReadCertificate(dm_.files(), ResidentCode());
    if (!row) {
        CertificateExists = 0;
        return;
    }
    CertificateExists = 1;
    const store::Certificate& c = *row;
    loadedRow_ = c.stored;
    // Sections A and B both show the header's care-insurance number (kaigoNo); only C has its own
    // number (fNo).
    if (c.gendo) {
        Check_K_Gendo->setChecked(true);
        Edit_K_Gendo->setText(c.kaigoNo);
        QRadioButton* const stages[] = {R_Btn_K1, R_Btn_K2, R_Btn_K3, R_Btn_K4};
        // A stage of 0 to 3 checks R_Btn_K1 to R_Btn_K4, so 2 checks R_Btn_K3. A stage that is
        // missing or out of range checks none.
        if (c.dankai && *c.dankai >= 0 && *c.dankai <= 3)
            stages[*c.dankai]->setChecked(true);
        Edit_K_Dan_E_Day->setText(c.dEDay);
    }
    if (c.genmen) {
        ChecK_K_Menjyo->setChecked(true);
        Edit_K_Menjyo->setText(c.kaigoNo);
        // A missing rate shows as "0".
        Edit_K_Menjyo_X->setText(QString::number(c.gWariai.value_or(0)));
        Edit_K_Menjyo_D1->setText(c.gSDay);
        Edit_K_Menjyo_D2->setText(c.gEDay);
    }
    if (c.fGenmen) {
        Check_K_Futan->setChecked(true);
        Edit_K_Futan->setText(c.fNo);
        Edit_K_Futan_X->setText(QString::number(c.fWariai.value_or(0)));
        Edit_K_Futan_D1->setText(c.fSDay);
        Edit_K_Futan_D2->setText(c.fEDay);
    }
    if (c.hogo)
        (*c.hogo == 1 ? R_Btn_S1 : R_Btn_S0)->setChecked(true);
    Edit_Iryo->setText(c.iryouEDay);
    Edit_Iryo_Gendo->setText(c.iGEDay);
    Edit_syogai->setText(c.sEDay);
    // A missing hokan or 0 checks Hokan_0 and 1 checks Hokan_1; any other value checks neither.
    if (c.hokan.value_or(0) == 0)
        R_Btn_Hokan_0->setChecked(true);
    else if (*c.hokan == 1)
        R_Btn_Hokan_1->setChecked(true);
    Edit_H_Kaesu->setText(c.henkyaku);
    Edit_H_Tanto->setText(c.tantoName);
    StaffName = c.tantoName;
    // Keeping the stored code lets a save without a new staff choice store the same staff; a
    // missing code becomes 0.
    StaffCode = c.tantou.value_or(0);
    // Stored with a line break after every line; shown without the last one, so that saving again
    // stores the same text.
    QString memo = c.memo;
    // For example, a stored "a\r\nb\r\n" is shown as "a\r\nb", and CertificateFromForm adds the
    // final break back.
    if (memo.endsWith("\r\n"))
        memo.chop(2);
    platform::ui::setMemoStoredText(Memo_X, memo);
}

// Unticking clears A's number, date and stage, so ticking again starts empty. Disabling
// Panel_Kaigo also disables the radios inside it.
void TInputF::EnableGendoSection() {
    const bool on = Check_K_Gendo->isChecked();
    if (!on) {
        Edit_K_Gendo->clear();
        Edit_K_Dan_E_Day->clear();
        uncheckAll({R_Btn_K1, R_Btn_K2, R_Btn_K3, R_Btn_K4});
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Label_A1, Edit_K_Gendo, Btn_K_Gendo, R_Btn_K1, R_Btn_K2,
                                                      R_Btn_K3, R_Btn_K4, Panel_Kaigo, Edit_K_Dan_E_Day,
                                                      Btn_Dankai, Label_D})
        w->setEnabled(on);
}

// The hidden Label_B2 and Edit_K_Menjyo_D1 are switched along with the rest; all four of B's boxes
// are cleared when unticked.
void TInputF::EnableMenjyoSection() {
    const bool on = ChecK_K_Menjyo->isChecked();
    if (!on)
        for (QLineEdit* e : {Edit_K_Menjyo, Edit_K_Menjyo_X, Edit_K_Menjyo_D1, Edit_K_Menjyo_D2})
            e->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Label_B1, Label_B2, Label_B3, Label_B4, Label_B5,
                                                      Edit_K_Menjyo, Edit_K_Menjyo_X, Edit_K_Menjyo_D1,
                                                      Edit_K_Menjyo_D2, Btn_K_Menjyo, Btn_Menjyo_Gen})
        w->setEnabled(on);
}

// Like B, but C has no copy button, since its number is typed rather than taken from the header.
void TInputF::EnableFutanSection() {
    const bool on = Check_K_Futan->isChecked();
    if (!on)
        for (QLineEdit* e : {Edit_K_Futan, Edit_K_Futan_X, Edit_K_Futan_D1, Edit_K_Futan_D2})
            e->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{Label_C1, Label_C2, Label_C3, Label_C4, Label_C5,
                                                      Edit_K_Futan, Edit_K_Futan_X, Edit_K_Futan_D1,
                                                      Edit_K_Futan_D2, Btn_Fuku_Keigen})
        w->setEnabled(on);
}

// Runs on clicked, after the tick has already changed, so the Enable step sees the new state.
void TInputF::Check_K_GendoClick() {
    EnableGendoSection();
}

void TInputF::ChecK_K_MenjyoClick() {
    EnableMenjyoSection();
}

void TInputF::Check_K_FutanClick() {
    EnableFutanSection();
}

// Picks a date for the clicked box. The flag passed to Pick is true only for the return-date box.
void TInputF::Edit_Nen_In_D2Click(QLineEdit* box) {
    // A rate out of range is said first, and no dialog opens over its message.
    if (!RatesInRange())
        return;
    // Cancelling the dialog empties the box.
    box->setText(TNengoF::Pick(box == Edit_H_Kaesu));
}

// The code from Choose goes into StaffCode, and the box shows the name looked up from that code.
// CertificateFromForm stores the code only while this box has text.
void TInputF::Edit_H_TantoClick() {
    if (!RatesInRange())
        return;
    const int code = TTantouF::Choose();
    StaffCode = code;
    Edit_H_Tanto->setText(store::StaffNameOf(dm_.files(), code));
}

void TInputF::RateEntered(QLineEdit* rate) {
    // An empty box is no value; rates are hundredths.
    const std::optional<int> v = rateOf(rate);
    // For example, "150" followed by Enter empties the box, while "100" and an empty box are left
    // as they are.
    if (v && *v > 100)
        rate->clear();
}

// An unticked section or an empty box is no problem here; MissingInput reports empty boxes. For
// example, "101" gets the message, and so does "99999999999", because it does not fit an int and
// rateOf gives none.
QString TInputF::RateProblem(const QLineEdit* rate) const {
    const bool menjyo = rate == Edit_K_Menjyo_X;
    if (!(menjyo ? ChecK_K_Menjyo : Check_K_Futan)->isChecked() || rate->text().isEmpty())
        return {};
    if (const std::optional<int> v = rateOf(rate); v && *v <= 100)
        return {};
    return QString("「%1」の減額割合は、0から100までの数で入力してください。")
        .arg((menjyo ? Label_B1 : Label_C1)->text().trimmed());
}

// rateToTell_ is cleared before anything else, so a pending message is shown once at most. The
// rate is checked again, since the box may have been corrected meanwhile, and a hidden form says
// nothing.
void TInputF::TellPendingRate() {
    QLineEdit* rate = rateToTell_;
    rateToTell_ = nullptr;
    if (!rate || !isVisible())
        return;
    if (const QString problem = RateProblem(rate); !problem.isEmpty())
        platform::ui::showMessage(problem);
}

// Checks B before C and stops at the first problem, so only one message is shown and that box gets
// the focus with its text selected.
bool TInputF::RatesInRange() {
    rateToTell_ = nullptr; // said here, if still so: never a second time from leaving the box
    for (QLineEdit* rate : {Edit_K_Menjyo_X, Edit_K_Futan_X}) {
        if (const QString problem = RateProblem(rate); !problem.isEmpty()) {
            platform::ui::showMessage(problem);
            rate->setFocus();
            rate->selectAll();
            return false;
        }
    }
    return true;
}

void TInputF::Edit_K_Menjyo_XKeyPress() {
    RateEntered(Edit_K_Menjyo_X);
}

void TInputF::Edit_K_Futan_XKeyPress() {
    RateEntered(Edit_K_Futan_X);
}

// Copies the header's care-insurance number into A's number box.
void TInputF::Btn_K_GendoClick() {
    Edit_K_Gendo->setText(Edit_Kaigo_No->text());
}

void TInputF::Btn_K_MenjyoClick() {
    Edit_K_Menjyo->setText(Edit_Kaigo_No->text());
}

void TInputF::Btn_DankaiClick() {
    Edit_K_Dan_E_Day->clear();
}

void TInputF::Btn_Menjyo_GenClick() {
    Edit_K_Menjyo_D1->clear();
    Edit_K_Menjyo_D2->clear();
}

void TInputF::Btn_Fuku_KeigenClick() {
    Edit_K_Futan_D1->clear();
    Edit_K_Futan_D2->clear();
}

void TInputF::Btn_C_KoukiClick() {
    Edit_Iryo->clear();
}

void TInputF::Btn_C_Kouki_GenClick() {
    Edit_Iryo_Gendo->clear();
}

void TInputF::Btn_C_SyougaiClick() {
    Edit_syogai->clear();
}

// Clears the return date and the staff name together. StaffCode is left as it was but is not
// stored while the staff box is empty.
void TInputF::Btn_TantoClick() {
    Edit_H_Kaesu->clear();
    Edit_H_Tanto->clear();
}

QStringList TInputF::MissingInput(QWidget*& first) const {
    // Every ticked section must be complete, not only the first; each incomplete one is named with
    // what it lacks, top to bottom.
    struct Section {
        const QCheckBox* tick;
        const QLabel* title;
        std::vector<std::pair<QLineEdit*, const char*>> boxes;
        bool stage; // one of the four stages must be checked
    };
    const Section sections[] = {
        {Check_K_Gendo, Label_A1, {{Edit_K_Gendo, "番号"}, {Edit_K_Dan_E_Day, "有効期限"}}, true},
        {ChecK_K_Menjyo,
         Label_B1,
         {{Edit_K_Menjyo, "番号"}, {Edit_K_Menjyo_X, "減額割合"}, {Edit_K_Menjyo_D2, "有効期限"}},
         false},
        {Check_K_Futan,
         Label_C1,
         {{Edit_K_Futan, "番号"}, {Edit_K_Futan_X, "減額割合"}, {Edit_K_Futan_D2, "有効期限"}},
         false},
    };
    // Worked out once; only section A requires a stage.
    const bool staged = R_Btn_K1->isChecked() || R_Btn_K2->isChecked() || R_Btn_K3->isChecked() ||
                        R_Btn_K4->isChecked();
    QStringList lines;
    first = nullptr;
    // For example, A ticked with its number empty and no stage, and B ticked with an empty rate,
    // give three lines, and first is Edit_K_Gendo. The stage line is added even when A's boxes are
    // all filled, and first is only ever a box, never a radio.
    for (const Section& s : sections) {
        if (!s.tick->isChecked())
            continue;
        const QString title = s.title->text().trimmed();
        QStringList missing;
        for (const auto& [box, what] : s.boxes) {
            if (!box->text().isEmpty())
                continue;
            missing << QString::fromUtf8(what);
            if (!first)
                first = box;
        }
        // The missing items are joined with ・, so a missing number and date read "番号・有効期限".
        if (!missing.isEmpty())
            lines << QString("「%1」の%2を入力してください。").arg(title, missing.join(u'・'));
        if (s.stage && !staged)
            lines << QString("「%1」の段階をチェックしてください").arg(title);
    }
    return lines;
}

// Only whether anything is missing matters here; the box that FocusMissingInput would focus is
// dropped.
bool TInputF::ValidateCertificate() const {
    QWidget* first = nullptr;
    return MissingInput(first).isEmpty();
}

void TInputF::FocusMissingInput() {
    // The focus on the first empty box of the topmost incomplete section, and every section's lack
    // said at once.
    QWidget* first = nullptr;
    const QStringList lines = MissingInput(first);
    if (first)
        first->setFocus();
    if (!lines.isEmpty())
        platform::ui::showMessage(lines.join(u'\n'));
}

// The reading is checked only before the first save, while CertificateExists is 0. The limit is
// shown as tooLong->bytes halved for full-width characters, so 40 bytes reads as 20 full-width or
// 40 half-width.
bool TInputF::FitsColumns() const {
    // The reading is stored with the first save only, and corrected in Tolvek, not here.
    if (CertificateExists == 0) {
        if (const auto tooLong = store::FirstOverlong(
                dm_.files().name, {{"フリガナ", "HOKENDATA", "X_NAME_FURI", Label_Furigana->text()}})) {
            platform::ui::showMessage(QString("フリガナが長すぎます（全角%1文字、半角%2文字まで）。Tolvekの利用者基本情報で"
                                              "フリガナを短くしてから保存してください。")
                                          .arg(tooLong->bytes / 2)
                                          .arg(tooLong->bytes));
            return false;
        }
    }
    // What is stored: a certificate's texts only while its box is ticked.
    std::vector<store::TypedText> texts = {
        {"介護保険の有効期限", "HOKENDATA", "X_KAIGO_END", Edit_Kaigo_End->text()}};
    if (Check_K_Gendo->isChecked())
        texts.push_back({"介護保険特定負担限度額認定書の有効期限", "HOKENDATA", "X_K_D_E_DAY", Edit_K_Dan_E_Day->text()});
    if (Check_K_Futan->isChecked())
        texts.push_back({"社会福祉法人等利用者負担軽減確認証の番号", "HOKENDATA", "X_K_F_NO", Edit_K_Futan->text()});
    return forms::TextsFitColumns(dm_.files().name, texts);
}

// Builds the certificate to store from the widgets. An unticked section leaves its fields at their
// defaults; the care level comes from KaigoCode, not from the box.
store::Certificate TInputF::CertificateFromForm() const {
    store::Certificate c;
    c.nameCode = ResidentCode();
    c.nameData = Edit_Name->text();
    c.nameFuri = Label_Furigana->text();
    c.kaigoNo = Edit_Kaigo_No->text();
    c.kaigoEnd = Edit_Kaigo_End->text();
    c.kaigodo = KaigoCode;

    c.gendo = Check_K_Gendo->isChecked();
    if (c.gendo) {
        const QRadioButton* const stages[] = {R_Btn_K1, R_Btn_K2, R_Btn_K3, R_Btn_K4};
        // With the exclusive group, at most one stage is checked; if none is, dankai stays unset.
        for (int i = 0; i < 4; ++i)
            if (stages[i]->isChecked())
                c.dankai = i;
        c.dEDay = Edit_K_Dan_E_Day->text();
    }
    c.genmen = ChecK_K_Menjyo->isChecked();
    if (c.genmen) {
        // An empty rate is stored as none; MissingInput stops a save with an empty rate in a
        // ticked section before it gets here.
        c.gWariai = rateOf(Edit_K_Menjyo_X);
        c.gSDay = Edit_K_Menjyo_D1->text();
        c.gEDay = Edit_K_Menjyo_D2->text();
    }
    c.fGenmen = Check_K_Futan->isChecked();
    if (c.fGenmen) {
        c.fNo = Edit_K_Futan->text();
        c.fWariai = rateOf(Edit_K_Futan_X);
        c.fSDay = Edit_K_Futan_D1->text();
        c.fEDay = Edit_K_Futan_D2->text();
    }
    // Neither button checked is stored as 0, the same as S0.
    c.hogo = R_Btn_S1->isChecked() ? 1 : 0;
    c.iryouEDay = Edit_Iryo->text();
    c.iGEDay = Edit_Iryo_Gendo->text();
    c.sEDay = Edit_syogai->text();
    c.hokan = R_Btn_Hokan_0->isChecked() ? 0 : 1;
    c.henkyaku = Edit_H_Kaesu->text();
    // The staff code and name are stored only while a name is shown, so a cleared staff box stores
    // no staff.
    if (!Edit_H_Tanto->text().isEmpty()) {
        c.tantou = StaffCode;
        c.tantoName = Edit_H_Tanto->text();
    }
    const QString memo = platform::ui::memoLinesJoined(Memo_X);
    // A memo gets a single final line break unless it is empty: "a\r\nb" becomes "a\r\nb\r\n", and
    // "" stays "".
    c.memo = memo.isEmpty() || memo.endsWith("\r\n") ? memo : memo + "\r\n";
    return c;
}

// The certificate is built once, and the store is given the row as loaded to compare against.
// accept() closes the form as done.
void TInputF::SaveCertificate() {
    const store::Certificate c = CertificateFromForm();
    // Closed only once stored; a failed save keeps the form open with everything typed.
    // A resident deleted meanwhile, or a certificate stored or changed meanwhile by another
    // workstation, is said by the store; nothing is written and the form keeps what was typed.
    if (platform::ui::guardedWrite(dm_.IBTr1, [&] { store::SaveCertificate(dm_.files(), c, loadedRow_); }))
        accept();
}

// Each check returns with the form open and everything typed kept; only SaveCertificate can close
// it.
void TInputF::Btn_OKClick() {
    platform::ui::startSave();
    // A resident deleted since it was chosen has no code here: never a certificate of nobody.
    if (ResidentCode() <= 0) {
        platform::ui::showMessage("利用者が見つかりません。画面を閉じて、利用者を選び直してください。");
        return;
    }
    // The rate first: a rate message waiting from leaving the box is said here, once.
    if (!RatesInRange())
        return;
    if (!ValidateCertificate()) {
        FocusMissingInput();
        return;
    }
    if (!FitsColumns())
        return;
    SaveCertificate();
}

// With no record, the form says so and still closes with accept(). Otherwise the removal runs as a
// guarded write, and the form closes only when it succeeds.
void TInputF::Button1Click() {
    platform::ui::startSave();
    const int code = ResidentCode();
    if (!store::CertificateRecordExists(dm_.files(), code)) {
        platform::ui::showMessage("未登録です");
        accept();
        return;
    }
    if (platform::ui::guardedWrite(dm_.IBTr1, [&] { store::RemoveRegistration(dm_.files(), code); }))
        accept();
}

// Closes without writing anything.
void TInputF::Btn_CloseClick() {
    reject();
}

} // namespace quenbar
