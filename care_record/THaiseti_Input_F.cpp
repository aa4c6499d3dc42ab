/*
 * Records one resident's urination and bowel movements per hour for one day. A chosen group fills
 * ListBox1 with its managed residents. A double click or Enter on one loads the day shown in
 * Ed_Day into 24 urine boxes and 24 bowel boxes, each bowel box with an amount bar, plus two
 * amount fields and a remark. The loaded values are kept in the file-level globals (DataMode "NEW"
 * or "OLD", the Loaded* texts) and in the hidden Memo_Show. Before a change of group, resident or
 * day, and before closing, ConfirmSaveIfChanged compares the form with them and offers to save.
 * Saving builds 24-character patterns, writes through TDataM::WriteForResident with the loaded day
 * as the base, then loads the day again.
 */
#include "care_record/THaiseti_Input_F.h"

#include "store/CaseRecords.h"
#include "store/ExcretionRecords.h"
#include "store/Residents.h"
#include "care_record/TDataM.h"
#include "care_record/TEiyo_Hai_Mt_F.h"
#include "care_record/TPrnCase1N.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/DayText.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

namespace tolvek {

using platform::ui::fromBgr;
using platform::ui::placed;

// Form state shared at file level: FormShow sets the day texts, LoadExcretionDay sets the mode and
// the Loaded* texts, and the save and the change check read them.
QString DataMode;
QString TodayText;
QString YesterdayText;
QString ThreeDaysAgoText;
QString LoadedUrinePattern;
QString LoadedBowelPattern;
QString LoadedUrineAmount;
QString LoadedStoolAmount;

THaiseti_Input_F* Haiseti_Input_F = nullptr;

// Clears all eight to empty; with DataMode empty, ConfirmSaveIfChanged finds no change.
void ResetExcretionInputVariables() {
    for (QString* s : {&DataMode, &TodayText, &YesterdayText, &ThreeDaysAgoText, &LoadedUrinePattern,
                       &LoadedBowelPattern, &LoadedUrineAmount, &LoadedStoolAmount})
        s->clear();
}

namespace {

// The bar is filled from the bottom up to the handle, so the amount grows towards "多" at the top:
// the part below the handle (add-page) is the filled one, the part above it (sub-page) stays empty.
const char AmountBarStyle[] = "QSlider::groove:vertical { width: 8px; border: 1px solid #808080; background: white; }"
                              "QSlider::add-page:vertical { background: #4080c0; }"
                              "QSlider::sub-page:vertical { background: white; }"
                              "QSlider::handle:vertical { height: 8px; margin: 0 -5px; background: #404040; }";

// Hours spaces, which is what both pattern builders return when no box is ticked; it is the base
// of a NEW day and of its change check.
const QString Blanks24 = QString(THaiseti_Input_F::Hours, QChar(' '));
const QString BadDay = QStringLiteral("日付の値が間違っています");

// Zero-padded and fixed in width, so comparing two such texts with < or == orders them as days.
// UpdateDayNavigation and MoveDay rely on this.
QString DayText(const QDate& d) {
    return d.toString("yyyy/MM/dd");
}

// Pads to two digits: i = 0 in the constructor gives the names CB_101, CB_01 and TB_01.
QString Two(int i) {
    return QString("%1").arg(i, 2, 10, QChar('0'));
}

// "午前" over the first twelve hours and "午後" over the last twelve, each hour numbered 1 to 12.
void HourCaptions(QFrame* panel, int boxLeft) {
    placed(new QLabel("午前", panel), nullptr, boxLeft, 2, 40, 16);
    placed(new QLabel("午後", panel), nullptr, boxLeft + 24 * 12, 2, 40, 16);
    QFont small = panel->font();
    small.setPixelSize(12);
    for (int i = 0; i < THaiseti_Input_F::Hours; ++i) {
        auto* l =
            placed(new QLabel(QString::number(i % 12 + 1), panel), nullptr, boxLeft + 24 * i - 2, 20, 22, 16);
        l->setFont(small);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

// An amount as typed: empty is none; anything else must be plain digits ("-5" or "+5" is no amount).
bool ReadAmount(const QLineEdit* edit, std::optional<int>& amount) {
    // Example: " 12 " gives 12 and true; "" resets the amount and gives true; "1.5", "-5" or a
    // number too large for int gives false and leaves the amount as it was.
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        amount.reset();
        return true;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    ok = ok && platform::ui::isPlainNumber(text, true);
    if (ok)
        amount = value;
    return ok;
}

} // namespace

// The group list reads NAME in IBTr1, and the print query reads CASEDATA in IBTr2.
THaiseti_Input_F::THaiseti_Input_F(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL_Group_Get_H(&dm.IBDB1_Name, &dm.IBTr1), IBSQL_Prn(&dm.IBDB2_Case, &dm.IBTr2),
      dm_(dm) {
    Haiseti_Input_F = this;
    setObjectName("Haiseti_Input_F");
    setWindowTitle("排泄関連入力");
    // Escape does not close the form: it is left with "戻　　る", which asks about a changed day.
    platform::ui::ignoreEscape(this);
    setFixedSize(800, 600);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont formFont = font();
    formFont.setPixelSize(15);
    setFont(formFont);
    IBSQL_Group_Get_H.setObjectName("IBSQL_Group_Get_H");
    IBSQL_Prn.setObjectName("IBSQL_Prn");
    QFont bold = formFont;
    bold.setBold(true);

    Panel_Top = platform::ui::raisedPanel(this, "Panel_Top", 0, 0, 800, 48);
    Label61 = placed(new QLabel("排泄記録管理", Panel_Top), "Label61", 12, 10, 160, 28);
    QFont title = bold;
    title.setPixelSize(19);
    Label61->setFont(title);
    platform::ui::setTextColour(Label61, fromBgr(8388608)); // navy
    Label_New_Old = placed(new QLabel(Panel_Top), "Label_New_Old", 190, 14, 120, 22);
    Label_New_Old->setFont(bold);
    Btn_Mente = platform::ui::pushButton(Panel_Top, "Btn_Mente", "排泄管理メンテナンス", 380, 7, 180, 34);
    Btn_Prn = platform::ui::pushButton(Panel_Top, "Btn_Prn", "印　刷", 570, 7, 100, 34);
    Btn_Return = platform::ui::pushButton(Panel_Top, "Btn_Return", "戻　　る", 680, 7, 110, 34);

    Bevel1 = placed(new QFrame(this), "Bevel1", 4, 52, 168, 544);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Label_GP = placed(new QLabel("グループ", this), "Label_GP", 12, 58, 100, 20);
    DBLookupComboBox1 = placed(new platform::ui::DataLookupCombo(this), "DBLookupComboBox1", 12, 80, 152, 26);
    DBLookupComboBox1->setList(&IBSQL_Group_Get_H, "GPNO", "GP_NAME");
    DBLookupComboBox1->setMaxVisibleItems(20);
    ListBox1 = placed(new QListWidget(this), "ListBox1", 12, 112, 152, 476);

    placed(new QLabel("利用者名", this), "Label_Name", 184, 60, 64, 20);
    Ed_Name = placed(new QLineEdit(this), "Ed_Name", 250, 56, 160, 26);
    Ed_Name->setReadOnly(true);
    Ed_Name->setFont(bold);
    Ed_Name->installEventFilter(this);
    Label_N_Code = placed(new QLabel(this), "Label_N_Code", 416, 60, 50, 20);
    Label_Day = placed(new QLabel("注！　昨日のデータ", this), "Label_Day", 480, 60, 200, 20);
    Label_Day->setFont(bold);
    platform::ui::setTextColour(Label_Day, platform::ui::colors::Blue);

    placed(new QLabel("日付", this), "Label_Date", 184, 94, 40, 20);
    Btn_MAE = platform::ui::pushButton(this, "Btn_MAE", "前日", 226, 90, 50, 26);
    Ed_Day = placed(new QLineEdit(this), "Ed_Day", 280, 90, 100, 26);
    Btn_USH = platform::ui::pushButton(this, "Btn_USH", "翌日", 384, 90, 50, 26);
    Label_Today = placed(new QLabel(this), "Label_Today", 444, 94, 180, 20);

    RG_Today = placed(new QGroupBox(this), "RG_Today", 184, 118, 300, 44);
    // Owned by RG_Today. Ids 0 and 1 are the todayChoice_ values for today and yesterday; -1, set
    // by SetTodayChoice, means neither button is checked.
    RG_TodayItems = new QButtonGroup(RG_Today);
    const char* days[] = {"本日のデータ", "昨日のデータ"};
    for (int i = 0; i < 2; ++i) {
        auto* b = placed(new QRadioButton(QString::fromUtf8(days[i]), RG_Today), nullptr, 10 + 140 * i, 12,
                         130, 24);
        b->setObjectName(QString("RG_Today_%1").arg(i));
        RG_TodayItems->addButton(b, i);
    }
    RG_TodayItems->button(0)->setChecked(true);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "入　　力", 560, 122, 100, 34);
    Btn_NO = platform::ui::pushButton(this, "Btn_NO", "キャンセル", 670, 122, 110, 34);

    placed(new QLabel("排尿管理", this), "Label_Nyo", 184, 168, 100, 20)->setFont(bold);
    Panel1 = platform::ui::raisedPanel(this, "Panel1", 180, 188, 612, 62);
    placed(new QLabel("排便管理", this), "Label_Ben", 184, 254, 100, 20)->setFont(bold);
    Panel2 = platform::ui::raisedPanel(this, "Panel2", 180, 274, 612, 62);
    Panel3 = platform::ui::raisedPanel(this, "Panel3", 180, 336, 612, 96);
    HourCaptions(Panel1, 29);
    HourCaptions(Panel2, 29);
    placed(new QLabel("多", Panel3), "Label_Ooi", 6, 4, 16, 18);
    placed(new QLabel("少", Panel3), "Label_Sukunai", 6, 72, 16, 18);
    using platform::ui::guarded;
    for (int i = 0; i < Hours; ++i) {
        UrineBoxes[i] = placed(new QCheckBox(Panel1), nullptr, 29 + 24 * i, 38, 18, 18);
        UrineBoxes[i]->setObjectName("CB_1" + Two(i + 1));
        BowelBoxes[i] = placed(new QCheckBox(Panel2), nullptr, 29 + 24 * i, 38, 18, 18);
        BowelBoxes[i]->setObjectName("CB_" + Two(i + 1));
        AmountBars[i] = placed(new QSlider(Qt::Vertical, Panel3), nullptr, 25 + 24 * i, 4, 20, 88);
        AmountBars[i]->setObjectName("TB_" + Two(i + 1));
        // Position 0 is drawn at the top ("多"), and BuildBowelPattern stores 5 minus the position:
        // the top stores '5' and the bottom stores '1'.
        AmountBars[i]->setRange(0, 4);
        AmountBars[i]->setPageStep(1);
        AmountBars[i]->setInvertedAppearance(true); // position 0 at the top ("多")
        AmountBars[i]->setInvertedControls(true);
        AmountBars[i]->setTickPosition(QSlider::NoTicks);
        AmountBars[i]->setStyleSheet(AmountBarStyle);
        const int hour = i + 1;
        // Only bowel boxes have a handler, to show or hide their bar; hour is 1-based, and
        // CB_nnClick subtracts 1.
        connect(BowelBoxes[i], &QCheckBox::toggled, this, guarded([this, hour] { CB_nnClick(hour); }));
    }

    placed(new QLabel("排尿量", this), "Label_Nyo_Ryou", 184, 444, 50, 20);
    Ed_Nyo = placed(new QLineEdit(this), "Ed_Nyo", 236, 440, 70, 26);
    placed(new QLabel("ml", this), "Label_ml", 310, 444, 30, 20);
    placed(new QLabel("排便量", this), "Label_Ben_Ryou", 184, 476, 50, 20);
    Ed_Ben = placed(new QLineEdit(this), "Ed_Ben", 236, 472, 70, 26);
    placed(new QLabel("g", this), "Label_g", 310, 476, 30, 20);
    placed(new QLabel("備　考", this), "Label_Biko", 350, 444, 48, 20);
    Memo_Input = placed(new QPlainTextEdit(this), "Memo_Input", 400, 440, 390, 90);

    Panel_Check = placed(new QFrame(this), "Panel_Check", 180, 540, 300, 30);
    Label_Check = placed(new QLabel(Panel_Check), "Label_Check", 5, 5, 290, 20);
    Label_Check->setFont(bold);
    platform::ui::setTextColour(Label_Check, platform::ui::colors::Red);

    // Holds the remark as last loaded or saved, the base of the change check; never seen.
    Memo_Show = placed(new QPlainTextEdit(this), "Memo_Show", 480, 312, 40, 20);
    Memo_Show->lower();
    Memo_Show->hide();

    connect(Btn_Mente, &QPushButton::clicked, this, guarded([this] { Btn_Mente_Click(); }));
    connect(Btn_Prn, &QPushButton::clicked, this, guarded([this] { Btn_Prn_Click(); }));
    connect(Btn_Return, &QPushButton::clicked, this, guarded([this] { Btn_Return_Click(); }));
    connect(Btn_MAE, &QPushButton::clicked, this, guarded([this] { Btn_MAE_Click(); }));
    connect(Btn_USH, &QPushButton::clicked, this, guarded([this] { Btn_USHIR_Click(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OK_Click(); }));
    connect(Btn_NO, &QPushButton::clicked, this, guarded([this] { Btn_NO_Click(); }));
    connect(RG_TodayItems, &QButtonGroup::idClicked, this, guarded([this](int id) {
                // Only a change of the choice counts, as with a radio group.
                if (id == todayChoice_)
                    return;
                todayChoice_ = id;
                RG_TodayClick();
            }));
    connect(DBLookupComboBox1, &platform::ui::DataLookupCombo::keyValueChosen, this,
            guarded([this] { DBLookupComboBox1Click(); }));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, guarded([this] { ListBox1DblClick(); }));
    // Enter in the list does what a double click does.
    platform::ui::onEnterKey(ListBox1, [this] { ListBox1DblClick(); });
    connect(&IBSQL_Group_Get_H, &platform::db::Query::afterOpen, this,
            guarded([this] { IBSQL_Group_Get_HAfterOpen(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

THaiseti_Input_F::~THaiseti_Input_F() {
    if (Haiseti_Input_F == this)
        Haiseti_Input_F = nullptr;
}

// A left-button release on the read-only name field refills the resident list through
// Ed_NameClick. The event still goes on to QDialog, so it is not consumed.
bool THaiseti_Input_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ed_Name && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        platform::ui::runGuarded([this] { Ed_NameClick(); });
    return QDialog::eventFilter(watched, event);
}

// The amounts and the remark belong to a picked resident: typed without one they could never be
// stored, and picking a resident would clear them unasked.
void THaiseti_Input_F::SetResidentInputsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{Ed_Nyo, Ed_Ben, Memo_Input})
        w->setEnabled(enabled);
}

// The code lives in Label_N_Code, which FormShow gives the window's colour so it is not seen;
// empty text gives 0.
int THaiseti_Input_F::NameCode() const {
    return Label_N_Code->text().toInt();
}

// Panel1 being enabled is the flag: LoadExcretionDay enables the three panels and
// ClearExcretionInputs disables them, so this holds only between a load and the next clear.
bool THaiseti_Input_F::DayLoaded() const {
    return Panel1->isEnabled();
}

void THaiseti_Input_F::FormShow() {
    // Today, yesterday and three days ago are read here; UpdateDayNavigation, RG_TodayClick,
    // MoveDay and CheckBowelLastThreeDays compare against these texts.
    const QDate today = platform::calendar::today();
    TodayText = DayText(today);
    YesterdayText = DayText(today.addDays(-1));
    ThreeDaysAgoText = DayText(today.addDays(-3));
    Ed_Day->setText(TodayText);
    SetResidentInputsEnabled(false);
    Label_Today->setText("本日　" + TodayText);
    Label_New_Old->clear();
    Label_Check->clear();
    ClearExcretionInputs();
    Ed_Name->clear();
    const QColor formColour = palette().color(QPalette::Window);
    platform::ui::setTextColour(Label_N_Code, formColour);
    platform::ui::setBackground(Panel_Check, formColour);
    store::OpenExcretionGroups(IBSQL_Group_Get_H);
    // groupKey_ is the group the form shows; DBLookupComboBox1Click shows it again while its
    // question is open.
    groupKey_ = 0;
    DBLookupComboBox1->setKeyValue(groupKey_);
    UpdateDayNavigation();
    Memo_Show->move(480, 312);
    FillExcretionResidentList();
    // With no name and DataMode empty, nothing counts as changed until a resident's day is loaded.
    DataMode.clear();
}

void THaiseti_Input_F::IBSQL_Group_Get_HAfterOpen() {
    IBSQL_Group_Get_H.fetchAll();
}

// Hides every bar and resets it to 0, unticks every box and empties the amounts and both remarks.
// Disabling the panels marks the day as not loaded. Ed_Name and the globals are left as they are.
void THaiseti_Input_F::ClearExcretionInputs() {
    // Out of the tab order, but a click gives the focus: the arrow keys then move the bar clicked,
    // not the highlight of the resident list that had the focus before.
    for (QSlider* bar : AmountBars) {
        bar->hide();
        bar->setFocusPolicy(Qt::ClickFocus);
        bar->setValue(0);
    }
    for (const auto* boxes : {&UrineBoxes, &BowelBoxes})
        for (QCheckBox* box : *boxes) {
            box->setFocusPolicy(Qt::ClickFocus);
            box->setChecked(false); // a bowel box hides its bar
        }
    Ed_Nyo->clear();
    Ed_Ben->clear();
    Memo_Input->clear();
    Memo_Show->clear();
    for (QFrame* p : {Panel1, Panel2, Panel3})
        p->setEnabled(false);
}

void THaiseti_Input_F::FillExcretionResidentList() {
    // An invalid group key reads as 0 through toInt. Each item keeps the resident's code in
    // Qt::UserRole, which ListBox1DblClick reads.
    const std::vector<store::ListedResident> residents =
        store::ManagedResidents(dm_.files(), DBLookupComboBox1->keyValue().toInt());
    ListBox1->clear();
    for (const store::ListedResident& r : residents) {
        auto* item = new QListWidgetItem(r.name, ListBox1);
        item->setData(Qt::UserRole, r.code); // two residents of one name stay apart
    }
}

void THaiseti_Input_F::Ed_NameClick() {
    // A current index of 0 or more means the combo shows a group row.
    if (DBLookupComboBox1->currentIndex() >= 0)
        FillExcretionResidentList();
    else
        platform::ui::showMessage("グループを選んでください");
}

void THaiseti_Input_F::DBLookupComboBox1Click() {
    const QVariant chosen = DBLookupComboBox1->keyValue();
    DBLookupComboBox1->setKeyValue(groupKey_); // shown again while the question is open
    // ConfirmSaveIfChanged is false only when a wanted save failed: the earlier group then stays
    // and the inputs are kept. Otherwise the new group is taken, the inputs are cleared and the
    // list is refilled.
    if (!ConfirmSaveIfChanged())
        return;
    groupKey_ = chosen;
    DBLookupComboBox1->setKeyValue(groupKey_);
    ClearExcretionInputs();
    FillExcretionResidentList();
}

void THaiseti_Input_F::ListBox1DblClick() {
    QListWidgetItem* item = ListBox1->currentItem();
    // Needs a current item that is also selected, so Enter with no highlighted row does nothing.
    if (!item || !item->isSelected())
        return;
    const int code = item->data(Qt::UserRole).toInt();
    const QString listed = item->text();
    if (!ConfirmSaveIfChanged())
        return;
    ClearExcretionInputs();
    SetResidentInputsEnabled(true);
    const QString name = store::ResidentName(dm_.files(), code);
    // When the store gives no name, the name as listed is shown.
    Ed_Name->setText(name.isEmpty() ? listed : name);
    Label_N_Code->setText(QString::number(code));
    Ed_Day->setText(TodayText);
    // Ed_Day and the radio choice are put back to today before the load below.
    SetTodayChoice(0);
    UpdateDayNavigation();
    ClearExcretionInputs();
    LoadExcretionDay();
    // Also runs for a day with no stored row, since LoadExcretionDay checks the last three days
    // only when the day exists.
    CheckBowelLastThreeDays();
}

// Selects the row whose stored code matches the shown resident; with no match the selection is
// left as it is.
void THaiseti_Input_F::HighlightShownResident() {
    for (int row = 0; row < ListBox1->count(); ++row)
        if (ListBox1->item(row)->data(Qt::UserRole).toInt() == NameCode()) {
            ListBox1->setCurrentRow(row);
            return;
        }
}

void THaiseti_Input_F::LoadExcretionDay() {
    const int code = NameCode();
    const QString day = Ed_Day->text();
    std::optional<store::ExcretionDay> stored;
    if (store::CountExcretionDays(dm_.files(), code, day) > 0) {
        CheckBowelLastThreeDays();
        // A count above zero may still come back empty from the read; the day is then treated as
        // NEW.
        stored = store::ReadExcretionDay(dm_.files(), code, day);
    }
    if (!stored) {
        DataMode = "NEW";
        ClearExcretionInputs();
    } else {
        DataMode = "OLD";
        LoadedUrinePattern = stored->urinePattern;
        LoadedBowelPattern = stored->bowelPattern;
        LoadedUrineAmount = stored->urineAmount ? QString::number(*stored->urineAmount) : QString();
        LoadedStoolAmount = stored->stoolAmount ? QString::number(*stored->stoolAmount) : QString();
        for (int i = 0; i < Hours; ++i) {
            if (i < LoadedUrinePattern.size() && LoadedUrinePattern[i] == QChar('O'))
                UrineBoxes[i]->setChecked(true);
            const QChar c = i < LoadedBowelPattern.size() ? LoadedBowelPattern[i] : QChar(' ');
            if (c != QChar(' ')) {
                BowelBoxes[i]->setChecked(true);
                // Decodes what BuildBowelPattern stores: '5' gives 0 (top), '1' gives 4, '3' gives
                // 2; a character that is not a digit gives 5 - (-1) = 6, clamped to 4. A pattern
                // shorter than 24 reads as blanks past its end.
                AmountBars[i]->setValue(std::clamp(5 - c.digitValue(), 0, 4));
            }
        }
        Ed_Nyo->setText(LoadedUrineAmount);
        Ed_Ben->setText(LoadedStoolAmount);
        // The remark goes into Memo_Show first and is then copied, so both memos start the same
        // and the change check compares their plain texts.
        platform::ui::setMemoStoredText(Memo_Show, stored->remark);
        Memo_Input->setPlainText(Memo_Show->toPlainText());
    }
    const bool isNew = DataMode == "NEW";
    Label_New_Old->setText(isNew ? "新規入力" : "追加  訂正");
    platform::ui::setTextColour(Label_New_Old, fromBgr(isNew ? 0 : 255));
    // Enabling the panels marks the day as loaded for DayLoaded.
    for (QFrame* p : {Panel1, Panel2, Panel3})
        p->setEnabled(true);
}

void THaiseti_Input_F::CB_nnClick(int hour) {
    // A bar is seen only while its bowel box is ticked.
    AmountBars[hour - 1]->setVisible(BowelBoxes[hour - 1]->isChecked());
}

// One character per hour: 'O' for a ticked box, else a space. Boxes 1 and 13 ticked give 'O' at
// indexes 0 and 12.
QString THaiseti_Input_F::BuildUrinationPattern() const {
    QString s;
    for (const QCheckBox* box : UrineBoxes)
        s += box->isChecked() ? QChar('O') : QChar(' ');
    return s;
}

QString THaiseti_Input_F::BuildBowelPattern() const {
    QString s;
    for (int i = 0; i < Hours; ++i)
        s += BowelBoxes[i]->isChecked() ? QChar('0' + 5 - AmountBars[i]->value()) : QChar(' ');
    return s;
}

// True when there is nothing to store or the day was stored. False on a bad day, a bad amount or a
// failed write, which stops the caller's move, switch or close. Every check runs before anything
// is written.
bool THaiseti_Input_F::SaveExcretionDay() {
    platform::ui::startSave();
    // A form without a loaded day (cleared by another group, a cancel) has nothing of its own to store.
    if (Ed_Name->text().isEmpty() || !DayLoaded())
        return true;
    const std::optional<QDate> date = platform::calendar::parseDayText(Ed_Day->text());
    if (!date) {
        platform::ui::showMessage(BadDay);
        return false;
    }
    store::ExcretionDay values;
    if (!ReadAmount(Ed_Nyo, values.urineAmount)) {
        platform::ui::showMessage("排尿量は整数で入力してください");
        return false;
    }
    if (!ReadAmount(Ed_Ben, values.stoolAmount)) {
        platform::ui::showMessage("排便量は整数で入力してください");
        return false;
    }
    // Days are compared as text: stored always as "yyyy/mm/dd".
    Ed_Day->setText(DayText(*date));
    values.urinePattern = BuildUrinationPattern();
    values.bowelPattern = BuildBowelPattern();
    values.remark = platform::ui::memoLinesEnded(Memo_Input);
    // The day as loaded: what another workstation changed since then is kept, hour by hour.
    store::ExcretionDay base;
    // A NEW day has blank patterns and no amounts or remark as its base, so every entered value
    // counts against it.
    base.urinePattern = DataMode == "OLD" ? LoadedUrinePattern : Blanks24;
    base.bowelPattern = DataMode == "OLD" ? LoadedBowelPattern : Blanks24;
    if (DataMode == "OLD") {
        base.urineAmount = LoadedUrineAmount.isEmpty() ? std::nullopt : std::optional<int>(LoadedUrineAmount.toInt());
        base.stoolAmount = LoadedStoolAmount.isEmpty() ? std::nullopt : std::optional<int>(LoadedStoolAmount.toInt());
        base.remark = platform::ui::memoLinesEnded(Memo_Show);
    }
    store::ExcretionSave save;
    // Runs in IBTr2 while the resident's NAME row is locked; false when the write did not go
    // through, and the inputs are then kept.
    const bool ok = dm_.WriteForResident(NameCode(), [&] {
        save = store::WriteExcretionDay(dm_.files(), NameCode(), Ed_Name->text(), Ed_Day->text(), base, values);
    });
    if (!ok)
        return false;
    // Shown as stored: with the other workstation's entries of the day.
    ClearExcretionInputs();
    LoadExcretionDay();
    // replaced lists the entries of another workstation that this save overwrote.
    if (!save.replaced.isEmpty())
        platform::ui::showMessage("他の端末がこの日の入力を先に保存していました。次の入力はこの端末の入力で"
                                  "置き換えました（他の端末の入力）:\n" +
                                  save.replaced.join("\n"));
    return true;
}

bool THaiseti_Input_F::ConfirmSaveIfChanged() {
    // Returns false only when the user wanted the save and it failed; answering anything but Yes
    // drops the changes and returns true.
    if (Ed_Name->text().isEmpty() || !DayLoaded())
        return true;
    bool changed = false;
    // Example: an OLD day where only one urine box was ticked gives a pattern that differs from
    // LoadedUrinePattern, so the question is asked.
    if (DataMode == "OLD")
        changed = BuildUrinationPattern() != LoadedUrinePattern ||
                  BuildBowelPattern() != LoadedBowelPattern || Ed_Nyo->text() != LoadedUrineAmount ||
                  Ed_Ben->text() != LoadedStoolAmount ||
                  Memo_Input->toPlainText() != Memo_Show->toPlainText();
    else if (DataMode == "NEW")
        changed = BuildUrinationPattern() != Blanks24 || BuildBowelPattern() != Blanks24 ||
                  !Ed_Nyo->text().isEmpty() || !Ed_Ben->text().isEmpty() ||
                  !Memo_Input->toPlainText().isEmpty();
    if (!changed)
        return true;
    if (platform::ui::askYesNo("入力しますか") != platform::ui::Answer::Yes)
        return true; // the changes are dropped
    return SaveExcretionDay();
}

void THaiseti_Input_F::CheckBowelLastThreeDays() {
    const std::vector<QVariant> patterns =
        store::BowelPatternsBetween(dm_.files(), NameCode(), ThreeDaysAgoText, YesterdayText);
    const QColor formColour = palette().color(QPalette::Window);
    auto notice = [this](const QString& text, const QColor& colour) {
        Label_Check->setText(text);
        Label_Check->adjustSize();
        Panel_Check->resize(Label_Check->width() + 10, Panel_Check->height());
        platform::ui::setBackground(Panel_Check, colour);
    };
    // No rows, or a null first pattern, give the no-data notice on the form's colour.
    if (patterns.empty() || !patterns.front().isValid()) {
        notice("過去３日間のデータは入力されていません", formColour);
        return;
    }
    // Any pattern that is not null and not blank counts as a movement and clears the notice. If
    // every pattern is null or blank, the no-movement notice shows on white.
    const bool moved = std::any_of(patterns.begin(), patterns.end(), [](const QVariant& p) {
        return p.isValid() && !p.toString().trimmed().isEmpty();
    });
    if (!moved) {
        notice("過去３日間　排便がありません", platform::ui::colors::White);
        return;
    }
    Label_Check->clear();
    platform::ui::setBackground(Panel_Check, formColour);
}

void THaiseti_Input_F::UpdateDayNavigation() {
    const QString day = Ed_Day->text();
    // The yesterday warning shows only for yesterday's text, and "翌日" is enabled only for days
    // before today.
    Label_Day->setVisible(day == YesterdayText);
    Btn_USH->setEnabled(day < TodayText);
}

void THaiseti_Input_F::SetTodayChoice(int index) {
    if (index == todayChoice_)
        return;
    // Exclusivity is turned off while the checks are set, because an exclusive QButtonGroup does
    // not let its checked button be unticked; index -1 can then leave both buttons unticked.
    RG_TodayItems->setExclusive(false);
    for (QAbstractButton* b : RG_TodayItems->buttons())
        b->setChecked(RG_TodayItems->id(b) == index);
    RG_TodayItems->setExclusive(true);
    todayChoice_ = index;
    // Only a real choice (0 or 1) reloads the day.
    if (index >= 0)
        RG_TodayClick();
}

void THaiseti_Input_F::RG_TodayClick() {
    const bool yesterday = todayChoice_ == 1;
    if (todayChoice_ < 0)
        return;
    // Clears the inputs without asking; the day is loaded again only when a resident is shown.
    ClearExcretionInputs();
    Ed_Day->setText(yesterday ? YesterdayText : TodayText);
    Btn_MAE->setEnabled(true);
    Btn_USH->setEnabled(yesterday);
    Label_Day->setVisible(yesterday);
    if (!Ed_Name->text().isEmpty())
        LoadExcretionDay();
}

void THaiseti_Input_F::MoveDay(int days) {
    // Asks first; a wanted save that fails keeps the current day.
    if (!ConfirmSaveIfChanged())
        return;
    const std::optional<QDate> date = platform::calendar::parseDayText(Ed_Day->text());
    if (!date) {
        platform::ui::showMessage(BadDay);
        return;
    }
    const QString day = DayText(date->addDays(days));
    Ed_Day->setText(day);
    UpdateDayNavigation();
    ClearExcretionInputs();
    if (!Ed_Name->text().isEmpty())
        LoadExcretionDay();
    // Example: from today, MoveDay(-1) gives yesterday. "翌日" is enabled, and the choice is set to
    // -1 so neither button is ticked, while UpdateDayNavigation shows the yesterday warning.
    // Reaching today disables "翌日" and also unticks both buttons.
    if (day < TodayText) {
        Btn_USH->setEnabled(true);
    } else {
        Btn_USH->setEnabled(false);
        SetTodayChoice(-1);
    }
    if (day == YesterdayText)
        SetTodayChoice(-1);
}

void THaiseti_Input_F::Btn_MAE_Click() {
    MoveDay(-1);
}

void THaiseti_Input_F::Btn_USHIR_Click() {
    MoveDay(1);
}

void THaiseti_Input_F::Btn_OK_Click() {
    // After a save, the resident's row is highlighted in the list again.
    if (!Ed_Name->text().isEmpty() && SaveExcretionDay())
        HighlightShownResident();
}

void THaiseti_Input_F::Btn_NO_Click() {
    // With no resident this closes; closeEvent then asks nothing, since the name is empty.
    if (Ed_Name->text().isEmpty()) {
        close();
        return;
    }
    // Drops the shown day without the question and puts the group back to 0; the list itself is
    // not refilled.
    ClearExcretionInputs();
    Ed_Name->clear();
    SetResidentInputsEnabled(false);
    Label_Check->clear();
    groupKey_ = 0;
    DBLookupComboBox1->setKeyValue(groupKey_);
}

void THaiseti_Input_F::Btn_Return_Click() {
    close(); // asks about a changed day in closeEvent
}

void THaiseti_Input_F::closeEvent(QCloseEvent* event) {
    // The title bar (Alt+F4) leaves the day as "戻　　る" does: a changed day is not dropped unasked.
    bool leave = false;
    platform::ui::runGuarded([&] {
        // leave is set only when the check allows it, so the dialog stays open when a wanted save
        // failed.
        leave = ConfirmSaveIfChanged();
        if (leave)
            ClearExcretionInputs();
    });
    if (!leave) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void THaiseti_Input_F::Btn_Mente_Click() {
    platform::ui::showModal(new TEiyo_Hai_Mt_F(dm_, this), this);
}

void THaiseti_Input_F::Btn_Prn_Click() {
    if (Ed_Name->text().isEmpty())
        return;
    const QDate today = platform::calendar::today();
    // Today's "yyyy/MM/" followed by "__" in place of the day.
    const QString thisMonth = DayText(today).left(8) + "__";
    // Starting from the first of the month lets addMonths give the first of the previous month, so
    // the day is never clamped to a shorter month; in January this is December of the year before.
    const QString previousMonth = DayText(QDate(today.year(), today.month(), 1).addMonths(-1)).left(8) + "__";
    store::OpenExcretionMonths(IBSQL_Prn, NameCode(), thisMonth, previousMonth);
    const std::unique_ptr<TPrnCase1N> host(new TPrnCase1N(this)); // freed when the preview closes
    host->QR_Hasetu_Hyo.preview(this);
}

} // namespace tolvek
