/*
 * Builds Dravol's maintenance menu: a title, a close button and three raised panels, each filled
 * from the top by the Column helper with bold group labels and fixed-size buttons. The constructor
 * records itself in the global MainF and wires each built button to its handler through guarded.
 * Before the menu is shown, it runs the store fixes on the NAME file. Each handler creates its
 * screen with the menu as owner and passes it to OpenScreen for a modal run. Some handlers first
 * call PickResident, which clears CurrentNameCode and lets the resident picker set it.
 */
#include "maintenance/TMainF.h"

#include "forms/TName_GF.h"
#include "forms/TYukouChangeF.h"
#include "forms/TYuukouKigen_F.h"
#include "maintenance/Globals.h"
#include "maintenance/TCase_DellF.h"
#include "maintenance/TCase_Name_Cxx.h"
#include "maintenance/TCase_TeikeiF.h"
#include "maintenance/TCyuui_TeiseiF.h"
#include "maintenance/TDM1.h"
#include "maintenance/TDell_Form.h"
#include "maintenance/TDoctorF.h"
#include "maintenance/TGest_Dell.h"
#include "maintenance/TGest_Group.h"
#include "maintenance/TGroup_Name.h"
#include "maintenance/TKManF.h"
#include "maintenance/TManeger_Mente.h"
#include "maintenance/TMasterMenteF.h"
#include "forms/TNaiyo_TeiseF.h"
#include "maintenance/TPass_Mente_F.h"
#include "maintenance/TReaderF.h"
#include "maintenance/TTeikei_Mente_F.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Residents.h"

#include <QShowEvent>

namespace dravol {

// Set by the constructor and cleared by the destructor only while it still points at that menu, so
// destroying an older menu never clears the pointer to a newer one.
TMainF* MainF = nullptr;

namespace {
// A button 185 wide starting at x 10 in a 205-wide panel leaves 10 px on each side.
constexpr int ButtonWidth = 185;
constexpr int ButtonHeight = 41;
constexpr int ColumnWidth = 205;

// Fills one column from the top: group labels and buttons one under the other.
class Column {
public:
    explicit Column(QFrame* frame) : frame_(frame) {}

    QLabel* label(const char* name, const QString& text, const QColor& colour = QColor()) {
        // A 6-px gap goes before every label except one at the very top: in the left column the
        // first label sits at 8, after it and four buttons y_ is 204, so 基本項目 lands at 210.
        y_ += y_ > 8 ? 6 : 0;
        auto* l = platform::ui::placed(new QLabel(text, frame_), name, 10, y_, ButtonWidth, 22);
        QFont f = l->font();
        f.setBold(true);
        f.setPixelSize(14);
        l->setFont(f);
        if (colour.isValid())
            platform::ui::setTextColour(l, colour);
        // Advances past the 22-px label plus 2 px.
        y_ += 24;
        return l;
    }
    // A button without a caption stands disabled.
    QPushButton* button(const char* name, const QString& caption = QString()) {
        auto* b = platform::ui::pushButton(frame_, name, caption, 10, y_, ButtonWidth, ButtonHeight);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        if (caption.isEmpty())
            b->setEnabled(false);
        // Each button takes 41 px plus a 2-px gap, 43 px in all.
        y_ += ButtonHeight + 2;
        return b;
    }

private:
    QFrame* frame_;
    int y_ = 8;
};
} // namespace

TMainF::TMainF(TDM1& dm, QWidget* parent) : QWidget(parent), dm_(dm) {
    MainF = this;
    setObjectName("MainF");
    setWindowTitle("介護記録メンテナンス");
    setFixedSize(800, 600);
    // No system menu: the form's own button closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = platform::ui::placed(new QLabel("介護記録メンテナンス", this), "Label1", 20, 14, 400, 40);
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(27);
    Label1->setFont(titleFont);
    Btn_close = platform::ui::pushButton(this, "Btn_close", "閉　じ　る", 660, 14, 120, 40);
    QFont bold = Btn_close->font();
    bold.setBold(true);
    Btn_close->setFont(bold);

    Panel1 = platform::ui::raisedPanel(this, "Panel1", 16, 70, ColumnWidth, 474);
    Panel2 = platform::ui::raisedPanel(this, "Panel2", 298, 70, ColumnWidth, 474);
    Panel3 = platform::ui::raisedPanel(this, "Panel3", 579, 70, ColumnWidth, 474);

    // The three columns end at y 436, 462 and 449 inside panels 474 high; one more button in the
    // middle column would end at 503, past the panel's bottom edge.
    Column left(Panel1);
    Label6 = left.label("Label6", "データ訂正処理");
    Btn_Naiyo_CX = left.button("Btn_Naiyo_CX", "介護記録の訂正");
    Btn_NAME_CX = left.button("Btn_NAME_CX", "介護記録利用者名の訂正");
    Btn_Ryuui = left.button("Btn_Ryuui", "留意事項の訂正・削除");
    Btn_Case_Dell = left.button("Btn_Case_Dell", "介護記録の削除");
    Label2 = left.label("Label2", "基本項目");
    Btn_Gest_Group = left.button("Btn_Gest_Group", "利用者のグループ分け");
    Btn_Gest_Dell = left.button("Btn_Gest_Dell", "利用者の非表示・削除");
    Label8 = left.label("Label8", "介護保険の有効期限");
    Btn_Yuukou = left.button("Btn_Yuukou", "有効期限の確認");
    Btn_Yuukou_Chenge = left.button("Btn_Yuukou_Chenge", "有効期限の訂正");

    Column middle(Panel2);
    Label3 = middle.label("Label3", "マスターファイルの処理", QColor(0, 0, 128));
    Btn_Group_Name = middle.button("Btn_Group_Name", "グループ名");
    Btn_Redar = middle.button("Btn_Redar", "リーダー・責任者名変更");
    Btn_Staff_Mente = middle.button("Btn_Staff_Mente", "職員の追加・削除");
    Btn_Maneger_Mente = middle.button("Btn_Maneger_Mente", "責任者の追加・削除");
    Btn_Ishi = middle.button("Btn_Ishi", "医師情報の追加訂正");
    Btn_K_Man = middle.button("Btn_K_Man", "ケアマネの追加訂正");
    // These four, like Btn_Kurashi, Btn_BakUp, Button13 and Button11, get no caption and no entry
    // in the table below, so they stay disabled.
    Btn_Kurashi_sel = middle.button("Btn_Kurashi_sel");
    Button9 = middle.button("Button9");
    Button10 = middle.button("Button10");
    Button3 = middle.button("Button3");

    Column right(Panel3);
    Label5 = right.label("Label5", "重要マスターファイルの処理", platform::ui::colors::Red);
    Btn_Master_File = right.button("Btn_Master_File", "マスターファイル");
    Btn_Teikei_Bunn = right.button("Btn_Teikei_Bunn", "定型文のメンテナンス");
    Btn_Pass = right.button("Btn_Pass", "パスワードの設定");
    Btn_Teikei = right.button("Btn_Teikei", "介護記録定型文作成");
    Btn_Kurashi = right.button("Btn_Kurashi");
    Label4 = right.label("Label4", "重要処理・・注意！！", platform::ui::colors::Red);
    Btn_Gest_FULL_Dell = right.button("Btn_Gest_FULL_Dell", "利用者の完全削除");
    Btn_BakUp = right.button("Btn_BakUp");
    Button13 = right.button("Button13");
    Button11 = right.button("Button11");

    Label7 = platform::ui::placed(new QLabel("２００９年２月１５日　版", this), "Label7", 600, 566, 185, 20);
    QFont smallBold = Label7->font();
    smallBold.setBold(true);
    smallBold.setPixelSize(11);
    Label7->setFont(smallBold);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Each menu button and its handler. A screen that is not built yet keeps its button disabled:
    // when it is, set its `built` to true and open it in the handler below.
    struct MenuEntry {
        QPushButton* button;
        void (TMainF::*handler)();
        bool built;
    };
    // Every listed entry is built, so the loop enables all nineteen; buttons left out of the table
    // are never connected.
    const MenuEntry entries[] = {
        // データ訂正処理
        {Btn_Naiyo_CX, &TMainF::Btn_Naiyo_CXClick, true},
        {Btn_NAME_CX, &TMainF::Btn_NAME_CXClick, true},
        {Btn_Ryuui, &TMainF::Btn_RyuuiClick, true},
        {Btn_Case_Dell, &TMainF::Btn_Case_DellClick, true},
        // 基本項目
        {Btn_Gest_Group, &TMainF::Btn_Gest_GroupClick, true},
        {Btn_Gest_Dell, &TMainF::Btn_Gest_DellClick, true},
        // 介護保険の有効期限
        {Btn_Yuukou, &TMainF::Btn_YuukouClick, true},
        {Btn_Yuukou_Chenge, &TMainF::Btn_Yuukou_ChengeClick, true},
        // マスターファイルの処理
        {Btn_Group_Name, &TMainF::Btn_Group_NameClick, true},
        {Btn_Redar, &TMainF::Btn_RedarClick, true},
        {Btn_Staff_Mente, &TMainF::Btn_Staff_MenteClick, true},
        {Btn_Maneger_Mente, &TMainF::Btn_Maneger_MenteClick, true},
        {Btn_Ishi, &TMainF::Btn_IshiClick, true},
        {Btn_K_Man, &TMainF::Btn_K_ManClick, true},
        // 重要マスターファイルの処理
        {Btn_Master_File, &TMainF::Btn_Master_FileClick, true},
        {Btn_Teikei_Bunn, &TMainF::Btn_Teikei_BunnClick, true},
        {Btn_Pass, &TMainF::Btn_PassClick, true},
        {Btn_Teikei, &TMainF::Btn_TeikeiClick, true},
        // 重要処理
        {Btn_Gest_FULL_Dell, &TMainF::Btn_Gest_FULL_DellClick, true},
    };
    using platform::ui::guarded;
    for (const MenuEntry& e : entries) {
        // The handler's member pointer is copied into the lambda, so each connection calls its own
        // handler on this menu; guarded wraps every call.
        connect(e.button, &QPushButton::clicked, this, guarded([this, h = e.handler] { (this->*h)(); }));
        // Buttons with a caption are already enabled, so a false built is what disables one.
        e.button->setEnabled(e.built);
    }
    connect(Btn_close, &QPushButton::clicked, this, guarded([this] { Btn_closeClick(); }));
    // Files that Tolvek has never opened lack NAME's admission columns, which the screens read.
    platform::ui::runGuarded([this] {
        store::EnsureNameColumns(dm_.files().name);
        store::ConvertFullWidthReadings(dm_.files().name);
    });
}

TMainF::~TMainF() {
    if (MainF == this)
        MainF = nullptr;
}

void TMainF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show the program requests runs FormShow, so focus returns to the close button on
    // opening, not on every restore.
    if (!event->spontaneous())
        platform::ui::runGuarded([this] { FormShow(); });
}

void TMainF::FormShow() {
    Btn_close->setFocus();
}

void TMainF::Btn_closeClick() {
    close();
}

void TMainF::OpenScreen(QWidget* form) {
    platform::ui::showModal(form, this);
}

bool TMainF::PickResident() {
    // Cleared first so a picker closed without a choice leaves 0 and the result is false; with no
    // Name_GF nothing runs and the result is false.
    CurrentNameCode = 0;
    if (Name_GF)
        platform::ui::showModalKeep(Name_GF);
    return CurrentNameCode > 0;
}

// The screens, one handler per button. Each creates its screen with the menu as owner:
// OpenScreen(new TScreen(dm_, this)).

void TMainF::Btn_Naiyo_CXClick() {
    // This screen takes the file set from dm_.files() rather than the TDM1 itself.
    OpenScreen(new forms::TNaiyo_TeiseF(dm_.files(), this));
}

void TMainF::Btn_NAME_CXClick() {
    OpenScreen(new TCase_Name_Cxx(dm_, this));
}

void TMainF::Btn_RyuuiClick() {
    OpenScreen(new TCyuui_TeiseiF(dm_, this));
}

void TMainF::Btn_Case_DellClick() {
    // A resident must be chosen first; cancelling the picker opens nothing.
    if (!PickResident())
        return;
    OpenScreen(new TCase_DellF(dm_, this));
}

void TMainF::Btn_Gest_GroupClick() {
    OpenScreen(new TGest_Group(dm_, this));
}

void TMainF::Btn_Gest_DellClick() {
    OpenScreen(new TGest_Dell(dm_, this));
}

void TMainF::Btn_YuukouClick() {
    // Unlike Btn_Yuukou_ChengeClick it does not pick a resident, so it gets CurrentNameCode as the
    // last pick left it.
    OpenScreen(new forms::TYuukouKigen_F(dm_.files(), CurrentNameCode, forms::TYuukouKigen_F::Variant::Dravol,
                                         this));
}

void TMainF::Btn_Yuukou_ChengeClick() {
    if (!PickResident())
        return;
    OpenScreen(
        new forms::TYukouChangeF(dm_.files(), CurrentNameCode, forms::TYukouChangeF::Variant::Dravol, this));
}

void TMainF::Btn_Group_NameClick() {
    OpenScreen(new TGroup_Name(dm_, this));
}

void TMainF::Btn_RedarClick() {
    OpenScreen(new TReaderF(dm_, this));
}

void TMainF::Btn_Staff_MenteClick() {
    // Read by TManeger_Mente when it loads its list and titles, so it is set before the screen
    // opens: 0 for staff here, 1 for managers below.
    ManagerMode = 0;
    OpenScreen(new TManeger_Mente(dm_, this));
}

void TMainF::Btn_Maneger_MenteClick() {
    ManagerMode = 1;
    OpenScreen(new TManeger_Mente(dm_, this));
}

void TMainF::Btn_IshiClick() {
    OpenScreen(new TDoctorF(dm_, this));
}

void TMainF::Btn_K_ManClick() {
    OpenScreen(new TKManF(dm_, this));
}

void TMainF::Btn_Master_FileClick() {
    OpenScreen(new TMasterMenteF(dm_, this));
}

void TMainF::Btn_Teikei_BunnClick() {
    OpenScreen(new TTeikei_Mente_F(dm_, this));
}

void TMainF::Btn_PassClick() {
    OpenScreen(new TPass_Mente_F(dm_, this));
}

void TMainF::Btn_TeikeiClick() {
    OpenScreen(new TCase_TeikeiF(dm_, this));
}

void TMainF::Btn_Gest_FULL_DellClick() {
    // Opens the full-removal screen straight away, with no resident pick.
    OpenScreen(new TDell_Form(dm_, this));
}

} // namespace dravol
