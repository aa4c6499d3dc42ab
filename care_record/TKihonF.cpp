/*
 * Shows one resident's basic information read-only: the name row, care insurance, services, photo,
 * and eight tabs of living, body, health, care, remarks, family, doctor and care manager details.
 * The resident is the global CurrentNameCode. LoadBasicInfoView clears every field and then runs a
 * fixed chain of readers, each reopening the single query IBSQL for its own select and copying
 * columns into widgets found by object name. The Build functions create those widgets under
 * exactly the names the readers use, so a control whose name differs just stays empty. Closing or
 * cancelling closes the query and sets CurrentNameCode back to 0.
 */
#include "care_record/TKihonF.h"

#include "store/BasicInfoReads.h"
#include "care_record/Globals.h"
#include "care_record/TDataInF.h"
#include "care_record/TDataM.h"
#include "forms/TName_GF.h"
#include "care_record/TPrnKihon.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/Era.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QMouseEvent>
#include <memory>

namespace tolvek {

using platform::ui::label;
using platform::ui::placed;
using platform::ui::raisedPanel;
using platform::ui::setBackground;
using platform::ui::setTextColourAlways;

namespace {

// Height of every one-line view field; tab rows lie 32 pixels apart, leaving 10 between fields.
constexpr int RowHeight = 22;

// Every field of the form is a read-only line edit; ClearBasicInfoView sets read-only again on
// each load.
QLineEdit* ViewEdit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = placed(new QLineEdit(parent), name, x, y, w, RowHeight);
    e->setReadOnly(true);
    return e;
}

QPlainTextEdit* ViewMemo(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* m = placed(new QPlainTextEdit(parent), name, x, y, w, h);
    m->setReadOnly(true);
    return m;
}

// A row of a tab: caption, the master's text and the remark beside it.
void ItemRow(QWidget* tab, const QString& caption, int y, const char* text, const char* remark) {
    // The caption sits 2 pixels below its fields' top so its text lines up with theirs.
    label(tab, caption, 16, y + 2, 80);
    ViewEdit(tab, text, 100, y, 170);
    ViewEdit(tab, remark, 280, y, 250);
}

// Age in full years on today: the new age shows on the birthday itself.
int FullYears(const QDate& birth, const QDate& today) {
    // Year difference, less one when today falls before the birthday in the calendar. For a birth
    // in month 5 on day 10, today in month 5 on day 9 with a year difference of 84 gives 83, and a
    // day later 84. Someone born on 29 February gets the new age on 1 March in other years,
    // because on 28 February the day 28 is still below 29.
    int age = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --age;
    return age;
}

// A relative name, so it is looked for in the current directory when a resident has no usable
// photo.
const QString DefaultPhotoFile = QStringLiteral("photo00.jpg");

} // namespace

TKihonF::TKihonF(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL(&dm.IBDB1_Name, &dm.IBTr1), ResidentDoctorCode(store::NoContactCode),
      ResidentCareManagerCode(store::NoContactCode), dm_(dm) {
    setObjectName("KihonF");
    IBSQL.setObjectName("IBSQL");
    setWindowTitle("利用者基本情報");
    setFixedSize(960, 720);
    // The title bar has no close or system buttons; the window leaves through Btn_Close or through
    // reject, which Escape also reaches.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(QFont("ＭＳ Ｐゴシック"));

    Panel1 = raisedPanel(this, "Panel1", 0, 0, 960, 50);
    Label55 = placed(new QLabel("利用者基本情報", Panel1), "Label55", 16, 10, 300, 30);
    QFont titleFont = Label55->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(20);
    Label55->setFont(titleFont);
    Btn_Select = platform::ui::pushButton(Panel1, "Btn_Select", "他の利用者の選択", 430, 10, 150, 30);
    Btn_Prn = platform::ui::pushButton(Panel1, "Btn_Prn", "印　刷", 590, 10, 110, 30);
    Button1 = platform::ui::pushButton(Panel1, "Button1", "訂　正", 710, 10, 110, 30);
    Btn_Close = platform::ui::pushButton(Panel1, "Btn_Close", "閉　じ　る", 830, 10, 120, 30);

    // The resident area fills the top 322 pixels, above the tab control.
    BuildResidentArea();

    PageControl1 = placed(new QTabWidget(this), "PageControl1", 0, 322, 960, 398);
    PageControl1->setStyleSheet("QTabBar::tab { width: 118px; }");
    // addTab reparents each page into PageControl1, so the dialog's own findChild still reaches
    // the fields built on it by name.
    auto addTab = [this](const char* name, const QString& caption) {
        auto* tab = new QWidget;
        tab->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(tab, caption);
        return tab;
    };
    TabSheet1 = addTab("TabSheet1", "生活状況");
    TabSheet2 = addTab("TabSheet2", "身体状況");
    TabSheet3 = addTab("TabSheet3", "健康状況");
    TabSheet4 = addTab("TabSheet4", "介護の状況");
    TabSheet5 = addTab("TabSheet5", "備　考");
    TabSheet6 = addTab("TabSheet6", "家族情報");
    TabSheet7 = addTab("TabSheet7", "医師情報");
    TabSheet8 = addTab("TabSheet8", "ケアマネ情報");
    // Each tab builder fills the page just created and depends on its TabSheet pointer being set
    // above.
    BuildLivingTab();
    BuildBodyTab();
    BuildHealthTab();
    BuildCareTab();
    BuildRemarksTab();
    BuildFamilyTab();
    BuildDoctorTab();
    BuildCareManagerTab();

    using platform::ui::guarded;
    connect(Btn_Select, &QPushButton::clicked, this, guarded([this] { Btn_SelectClick(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Btn_Prn, &QPushButton::clicked, this, guarded([this] { Btn_PrnClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    // A left click on the name field opens the resident picker (see eventFilter).
    Edit101->installEventFilter(this);

    // FormShow runs when the dialog opens, so the first load reads CurrentNameCode as it stands
    // then, not when the form is built.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

TKihonF::~TKihonF() = default;

void TKihonF::BuildResidentArea() {
    label(this, "名　前", 16, 62, 80);
    Edit101 = ViewEdit(this, "Edit101", 110, 58, 250);
    Edit101->setFixedHeight(30);
    QFont nameFont = Edit101->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(19);
    Edit101->setFont(nameFont);
    // Shows the resident code after each load; "-----" stays only until a load sets it.
    Label_CODE = placed(new QLabel("-----", this), "Label_CODE", 16, 90, 80, 20);
    Edit102 = ViewEdit(this, "Edit102", 110, 92, 250);
    label(this, "性別", 380, 62, 40);
    Edit103 = ViewEdit(this, "Edit103", 420, 60, 80);

    label(this, "生年月日", 16, 124, 90);
    Edit104 = ViewEdit(this, "Edit104", 110, 122, 160);
    label(this, "現在の年齢", 290, 124, 85);
    Edit105 = ViewEdit(this, "Edit105", 380, 122, 50);
    label(this, "歳", 436, 124, 20);
    label(this, "介護保険番号", 16, 152, 90);
    Edit106 = ViewEdit(this, "Edit106", 110, 150, 160);
    label(this, "有効期限", 290, 152, 85);
    Edit107 = ViewEdit(this, "Edit107", 380, 150, 170);
    label(this, "要介護度", 16, 180, 90);
    Edit108 = ViewEdit(this, "Edit108", 110, 178, 160);
    label(this, "保険者", 290, 180, 85);
    Edit109 = ViewEdit(this, "Edit109", 380, 178, 170);
    label(this, "保険種別", 16, 208, 90);
    Edit110 = ViewEdit(this, "Edit110", 110, 206, 160);
    label(this, "年金種別", 290, 208, 85);
    Edit111 = ViewEdit(this, "Edit111", 380, 206, 170);
    label(this, "生活情報", 16, 228, 90);
    label(this, "最終更新日", 16, 244, 90);
    Edit113 = ViewEdit(this, "Edit113", 110, 236, 160);
    label(this, "入所日", 290, 238, 85);
    Edit115 = ViewEdit(this, "Edit115", 380, 236, 170);
    Edit114 = ViewEdit(this, "Edit114", 560, 236, 40);
    Edit114->setVisible(false);

    Panel3 = raisedPanel(this, "Panel3", 16, 268, 540, 44);
    // The panel is disabled, so the four service buttons only show the resident's services and
    // cannot be pressed.
    Panel3->setEnabled(false);
    const char* names[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4"};
    const QString captions[] = {"特養入所", "ショートスティ", "ディサービス", "グループホーム"};
    platform::ui::SpeedButton* buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] =
            placed(new platform::ui::SpeedButton(captions[i], Panel3), names[i], 6 + i * 133, 6, 128, 32);
        // Each button gets its own group index, 1 to 4, and may stand up, so ShowNameRow can set
        // each one down on its own.
        buttons[i]->setGroupIndex(i + 1);
        buttons[i]->setAllowAllUp(true);
    }
    SpeedButton1 = buttons[0];
    SpeedButton2 = buttons[1];
    SpeedButton3 = buttons[2];
    SpeedButton4 = buttons[3];

    Panel2 = raisedPanel(this, "Panel2", 600, 58, 333, 253);
    setBackground(Panel2, platform::ui::colors::SkyBlue);
    // The picture fills Panel2, leaving a 6-pixel sky-blue border.
    Image1 = placed(new platform::ui::PictureView(Panel2), "Image1", 6, 6, 321, 241);
}

void TKihonF::BuildLivingTab() {
    QWidget* t = TabSheet1;
    const QString captions[] = {"移　動", "移　乗", "食　事", "主　食", "副　食", "排　泄", "入　浴"};
    for (int i = 0; i < 7; ++i) {
        // For i = 2 the names are "Edit_A03" for the master's text and "Edit_A13" for the remark,
        // on the row at y = 14 + 2 * 32 = 78.
        const QByteArray text = QByteArray("Edit_A0") + char('1' + i);
        const QByteArray remark = QByteArray("Edit_A1") + char('1' + i);
        ItemRow(t, captions[i], 14 + i * 32, text.constData(), remark.constData());
    }
    label(t, "生活状況", 550, 6, 120);
    ViewMemo(t, "Memo_A01", 550, 26, 390, 150);
    label(t, "生活環境", 550, 182, 120);
    ViewMemo(t, "Memo_A02", 550, 202, 390, 150);
}

void TKihonF::BuildBodyTab() {
    QWidget* t = TabSheet2;
    ItemRow(t, "認知症", 14, "Edit_B01", "Edit_B11");
    label(t, "問題行動", 16, 48, 80);
    ViewEdit(t, "Edit_B02", 100, 46, 430);
    label(t, "認知能力", 16, 80, 80);
    ViewEdit(t, "Edit_B03", 100, 78, 430);
    ItemRow(t, "精神状態", 110, "Edit_B04", "Edit_B14");
    ItemRow(t, "視　力", 142, "Edit_B05", "Edit_B15");
    ItemRow(t, "聴　力", 174, "Edit_B06", "Edit_B16");
    ItemRow(t, "言　語", 206, "Edit_B07", "Edit_B17");
    label(t, "通常血圧", 570, 16, 80);
    ViewEdit(t, "Edit_B21", 660, 14, 160);
    label(t, "通常体温", 570, 48, 80);
    ViewEdit(t, "Edit_B23", 660, 46, 160);
    label(t, "身　長", 570, 80, 80);
    ViewEdit(t, "Edit_B22", 660, 78, 100);
    label(t, "ｃｍ", 766, 80, 40);
    label(t, "体　重", 570, 112, 80);
    ViewEdit(t, "Edit_B24", 660, 110, 100);
    label(t, "Kg", 766, 112, 40);
}

void TKihonF::BuildHealthTab() {
    QWidget* t = TabSheet3;
    ItemRow(t, "感染症", 8, "Edit_C01", "Edit_C11");
    ItemRow(t, "麻　痺", 40, "Edit_C02", "Edit_C12");
    const QString captions[] = {"ｱﾚﾙｷﾞｰ", "便　秘", "皮膚刺激", "睡　眠",
                                "嚥　下", "入れ歯", "辱　瘡",   "口腔保清"};
    for (int i = 0; i < 8; ++i) {
        // Names are zero-padded to two digits: for i = 0 this is "Edit_C03" with remark
        // "Edit_C13", and for i = 7 "Edit_C10" with "Edit_C20", which needs no padding.
        const QByteArray text = QString("Edit_C%1").arg(3 + i, 2, 10, QChar('0')).toLatin1();
        const QByteArray remark = QString("Edit_C%1").arg(13 + i).toLatin1();
        ItemRow(t, captions[i], 72 + i * 32, text.constData(), remark.constData());
    }
    label(t, "現疾患", 550, 4, 120);
    ViewMemo(t, "Memo_C01", 620, 4, 320, 110);
    label(t, "既往症", 550, 122, 120);
    ViewMemo(t, "Memo_C02", 620, 122, 320, 110);
    label(t, "医療の", 550, 240, 60);
    label(t, "状　況", 550, 260, 60);
    ViewMemo(t, "Memo_C03", 620, 240, 320, 110);
}

void TKihonF::BuildCareTab() {
    QWidget* t = TabSheet4;
    label(t, "介護の状況", 16, 6, 200);
    ViewMemo(t, "Memo_D01", 16, 28, 440, 320);
    label(t, "留意事項（最新情報）", 480, 6, 200);
    label(t, "（他に情報がある場合があります）", 680, 6, 260);
    ViewMemo(t, "Memo_D02", 480, 28, 460, 286);
    label(t, "記入日", 480, 324, 60);
    ViewEdit(t, "Edit_D01", 540, 322, 140);
}

void TKihonF::BuildRemarksTab() {
    label(TabSheet5, "備考", 16, 6, 200);
    ViewMemo(TabSheet5, "Memo_F01", 16, 28, 920, 320);
}

void TKihonF::BuildFamilyTab() {
    QWidget* t = TabSheet6;
    label(t, "本人または家族連絡先", 16, 4, 300);
    struct Contact {
        int x;
        const char* caption;
        const char* edits[7]; // name, relationship, postcode, address 1 and 2, telephone, emergency
        const char* memo;
    };
    // The edit names are not in row order: E03 is the relationship and E02 the postcode. Each
    // block's x offsets both its captions and its fields, so family 2 mirrors family 1 at x 486.
    const Contact contacts[] = {
        {16,
         "家族　１",
         {"Edit_E01", "Edit_E03", "Edit_E02", "Edit_E04", "Edit_E05", "Edit_E06", "Edit_E07"},
         "Memo_E01"},
        {486,
         "家族　２",
         {"Edit_E11", "Edit_E13", "Edit_E12", "Edit_E14", "Edit_E15", "Edit_E16", "Edit_E17"},
         "Memo_E02"},
    };
    for (const Contact& c : contacts) {
        // Captions are UTF-8 byte strings and are converted explicitly for the label.
        label(t, QString::fromUtf8(c.caption), c.x, 28, 80);
        ViewEdit(t, c.edits[0], c.x + 80, 26, 200);
        label(t, "続柄", c.x + 290, 28, 40);
        ViewEdit(t, c.edits[1], c.x + 330, 26, 120);
        label(t, "〒", c.x + 60, 60, 20);
        ViewEdit(t, c.edits[2], c.x + 80, 58, 100);
        ViewEdit(t, c.edits[3], c.x + 80, 86, 370);
        ViewEdit(t, c.edits[4], c.x + 80, 114, 370);
        label(t, "電話番号", c.x, 146, 80);
        ViewEdit(t, c.edits[5], c.x + 80, 144, 200);
        label(t, "緊急連絡先", c.x, 176, 80);
        ViewEdit(t, c.edits[6], c.x + 80, 174, 200);
        ViewMemo(t, c.memo, c.x, 206, 450, 140);
    }
}

void TKihonF::BuildDoctorTab() {
    QWidget* t = TabSheet7;
    struct Block {
        int x;
        const char* caption;
        const char* edits[7]; // name, postcode, address 1 and 2, telephone 1 and 2, fax
    };
    // Doctor on the left and hospital on the right share one layout; only the hospital side has a
    // remark memo below it.
    const Block blocks[] = {
        {16, "医師名", {"Edit_G01", "Edit_G02", "Edit_G03", "Edit_G04", "Edit_G05", "Edit_G06", "Edit_G07"}},
        {486, "病院名", {"Edit_G11", "Edit_G12", "Edit_G13", "Edit_G14", "Edit_G15", "Edit_G16", "Edit_G17"}},
    };
    for (const Block& b : blocks) {
        label(t, QString::fromUtf8(b.caption), b.x, 16, 70);
        ViewEdit(t, b.edits[0], b.x + 80, 14, 300);
        label(t, "〒", b.x + 60, 48, 20);
        ViewEdit(t, b.edits[1], b.x + 80, 46, 100);
        ViewEdit(t, b.edits[2], b.x + 80, 74, 370);
        ViewEdit(t, b.edits[3], b.x + 80, 102, 370);
        label(t, "電話　１", b.x, 136, 70);
        ViewEdit(t, b.edits[4], b.x + 80, 134, 200);
        label(t, "電話　２", b.x, 166, 70);
        ViewEdit(t, b.edits[5], b.x + 80, 164, 200);
        label(t, "FAX", b.x, 196, 70);
        ViewEdit(t, b.edits[6], b.x + 80, 194, 200);
    }
    ViewMemo(t, "Memo_G01", 486, 228, 450, 120);
}

void TKihonF::BuildCareManagerTab() {
    QWidget* t = TabSheet8;
    label(t, "事業所名", 16, 16, 70);
    ViewEdit(t, "Edit_H01", 96, 14, 370);
    ViewEdit(t, "Edit_H02", 96, 42, 200);
    label(t, "〒", 76, 76, 20);
    ViewEdit(t, "Edit_H03", 96, 74, 100);
    ViewEdit(t, "Edit_H04", 96, 102, 370);
    ViewEdit(t, "Edit_H05", 96, 130, 370);
    label(t, "電話　１", 16, 164, 70);
    ViewEdit(t, "Edit_H06", 96, 162, 200);
    label(t, "電話　２", 16, 194, 70);
    ViewEdit(t, "Edit_H07", 96, 192, 200);
    label(t, "FAX", 16, 224, 70);
    ViewEdit(t, "Edit_H08", 96, 222, 200);
    ViewMemo(t, "Memo_H01", 486, 14, 450, 334);
}

QLineEdit* TKihonF::edit(const QString& name) const {
    // Searches all descendants, tabs included, by object name and gives null when none matches;
    // ShowFields then tries the name as a memo.
    return findChild<QLineEdit*>(name);
}

QPlainTextEdit* TKihonF::memo(const QString& name) const {
    return findChild<QPlainTextEdit*>(name);
}

bool TKihonF::event(QEvent* event) {
    // Every activation, not only the first, returns to the first tab; the event still goes on to
    // QDialog.
    if (event->type() == QEvent::WindowActivate)
        platform::ui::runGuarded([this] { FormActivate(); });
    return QDialog::event(event);
}

bool TKihonF::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on Edit101 is taken, and it is consumed so the read-only field
    // does nothing else with it.
    if (watched == Edit101 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        platform::ui::runGuarded([this] { Btn_SelectClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TKihonF::FormShow() {
    LoadBasicInfoView();
    // In run mode "KW" printing is off.
    Btn_Prn->setEnabled(RunMode != "KW");
    Btn_Close->setFocus();
}

void TKihonF::FormActivate() {
    PageControl1->setCurrentIndex(0);
}

void TKihonF::Btn_SelectClick() {
    // The picker keeps CurrentNameCode when cancelled: the same resident is loaded again.
    if (Name_GF)
        platform::ui::showModalKeep(Name_GF);
    // Reloads in every case, so a cancelled pick also refreshes the same resident from the
    // database.
    LoadBasicInfoView();
}

void TKihonF::Button1Click() {
    // The correction of the shown resident; whatever it stored shows at once.
    TDataInF::Open(dm_, this, 1);
    LoadBasicInfoView();
}

void TKihonF::Btn_PrnClick() {
    const std::unique_ptr<TPrnKihon> prn(new TPrnKihon(dm_, this)); // freed also when a preview fails
    prn->KihonPrn.preview(this);
    prn->KihonPrn2.preview(this);
    prn->KihonPrn3.preview(this);
}

void TKihonF::Btn_CloseClick() {
    // Closes the query and clears CurrentNameCode before closing; reject does the same for Escape.
    IBSQL.close();
    CurrentNameCode = 0;
    close();
}

void TKihonF::reject() {
    IBSQL.close();
    CurrentNameCode = 0; // the next form starts without a resident
    QDialog::reject();
}

void TKihonF::LoadBasicInfoView() {
    // The order matters: ShowJyohouRow sets the doctor and care manager codes that ShowDoctor and
    // ShowCareManager read, and every reader reuses IBSQL, so each reopens it with its own select.
    ClearBasicInfoView();
    ShowNameRow();
    ShowJyohouRow();
    ShowJyohou2Row();
    ShowPhoto();
    ShowFamilyContacts();
    ShowDoctor();
    ShowCareManager();
    ShowLatestNote();
    PageControl1->setCurrentIndex(0);
}

void TKihonF::ClearBasicInfoView() {
    // findChildren reaches every field on every tab, so nothing of the previous resident remains.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        e->clear();
        e->setReadOnly(true);
    }
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>()) {
        m->clear();
        m->setReadOnly(true);
    }
    // Every load resets all four buttons to up, black and bold; ShowNameRow then marks the unused
    // ones.
    for (platform::ui::SpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
        b->setDownState(false);
        // The buttons lie on a disabled panel: their colour tells the service, not the panel's state.
        setTextColourAlways(b, platform::ui::colors::Black);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    // Every load starts from nothing: a resident without doctor or care manager shows none, never
    // the previous resident's.
    Label_CODE->setText("-----");
    Image1->setImage({});
    ResidentDoctorCode = store::NoContactCode;
    ResidentCareManagerCode = store::NoContactCode;
    // A new transaction sees what the other workstations and programs have committed meanwhile.
    dm_.IBDB1_Name.disconnect();
    dm_.IBDB1_Name.connect();
}

void TKihonF::ShowFields(std::initializer_list<std::pair<const char*, const char*>> controls) {
    // A reader whose query found no row leaves its fields as ClearBasicInfoView left them: empty.
    if (!IBSQL.isOpen() || IBSQL.eof())
        return;
    for (const auto& [control, field] : controls) {
        const QString name = QString::fromLatin1(control);
        const QString text = IBSQL.fieldByName(QString::fromLatin1(field)).asString();
        // A name that is neither an edit nor a memo is passed over without any message.
        if (QLineEdit* e = edit(name))
            e->setText(text);
        else if (QPlainTextEdit* m = memo(name))
            platform::ui::setMemoStoredText(m, text);
    }
}

void TKihonF::ShowNameRow() {
    store::OpenByCode(IBSQL, store::NameRowSelect(), CurrentNameCode);
    // The code shows even when no row exists for it; the early return then leaves the rest of this
    // row's fields and the age empty.
    Label_CODE->setText(QString::number(CurrentNameCode));
    if (IBSQL.eof())
        return;
    ShowFields({{"Edit101", "NAME"},
                {"Edit102", "FURIGANA"},
                {"Edit103", "SEX_ST"},
                {"Edit104", "DATESTRING"},
                {"Edit106", "KAIGONO"},
                {"Edit107", "WEL_END_DATE"},
                {"Edit109", "HOKENSYA"},
                {"Edit115", "TOKUYO_IN"}});

    // An unreadable birth date leaves the age empty.
    const auto birth = platform::calendar::parseEraDate(IBSQL.fieldByName("DATESTRING").asString());
    if (birth)
        Edit105->setText(QString::number(FullYears(*birth, platform::calendar::today())));

    // A column of 0 marks a service as not used; any other value leaves the button as the clear
    // set it: up, black and bold.
    const std::pair<const char*, platform::ui::SpeedButton*> services[] = {{"INTOKUYO", SpeedButton1},
                                                                           {"INSHORT", SpeedButton2},
                                                                           {"INDAYS", SpeedButton3},
                                                                           {"OUTKAIGO", SpeedButton4}};
    for (const auto& [column, button] : services) {
        if (IBSQL.fieldByName(column).asInteger() != 0)
            continue;
        // Not used: pressed down, grey and not bold.
        setTextColourAlways(button, platform::ui::colors::Gray);
        QFont f = button->font();
        f.setBold(false);
        button->setFont(f);
        button->setDownState(true);
    }
}

void TKihonF::ShowJyohouRow() {
    store::OpenByCode(IBSQL, store::JyohouViewSelect(), CurrentNameCode);
    if (IBSQL.eof())
        return;
    ShowFields({{"Edit108", "KAIGODO"},      {"Edit110", "SYUBETU"},      {"Edit111", "SYURUI"},
                {"Edit113", "KOUSHIN_DAY"},  {"Edit_A01", "IDO"},         {"Edit_A02", "IJYO"},
                {"Edit_A03", "MESHI"},       {"Edit_A04", "KOME"},        {"Edit_A05", "OKAZU"},
                {"Edit_A06", "HAI"},         {"Edit_A07", "FURO"},        {"Edit_A11", "IDOOTHER"},
                {"Edit_A12", "IJYOOTHER"},   {"Edit_A13", "MESHIOTHER"},  {"Edit_A14", "KOMEOTHER"},
                {"Edit_A15", "OKAZUOTHER"},  {"Edit_A16", "HAIOTHER"},    {"Edit_A17", "FUROOTHER"},
                {"Edit_B01", "BOKE"},        {"Edit_B11", "BOKEOTHER"},   {"Edit_B02", "BOKEUGOKI"},
                {"Edit_B03", "BOKENINCHI"},  {"Edit_B05", "MIERU"},       {"Edit_B15", "MEOTHER"},
                {"Edit_B06", "MIMI"},        {"Edit_B16", "MIMIOTHER"},   {"Edit_B07", "KOTOBA"},
                {"Edit_B17", "KOTOBAOTHER"}, {"Edit_B21", "KETUATU"},     {"Edit_B23", "TAION"},
                {"Edit_C01", "KANSEN"},      {"Edit_C11", "KANSENOTHER"}, {"Edit_C02", "MAHI"},
                {"Edit_C12", "MAHIOTHER"}});
    // A null code keeps the NoContactCode set by the clear, so the previous resident's doctor or
    // care manager is never read again.
    if (!IBSQL.fieldByName("DC_CODE").isNull())
        ResidentDoctorCode = IBSQL.fieldByName("DC_CODE").asInteger();
    if (!IBSQL.fieldByName("KMAN_CODE").isNull())
        ResidentCareManagerCode = IBSQL.fieldByName("KMAN_CODE").asInteger();
}

void TKihonF::ShowJyohou2Row() {
    // No eof check here, because ShowFields makes it.
    store::OpenByCode(IBSQL, store::Jyohou2ViewSelect(), CurrentNameCode);
    ShowFields({{"Edit_B04", "SEISHINN"},       {"Edit_B14", "SEISHIN_OTHER"}, {"Edit_B22", "TAKASA"},
                {"Edit_B24", "OMOSA"},          {"Edit_C03", "ARERUGI"},       {"Edit_C04", "BENPI"},
                {"Edit_C05", "HIFU"},           {"Edit_C06", "SUIMIN"},        {"Edit_C07", "ENGE"},
                {"Edit_C08", "IREBA"},          {"Edit_C09", "JYOKUSOU"},      {"Edit_C10", "KUCH"},
                {"Edit_C13", "ARERUGI_OTHER"},  {"Edit_C14", "BENPI_OTHER"},   {"Edit_C15", "HIFU_OTHER"},
                {"Edit_C16", "SUIMIN_OTHER"},   {"Edit_C17", "ENGE_OTHER"},    {"Edit_C18", "IREBA_OTHER"},
                {"Edit_C19", "JYOKUSOU_OTHER"}, {"Edit_C20", "KUCHI_OTHER"},   {"Memo_A01", "MEDICAL_NOW"},
                {"Memo_A02", "SEIKATU"},        {"Memo_C01", "BYOKI_NOW"},     {"Memo_C02", "BYOKI_OLD"},
                {"Memo_C03", "IRYOU"},          {"Memo_D01", "NOWLIVE"},       {"Memo_F01", "SONOTA"}});
}

void TKihonF::ShowPhoto() {
    store::OpenByCode(IBSQL, store::PhotoRowSelect(), CurrentNameCode);
    QImage photo;
    try {
        // A resident without a photo row gives empty bytes, which takes the same path to the
        // default picture as an undecodable photo.
        photo = platform::ui::decodeJpeg(IBSQL.eof() ? QByteArray() : IBSQL.fieldByName("PHOTO").asBytes());
    } catch (const platform::ui::PictureError&) {
        // No photo, or one that is no picture: the default picture of the current directory. When
        // that cannot be read either, the error is shown and the rest of the view still loads.
        try {
            photo = platform::ui::decodeJpeg(platform::ui::readJpegFile(DefaultPhotoFile));
        } catch (const platform::ui::PictureError& e) {
            platform::ui::handleException(e);
        }
    }
    // When both pictures fail, photo is still a null QImage.
    Image1->setImage(photo);
}

void TKihonF::ShowFamilyContacts() {
    store::OpenByCode(IBSQL, store::FzipRowSelect(), CurrentNameCode);
    ShowFields({{"Edit_E01", "F1NAME"},
                {"Edit_E03", "F1TUZUKI"},
                {"Edit_E02", "F1ZIPNO"},
                {"Edit_E04", "F1ZIP1"},
                {"Edit_E05", "F1ZIP2"},
                {"Edit_E06", "F1TEL1"},
                {"Edit_E07", "F1TEL2"},
                {"Memo_E01", "F1OTHER"},
                {"Edit_E11", "F2NAME"},
                {"Edit_E13", "F2TUZUKI"},
                {"Edit_E12", "F2ZIPNO"},
                {"Edit_E14", "F2ZIP1"},
                {"Edit_E15", "F2ZIP2"},
                {"Edit_E16", "F2TEL1"},
                {"Edit_E17", "F2TEL2"},
                {"Memo_E02", "F2OTHER"}});
}

void TKihonF::ShowDoctor() {
    // Relies on ShowJyohouRow having run earlier in this load.
    store::OpenByCode(IBSQL, store::DoctorRowSelect(), ResidentDoctorCode);
    ShowFields({{"Edit_G01", "DCNAME"},
                {"Edit_G02", "DCZIPNO"},
                {"Edit_G03", "DCZIP1"},
                {"Edit_G04", "DCZIP2"},
                {"Edit_G05", "DCTEL1"},
                {"Edit_G06", "DCTEL2"},
                {"Edit_G07", "DCFAX"},
                {"Edit_G11", "HOSPNAME"},
                {"Edit_G12", "HPSPZIPNO"},
                {"Edit_G13", "HOSPZIP1"},
                {"Edit_G14", "HOSPZIP2"},
                {"Edit_G15", "HOSPTEL1"},
                {"Edit_G16", "HOSPTEL2"},
                {"Edit_G17", "HOSPFAX"},
                {"Memo_G01", "HOSPOTHER"}});
}

void TKihonF::ShowCareManager() {
    store::OpenByCode(IBSQL, store::CareManagerRowSelect(), ResidentCareManagerCode);
    ShowFields({{"Edit_H01", "KMANJIGYONAME"},
                {"Edit_H02", "KMANNAME"},
                {"Edit_H03", "KMANZIPNO"},
                {"Edit_H04", "KMANZIP1"},
                {"Edit_H05", "KMANZIP2"},
                {"Edit_H06", "KMANTEL1"},
                {"Edit_H07", "KMANTEL2"},
                {"Edit_H08", "KMANFAX"},
                {"Memo_H01", "KMANOTHER"}});
}

void TKihonF::ShowLatestNote() {
    // Only the row the query stands on after opening is copied.
    store::OpenLatestNotes(IBSQL, CurrentNameCode);
    ShowFields({{"Edit_D01", "INPUT_DAY"}, {"Memo_D02", "NAIYOU"}});
}

} // namespace tolvek
