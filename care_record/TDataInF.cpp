/*
 * The resident basic-information form, used for a new registration (BasicInfoEditMode 0) or for a
 * correction of CurrentNameCode (mode 1), and opened through Open. The constructor builds nine
 * tabs from the tables in the unnamed namespace and keeps every edit, combo and memo by object
 * name in Edits, Combos and Memos. kItemColumns ties each control to a table and column, for
 * gatherRecord when storing and fillFromRecord when loading. The event filter follows focus in and
 * out to colour the first tab's boxes, run the required check, convert the typed era dates and
 * open the phrase pickers on a double-click. 登録 and 変更 check the dates and text lengths before one
 * guarded write and accept; 登録 first checks the required fields as well.
 */
#include "care_record/TDataInF.h"

#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/Era.h"
#include "platform/db/Text.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Reading.h"
#include "store/Residents.h"
#include "store/TextLimits.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScopedValueRollback>

namespace tolvek {

namespace {

using platform::ui::guarded;

// Each date conversion is handed a local copy of this text, which is then shown as the error.
const char* const kDateMessage = "日付の入力が間違っています";

// The 26 lookup combos: master, order column, selection after filling (-1 none), tab tag.
struct LookupCombo {
    const char* combo;
    const char* table;
    const char* order;
    // -1 leaves the combo unselected after filling; fillLookupCombos also uses -1 when the list is
    // too short for this index.
    int selected;
};
// findChild must find each combo under this object name, because fillLookupCombos uses it at once.
// 要介護度 starts unselected, which RequiredFieldsComplete treats as missing; 性別 starts on its second
// item.
const LookupCombo kLookups[] = {
    {"CBox_M_103", "SEX", "SEX_CODE", 1},         {"CBox_M_108", "YOUKAIGO", "KAIGODO_CODE", -1},
    {"CBox_M_110", "HOKEN", "HOKEN", 0},          {"CBox_M_111", "NENKIN", "NENKIN", 0},
    {"CBox_100", "IDO", "IDO_CODE", 0},           {"CBox_101", "IJYO", "IJYO_CODE", 0},
    {"CBox_102", "MESHI", "MESHI_CODE", 0},       {"CBox_103", "KOME", "KOME_CODE", 0},
    {"CBox_104", "OKAZU", "OKAZU_CODE", 0},       {"CBox_105", "HAISETU", "HAI_CODE", 0},
    {"CBox_106", "FURO", "FURO_CODE", 0},         {"CBox_107", "CHIHOU", "CHIHOU_CODE", 0},
    {"CBox_108", "SEISHINN", "SEISHINN_CODE", 0}, {"CBox_109", "ME", "ME_CODE", 0},
    {"CBox_110", "MIMI", "MIMI_CODE", 0},         {"CBox_111", "KOTOBA", "KOTOBA_CODE", 0},
    {"CBox_112", "KANSEN", "KANSEN_CODE", 0},     {"CBox_113", "MAHI", "MAHI_CODE", 0},
    {"CBox_114", "ARERUGI", "ARERUGI_CODE", 0},   {"CBox_115", "BENPI", "BENPI_CODE", 0},
    {"CBox_116", "HIFU", "HIFU_CODE", 0},         {"CBox_117", "SUIMIN", "SUIMIN_CODE", 0},
    {"CBox_118", "ENGE", "ENGE_CODE", 0},         {"CBox_119", "IREBA", "IREBA_CODE", 0},
    {"CBox_120", "JYOKUSOU", "JYOKUSOU_CODE", 0}, {"CBox_121", "KUCH", "KUCH_CODE", 0},
};

// Rows of combo and edit on the tabs 生活情報, 身体情報, 健康情報: number, caption, tag.
struct BasicInfoItemRow {
    int no;
    const char* caption;
    // tag / 100 + 1 gives the tab: 100 goes to page 2 (生活情報), 200 to page 3 and 300 to page 4. The
    // same tag decides which 入力 line reports data.
    int tag;
};
const BasicInfoItemRow kItemRows[] = {
    {100, "移　動", 100},   {101, "移　乗", 100},   {102, "食　事", 100}, {103, "主　食", 100},
    {104, "副　食", 100},   {105, "排　泄", 100},   {106, "入　浴", 100}, {107, "認知症", 200},
    {108, "精神状態", 200}, {109, "視　力", 200},   {110, "聴　力", 200}, {111, "言　語", 200},
    {112, "感染症", 300},   {113, "麻　痺", 300},   {114, "ｱﾚﾙｷﾞｰ", 300}, {115, "便　秘", 300},
    {116, "皮膚刺激", 300}, {117, "睡　眠", 300},   {118, "嚥　下", 300}, {119, "入れ歯", 300},
    {120, "辱　瘡", 300},   {121, "口腔保清", 300},
};

// The edits of the tab 身体情報 below the item rows: name, caption, width, unit.
const std::tuple<const char*, const char*, int, const char*> kMoreRows[] = {
    {"Edit_122", "問題行動", 300, nullptr}, {"Edit_123", "認知能力", 300, nullptr},
    {"Edit_124", "通常血圧", 120, nullptr}, {"Edit_125", "通常体温", 120, nullptr},
    {"Edit_126", "身　長", 120, "ｃｍ"},    {"Edit_127", "体　重", 120, "Kg"},
};

// The rows of each family member on the tab 家族情報: edit number, caption, width.
const std::tuple<int, const char*, int> kFamilyRows[] = {
    {1, "氏　名", 200}, {7, "続柄", 120},     {2, "〒", 100},         {3, "住　所", 320},
    {4, "", 320},       {5, "電話番号", 160}, {6, "緊急連絡先", 160},
};

// The name of an edit in messages: its caption on the form (a family member's with the member's number).
QString fieldCaption(const QString& name) {
    for (const BasicInfoItemRow& r : kItemRows)
        if (QString("Edit_%1").arg(r.no) == name)
            return QString::fromUtf8(r.caption);
    for (const auto& [edit, caption, w, unit] : kMoreRows)
        if (name == QLatin1String(edit))
            return QString::fromUtf8(caption);
    for (int side = 0; side < 2; ++side) {
        for (const auto& [k, caption, w] : kFamilyRows) {
            if (name != QString("Edit_E%1").arg(side * 10 + k, 2, 10, QChar('0')))
                continue;
            const QString shown = *caption ? QString::fromUtf8(caption) : QStringLiteral("住　所（２行目）");
            // Adding side to the full-width １ gives １ or ２.
            return QStringLiteral("家族情報%1　").arg(QChar(u'１' + side)) + shown;
        }
    }
    // Any other name, such as a first-tab or doctor edit, comes back unchanged.
    return name;
}

// Phrase tables of the replacing picker.
const std::pair<const char*, const char*> kPhraseEdits[] = {
    {"Edit_100", "QZ_IDOU"},     {"Edit_101", "QZ_IJYOU"},     {"Edit_102", "QZ_SYOKUJI"},
    {"Edit_103", "QZ_SYUSYOKU"}, {"Edit_104", "QZ_FUKUSYOKU"}, {"Edit_105", "QZ_HAISETU"},
    {"Edit_106", "QZ_NYUUYOKU"}, {"Edit_107", "QZ_CHOHOU"},    {"Edit_108", "QZ_SEISHINN"},
    {"Edit_109", "QZ_SHIRYOKU"}, {"Edit_110", "QZ_CYORYOKU"},  {"Edit_111", "QZ_GENNGO"},
    {"Edit_112", "QZ_KANSEN"},   {"Edit_113", "QZ_MAHI"},      {"Edit_114", "QZ_ARERUGI"},
    {"Edit_115", "QZ_BENPI"},    {"Edit_116", "QZ_HIFU"},      {"Edit_117", "QZ_SUIMIN"},
    {"Edit_118", "QZ_ENGE"},     {"Edit_119", "QZ_IREBA"},     {"Edit_120", "QZ_JYOKUSOU"},
    {"Edit_121", "QZ_KOUKUU"},   {"Edit_E07", "QZ_TUDUKI"},    {"Edit_E17", "QZ_TUDUKI"},
};

// Phrase tables and panel places of the appending picker. 医療の状況 offers its own table
// QZ_NOWIRYOU, which the maintenance program keeps under that caption.
struct MemoPicker {
    const char* memo;
    const char* table;
    // Where the appending picker's panel is placed when it opens for this memo.
    int x, y;
};
const MemoPicker kPhraseMemos[] = {
    {"Memo_A01", "QZ_JYOUTAI", 688, 264},  {"Memo_A02", "QZ_KANNKYOU", 688, 264},
    {"Memo_C01", "QZ_KOUSYUKU", 504, 320}, {"Memo_C02", "QZ_KIOU", 504, 320},
    {"Memo_C03", "QZ_NOWIRYOU", 288, 320}, {"Memo_D01", "QZ_NOWKAIGO", 624, 104},
};

// Where each input's value is stored: table (0 NAME is handled apart, 1 JYOHOU, 2 JYOHOU2, 3 FZIP),
// code column (combo) and text column (edit or memo).
struct ItemColumn {
    const char* control;
    int table;
    const char* column;
};
// Each control here must be in Edits, Memos or Combos, because gatherRecord and fillFromRecord
// take any name that is not an edit or memo with Combos.at, which throws for an unknown name. The
// table number indexes the table arrays in gatherRecord, fillFromRecord and textsFitColumns, and
// every entry uses 1 to 3.
const ItemColumn kItemColumns[] = {
    {"CBox_107", 1, "BOKE_CODE"},      {"Edit_122", 1, "BOKEUGOKI"},     {"Edit_123", 1, "BOKENINCHI"},
    {"Edit_107", 1, "BOKEOTHER"},      {"CBox_109", 1, "ME_CODE"},       {"Edit_109", 1, "MEOTHER"},
    {"CBox_110", 1, "MIMI_CODE"},      {"Edit_110", 1, "MIMIOTHER"},     {"CBox_111", 1, "KOTOBA_CODE"},
    {"Edit_111", 1, "KOTOBAOTHER"},    {"CBox_105", 1, "HAI_CODE"},      {"Edit_105", 1, "HAIOTHER"},
    {"CBox_100", 1, "IDI_CODE"},       {"Edit_100", 1, "IDOOTHER"},      {"CBox_101", 1, "IJYO_CODE"},
    {"Edit_101", 1, "IJYOOTHER"},      {"CBox_102", 1, "MESHI_CODE"},    {"Edit_102", 1, "MESHIOTHER"},
    {"CBox_103", 1, "KOME_CODE"},      {"Edit_103", 1, "KOMEOTHER"},     {"CBox_104", 1, "OKAZU_CODE"},
    {"Edit_104", 1, "OKAZUOTHER"},     {"CBox_106", 1, "FURO_CODE"},     {"Edit_106", 1, "FUROOTHER"},
    {"CBox_112", 1, "KANSEN_CODE"},    {"Edit_112", 1, "KANSENOTHER"},   {"CBox_113", 1, "MAHI_CODE"},
    {"Edit_113", 1, "MAHIOTHER"},      {"Edit_124", 1, "KETUATU"},       {"Edit_125", 1, "TAION"},
    {"CBox_M_108", 1, "KAOGODO_CODE"}, {"CBox_M_110", 1, "HOKEN"},       {"CBox_M_111", 1, "NENKIN"},
    {"CBox_F01", 1, "DC_CODE"},        {"CBox_F03", 1, "KMAN_CODE"},     {"Memo_D01", 2, "NOWLIVE"},
    {"Edit_126", 2, "TAKASA"},         {"Edit_127", 2, "OMOSA"},         {"Memo_C01", 2, "BYOKI_NOW"},
    {"Memo_C02", 2, "BYOKI_OLD"},      {"Memo_A01", 2, "MEDICAL_NOW"},   {"CBox_114", 2, "ARERUGI_CODE"},
    {"Edit_114", 2, "ARERUGI_OTHER"},  {"CBox_115", 2, "BENPI_CODE"},    {"Edit_115", 2, "BENPI_OTHER"},
    {"CBox_116", 2, "HIFU_CODE"},      {"Edit_116", 2, "HIFU_OTHER"},    {"CBox_117", 2, "SUIMIN_CODE"},
    {"Edit_117", 2, "SUIMIN_OTHER"},   {"CBox_118", 2, "ENGE_CODE"},     {"Edit_118", 2, "ENGE_OTHER"},
    {"CBox_119", 2, "IREBA_CODE"},     {"Edit_119", 2, "IREBA_OTHER"},   {"CBox_120", 2, "JYOKUSOU_CODE"},
    {"Edit_120", 2, "JYOKUSOU_OTHER"}, {"CBox_108", 2, "SEISHINN_CODE"}, {"Edit_108", 2, "SEISHIN_OTHER"},
    {"CBox_121", 2, "KUCH_CODE"},      {"Edit_121", 2, "KUCHI_OTHER"},   {"Memo_A02", 2, "SEIKATU"},
    {"Memo_C03", 2, "IRYOU"},          {"Memo_D02", 2, "SONOTA"},        {"Edit_E01", 3, "F1NAME"},
    {"Edit_E02", 3, "F1ZIPNO"},        {"Edit_E03", 3, "F1ZIP1"},        {"Edit_E04", 3, "F1ZIP2"},
    {"Edit_E05", 3, "F1TEL1"},         {"Edit_E06", 3, "F1TEL2"},        {"Memo_E01", 3, "F1OTHER"},
    {"Edit_E07", 3, "F1TUZUKI"},       {"Edit_E11", 3, "F2NAME"},        {"Edit_E12", 3, "F2ZIPNO"},
    {"Edit_E13", 3, "F2ZIP1"},         {"Edit_E14", 3, "F2ZIP2"},        {"Edit_E15", 3, "F2TEL1"},
    {"Edit_E16", 3, "F2TEL2"},         {"Memo_E02", 3, "F2OTHER"},       {"Edit_E17", 3, "F2TUZUKI"},
};

// The address lines of both family members and of the doctor, hospital and care-manager details.
const char* const kAddressEdits[] = {"Edit_E03", "Edit_E04", "Edit_E13", "Edit_E14", "Edit_F02",
                                     "Edit_F03", "Edit_F12", "Edit_F13", "Edit_F22", "Edit_F23"};

// The byte limit of an edit: 40 for the item remarks, 50 for the address lines, 0 for none.
int byteLimitOf(const QString& name) {
    // The address lines are checked first and give 50. Otherwise Edit_100 to Edit_123 give 40:
    // "Edit_107" captures "07", 7 is at most 23, so 40; "Edit_124" captures 24 and gets 0.
    if (std::find(std::begin(kAddressEdits), std::end(kAddressEdits), name) != std::end(kAddressEdits))
        return 50;
    static const QRegularExpression item("^Edit_1([0-9]{2})$");
    const auto m = item.match(name);
    return m.hasMatch() && m.captured(1).toInt() <= 23 ? 40 : 0;
}

// Shown when neither the stored photo nor the default photo file can be shown: a white 512 x 384
// image with two centred lines.
QImage placeholderPicture() {
    QImage img(512, 384, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f = p.font();
    f.setPixelSize(48);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 96, 512, 80), Qt::AlignCenter, "写真は");
    p.drawText(QRect(0, 200, 512, 80), Qt::AlignCenter, "ありません");
    return img;
}

// Only the Base role changes; the focus colouring uses it and restores it.
void setBase(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// The property is set only for a non-zero tag, so an untagged control gives 0.
int tagOf(const QObject* o) {
    return o->property("tag").toInt();
}

// Linear search; -1 when the code is missing, which leaves a combo unselected.
int indexOfCode(const std::vector<int>& codes, int code) {
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return int(i);
    return -1;
}

// The line the user chose in a phrase list: the current line only when it is selected. A list that
// takes the focus makes its first line current without choosing it.
QListWidgetItem* chosenPhraseLine(const QListWidget* list) {
    QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

} // namespace

// The mode goes into the global before the form is built, because FormShow reads it on opening.
// The result is true only after a store has accepted the form.
bool TDataInF::Open(TDataM& dm, QWidget* owner, int editMode) {
    BasicInfoEditMode = editMode;
    return platform::ui::showModal(new TDataInF(dm, owner), owner) == QDialog::Accepted;
}

TDataInF::TDataInF(TDataM& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName("DataInF");
    setWindowTitle("利用者基本情報");
    // Escape does not close the form: it is left with 閉じる or by storing. Enter presses no
    // default button either.
    platform::ui::ignoreEscape(this);
    platform::ui::onKeyPress(this, [](QKeyEvent* e) {
        if (!platform::ui::isEnterKey(*e))
            return false;
        e->accept();
        return true;
    });
    setFixedSize(960, 720);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f("ＭＳ Ｐゴシック");
    setFont(f);

    Panel1 = platform::ui::raisedPanel(this, "Panel1", 0, 0, 960, 56);
    Label_Top = platform::ui::placed(new QLabel(Panel1), "Label_Top", 16, 12, 360, 32);
    QFont top = Label_Top->font();
    top.setPixelSize(22);
    top.setBold(true);
    Label_Top->setFont(top);
    Label_Hissu = platform::ui::placed(new QLabel(Panel1), "Label_Hissu", 400, 18, 360, 20);
    QFont bold = Label_Hissu->font();
    bold.setBold(true);
    Label_Hissu->setFont(bold);
    platform::ui::setTextColour(Label_Hissu, platform::ui::colors::Red);
    Btn_Close = platform::ui::pushButton(Panel1, "Btn_Close", "閉　じ　る", 820, 10, 120, 36);

    PageControl1 = platform::ui::placed(new QTabWidget(this), "PageControl1", 0, 56, 960, 664);
    PageControl1->setStyleSheet("QTabBar::tab { width: 105px; }");
    const char* captions[] = {"入　　力",   "基本情報", "生活情報",       "身体情報", "健康情報",
                              "介護の状況", "家族情報", "医師・ケアマネ", "備　考"};
    // TabSheets[i] is page i; the ninth page (備考) is hidden just after the tabs are built.
    for (int i = 0; i < 9; ++i) {
        auto* tab = new QWidget;
        tab->setObjectName(QString("TabSheet%1").arg(i + 1));
        PageControl1->addTab(tab, captions[i]);
        TabSheets.push_back(tab);
    }

    // tab 入力
    QWidget* t1 = TabSheets[0];
    platform::ui::label(t1, "データを確認して登録してください", 40, 24, 400, 24);
    const char* marks[] = {"生活情報のデータ",   "身体情報のデータ", "健康情報のデータ",
                           "介護の状況のデータ", "家族情報のデータ", "医師・ケアマネ"};
    // Label_Z[i] reports whether the page tagged (i + 1) * 100 holds any input; TabSheet1Show sets
    // it.
    for (int i = 0; i < 6; ++i) {
        platform::ui::label(t1, marks[i], 60, 70 + i * 36, 160, 24);
        platform::ui::label(t1, "：", 220, 70 + i * 36, 20, 24);
        auto* l = platform::ui::placed(new QLabel(t1),
                                       qPrintable(QString("Label_Z%1").arg(i + 1, 2, 10, QChar('0'))), 240,
                                       70 + i * 36, 240, 24);
        l->setFont(bold);
        platform::ui::setTextColour(l, platform::ui::colors::Blue);
        Label_Z.push_back(l);
    }
    platform::ui::label(t1, "登録・更新日", 60, 300, 120, 24);
    Label_ToDay = platform::ui::placed(new QLabel(t1), "Label_ToDay", 240, 300, 160, 24);
    Btn_OK = platform::ui::pushButton(t1, "Btn_OK", "登　　録", 60, 360, 140, 40);
    Btn_Change = platform::ui::pushButton(t1, "Btn_Change", "変　更", 220, 360, 140, 40);
    Btn_Cansel = platform::ui::pushButton(t1, "Btn_Cansel", "キャンセル", 380, 360, 140, 40);

    // Image1 is created in buildBasicTab, so the placeholder is set after it. wire looks controls
    // up by name, so it runs once every tab and picker exists.
    buildBasicTab(TabSheets[1]);
    buildOtherTabs();
    buildPickers();
    Image1->setImage(placeholderPicture());
    PageControl1->setTabVisible(8, false);
    wire();

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

// The edit is registered under its name, and edit(), the item tables and the focus filter all rely
// on that. A second edit with the same name would replace the first in the map.
QLineEdit* TDataInF::addEdit(QWidget* parent, const QString& name, int x, int y, int w, int tag) {
    auto* e = platform::ui::placed(new QLineEdit(parent), nullptr, x, y, w, 24);
    e->setObjectName(name);
    if (tag)
        e->setProperty("tag", tag);
    Edits[name] = e;
    return e;
}

QComboBox* TDataInF::addCombo(QWidget* parent, const QString& name, int x, int y, int w, int tag) {
    auto* c = platform::ui::placed(new QComboBox(parent), nullptr, x, y, w, 24);
    c->setObjectName(name);
    c->setEditable(false);
    if (tag)
        c->setProperty("tag", tag);
    Combos[name] = c;
    return c;
}

// The caption is a label placed 22 pixels above the memo.
QPlainTextEdit* TDataInF::addMemo(QWidget* parent, const QString& name, const QString& caption, int x, int y,
                                  int w, int h, int tag) {
    platform::ui::label(parent, caption, x, y - 22, w, 20);
    auto* m = platform::ui::placed(new QPlainTextEdit(parent), nullptr, x, y, w, h);
    m->setObjectName(name);
    if (tag)
        m->setProperty("tag", tag);
    Memos[name] = m;
    return m;
}

void TDataInF::buildBasicTab(QWidget* t) {
    // Red captions mark the required inputs that RequiredFieldsComplete checks.
    auto red = [&](const QString& text, int x, int y, int w = 110) {
        auto* l = platform::ui::label(t, text, x, y + 2, w, 20);
        platform::ui::setTextColour(l, platform::ui::colors::Red);
        return l;
    };
    Label_Check =
        platform::ui::placed(new QLabel("赤字の項目は必須項目です", t), "Label_Check", 24, 8, 400, 40);
    red("名　前", 24, 56);
    Edit_M_101 = addEdit(t, "Edit_M_101", 140, 56, 220);
    red("フリガナ", 24, 88);
    Edit_M_102 = addEdit(t, "Edit_M_102", 140, 88, 220);
    red("介護保険番号", 24, 120);
    Edit_M_103 = addEdit(t, "Edit_M_103", 140, 120, 160);
    red("保険者", 24, 152);
    Edit_M_105 = addEdit(t, "Edit_M_105", 140, 152, 220);
    red("要介護度", 24, 184);
    CBox_M_108 = addCombo(t, "CBox_M_108", 140, 184, 160);
    platform::ui::label(t, "保険種別", 24, 218, 110);
    CBox_M_110 = addCombo(t, "CBox_M_110", 140, 216, 160);
    platform::ui::label(t, "年金種別", 24, 250, 110);
    CBox_M_111 = addCombo(t, "CBox_M_111", 140, 248, 160);
    red("性別", 24, 280);
    CBox_M_103 = addCombo(t, "CBox_M_103", 140, 280, 100);
    red("有効期限", 24, 312);
    Edit_E_Wareki = addEdit(t, "Edit_E_Wareki", 140, 312, 50);
    Edit_E_Nenn = addEdit(t, "Edit_E_Nenn", 194, 312, 36);
    platform::ui::label(t, "年", 232, 314, 16);
    Edit_E_Tuki = addEdit(t, "Edit_E_Tuki", 250, 312, 36);
    platform::ui::label(t, "月", 288, 314, 16);
    Edit_E_Hi = addEdit(t, "Edit_E_Hi", 306, 312, 36);
    platform::ui::label(t, "日", 344, 314, 16);
    red("生年月日", 24, 344);
    // The birth era is a combo of the three eras added in InitBasicInfoForm; fillFromRecord may
    // add the stored one.
    CBox_M_104 = addCombo(t, "CBox_M_104", 140, 344, 60);
    Edit_M_Nenn = addEdit(t, "Edit_M_Nenn", 204, 344, 36);
    platform::ui::label(t, "年", 242, 346, 16);
    Edit_M_Tuki = addEdit(t, "Edit_M_Tuki", 260, 344, 36);
    platform::ui::label(t, "月", 298, 346, 16);
    Edit_M_Hi = addEdit(t, "Edit_M_Hi", 316, 344, 36);
    platform::ui::label(t, "日", 354, 346, 16);
    Label_Umare = platform::ui::placed(new QLabel(t), "Label_Umare", 380, 346, 100, 20);

    platform::ui::label(t, "入所日（特養）", 24, 378, 110);
    Edit_In_Wareki = addEdit(t, "Edit_In_Wareki", 140, 376, 50);
    Edit_In_Nen = addEdit(t, "Edit_In_Nen", 194, 376, 36);
    platform::ui::label(t, "年", 232, 378, 16);
    Edit_In_Tuki = addEdit(t, "Edit_In_Tuki", 250, 376, 36);
    platform::ui::label(t, "月", 288, 378, 16);
    Edit_In_Hi = addEdit(t, "Edit_In_Hi", 306, 376, 36);
    platform::ui::label(t, "日", 344, 378, 16);
    // The era is today's; another (an older) era may be typed, so the field stays editable, but Tab
    // passes it by.
    for (QLineEdit* w : {Edit_E_Wareki, Edit_In_Wareki})
        w->setFocusPolicy(Qt::ClickFocus);

    red("利用サービス", 24, 416);
    auto* services = platform::ui::placed(new QFrame(t), "GroupBox_Service", 24, 440, 440, 70);
    services->setFrameShape(QFrame::Box);
    Check_Tokuyo = platform::ui::placed(new QCheckBox("特養入所", services), "Check_Tokuyo", 8, 8, 120, 24);
    Check_Short =
        platform::ui::placed(new QCheckBox("ショートスティ", services), "Check_Short", 140, 8, 140, 24);
    Check_Day = platform::ui::placed(new QCheckBox("ディサービス", services), "Check_Day", 290, 8, 140, 24);
    Check_Kyotaku =
        platform::ui::placed(new QCheckBox("居宅サービス", services), "Check_Kyotaku", 8, 38, 140, 24);
    Check_Other =
        platform::ui::placed(new QCheckBox("グループホーム", services), "Check_Other", 140, 38, 140, 24);

    // 移動する sets EnterKeyMode 0, so Enter walks to the next box; the other choice sets 1, so Enter
    // stays put.
    RadioGroup1 = platform::ui::placed(new QGroupBox("Entreキーにて次の項目へ移動", t), "RadioGroup1", 24,
                                       520, 300, 80);
    RadioGroup1_0 =
        platform::ui::placed(new QRadioButton("移動する", RadioGroup1), "RadioGroup1_0", 12, 24, 260, 22);
    RadioGroup1_1 = platform::ui::placed(new QRadioButton("移動しない（マウスで選択）", RadioGroup1),
                                         "RadioGroup1_1", 12, 48, 260, 22);

    platform::ui::label(t, "利用者写真", 520, 20, 296);
    Image1 = platform::ui::placed(new platform::ui::PictureView(t), "Image1", 520, 44, 296, 257);
    Image1->setFrameShape(QFrame::Box);
    Btn_Photo_In = platform::ui::pushButton(t, "Btn_Photo_In", "写真の読み込み", 520, 310, 140, 32);
    Btn_Photo_Del = platform::ui::pushButton(t, "Btn_Photo_Del", "写真の削除", 676, 310, 140, 32);
    // The delete button stays disabled, and wire connects nothing to it.
    Btn_Photo_Del->setEnabled(false);
    platform::ui::label(t, "コード番号", 520, 360, 100);
    Label_CODE_NO = platform::ui::placed(new QLabel(t), "Label_CODE_NO", 630, 360, 100, 20);

    // This order serves both Tab and the Enter walk in nextBox. The era edits are left out, so Tab
    // passes them by; the photo button is in the list, but the walk skips it.
    basicTabOrder_ = {Edit_M_101,   Edit_M_102,    Edit_M_103,  Edit_M_105,   CBox_M_108,
                      CBox_M_110,   CBox_M_111,    CBox_M_103,  Edit_E_Nenn,  Edit_E_Tuki,
                      Edit_E_Hi,    CBox_M_104,    Edit_M_Nenn, Edit_M_Tuki,  Edit_M_Hi,
                      Btn_Photo_In, Check_Tokuyo,  Check_Short, Check_Day,    Check_Kyotaku,
                      Check_Other,  RadioGroup1_0, Edit_In_Nen, Edit_In_Tuki, Edit_In_Hi};
    for (std::size_t i = 1; i < basicTabOrder_.size(); ++i)
        QWidget::setTabOrder(basicTabOrder_[i - 1], basicTabOrder_[i]);
}

void TDataInF::buildOtherTabs() {
    // 生活情報, 身体情報, 健康情報: rows of combo and edit
    int rowOf[4] = {0, 0, 0, 0};
    for (const BasicInfoItemRow& r : kItemRows) {
        // For example tag 200 gives page 3 (身体情報), whose rows stack every 32 pixels from y 16.
        const int page = r.tag / 100 + 1;
        QWidget* t = TabSheets[page];
        int& row = rowOf[page - 2];
        const int y = 16 + row * 32;
        ++row;
        platform::ui::label(t, r.caption, 24, y + 2, 90);
        // The combo and the edit of a row share the row's tag, so either one marks its page as
        // holding data.
        addCombo(t, QString("CBox_%1").arg(r.no), 120, y, 200, r.tag);
        addEdit(t, QString("Edit_%1").arg(r.no), 340, y, 300, r.tag);
    }
    QWidget* t3 = TabSheets[2];
    addMemo(t3, "Memo_A01", "生活状況", 24, 280, 440, 160, 100);
    addMemo(t3, "Memo_A02", "生活環境", 490, 280, 440, 160, 100);

    QWidget* t4 = TabSheets[3];
    // The five item rows of 身体情報 end above y 200, where these edits start.
    int y = 200;
    for (const auto& [name, caption, w, unit] : kMoreRows) {
        platform::ui::label(t4, caption, 24, y + 2, 90);
        // Tagged 200, so these edits also count as data of 身体情報.
        addEdit(t4, name, 120, y, w, 200);
        if (unit)
            platform::ui::label(t4, unit, 124 + w, y + 2, 40);
        y += 32;
    }

    QWidget* t5 = TabSheets[4];
    addMemo(t5, "Memo_C01", "現疾患", 24, 370, 290, 200, 300);
    addMemo(t5, "Memo_C02", "既往症", 330, 370, 290, 200, 300);
    addMemo(t5, "Memo_C03", "医療の状況", 636, 370, 290, 200, 300);

    QWidget* t6 = TabSheets[5];
    addMemo(t6, "Memo_D01", "介護の状況", 24, 40, 440, 520, 400);
    addMemo(t6, "Memo_D02", "備　考", 490, 40, 440, 520, 400);

    QWidget* t7 = TabSheets[6];
    for (int side = 0; side < 2; ++side) {
        const int x = 24 + side * 464;
        // The left member gets Edit_E01 to E07 and the right one Edit_E11 to E17.
        const int base = side == 0 ? 0 : 10;
        auto name = [&](int k) { return QString("Edit_E%1").arg(base + k, 2, 10, QChar('0')); };
        int yy = 16;
        for (const auto& [k, caption, w] : kFamilyRows) {
            platform::ui::label(t7, caption, x, yy + 2, 90);
            // The 続柄 edit (k 7) gets no tag, so that field alone never marks 家族情報 as holding data.
            addEdit(t7, name(k), x + 100, yy, w, k == 7 ? 0 : 500);
            yy += 32;
        }
        addMemo(t7, side == 0 ? "Memo_E01" : "Memo_E02", "その他", x, yy + 24, 420, 200, 500);
    }

    QWidget* t8 = TabSheets[7];
    const char* detailCaptions[] = {"〒", "住　所", "", "電話　１", "電話　２", "FAX"};
    auto details = [&](int first, int x, int y0) {
        for (int k = 0; k < 6; ++k) {
            platform::ui::label(t8, detailCaptions[k], x, y0 + k * 30 + 2, 70);
            // Edit_F01 to F06, F11 to F16 and F21 to F26 are read-only; they show the details of
            // the chosen doctor or care manager and carry no tag.
            auto* e =
                addEdit(t8, QString("Edit_F%1").arg(first + k, 2, 10, QChar('0')), x + 76, y0 + k * 30, 300);
            e->setReadOnly(true);
        }
    };
    platform::ui::label(t8, "医師名", 24, 18, 70);
    // The four combos carry tag 600, so a selection off the first item marks 医師・ケアマネ.
    addCombo(t8, "CBox_F01", 100, 16, 300, 600);
    details(1, 24, 50);
    platform::ui::label(t8, "病院名", 480, 18, 70);
    // Filled with the second text of each doctor entry, in the same order as CBox_F01, so one
    // index selects both.
    addCombo(t8, "CBox_F02", 556, 16, 300, 600);
    details(11, 480, 50);
    platform::ui::label(t8, "事業所名", 24, 260, 70);
    addCombo(t8, "CBox_F03", 100, 258, 300, 600);
    platform::ui::label(t8, "ケアマネ名", 480, 260, 70);
    addCombo(t8, "CBox_F04", 556, 258, 300, 600);
    details(21, 24, 292);
}

void TDataInF::buildPickers() {
    auto build = [&](const char* panel, const char* label, const char* list, const char* sel, const char* no,
                     QFrame*& p, QLabel*& l, QListWidget*& lb, QPushButton*& bs, QPushButton*& bn) {
        // Each panel starts at zero size, which hides it; showPickerPanel gives it its size.
        // ListBox1 replaces a line edit's text and ListBox2 appends to a memo.
        p = platform::ui::placed(new QFrame(this), panel, 0, 0, 0, 0);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        platform::ui::setBackground(p, palette().color(QPalette::Window));
        l = platform::ui::placed(new QLabel("ダブルクリックして選択", p), label, 8, 8, 200, 16);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        platform::ui::setTextColour(l, platform::ui::colors::Blue);
        lb = platform::ui::placed(new QListWidget(p), list, 8, 24, 201, 289);
        bs = platform::ui::pushButton(p, sel, "選択", 24, 320, 75, 25);
        bn = platform::ui::pushButton(p, no, "閉じる", 120, 320, 75, 25);
    };
    build("Panel_Sel", "Label1", "ListBox1", "Btn_sel", "Btn_No", Panel_Sel, Label1, ListBox1, Btn_sel,
          Btn_No);
    build("Panel_Sel_2", "Label53", "ListBox2", "Btn_sel_2", "Btn_No_2", Panel_Sel_2, Label53, ListBox2,
          Btn_sel_2, Btn_No_2);
}

void TDataInF::wire() {
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_Change, &QPushButton::clicked, this, guarded([this] { Btn_ChangeClick(); }));
    connect(Btn_Photo_In, &QPushButton::clicked, this, guarded([this] { Btn_Photo_InClick(); }));
    connect(Image1, &platform::ui::PictureView::doubleClicked, this,
            guarded([this] { Btn_Photo_InClick(); }));
    // toggled fires both when 移動する is set and when it is cleared, and RadioGroup1Click reads the
    // state either way.
    connect(RadioGroup1_0, &QRadioButton::toggled, this, guarded([this] { RadioGroup1Click(); }));
    connect(Check_Tokuyo, &QCheckBox::toggled, this, guarded([this] { Check_TokuyoClick(); }));
    for (QCheckBox* c : {Check_Short, Check_Day, Check_Kyotaku, Check_Other})
        connect(c, &QCheckBox::toggled, this, guarded([this] { Check_All_Click(); }));
    // Choosing 要介護度 can complete the required inputs, so the check runs.
    connect(CBox_M_108, &QComboBox::activated, this, guarded([this] { CheckRequiredFields(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded([this](int page) { TabShow(page); }));
    // The pairs follow the user's choice; filling the lists selects without showing details.
    connect(combo("CBox_F01"), &QComboBox::activated, this, guarded([this](int i) { CBox_F01Change(i); }));
    connect(combo("CBox_F02"), &QComboBox::activated, this, guarded([this](int i) { CBox_F01Change(i); }));
    connect(combo("CBox_F03"), &QComboBox::activated, this, guarded([this](int i) { CBox_F03Change(i); }));
    connect(combo("CBox_F04"), &QComboBox::activated, this, guarded([this](int i) { CBox_F03Change(i); }));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, guarded([this] { ListBox1DblClick(); }));
    connect(Btn_sel, &QPushButton::clicked, this, guarded([this] { ListBox1DblClick(); }));
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, guarded([this] { ListBox2DblClick(); }));
    connect(Btn_sel_2, &QPushButton::clicked, this, guarded([this] { ListBox2DblClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));
    connect(Btn_No_2, &QPushButton::clicked, this, guarded([this] { Btn_No_2Click(); }));
    // Enter in the first list goes to ListBox1KeyEnter, which lets the insurer walk go on without
    // a choice; in the second list Enter counts as a choice.
    platform::ui::onKeyPress(ListBox1, [this](QKeyEvent* e) {
        if (!platform::ui::isEnterKey(*e))
            return false;
        ListBox1KeyEnter();
        return true;
    });
    platform::ui::onKeyPress(ListBox2, [this](QKeyEvent* e) {
        if (!platform::ui::isEnterKey(*e))
            return false;
        ListBox2DblClick();
        return true;
    });

    // Digits only in the number inputs of the first tab.
    digitEdits_ = {Edit_M_Nenn, Edit_M_Tuki, Edit_M_Hi,   Edit_M_103,   Edit_E_Nenn,
                   Edit_E_Tuki, Edit_E_Hi,   Edit_In_Nen, Edit_In_Tuki, Edit_In_Hi};
    for (QLineEdit* e : digitEdits_)
        platform::ui::allowOnly(e, platform::ui::keys::Digits);
    // The blood-pressure, temperature, height and weight edits and the family postcodes and phone
    // numbers.
    for (const char* n : {"Edit_124", "Edit_125", "Edit_126", "Edit_127", "Edit_E02", "Edit_E05", "Edit_E06",
                          "Edit_E12", "Edit_E15", "Edit_E16"})
        platform::ui::closeInputMethod(edit(n));

    // Enter: the chain of the first tab, the date conversions and the byte limits.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Edit_M_101, Edit_M_102, CBox_M_103, CBox_M_104, Edit_M_Nenn, Edit_M_Tuki, Edit_M_Hi, Edit_M_103,
             Edit_E_Nenn, Edit_E_Tuki, Edit_E_Hi, Edit_M_105, CBox_M_108, CBox_M_110, CBox_M_111, Edit_In_Nen,
             Edit_In_Tuki, Edit_In_Hi})
        platform::ui::onKeyPress(w, [this, w](QKeyEvent* e) {
            if (!platform::ui::isEnterKey(*e))
                return false;
            // moveOnEnter runs the checks for this box before any walk.
            moveOnEnter(w);
            return true;
        });
    // Every edit gets the focus filter. Enter on an edit with a byte limit checks that limit and
    // is consumed there.
    for (auto& [name, widget] : Edits) {
        auto* e = widget; // a structured binding cannot be captured before C++20 in every compiler
        if (byteLimitOf(name) > 0)
            platform::ui::onKeyPress(e, [this, e](QKeyEvent* k) {
                if (!platform::ui::isEnterKey(*k))
                    return false;
                ByteLimitOk(e);
                return true;
            });
        e->installEventFilter(this);
    }
    // Combos are filtered for focus colouring and the required check on leaving.
    for (auto& [name, c] : Combos)
        c->installEventFilter(this);
    // A plain text edit takes mouse events on its viewport, so the filter goes there; this is why
    // the double-click branch looks at the watched widget's parent for the memo.
    for (auto& [name, m] : Memos)
        m->viewport()->installEventFilter(this);
}

// --- showing and preparing ------------------------------------------------------------------

void TDataInF::FormShow() {
    // 基本情報 is current before the reset, so that page takes the focus at the end.
    PageControl1->setCurrentIndex(1);
    InitBasicInfoForm();
    photoStepTaken_ = BasicInfoEditMode != 0; // a correction opens complete
    if (BasicInfoEditMode == 0) {
        Label_Top->setText("利用者基本情報　新規入力");
        Btn_OK->setEnabled(true);
        Btn_Change->setEnabled(false);
        // A new registration starts with the default photo file, which 登録 reads and stores.
        PhotoFileName = defaultPhotoFile();
        // The code shown is a preview only: Btn_OKClick replaces NameCode and the label with the
        // code the insert returns.
        NextNameCode();
        Label_CODE_NO->setText(QString::number(NameCode));
        ShowBasicInfoTabs();
        PhotoChanged = 0;
        // Ticking emits toggled, so Check_TokuyoClick clears the other services and runs the
        // required check, which fails on the empty form.
        Check_Tokuyo->setChecked(true);
        Btn_Close->setFocus();
    } else {
        Label_Top->setText("利用者基本情報　訂正");
        Btn_OK->setEnabled(false);
        Btn_Change->setEnabled(true);
        LoadBasicInfo();
        ShowBasicInfoTabs();
        PhotoChanged = 0;
        // In a correction 閉じる stays disabled until the 入力 tab is shown; TabSheet1Show enables it
        // again.
        Btn_Close->setEnabled(false);
        // The warning of the load stays visible.
        const auto end = platform::calendar::parseEraDate(WelEndTextLoaded_);
        // ShowBasicInfoTabs has just cleared Label_Hissu, so the expiry warning has to be set
        // after it. An expiry text that does not parse shows no warning.
        if (end && platform::calendar::today() > *end)
            Label_Hissu->setText("有効期限が終了しています");
    }
    // The page in view takes its focus last, as a page does when it comes into view with the form:
    // typing starts in the name.
    TabShow(PageControl1->currentIndex());
}

QString TDataInF::defaultPhotoFile() const {
    return QDir(StartDir).filePath("photo00.jpg");
}

void TDataInF::InitBasicInfoForm() {
    ListBox1->clear();
    Panel_Sel->setGeometry(0, 0, 0, 0);
    Panel_Sel_2->setGeometry(0, 0, 0, 0);
    Label_Umare->clear();
    Label_Check->setText("赤字の項目は必須項目です");
    Label_ToDay->setText(platform::calendar::shortDate(platform::calendar::today()));
    {
        // With the signal blocked RadioGroup1Click does not run, so EnterKeyMode is set by hand to
        // match the choice.
        const QSignalBlocker b(RadioGroup1_0);
        RadioGroup1_1->setChecked(true);
    }
    EnterKeyMode = 1;
    TokuyoInText.clear();
    WelEndText.clear();
    // This clears every line edit, the read-only detail edits included; the two era edits are
    // refilled just after.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    // Today's era: a fixed 平成 would build dates thirty years off since 令和.
    Edit_E_Wareki->setText(platform::calendar::todayEraName());
    Edit_In_Wareki->setText(platform::calendar::todayEraName());
    for (QPlainTextEdit* m : findChildren<QPlainTextEdit*>())
        m->clear();
    // Combos are emptied with signals blocked and refilled by fillLookupCombos and the doctor
    // lists, so the items do not pile up over showings.
    for (QComboBox* c : findChildren<QComboBox*>()) {
        const QSignalBlocker b(c);
        c->clear();
    }
    // Signals are blocked so that Check_TokuyoClick and Check_All_Click do not tick boxes during
    // the reset.
    for (QCheckBox* c : findChildren<QCheckBox*>()) {
        const QSignalBlocker b(c);
        c->setChecked(false);
    }
    fillLookupCombos();
    CBox_M_104->addItems({"昭和", "大正", "明治"});
    CBox_M_104->setCurrentIndex(0);
    LoadDoctorAndCareManagerLists();
}

// Each combo's codes are kept in the order of its items, so item i stores codes[i]. If a table
// gives fewer items than the preset index, for example an empty table with index 0, the combo is
// left at -1.
void TDataInF::fillLookupCombos() {
    comboCodes_.clear();
    for (const LookupCombo& l : kLookups) {
        QComboBox* c = findChild<QComboBox*>(l.combo);
        const QSignalBlocker b(c);
        std::vector<int> codes;
        for (const store::CodedItem& item : store::LookupItems(dm_.files(), l.table, l.order)) {
            c->addItem(item.text);
            codes.push_back(item.code);
        }
        c->setCurrentIndex(l.selected < c->count() ? l.selected : -1);
        comboCodes_[l.combo] = codes;
    }
    // Kept apart for the insurance-level, insurance-kind and pension combos.
    KaigodoCodes = comboCodes_["CBox_M_108"];
    HokenCodes = comboCodes_["CBox_M_110"];
    NenkinCodes = comboCodes_["CBox_M_111"];
}

void TDataInF::LoadDoctorAndCareManagerLists() {
    DoctorCodes.clear();
    CareManagerCodes.clear();
    QComboBox *f1 = combo("CBox_F01"), *f2 = combo("CBox_F02"), *f3 = combo("CBox_F03"),
              *f4 = combo("CBox_F04");
    // Each entry fills the same position in both combos of a pair, so index i in either stands for
    // DoctorCodes[i]; the care managers are kept the same way.
    for (const store::PairedItem& d : store::ActiveDoctors(dm_.files())) {
        f1->addItem(d.first);
        f2->addItem(d.second);
        DoctorCodes.push_back(d.code);
    }
    for (const store::PairedItem& k : store::ActiveCareManagers(dm_.files())) {
        f3->addItem(k.first);
        f4->addItem(k.second);
        CareManagerCodes.push_back(k.code);
    }
    // Index 0 is selected with signals blocked, so no details are shown until the user chooses or
    // fillFromRecord selects the stored code.
    for (QComboBox* c : {f1, f2, f3, f4}) {
        const QSignalBlocker b(c);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
}

void TDataInF::ShowDoctorDetails(int code) {
    // A column missing from the row gives an empty edit.
    const QVariantMap row = store::DoctorRow(dm_.files(), code);
    const std::pair<const char*, const char*> cols[] = {
        {"Edit_F01", "DCZIPNO"},   {"Edit_F02", "DCZIP1"},   {"Edit_F03", "DCZIP2"},
        {"Edit_F04", "DCTEL1"},    {"Edit_F05", "DCTEL2"},   {"Edit_F06", "DCFAX"},
        {"Edit_F11", "HPSPZIPNO"}, {"Edit_F12", "HOSPZIP1"}, {"Edit_F13", "HOSPZIP2"},
        {"Edit_F14", "HOSPTEL1"},  {"Edit_F15", "HOSPTEL2"}, {"Edit_F16", "HOSPFAX"},
    };
    for (const auto& [e, c] : cols)
        edit(e)->setText(row.value(c).toString());
}

void TDataInF::ShowCareManagerDetails(int code) {
    const QVariantMap row = store::CareManagerRow(dm_.files(), code);
    const std::pair<const char*, const char*> cols[] = {
        {"Edit_F21", "KMANZIPNO"}, {"Edit_F22", "KMANZIP1"}, {"Edit_F23", "KMANZIP2"},
        {"Edit_F24", "KMANTEL1"},  {"Edit_F25", "KMANTEL2"}, {"Edit_F26", "KMANFAX"},
    };
    for (const auto& [e, c] : cols)
        edit(e)->setText(row.value(c).toString());
}

void TDataInF::CBox_F01Change(int index) {
    combo("CBox_F01")->setCurrentIndex(index);
    combo("CBox_F02")->setCurrentIndex(index);
    // An index outside the codes, such as -1, still sets both combos but leaves the details as
    // they were.
    if (index >= 0 && index < int(DoctorCodes.size()))
        ShowDoctorDetails(DoctorCodes[index]);
}

void TDataInF::CBox_F03Change(int index) {
    combo("CBox_F03")->setCurrentIndex(index);
    combo("CBox_F04")->setCurrentIndex(index);
    if (index >= 0 && index < int(CareManagerCodes.size()))
        ShowCareManagerDetails(CareManagerCodes[index]);
}

void TDataInF::ShowBasicInfoTabs() {
    // Only the first eight pages are shown, and Label_Hissu is cleared, so any caller that sets a
    // message has to set it afterwards.
    for (int i = 0; i < 8; ++i)
        PageControl1->setTabVisible(i, true);
    PageControl1->setTabVisible(8, false);
    Btn_Photo_In->setVisible(true);
    Image1->setEnabled(true);
    Label_Hissu->clear();
}

// A combo counts as input whenever it is off its first item, -1 included. For tag 100, any text in
// the 生活情報 edits or memos, or a combo off item 0, gives 1.
int TDataInF::TabHasData(int tag) const {
    for (auto& [n, e] : Edits)
        if (tagOf(e) == tag && !e->text().isEmpty())
            return 1;
    for (auto& [n, m] : Memos)
        if (tagOf(m) == tag && !m->toPlainText().isEmpty())
            return 1;
    for (auto& [n, c] : Combos)
        if (tagOf(c) == tag && c->currentIndex() != 0)
            return 1;
    return 0;
}

void TDataInF::TabShow(int page) {
    // Page 0 refreshes the input summary; pages 1 to 5 focus their first control, and pages 6 and
    // 7 leave the focus alone.
    if (page == 0) {
        TabSheet1Show();
        return;
    }
    static const char* const focus[] = {nullptr,    "Edit_M_101", "CBox_100",
                                        "CBox_107", "CBox_112",   "Memo_D01"};
    if (page < 6)
        if (QWidget* w = findChild<QWidget*>(focus[page]))
            w->setFocus();
}

// Line i reports the page tagged (i + 1) * 100: i 0 is 生活情報 and i 5 is 医師・ケアマネ.
void TDataInF::TabSheet1Show() {
    for (int i = 0; i < 6; ++i)
        Label_Z[i]->setText(TabHasData((i + 1) * 100) ? "データの入力があります" : "");
    (BasicInfoEditMode == 0 ? Btn_OK : Btn_Change)->setFocus();
    Btn_Close->setEnabled(true);
}

// --- required inputs ------------------------------------------------------------------------

int TDataInF::RequiredFieldsComplete() {
    // The birth date counts only through Label_Umare, which BirthDate fills after a successful
    // conversion. The expiry counts as soon as its three edits hold text, converted or not.
    const bool complete =
        !Edit_M_101->text().trimmed().isEmpty() && !Edit_M_102->text().trimmed().isEmpty() && !Label_Umare->text().isEmpty() &&
        !Edit_M_103->text().trimmed().isEmpty() && !Edit_E_Nenn->text().isEmpty() && !Edit_E_Tuki->text().isEmpty() &&
        !Edit_E_Hi->text().isEmpty() && CBox_M_108->currentIndex() >= 0 && !Edit_M_105->text().trimmed().isEmpty();
    if (!complete)
        return 0;
    // When the inputs are complete the labels are rewritten to say so, along with the service kind
    // taken from 特養入所.
    ShowBasicInfoTabs();
    Label_Hissu->setText("必須事項の入力が完了しました");
    Label_Check->setText(Check_Tokuyo->isChecked()
                             ? "利用サービスは　特養入所　です"
                             : "利用サービスは　ショートスティ\r\n　または　在宅サービス　です");
    return 1;
}

void TDataInF::CheckRequiredFields() {
    if (!RequiredFieldsComplete() || photoStepTaken_)
        return;
    // Once in a showing, a new resident's completed inputs lead on to the photo; a correction opens
    // complete. Later checks leave the focus alone, so a box the user went to keeps what is typed
    // next, and so does the box a click, Tab or the Enter walk is sending the focus to.
    photoStepTaken_ = true;
    // focusAimed_ is set by Exit_Color_window and by moveOnEnter when a walk follows.
    if (!focusAimed_)
        Btn_Photo_In->setFocus();
}

// Every missing input takes the focus in turn, from the bottom of the form up, so the topmost one
// keeps it. For example, with 要介護度 and the name both missing, the name ends with the focus. A
// missing birth date, judged from Label_Umare, focuses the year.
void TDataInF::FocusFirstMissingField() {
    PageControl1->setCurrentIndex(1);
    const std::pair<QWidget*, bool> order[] = {
        {CBox_M_108, CBox_M_108->currentIndex() < 0}, {Edit_M_105, Edit_M_105->text().trimmed().isEmpty()},
        {Edit_M_103, Edit_M_103->text().trimmed().isEmpty()},   {Edit_E_Nenn, Edit_E_Nenn->text().isEmpty()},
        {Edit_E_Tuki, Edit_E_Tuki->text().isEmpty()}, {Edit_E_Hi, Edit_E_Hi->text().isEmpty()},
        {Edit_M_Nenn, Label_Umare->text().isEmpty()}, {Edit_M_102, Edit_M_102->text().trimmed().isEmpty()},
        {Edit_M_101, Edit_M_101->text().trimmed().isEmpty()},
    };
    for (const auto& [w, missing] : order)
        if (missing)
            w->setFocus();
}

// --- keys, focus and colours ----------------------------------------------------------------

// Enter (移動する) walks the boxes in the form's order, as Tab does, past the photo button: the next
// thing typed lands in the box the user sees next.
QWidget* TDataInF::nextBox(QWidget* w) const {
    // From Edit_M_Hi the next entry is the photo button, which is skipped, so the walk lands on
    // Check_Tokuyo. A widget outside the list, or the last one (Edit_In_Hi), gives nullptr and no
    // walk.
    auto it = std::find(basicTabOrder_.begin(), basicTabOrder_.end(), w);
    if (it == basicTabOrder_.end())
        return nullptr;
    for (++it; it != basicTabOrder_.end(); ++it)
        if (!qobject_cast<QPushButton*>(*it))
            return *it;
    return nullptr;
}

void TDataInF::moveOnEnter(QWidget* w) {
    // While a walk is about to follow, focusAimed_ is held true so the required check leaves the
    // focus alone; the rollback restores the old value on return.
    const QScopedValueRollback aimed(focusAimed_, focusAimed_ || (EnterKeyMode == 0 && nextBox(w)));
    // A refused reading or a refused birth or expiry date stops the walk; the date checks have
    // already sent the focus to the box to retype.
    if (w == Edit_M_102 && !ReadingTyped())
        return;
    if (w == Edit_M_Hi && !BirthDate())
        return;
    if (w == Edit_E_Hi && !ExpiryDate())
        return;
    // The admission day ends the chain, so nothing follows whether or not its date converted.
    if (w == Edit_In_Hi) {
        AdmissionDate();
        return;
    }
    // The number edits move on without the required check.
    const bool digits = std::find(std::begin(digitEdits_), std::end(digitEdits_), w) != std::end(digitEdits_);
    if (!digits)
        CheckRequiredFields();
    if (EnterKeyMode == 0)
        if (QWidget* next = nextBox(w))
            walkTo(next);
}

void TDataInF::walkTo(QWidget* w) {
    // The style draws the focus of a check box or a button only after the focus moved by keyboard.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // The keyboard focus reason also lets a line edit select its text.
    w->setFocus(Qt::TabFocusReason); // a line edit selects its text for the next key to replace
}

bool TDataInF::eventFilter(QObject* watched, QEvent* event) {
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    // Every branch returns false, so the watched widget still handles the event itself.
    if (event->type() == QEvent::MouseButtonDblClick) {
        platform::ui::runGuarded([&] {
            // A double-click on 保険者 reopens its picker instead of the general pickers.
            if (w == Edit_M_105) {
                Edit_M_105Enter();
                return;
            }
            // A line edit opens the replacing picker and a memo's viewport opens the appending
            // picker; each does so only for names in its phrase table.
            if (auto* e = qobject_cast<QLineEdit*>(w))
                OpenReplacingPicker(e);
            else if (auto* m = qobject_cast<QPlainTextEdit*>(w->parentWidget()))
                OpenAppendingPicker(m);
        });
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // Back from a closed list, message box or another window: the input was never left.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (w == focused_ && (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason))
            return false;
        // focused_ records which widget holds the focus, as far as this filter has seen it.
        focused_ = w;
        platform::ui::runGuarded([&] {
            // Entering 保険者 opens its picker, which takes the focus at once.
            if (w == Edit_M_105)
                Edit_M_105Enter();
            else
                Enter_Color_skyblue(w);
        });
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup, a message box or another window takes the focus only for a while; a combo's open
        // list takes it into its own view.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
            QApplication::activePopupWidget())
            return false;
        // An exit handler that moves the focus on makes Qt send a focus-out to the widget that was
        // about to get the focus; it never had it, so it has nothing to leave.
        if (w != focused_)
            return false;
        focused_ = nullptr;
        platform::ui::runGuarded([&] { Exit_Color_window(w); });
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// Only the first tab's listed boxes turn sky blue; 保険者 is coloured by Edit_M_105Enter.
void TDataInF::Enter_Color_skyblue(QWidget* w) {
    static const QStringList bound = {
        "Edit_M_101",  "Edit_M_102", "Edit_M_103",  "CBox_M_108",   "CBox_M_110", "CBox_M_111",
        "CBox_M_103",  "CBox_M_104", "Edit_M_Nenn", "Edit_M_Tuki",  "Edit_M_Hi",  "Edit_E_Nenn",
        "Edit_E_Tuki", "Edit_E_Hi",  "Edit_In_Nen", "Edit_In_Tuki", "Edit_In_Hi"};
    if (!bound.contains(w->objectName()))
        return;
    setBase(w, platform::ui::colors::SkyBlue);
    // A combo's list is not dropped down here: a list shown from within a focus change was shown
    // again by the focus coming back when it closed, and held the keyboard and mouse unseen.
}

void TDataInF::Exit_Color_window(QWidget* w) {
    const QScopedValueRollback aimed(focusAimed_, true); // the focus has gone where it was sent
    // The dialog's Base colour is restored on every filtered widget it leaves, coloured or not.
    setBase(w, palette().color(QPalette::Base));
    static const QStringList checking = {"Edit_M_101",  "Edit_M_102",  "Edit_M_105",  "CBox_M_108",
                                         "CBox_M_110",  "CBox_M_111",  "CBox_M_103",  "CBox_M_104",
                                         "Edit_M_Nenn", "Edit_M_Tuki", "Edit_E_Nenn", "Edit_E_Tuki"};
    const QString name = w->objectName();
    // The reading is normalised whenever its box is left, before the required check.
    if (w == Edit_M_102)
        ReadingTyped();
    // The listed boxes run the required check and the three day edits convert their dates. Any
    // other edit with a byte limit checks it, and its text stays as typed even when refused.
    if (checking.contains(name))
        CheckRequiredFields();
    else if (w == Edit_M_Hi)
        Edit_M_HiExit();
    else if (w == Edit_E_Hi)
        Edit_E_HiExit();
    else if (w == Edit_In_Hi)
        Edit_In_HiExit();
    else if (auto* e = qobject_cast<QLineEdit*>(w); e && byteLimitOf(name) > 0)
        ByteLimitOk(e);
}

bool TDataInF::ByteLimitOk(QLineEdit* e) {
    if (!overByteLimit(e))
        return true;
    // The message moves no focus and leaves the text as typed.
    platform::ui::showMessage(byteLimitMessage(e));
    return false;
}

bool TDataInF::overByteLimit(const QLineEdit* e) const {
    const int limit = byteLimitOf(e->objectName());
    // The length is counted in CP932 bytes. For example, 21 full-width characters are 42 bytes and
    // go over 40, while 40 half-width characters fit.
    return limit > 0 && platform::db::cp932Length(e->text()) > limit;
}

QString TDataInF::byteLimitMessage(const QLineEdit* e) const {
    // The messages count characters at two bytes each: 40 bytes are said as 20 characters and 50
    // as 25.
    return QStringLiteral("「%1」は%2")
        .arg(fieldCaption(e->objectName()), byteLimitOf(e->objectName()) == 40
                                                ? "２０字以下で入力してください"
                                                : "２５字以下で入力してください");
}

bool TDataInF::ReadingTyped() {
    if (Edit_M_102->text().trimmed().isEmpty()) // the required check speaks for an empty reading
        return true;
    try {
        // On success the reading is replaced by its stored form; on refusal the message is shown
        // and the text stays as typed.
        Edit_M_102->setText(store::StoredReading(Edit_M_102->text()));
        return true;
    } catch (const store::ReadingRefused& e) {
        platform::ui::showMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

// --- dates ----------------------------------------------------------------------------------

bool TDataInF::BirthDate() {
    // For example 昭和 + "20" + "5" + "3" gives "昭和20年5月3日". In a correction, the stored birth text
    // is passed along with it.
    const QString text = CBox_M_104->currentText() + Edit_M_Nenn->text() + "年" + Edit_M_Tuki->text() + "月" +
                         Edit_M_Hi->text() + "日";
    QString message = kDateMessage;
    const auto d = platform::calendar::parseTypedEraDate(text, message, BirthTextLoaded_);
    // On refusal the three number edits are emptied and the era combo takes the focus.
    if (!d) {
        platform::ui::showMessage(message);
        Edit_M_Nenn->clear();
        Edit_M_Tuki->clear();
        Edit_M_Hi->clear();
        CBox_M_104->setFocus();
        return false;
    }
    // Only a converted date fills Label_Umare, which RequiredFieldsComplete reads.
    Label_Umare->setText(platform::calendar::shortDate(*d));
    CheckRequiredFields();
    return true;
}

bool TDataInF::ExpiryDate() {
    QString message = kDateMessage;
    const auto t =
        platform::calendar::normalizeTypedEraDate(Edit_E_Wareki->text() + Edit_E_Nenn->text() + "年" +
                                                      Edit_E_Tuki->text() + "月" + Edit_E_Hi->text() + "日",
                                                  message, WelEndTextLoaded_);
    if (!t) {
        platform::ui::showMessage(message);
        Edit_E_Nenn->clear();
        Edit_E_Tuki->clear();
        Edit_E_Hi->clear();
        Edit_E_Nenn->setFocus();
        return false;
    }
    // WelEndText changes only on success; unlike BirthDate, no required check follows.
    WelEndText = *t;
    return true;
}

bool TDataInF::AdmissionDate() {
    QString message = kDateMessage;
    const auto t =
        platform::calendar::normalizeTypedEraDate(Edit_In_Wareki->text() + Edit_In_Nen->text() + "年" +
                                                      Edit_In_Tuki->text() + "月" + Edit_In_Hi->text() + "日",
                                                  message, AdmissionTextLoaded_);
    if (!t) {
        platform::ui::showMessage(message);
        // A refusal also drops any admission date converted earlier.
        TokuyoInText.clear();
        Edit_In_Nen->clear();
        Edit_In_Tuki->clear();
        Edit_In_Hi->clear();
        Edit_In_Nen->setFocus();
        return false;
    }
    TokuyoInText = *t;
    return true;
}

// Leaving a day converts its date; the focus stays where the click, Tab or walk that left it sent it.
void TDataInF::Edit_M_HiExit() {
    BirthDate();
}

void TDataInF::Edit_E_HiExit() {
    ExpiryDate();
}

void TDataInF::Edit_In_HiExit() {
    AdmissionDate();
}

// --- services, Enter mode, photo --------------------------------------------------------------

void TDataInF::RadioGroup1Click() {
    // 0 makes Enter walk to the next box; 1 makes it stay.
    EnterKeyMode = RadioGroup1_0->isChecked() ? 0 : 1;
}

void TDataInF::Check_TokuyoClick() {
    // Each box unticked here emits toggled, which runs Check_All_Click; with no other box ticked,
    // that leaves 特養入所 ticked.
    if (Check_Tokuyo->isChecked())
        for (QCheckBox* c : {Check_Short, Check_Day, Check_Kyotaku, Check_Other})
            c->setChecked(false);
    CheckRequiredFields();
}

void TDataInF::Check_All_Click() {
    const bool any = Check_Short->isChecked() || Check_Day->isChecked() || Check_Kyotaku->isChecked() ||
                     Check_Other->isChecked();
    // For example, ticking ショートスティ unticks 特養入所, and unticking it again ticks 特養入所 once more.
    Check_Tokuyo->setChecked(!any);
    CheckRequiredFields();
}

void TDataInF::showPicture(const QByteArray& jpeg) {
    Image1->setImage(platform::ui::decodeJpeg(jpeg));
}

void TDataInF::Btn_Photo_InClick() {
    // Resetting first means a cancelled file dialog returns to the default photo, and a later 変更
    // keeps the stored one.
    PhotoFileName = defaultPhotoFile();
    PhotoChanged = 0;
    const auto file = platform::ui::choosePictureFile(this);
    if (file) {
        const QByteArray bytes = platform::ui::readJpegFile(*file);
        // The file name and the changed flag are set only after the chosen file has been read.
        PhotoFileName = *file;
        showPicture(bytes);
        PhotoChanged = 1;
    } else {
        showPicture(platform::ui::readJpegFile(defaultPhotoFile()));
    }
}

// --- phrase pickers -------------------------------------------------------------------------

void TDataInF::showPickerPanel(QFrame* panel, int x, int y) {
    // The fixed size fits the 201-pixel list and the two buttons; raise keeps the panel above the
    // tabs.
    panel->setGeometry(x, y, 217, 353);
    panel->raise();
}

void TDataInF::Edit_M_105Enter() {
    // PickTarget makes the chosen line replace the insurer's text.
    PickTarget = Edit_M_105->objectName();
    setBase(Edit_M_105, platform::ui::colors::SkyBlue);
    showPickerPanel(Panel_Sel, 504, 112);
    const QStringList items = store::PhraseItems(dm_.files(), "QZ_HOKENSYA");
    ListBox1->clear();
    ListBox1->addItems(items);
    ListBox1->setFocus();
}

void TDataInF::OpenReplacingPicker(QLineEdit* target) {
    const QString name = target->objectName();
    for (const auto& [e, table] : kPhraseEdits) {
        if (name != e)
            continue;
        PickTarget = name;
        const QStringList items = store::PhraseItems(dm_.files(), table);
        ListBox1->clear();
        ListBox1->addItems(items);
        // The left 続柄 picker sits at x 256 and the right one at 720, while the item remarks use
        // 669; family fields open at y 192 and the others at 128. Unlike the insurer's picker,
        // this one does not take the focus.
        showPickerPanel(Panel_Sel,
                        name == "Edit_E07"   ? 256
                        : name == "Edit_E17" ? 720
                                             : 669,
                        name.startsWith("Edit_E") ? 192 : 128);
        // Names outside kPhraseEdits open nothing.
        return;
    }
}

void TDataInF::OpenAppendingPicker(QPlainTextEdit* target) {
    const QString name = target->objectName();
    for (const MemoPicker& m : kPhraseMemos) {
        if (name != m.memo)
            continue;
        // AppendTarget makes the chosen line go to this memo.
        AppendTarget = name;
        const QStringList items = store::PhraseItems(dm_.files(), m.table);
        ListBox2->clear();
        ListBox2->addItems(items);
        showPickerPanel(Panel_Sel_2, m.x, m.y);
        return;
    }
}

void TDataInF::ListBox1DblClick() {
    // Without a choice or a target nothing happens, as the user expects of a list.
    QListWidgetItem* item = chosenPhraseLine(ListBox1);
    QLineEdit* target = findChild<QLineEdit*>(PickTarget);
    if (!item || !target)
        return;
    target->setText(item->text());
    Panel_Sel->setGeometry(0, 0, 0, 0);
    // After an insurer is chosen, the walk continues to 要介護度, the next box in the form's order.
    if (PickTarget == "Edit_M_105")
        walkTo(CBox_M_108);
}

void TDataInF::ListBox1KeyEnter() {
    // The insurer's list opens on the way of the Enter walk: without a chosen line the walk goes on
    // and the insurer stays as it was.
    if (PickTarget == "Edit_M_105" && !chosenPhraseLine(ListBox1)) {
        Panel_Sel->setGeometry(0, 0, 0, 0);
        walkTo(CBox_M_108);
        return;
    }
    ListBox1DblClick();
}

void TDataInF::ListBox2DblClick() {
    QListWidgetItem* item = chosenPhraseLine(ListBox2);
    QPlainTextEdit* target = findChild<QPlainTextEdit*>(AppendTarget);
    if (!item || !target)
        return;
    // The line is added to what the memo already holds, and the panel is hidden.
    platform::ui::memoAppend(target, item->text());
    Panel_Sel_2->setGeometry(0, 0, 0, 0);
}

void TDataInF::Btn_NoClick() {
    Panel_Sel->setGeometry(0, 0, 0, 0);
}

void TDataInF::Btn_No_2Click() {
    Panel_Sel_2->setGeometry(0, 0, 0, 0);
}

void TDataInF::Btn_CloseClick() {
    // reject makes Open return false.
    reject();
}

// --- storage --------------------------------------------------------------------------------

void TDataInF::NextNameCode() {
    NameCode = store::PeekNextNameCode(dm_.files());
}

store::BasicInfoRecord TDataInF::gatherRecord(const QString& welEnd, const QString& tokuyoIn) const {
    // DATESTRING keeps the typed era text rather than a converted date, and TOKUYO_IN becomes NULL
    // when no admission date was given. Each service box is stored as 1 or 0.
    store::BasicInfoRecord r;
    const auto flag = [](const QCheckBox* c) { return QVariant(c->isChecked() ? 1 : 0); };
    r.name = {
        {"NAME", Edit_M_101->text()},
        {"FURIGANA", Edit_M_102->text()},
        {"SEX_ST", CBox_M_103->currentText()},
        {"DATESTRING", CBox_M_104->currentText() + Edit_M_Nenn->text() + "年" + Edit_M_Tuki->text() + "月" +
                           Edit_M_Hi->text() + "日"},
        {"KAIGONO", Edit_M_103->text()},
        {"WEL_END_DATE", welEnd},
        {"HOKENSYA", Edit_M_105->text()},
        {"INTOKUYO", flag(Check_Tokuyo)},
        {"INSHORT", flag(Check_Short)},
        {"INDAYS", flag(Check_Day)},
        {"OUTKAIGO", flag(Check_Kyotaku)},
        {"OUTKANGO", flag(Check_Other)},
        {"TOKUYO_IN", tokuyoIn.isEmpty() ? QVariant() : QVariant(tokuyoIn)},
    };
    // No entry of kItemColumns uses table 0, so its null slot is never written through.
    QVariantMap* tables[] = {nullptr, &r.jyohou, &r.jyohou2, &r.fzip};
    for (const ItemColumn& c : kItemColumns) {
        QVariant v;
        if (auto it = Edits.find(c.control); it != Edits.end()) {
            v = it->second->text();
        } else if (auto m = Memos.find(c.control); m != Memos.end()) {
            v = platform::ui::memoLinesEnded(m->second);
        } else {
            // A combo stores the code of its item; without a selection NULL.
            const QComboBox* box = Combos.at(c.control);
            const std::vector<int>* codes = nullptr;
            // The doctor and care-manager codes come from their own lists, through CBox_F01 and
            // CBox_F03; CBox_F02 and CBox_F04 have no column of their own.
            if (QString(c.control) == "CBox_F01")
                codes = &DoctorCodes;
            else if (QString(c.control) == "CBox_F03")
                codes = &CareManagerCodes;
            else if (auto cc = comboCodes_.find(c.control); cc != comboCodes_.end())
                codes = &cc->second;
            const int i = box->currentIndex();
            // For example, 要介護度 on index 2 stores KaigodoCodes[2]; -1, or an index past the codes,
            // leaves the value invalid and so NULL.
            if (codes && i >= 0 && i < int(codes->size()))
                v = (*codes)[i];
        }
        tables[c.table]->insert(c.column, v);
    }
    // The update day is the short date shown on the 入力 tab.
    r.jyohou.insert("KOUSHIN_DAY", Label_ToDay->text());
    return r;
}

// The checks run in order: birth date, then the optional admission date, then the expiry, and the
// first refusal stops the store. A correction words the expiry message differently. For example, a
// year and month typed without a day are refused even if the text converts.
bool TDataInF::datesForStore(bool correction, QString& welEnd, QString& tokuyoIn) {
    tokuyoIn.clear();
    if (!birthDateForStore())
        return false;
    if (!Edit_In_Nen->text().isEmpty() || !Edit_In_Tuki->text().isEmpty() || !Edit_In_Hi->text().isEmpty()) {
        // Partly filled counts as a date that does not convert: nothing is stored.
        QString message = "入所日の日付入力が間違っています";
        const auto t = platform::calendar::normalizeTypedEraDate(
            Edit_In_Wareki->text() + Edit_In_Nen->text() + "年" + Edit_In_Tuki->text() + "月" +
                Edit_In_Hi->text() + "日",
            message, AdmissionTextLoaded_);
        if (!t || Edit_In_Nen->text().isEmpty() || Edit_In_Tuki->text().isEmpty() ||
            Edit_In_Hi->text().isEmpty()) {
            platform::ui::showMessage(message);
            return false;
        }
        tokuyoIn = *t;
    }
    // An admission left blank stores an empty text, so TOKUYO_IN becomes NULL.
    TokuyoInText = tokuyoIn;
    QString message = correction ? "有効期限の日付入力が間違っています" : kDateMessage;
    const auto e =
        platform::calendar::normalizeTypedEraDate(Edit_E_Wareki->text() + Edit_E_Nenn->text() + "年" +
                                                      Edit_E_Tuki->text() + "月" + Edit_E_Hi->text() + "日",
                                                  message, WelEndTextLoaded_);
    if (!e) {
        platform::ui::showMessage(message);
        return false;
    }
    welEnd = WelEndText = *e;
    return true;
}

// The birth date as it is stored, in a correction as in a registration: boxes emptied by staff or by
// the refusal of a mistyped date would overwrite the stored date with an era alone, and a day changed
// after leaving its box is checked here as well. The box to fill or correct is said and focused.
bool TDataInF::birthDateForStore() {
    // The first empty part is named: an empty month gives 「生年月日の月」を入力してください and focuses the month.
    const std::pair<QLineEdit*, const char*> parts[] = {
        {Edit_M_Nenn, "年"}, {Edit_M_Tuki, "月"}, {Edit_M_Hi, "日"}};
    for (const auto& [box, part] : parts)
        if (box->text().isEmpty())
            return refuseInput(
                box, QStringLiteral("「生年月日の%1」を入力してください").arg(QString::fromUtf8(part)));
    QString message = "生年月日の日付入力が間違っています";
    if (platform::calendar::parseTypedEraDate(CBox_M_104->currentText() + Edit_M_Nenn->text() + "年" +
                                                  Edit_M_Tuki->text() + "月" + Edit_M_Hi->text() + "日",
                                              message, BirthTextLoaded_))
        return true;
    // The box that holds the fault: no era, a month that does not exist, a day past its month's end,
    // else the year (outside its era).
    QWidget* fault = Edit_M_Nenn;
    const int month = Edit_M_Tuki->text().toInt(), day = Edit_M_Hi->text().toInt();
    const auto era = platform::calendar::eraNamed(CBox_M_104->currentText());
    if (!era) {
        fault = CBox_M_104;
    } else if (month < 1 || month > 12) {
        fault = Edit_M_Tuki;
    } else {
        // The era's first year plus the typed year minus 1: an era starting in 1926 with year 20
        // gives 1945. For example, 2月30日 faults the day. A date that still cannot be built skips
        // the day check, and the fault falls to the year.
        const QDate first(era->first.year() + Edit_M_Nenn->text().toInt() - 1, month, 1);
        if (day < 1 || (first.isValid() && day > first.daysInMonth()))
            fault = Edit_M_Hi;
    }
    return refuseInput(fault, message);
}

// Every typed text against its column (NAME's, JYOHOU's, JYOHOU2's and FZIP's are shorter than a long
// name or remark): said with the field and its limit before the engine's truncation error, the tab
// of the field shown and the field focused.
bool TDataInF::textsFitColumns() {
    // The number is digits only, also when it came in by pasting.
    if (!Edit_M_103->text().trimmed().isEmpty() && !platform::ui::isPlainNumber(Edit_M_103->text(), true))
        return refuseInput(Edit_M_103, "「介護保険番号」は半角数字で入力してください");
    // The reading in the form the resident lists select on.
    try {
        // The reading is normalised again here, because it may have changed since its box was
        // left.
        Edit_M_102->setText(store::StoredReading(Edit_M_102->text()));
    } catch (const store::ReadingRefused& e) {
        return refuseInput(Edit_M_102, QString::fromUtf8(e.what()));
    }
    // The four name columns come first, then every edit of kItemColumns with its table. edits is
    // kept parallel to texts, so the index from FirstOverlong selects the box to focus.
    std::vector<store::TypedText> texts = {{"名　前", "NAME", "NAME", Edit_M_101->text()},
                                           {"フリガナ", "NAME", "FURIGANA", Edit_M_102->text()},
                                           {"介護保険番号", "NAME", "KAIGONO", Edit_M_103->text()},
                                           {"保険者", "NAME", "HOKENSYA", Edit_M_105->text()}};
    std::vector<QLineEdit*> edits = {Edit_M_101, Edit_M_102, Edit_M_103, Edit_M_105};
    const char* const tables[] = {"NAME", "JYOHOU", "JYOHOU2", "FZIP"};
    for (const ItemColumn& c : kItemColumns) {
        if (auto it = Edits.find(c.control); it != Edits.end()) {
            texts.push_back({fieldCaption(c.control), tables[c.table], c.column, it->second->text()});
            edits.push_back(it->second);
        }
    }
    // The loop below refuses the first edit over its form limit, up to the first edit too long for
    // its column. That edit itself gets the form's message only when the form limit is tighter
    // than the column's bytes; otherwise the column's message is shown.
    const std::optional<store::TextTooLong> tooLong = store::FirstOverlong(dm_.files().name, texts);
    // The form's own limits (25 characters of an address line) are tighter than some columns: the
    // first field over either is said, with the tighter limit.
    for (std::size_t i = 0; i < edits.size() && (!tooLong || i <= tooLong->index); ++i)
        if (overByteLimit(edits[i]) &&
            (!tooLong || i < tooLong->index || byteLimitOf(edits[i]->objectName()) < tooLong->bytes))
            return refuseInput(edits[i], byteLimitMessage(edits[i]));
    if (!tooLong)
        return true;
    return refuseInput(edits[tooLong->index], QString::fromUtf8(tooLong->what()));
}

// The tab that holds the input is brought forward before the input takes the focus; the result is
// always false, so callers can return it directly.
bool TDataInF::refuseInput(QWidget* input, const QString& message) {
    platform::ui::showMessage(message);
    for (std::size_t page = 0; page < TabSheets.size(); ++page)
        if (TabSheets[page]->isAncestorOf(input))
            PageControl1->setCurrentIndex(int(page));
    input->setFocus();
    return false;
}

namespace {
// The click's statements; a failed one is announced before its error text.
void announceFailure(const std::function<void()>& write) {
    try {
        write();
    } catch (const store::BasicInfoRowMissing&) {
        throw;
    } catch (const store::ResidentDeleted&) {
        throw;
    } catch (const std::exception&) {
        platform::ui::showMessage("エラーが発生しました、内容を確認してください");
        throw;
    }
}
} // namespace

void TDataInF::Btn_OKClick() {
    platform::ui::startSave();
    // Only 登録 checks the required inputs; an incomplete form focuses the first missing box without
    // a message.
    if (RequiredFieldsComplete() != 1) {
        FocusFirstMissingField();
        return;
    }
    QString welEnd, tokuyoIn;
    if (!datesForStore(false, welEnd, tokuyoIn) || !textsFitColumns())
        return;
    store::BasicInfoRecord r = gatherRecord(welEnd, tokuyoIn);
    r.photo = platform::ui::readJpegFile(PhotoFileName); // an unreadable photo stops here: nothing stored
    int code = 0;
    // If the write fails, the code stays 0 and the form stays open.
    if (!platform::ui::guardedWrite(dm_.IBTr1,
                                    [&] { announceFailure([&] { code = store::InsertBasicInfo(dm_.files(), r); }); }))
        return;
    // The code returned by the insert replaces the preview from NextNameCode.
    NameCode = StoredCode = code;
    Label_CODE_NO->setText(QString::number(code));
    platform::ui::showMessage("データを登録しました");
    accept();
}

void TDataInF::Btn_ChangeClick() {
    platform::ui::startSave();
    QString welEnd, tokuyoIn;
    if (!datesForStore(true, welEnd, tokuyoIn) || !textsFitColumns())
        return;
    store::BasicInfoRecord r = gatherRecord(welEnd, tokuyoIn);
    // The photo is read and written only when a new one was chosen in a correction; otherwise the
    // stored photo is left as it is.
    const bool withPhoto = PhotoChanged == 1 && BasicInfoEditMode == 1;
    if (withPhoto)
        r.photo = platform::ui::readJpegFile(PhotoFileName);
    if (!platform::ui::guardedWrite(dm_.IBTr1, [&] {
            announceFailure([&] { store::UpdateBasicInfo(dm_.files(), CurrentNameCode, r, withPhoto); });
        }))
        return;
    StoredCode = CurrentNameCode;
    platform::ui::showMessage("データを登録しました");
    accept();
}

void TDataInF::LoadBasicInfo() {
    const store::BasicInfoRecord r = store::LoadBasicInfoRecord(dm_.files(), CurrentNameCode);
    fillFromRecord(r);
    PageControl1->setCurrentIndex(1);
}

void TDataInF::fillFromRecord(const store::BasicInfoRecord& r) {
    const QVariantMap* tables[] = {nullptr, &r.jyohou, &r.jyohou2, &r.fzip};
    // doctor and care manager first: their combos select by the stored code
    auto selectPair = [&](const char* column, const std::vector<int>& codes, const char* a, const char* b,
                          void (TDataInF::*details)(int)) {
        const QVariant v = r.jyohou.value(column);
        if (!v.isValid() || v.isNull())
            return;
        const int p = indexOfCode(codes, v.toInt());
        for (const char* n : {a, b}) {
            const QSignalBlocker blocker(combo(n));
            combo(n)->setCurrentIndex(p);
        }
        if (p >= 0)
            (this->*details)(v.toInt());
    };
    selectPair("DC_CODE", DoctorCodes, "CBox_F01", "CBox_F02", &TDataInF::ShowDoctorDetails);
    selectPair("KMAN_CODE", CareManagerCodes, "CBox_F03", "CBox_F04", &TDataInF::ShowCareManagerDetails);
    for (const ItemColumn& c : kItemColumns) {
        const QVariant v = tables[c.table]->value(c.column);
        const QString name = c.control;
        if (name == "CBox_F01" || name == "CBox_F03")
            continue;
        if (auto it = Edits.find(name); it != Edits.end()) {
            it->second->setText(v.toString());
        } else if (auto m = Memos.find(name); m != Memos.end()) {
            platform::ui::setMemoStoredText(m->second, v.toString());
        } else {
            QComboBox* box = Combos.at(name);
            const QSignalBlocker blocker(box);
            // A NULL value looks up code 0, and a code not in the list leaves the combo
            // unselected.
            box->setCurrentIndex(indexOfCode(comboCodes_[name], v.isNull() ? 0 : v.toInt()));
        }
    }

    const QVariantMap& n = r.name;
    Label_CODE_NO->setText(QString::number(CurrentNameCode));
    Edit_M_101->setText(n.value("NAME").toString());
    Edit_M_102->setText(n.value("FURIGANA").toString());
    Edit_M_103->setText(n.value("KAIGONO").toString());
    Edit_M_105->setText(n.value("HOKENSYA").toString());
    QStringList unreadable;
    // Dates keep the era they were stored in; one that cannot be read leaves its edits empty.
    const auto two = [](int v) { return QString("%1").arg(v, 2, 10, QChar('0')); };
    // The stored texts are kept for the date conversions of later checks.
    WelEndTextLoaded_ = n.value("WEL_END_DATE").toString();
    if (const auto e = platform::calendar::splitEraDate(WelEndTextLoaded_)) {
        Edit_E_Wareki->setText(e->era);
        Edit_E_Nenn->setText(two(e->year));
        Edit_E_Tuki->setText(two(e->month));
        Edit_E_Hi->setText(two(e->day));
    } else {
        // An expiry that cannot be read leaves today's era and empty edits, and is named in the
        // message at the end.
        unreadable << "有効期限";
    }
    const QVariant in = n.value("TOKUYO_IN");
    AdmissionTextLoaded_ = in.toString();
    BirthTextLoaded_ = n.value("DATESTRING").toString();
    // A missing admission date is not reported as unreadable.
    if (in.isValid() && !in.isNull() && !in.toString().isEmpty()) {
        if (const auto a = platform::calendar::splitEraDate(in.toString())) {
            Edit_In_Wareki->setText(a->era);
            Edit_In_Nen->setText(two(a->year));
            Edit_In_Tuki->setText(two(a->month));
            Edit_In_Hi->setText(two(a->day));
        } else {
            unreadable << "入所日（特養）";
        }
    }
    if (const auto b = platform::calendar::splitEraDate(n.value("DATESTRING").toString())) {
        int pos = CBox_M_104->findText(b->era);
        if (pos < 0) { // an era outside the three stays as stored
            CBox_M_104->addItem(b->era);
            pos = CBox_M_104->count() - 1;
        }
        CBox_M_104->setCurrentIndex(pos);
        Edit_M_Nenn->setText(QString::number(b->year));
        Edit_M_Tuki->setText(QString::number(b->month));
        Edit_M_Hi->setText(QString::number(b->day));
    } else {
        CBox_M_104->setCurrentIndex(-1);
        unreadable << "生年月日";
    }
    // Any value other than "女性" selects the first item.
    CBox_M_103->setCurrentIndex(n.value("SEX_ST").toString() == "女性" ? 1 : 0);
    const std::pair<const char*, QCheckBox*> services[] = {{"INTOKUYO", Check_Tokuyo},
                                                           {"INSHORT", Check_Short},
                                                           {"INDAYS", Check_Day},
                                                           {"OUTKAIGO", Check_Kyotaku},
                                                           {"OUTKANGO", Check_Other}};
    // Ticking emits toggled, so the service handlers run: stored INTOKUYO and INSHORT both 1 end
    // with only ショートスティ ticked, since Check_All_Click unticks 特養入所.
    for (const auto& [column, box] : services)
        if (n.value(column).toInt() == 1)
            box->setChecked(true);

    // A photo that cannot be read shows the default one, and without that the placeholder: the
    // rest of the form is filled either way.
    try {
        if (!r.hasPhoto)
            throw platform::ui::PictureError("no photo");
        showPicture(r.photo);
    } catch (const platform::ui::PictureError&) {
        try {
            showPicture(platform::ui::readJpegFile(defaultPhotoFile()));
        } catch (const platform::ui::PictureError&) {
            Image1->setImage(placeholderPicture());
        }
    }
    // Every unreadable date is named in one message, joined with 、.
    if (!unreadable.isEmpty())
        platform::ui::showMessage("保存されている日付を読み取れませんでした：" + unreadable.join("、") +
                                  "\r\n日付を入力し直してください");
}

} // namespace tolvek
