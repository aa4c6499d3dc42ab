/*
 * Builds the main window: one button per screen, each click handing the data module dm_ to that
 * screen and showing it modally. Most screens are created for each click. NameF (the resident
 * picker) and NonListF are existing instances shown again with showModalKeep. The constructor
 * registers the form in the global MainF, which the destructor clears. The program's table checks
 * run once at creation through FormCreate and again on every non-spontaneous show through
 * FormShow, which also writes the version label. Screens that need a resident go through
 * PickResident, which resets CurrentNameCode and counts only a positive code as a choice.
 */
#include "insurance/TMainF.h"

#include "forms/TName_GF.h"
#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/THeikinF.h"
#include "insurance/THoken_etcF.h"
#include "insurance/THokensyaF.h"
#include "insurance/TInputF.h"
#include "insurance/TKaigoF.h"
#include "insurance/TNonListF.h"
#include "insurance/TShowF.h"
#include "insurance/TTokuyo_InF.h"
#include "insurance/TY_KigenF.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "platform/version/FileVersion.h"
#include "store/Certificates.h"
#include "store/Residents.h"

#include <QApplication>
#include <QShowEvent>
#include <QStyle>

namespace quenbar {

// Set by the constructor and cleared by the destructor of the registered form.
TMainF* MainF = nullptr;

TMainF::TMainF(TDM1& dm, QWidget* parent) : QWidget(parent), dm_(dm) {
    using platform::ui::placed;
    using platform::ui::pushButton;
    // Registered before FormCreate runs at the end of the constructor.
    MainF = this;
    setObjectName("MainF");
    setWindowTitle("各種保険管理");
    setFixedSize(480, 480);
    // Fixed-size window whose title bar carries the system menu and a minimise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint);

    Image1 = placed(new QLabel(this), "Image1", 16, 12, 40, 40);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(40, 40));
    Label1 = placed(new QLabel("各種保険管理", this), "Label1", 66, 18, 260, 30);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(19);
    Label1->setFont(title);
    platform::ui::setTextColour(Label1, QColor(0, 0, 128));
    Btn_Close = pushButton(this, "Btn_Close", "閉じる", 376, 14, 88, 32);

    QFont large = font();
    large.setBold(true);
    large.setPixelSize(16);
    // Captures large by reference, so every big button gets the same bold 16-pixel font and a 200
    // by 46 size.
    auto bigButton = [&](const char* name, const QString& caption, int x, int y) {
        QPushButton* b = pushButton(this, name, caption, x, y, 200, 46);
        b->setFont(large);
        return b;
    };
    Btn_Input = bigButton("Btn_Input", "表示/入力/訂正", 16, 72);
    Btn_W_Show = bigButton("Btn_W_Show", "全件表示", 16, 126);
    Btn_kaigo = bigButton("Btn_kaigo", "介護保険有効期限", 264, 72);
    Btn_Hoken_Etc = bigButton("Btn_Hoken_Etc", "その他保険関連", 264, 126);
    Btn_Heikin = bigButton("Btn_Heikin", "平均介護度など", 264, 180);

    Label3 = placed(new QLabel("サンプルユーティリティ", this), "Label3", 16, 240, 200, 20);
    Bevel1 = platform::ui::raisedPanel(this, "Bevel1", 16, 262, 210, 164);
    // The frame only surrounds them: the buttons belong to the form, as its tab order does.
    Button1 = pushButton(this, "Button1", "未登録の入所利用者", 26, 272, 190, 34);
    Btn_Hoken_Sya = pushButton(this, "Btn_Hoken_Sya", "保険者の訂正", 26, 310, 190, 34);
    Btn_K_Yuukou_Old = pushButton(this, "Btn_K_Yuukou_Old", "介護保険有効期限（旧）", 26, 348, 190, 34);
    Btn_In_Day = pushButton(this, "Btn_In_Day", "特養入所日の入力", 26, 386, 190, 34);

    Memo1 = placed(new QPlainTextEdit(this), "Memo1", 244, 262, 220, 130);
    Memo1->setReadOnly(true);
    Memo1->setPlainText("このプログラムは特養入所\n利用者の各種保険を\n表示・管理するものです。\n"
                        "利用者基本情報の訂正は\n「Dravol.exe」にて\n行ってください。");

    Label2 = placed(new QLabel("２００９年２月１５日　版", this), "Label2", 244, 410, 220, 18);
    QFont small = Label2->font();
    small.setBold(true);
    small.setPixelSize(12);
    Label2->setFont(small);
    Label_Ver = placed(new QLabel("Label_Ver", this), "Label_Ver", 244, 434, 220, 18);

    // The tab chain follows this explicit order, not the buttons' placement: Close, W_Show, Input,
    // Heikin, K_Yuukou_Old, kaigo, Hoken_Sya, Memo1, In_Day, Hoken_Etc, Button1.
    setTabOrder(Btn_Close, Btn_W_Show);
    setTabOrder(Btn_W_Show, Btn_Input);
    setTabOrder(Btn_Input, Btn_Heikin);
    setTabOrder(Btn_Heikin, Btn_K_Yuukou_Old);
    setTabOrder(Btn_K_Yuukou_Old, Btn_kaigo);
    setTabOrder(Btn_kaigo, Btn_Hoken_Sya);
    setTabOrder(Btn_Hoken_Sya, Memo1);
    setTabOrder(Memo1, Btn_In_Day);
    setTabOrder(Btn_In_Day, Btn_Hoken_Etc);
    setTabOrder(Btn_Hoken_Etc, Button1);

    // Pairs each button with its member handler so the loop below connects all ten in one place; a
    // new button needs an entry here.
    const std::pair<QPushButton*, void (TMainF::*)()> handlers[] = {
        {Btn_Close, &TMainF::Btn_CloseClick},
        {Btn_Input, &TMainF::Btn_InputClick},
        {Btn_W_Show, &TMainF::Btn_W_ShowClick},
        {Btn_Heikin, &TMainF::Btn_HeikinClick},
        {Btn_kaigo, &TMainF::Btn_kaigoClick},
        {Btn_Hoken_Etc, &TMainF::Btn_Hoken_EtcClick},
        {Btn_Hoken_Sya, &TMainF::Btn_Hoken_SyaClick},
        {Btn_K_Yuukou_Old, &TMainF::Btn_K_Yuukou_OldClick},
        {Btn_In_Day, &TMainF::Btn_In_DayClick},
        {Button1, &TMainF::Button1Click},
    };
    using platform::ui::guarded;
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, guarded([this, h = handler] { (this->*h)(); }));

    // Runs the first table check while the form is still being built, before it is shown.
    platform::ui::runGuarded([this] { FormCreate(); });
}

TMainF::~TMainF() {
    // Clears the global only when it still names this form, so a form registered later is not
    // wiped.
    if (MainF == this)
        MainF = nullptr;
}

void TMainF::FormCreate() {
    // CheckTables runs here and again in FormShow, so on the first start the checks run twice.
    CheckTables();
    // Once per start: files that Tolvek has never opened lack the admission columns that the
    // figures and the admission dates read.
    platform::ui::runGuarded([this] {
        store::EnsureNameColumns(dm_.files().name);
        store::ConvertFullWidthReadings(dm_.files().name);
    });
}

void TMainF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // after minimising; only shows the application triggers rerun FormShow.
    if (!event->spontaneous())
        platform::ui::runGuarded([this] { FormShow(); });
}

void TMainF::FormShow() {
    CheckTables();
    // The label reads "Ver " followed by the file-version text looked up for "Main_F".
    Label_Ver->setText("Ver " + platform::version::GetFileVersionText("Main_F"));
}

void TMainF::CheckTables() {
    // Each step reports its own error and the check goes on, as a later step may still succeed.
    platform::ui::runGuarded([this] {
        // Said once the table is there, not before trying.
        if (store::EnsureCertificateTable(dm_.files()))
            platform::ui::showMessage("テーブルはありませんので作成しました");
    });
    // Runs after the certificate-table step, because the column it ensures belongs to that table.
    EnsureZynColumn();
    platform::ui::runGuarded([this] { store::EnsureReductionStages(dm_.files()); });
}

void TMainF::EnsureZynColumn() {
    platform::ui::runGuarded([this] { store::EnsureRegisteredColumn(dm_.files()); });
}

bool TMainF::PickResident() {
    // Reset first, so a cancelled picker, or no picker at all, reads as "no resident".
    CurrentNameCode = 0;
    // With no NameF instance, the picker is skipped and the method returns false.
    if (NameF)
        platform::ui::showModalKeep(NameF, NameF->placement());
    return CurrentNameCode > 0;
}

void TMainF::Btn_CloseClick() {
    close();
}

void TMainF::Btn_InputClick() {
    const bool picked = PickResident();
    // The flag is cleared on every click, even when no resident was picked.
    CertificateExists = 0;
    if (picked)
        platform::ui::showModal(new TInputF(dm_, this), this, platform::ui::Placement::ScreenCentre);
}

// Each screen is made for one showing with the main form as its owner, and freed when it closes.
void TMainF::Btn_W_ShowClick() {
    // ScreenCentre placement is used here and for most screens; TY_KigenF below is shown with the
    // default placement.
    platform::ui::showModal(new TShowF(dm_, this), this, platform::ui::Placement::ScreenCentre);
}

void TMainF::Btn_HeikinClick() {
    platform::ui::showModal(new THeikinF(dm_, this), this, platform::ui::Placement::ScreenCentre);
}

void TMainF::Btn_kaigoClick() {
    platform::ui::showModal(new TKaigoF(dm_, this), this, platform::ui::Placement::ScreenCentre);
}

void TMainF::Btn_Hoken_EtcClick() {
    platform::ui::showModal(new THoken_etcF(dm_, this), this, platform::ui::Placement::ScreenCentre);
}

void TMainF::Btn_Hoken_SyaClick() {
    // The insurer correction opens only after a resident has been picked.
    if (PickResident())
        platform::ui::showModal(new THokensyaF(dm_, this), this, platform::ui::Placement::ScreenCentre);
}

void TMainF::Btn_K_Yuukou_OldClick() {
    platform::ui::showModal(new TY_KigenF(dm_, this), this);
}

void TMainF::Btn_In_DayClick() {
    platform::ui::showModal(new TTokuyo_InF(dm_, this), this, platform::ui::Placement::ScreenCentre);
}

// The list made at start, shown again each time (it reads its list anew).
void TMainF::Button1Click() {
    // With no NonListF instance, the click does nothing.
    if (NonListF)
        platform::ui::showModalKeep(NonListF, platform::ui::Placement::ScreenCentre);
}

} // namespace quenbar
