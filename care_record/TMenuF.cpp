/*
 * The main menu window builds a fixed 800 by 600 layout: two columns of menu buttons with a drawn
 * picture between them, the date and version, and a staff-level label with a password edit that
 * starts hidden. The constructor lays out every widget, connects the buttons through guarded
 * handlers and calls FormCreate last. FormCreate sets RunMode from the first command-line switch,
 * runs a short start-up counter, fills the labels and prepares the name table. RunMode ("KW" or
 * "QZ") is shared state that the switch, the label click and the password edit change. Forms that
 * need a resident call PickResident first, which relies on the name picker to set CurrentNameCode.
 */
#include "care_record/TMenuF.h"

#include "store/PassTable.h"
#include "store/Residents.h"
#include "care_record/Globals.h"
#include "care_record/TCase_InF.h"
#include "care_record/TCase_OutF.h"
#include "care_record/TCyuuiF.h"
#include "care_record/TDataInF.h"
#include "care_record/TDataM.h"
#include "care_record/THaiseti_Input_F.h"
#include "care_record/THikitugiF.h"
#include "care_record/TKihonF.h"
#include "forms/TName_GF.h"
#include "care_record/TNo_CaseF.h"
#include "care_record/TPassInF.h"
#include "care_record/TRyui_In.h"
#include "care_record/Tspr_F.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "platform/version/FileVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

namespace tolvek {

// Set by the constructor and cleared by the destructor only while it still points at that menu, so
// destroying an older menu never clears a newer one.
TMenuF* MenuF = nullptr;
// Sleep per step of the 100-step start-up loop in FormCreate: 10 ms gives about one second, and
// zero or less skips the sleep.
int TMenuF::ProgressStepMs = 10;

// A click is a left-button release over the label, as with a button.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first. The rect check means a press that is dragged off the label and
    // released outside it emits nothing.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace {
// Draws a 220 by 300 picture. Image1 scales it to its own 220 by 402 because scaledContents is on.
QPixmap MenuPicture() {
    QPixmap pm(220, 300);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, QColor(255, 246, 220));
    g.setColorAt(1, QColor(250, 225, 190));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 120));
    p.drawRoundedRect(QRectF(40, 170, 140, 90), 20, 20);
    p.setBrush(QColor(250, 170, 80));
    p.drawEllipse(QPointF(110, 100), 48, 48);
    return pm;
}

// Every menu button is 250 by 50 with a bold 19-pixel font, so callers give only the name, caption
// and top-left corner.
platform::ui::SpeedButton* MenuButton(QWidget* parent, const char* name, const QString& caption, int x,
                                      int y) {
    auto* b = new platform::ui::SpeedButton(caption, parent);
    b->setObjectName(name);
    QFont f = b->font();
    f.setBold(true);
    f.setPixelSize(19);
    b->setFont(f);
    b->setGeometry(x, y, 250, 50);
    return b;
}
} // namespace

// SQL_PASS and IBSQL use the name database on IBTr1. SQL_C uses the case database on IBTr2.
TMenuF::TMenuF(TDataM& dm, const QStringList& params, QWidget* parent)
    : QWidget(parent), SQL_PASS(&dm.IBDB1_Name, &dm.IBTr1), IBSQL(&dm.IBDB1_Name, &dm.IBTr1),
      SQL_C(&dm.IBDB2_Case, &dm.IBTr2), dm_(dm), params_(params) {
    // Assigned first, so the global is already valid while FormCreate shows the password form
    // during construction.
    MenuF = this;
    setObjectName("MenuF");
    setWindowTitle("介護記録");
    setFixedSize(800, 600);
    // The title bar gets no close, minimise or maximise buttons, so the two close buttons are the
    // only ways out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SQL_PASS.setObjectName("SQL_PASS");
    IBSQL.setObjectName("IBSQL");
    SQL_C.setObjectName("SQL_C");

    auto* top = platform::ui::raisedPanel(this, "Panel1", 0, 0, 800, 72);
    Label1 = new QLabel("介護記録データベース", top);
    Label1->setObjectName("Label1");
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(27);
    Label1->setFont(titleFont);
    Label1->setStyleSheet("color: blue;");
    Label1->setGeometry(24, 16, 360, 40);
    Label_Today = new QLabel(top);
    Label_Today->setObjectName("Label_Today");
    QFont dateFont = Label_Today->font();
    dateFont.setPixelSize(19);
    Label_Today->setFont(dateFont);
    Label_Today->setGeometry(450, 22, 180, 28);
    Btn_Close = new QPushButton("閉　じ　る", top);
    Btn_Close->setObjectName("Btn_Close");
    Btn_Close->setGeometry(660, 16, 120, 40);

    QFont groupFont = font();
    groupFont.setBold(true);
    groupFont.setPixelSize(16);
    Label2 = new QLabel("新規入力関連", this);
    Label2->setObjectName("Label2");
    Label2->setFont(groupFont);
    Label2->setGeometry(24, 88, 250, 24);
    S_Btn_Case_In = MenuButton(this, "S_Btn_Case_In", "介護記録　入力", 24, 118);
    S_Btn_Ryuui_In = MenuButton(this, "S_Btn_Ryuui_In", "留意事項　新規作成", 24, 178);
    S_Btn_Haisetu = MenuButton(this, "S_Btn_Haisetu", "排泄管理　入力・表示", 24, 238);
    S_Btn_No_Case = MenuButton(this, "S_Btn_No_Case", "直近で記録のない利用者", 24, 298);
    // This button sits at y 470, apart from the four above it and level with the close button in
    // the right column.
    S_Btn_Kihon_In = MenuButton(this, "S_Btn_Kihon_In", "利用者基本情報　新規入力", 24, 470);

    Label3 = new QLabel("データ検索関連", this);
    Label3->setObjectName("Label3");
    Label3->setFont(groupFont);
    Label3->setGeometry(526, 88, 250, 24);
    S_Btn_Hikitugi_Show = MenuButton(this, "S_Btn_Hikitugi_Show", "引継ぎ事項　表示", 526, 118);
    S_Btn_Case_Show = MenuButton(this, "S_Btn_Case_Show", "介護記録　　表示", 526, 178);
    S_Btn_Ryuui_Show = MenuButton(this, "S_Btn_Ryuui_Show", "留意事項　  表示", 526, 238);
    S_Btn_Kihon_Show = MenuButton(this, "S_Btn_Kihon_Show", "利用者基本情報　表示", 526, 298);
    S_Btn_Clise = MenuButton(this, "S_Btn_Clise", "閉　じ　る", 526, 470);

    Panel2 = platform::ui::placed(new QFrame(this), "Panel2", 290, 118, 220, 402);
    platform::ui::setBackground(Panel2, platform::ui::colors::Cream);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setPixmap(MenuPicture());
    Image1->setGeometry(0, 0, 220, 402);

    Label4 = new QLabel("２００９年２月１日　版", this);
    Label4->setObjectName("Label4");
    Label4->setGeometry(24, 560, 200, 24);
    Label_User = new ClickLabel("職員用", this);
    Label_User->setObjectName("Label_User");
    QFont userFont = Label_User->font();
    userFont.setBold(true);
    userFont.setPixelSize(16);
    Label_User->setFont(userFont);
    Label_User->setCursor(Qt::PointingHandCursor);
    Label_User->setGeometry(290, 556, 100, 28);
    LabeledEdit_Pass_Label = new QLabel("パスワード", this);
    LabeledEdit_Pass_Label->setObjectName("LabeledEdit_Pass_Label");
    LabeledEdit_Pass_Label->setGeometry(400, 558, 70, 24);
    // The edit is created visible, and FormCreate hides it together with its label.
    LabeledEdit_Pass = platform::ui::passwordEdit(this, "LabeledEdit_Pass", 472, 556, 110, 26);
    Label_Ver = new QLabel(this);
    Label_Ver->setObjectName("Label_Ver");
    Label_Ver->setGeometry(640, 560, 150, 24);

    using platform::ui::guarded;
    connect(S_Btn_Case_In, &QAbstractButton::clicked, this, guarded([this] { S_Btn_Case_InClick(); }));
    connect(S_Btn_Case_Show, &QAbstractButton::clicked, this, guarded([this] { S_Btn_Case_ShowClick(); }));
    connect(S_Btn_Hikitugi_Show, &QAbstractButton::clicked, this,
            guarded([this] { S_Btn_Hikitugi_ShowClick(); }));
    connect(S_Btn_Kihon_Show, &QAbstractButton::clicked, this, guarded([this] { S_Btn_Kihon_ShowClick(); }));
    connect(S_Btn_Kihon_In, &QAbstractButton::clicked, this, guarded([this] { S_Btn_Kihon_InClick(); }));
    connect(S_Btn_Haisetu, &QAbstractButton::clicked, this, guarded([this] { S_Btn_HaisetuClick(); }));
    connect(S_Btn_Ryuui_In, &QAbstractButton::clicked, this, guarded([this] { S_Btn_Ryuui_InClick(); }));
    connect(S_Btn_Ryuui_Show, &QAbstractButton::clicked, this, guarded([this] { S_Btn_Ryuui_ShowClick(); }));
    connect(S_Btn_No_Case, &QAbstractButton::clicked, this, guarded([this] { S_Btn_No_CaseClick(); }));
    connect(S_Btn_Clise, &QAbstractButton::clicked, this, guarded([this] { S_Btn_CliseClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_Close_Click(); }));
    connect(Label_User, &ClickLabel::clicked, this, guarded([this] { Label_UserClick(); }));
    // Enter submits the password, and returning true consumes the key. Any other key returns false
    // and reaches the edit as usual.
    platform::ui::onKeyPress(LabeledEdit_Pass, [this](QKeyEvent* e) {
        if (!platform::ui::isEnterKey(*e))
            return false;
        LabeledEdit_PassEnter();
        return true;
    });

    // Runs only after every widget exists, because it writes the labels and hides the password
    // edit.
    platform::ui::runGuarded([this] { FormCreate(); });
}

TMenuF::~TMenuF() {
    if (MenuF == this)
        MenuF = nullptr;
}

void TMenuF::SetRunModeFromParams() {
    // With no parameters the menu starts at staff level without asking for a password.
    if (params_.isEmpty()) {
        RunMode = "KW";
        return;
    }
    // Only the first three characters of the first parameter are compared, ignoring case, so
    // "/qz1" counts as /QZ.
    const QString sw = params_.first().left(3);
    if (sw.compare("/QZ", Qt::CaseInsensitive) == 0) {
        // The switch names the administrator level; the level is given only with PASS3.
        const QString kind = PassKind;
        PassKind = "PASS3";
        PassResult = 0;
        platform::ui::showModal(new TPassInF(dm_, this), this, platform::ui::Placement::ScreenCentre);
        // PassKind is restored and PassResult reset, so later password forms start from their
        // usual state. Only a result of 1 grants "QZ".
        PassKind = kind;
        RunMode = PassResult == 1 ? "QZ" : "KW";
        PassResult = 0;
    } else if (sw.compare("/GB", Qt::CaseInsensitive) == 0) {
        RunMode = "KW";
    } else {
        // An unknown switch leaves RunMode empty, which is neither level. The label then shows 職員用
        // and the splash gets the non-staff colour.
        RunMode.clear();
    }
}

void TMenuF::FormCreate() {
    // Starts with no resident chosen, the same state PickResident resets to.
    CurrentNameCode = 0;
    SetRunModeFromParams();
    if (spr_F)
        spr_F->SetColor(RunMode == "KW" ? platform::ui::colors::SplashStaff
                                        : platform::ui::colors::SplashOther);
    // StartProgress runs 0 to 99. processEvents lets pending events, such as repaints, run between
    // steps while construction has not returned.
    for (int i = 0; i < 100; ++i) {
        if (ProgressStepMs > 0)
            QThread::msleep(ProgressStepMs);
        StartProgress = i;
        QCoreApplication::processEvents();
    }
    // Records the working directory as it is at start-up, before any form can change it.
    StartDir = QDir::currentPath();
    Label_Today->setText(platform::calendar::today().toString("yyyy/MM/dd"));
    Label_Ver->setText("Ver " + platform::version::GetFileVersionText());
    Label_User->setText(RunMode == "QZ" ? "管理者用" : "職員用");
    SetPassVisible(false);
    // Runs last, after the window is set up, and reads the name table once at each start.
    EnsureNameColumns();
}

void TMenuF::EnsureNameColumns() {
    store::EnsureNameColumns(dm_.files().name);
    // Readings typed in full-width kana before they were converted on storing (on the same read of
    // NAME at start; nothing is written when there are none).
    store::ConvertFullWidthReadings(dm_.files().name);
}

void TMenuF::SetPassVisible(bool visible) {
    LabeledEdit_Pass->setVisible(visible);
    LabeledEdit_Pass_Label->setVisible(visible);
}

// Has three cases. An open password edit is closed. A staff label opens a cleared, focused edit.
// Any other label text drops back to staff level. isVisibleTo checks visibility relative to the
// menu, so the test holds even while the menu itself is hidden.
void TMenuF::Label_UserClick() {
    if (LabeledEdit_Pass->isVisibleTo(this)) {
        SetPassVisible(false);
    } else if (Label_User->text() == "職員用") {
        SetPassVisible(true);
        LabeledEdit_Pass->clear();
        LabeledEdit_Pass->setFocus();
    } else {
        Label_User->setText("職員用");
        SetPassVisible(false);
        RunMode = "KW";
    }
}

void TMenuF::LabeledEdit_PassEnter() {
    // A database error leaves the edit open and the level as it was.
    if (store::PasswordMatches(SQL_PASS, "PASS3", LabeledEdit_Pass->text())) {
        RunMode = "QZ";
        Label_User->setText("責任者用");
    } else {
        // The edit is only opened from the staff label, so a wrong password leaves the level at
        // "KW".
        RunMode = "KW";
        platform::ui::showMessage("パスワードが間違っています");
    }
    // Cleared and hidden in both outcomes, so the typed password never stays on screen.
    LabeledEdit_Pass->clear();
    SetPassVisible(false);
}

// Returns true only if the picker left a code above zero. Without a picker form it returns false
// and nothing opens.
bool TMenuF::PickResident() {
    CurrentNameCode = 0;
    if (Name_GF)
        platform::ui::showModalKeep(Name_GF);
    return CurrentNameCode > 0;
}

void TMenuF::S_Btn_Case_InClick() {
    // Case input opens only when a resident was picked and the input form exists.
    if (PickResident() && Case_InF)
        platform::ui::showModalKeep(Case_InF);
}

void TMenuF::S_Btn_Kihon_InClick() {
    TDataInF::Open(dm_, this, 0);
}

void TMenuF::S_Btn_Case_ShowClick() {
    // The form is built only after a pick, so it can read the chosen CurrentNameCode.
    if (PickResident())
        platform::ui::showModal(new TCase_OutF(dm_, this), this);
}

void TMenuF::S_Btn_Hikitugi_ShowClick() {
    platform::ui::showModal(new THikitugiF(dm_, this), this);
    CurrentNameCode = 0; // the handover's instruction entry sets it
}

void TMenuF::S_Btn_Kihon_ShowClick() {
    // The basic-information view opens only after a resident has been picked.
    if (PickResident())
        platform::ui::showModal(new TKihonF(dm_, this), this);
}

void TMenuF::S_Btn_HaisetuClick() {
    platform::ui::showModal(new THaiseti_Input_F(dm_, this), this);
}

void TMenuF::S_Btn_Ryuui_InClick() {
    if (PickResident())
        platform::ui::showModal(new TRyui_In(dm_, this), this);
}

void TMenuF::S_Btn_Ryuui_ShowClick() {
    platform::ui::showModal(new TCyuuiF(dm_, this), this);
}

void TMenuF::S_Btn_No_CaseClick() {
    platform::ui::showModal(new TNo_CaseF(dm_, this), this);
}

void TMenuF::S_Btn_CliseClick() {
    // Closes the window without closing the queries, unlike Btn_Close_Click.
    close();
}

void TMenuF::Btn_Close_Click() {
    // The password and case queries are closed before the window closes. IBSQL is left as it is.
    SQL_PASS.close();
    SQL_C.close();
    close();
}

} // namespace tolvek
