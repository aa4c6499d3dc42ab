#include "care_record/TCase_InF.h"

#include "store/CaseRecords.h"
#include "store/People.h"
#include "store/Residents.h"
#include "store/VitalRecords.h"
#include "care_record/Globals.h"
#include "care_record/TCase_TeikeiF.h"
#include "care_record/TDataM.h"
#include "forms/TNaiyo_TeiseF.h"
#include "forms/TName_GF.h"
#include "forms/TypedTexts.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/DayText.h"
#include "platform/db/Database.h"
#include "platform/db/Text.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace tolvek {

TCase_InF* Case_InF = nullptr;

namespace {

const QString TooLongQuestion = QStringLiteral("記録が長すぎます、分けて入力してください\r"
                                               "「はい」を選択すると入力画面に戻ります\r"
                                               "「無視」を選択するとそのまま入力します");

constexpr int CaseTextLimit = 660; // bytes of a record's text before the user is asked
constexpr double TaionLimit = 1e8; // NUMERIC(9,1)

QString CaseInTodayText() {
    return platform::calendar::today().toString("yyyy/MM/dd");
}

using platform::ui::label;
using platform::ui::placed;

QLabel* MakeNote(QWidget* parent, const QString& text, int x, int y, int w) {
    QLabel* l = label(parent, text, x, y, w, 14);
    QFont f = l->font();
    f.setPixelSize(10);
    l->setFont(f);
    return l;
}

QLabel* MakeRedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    QLabel* l = placed(new QLabel(text, parent), name, x, y, w, 20);
    platform::ui::setTextColour(l, platform::ui::colors::Red);
    return l;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w) {
    return placed(new QLineEdit(parent), name, x, y, w, 24);
}

enum DayOrTime { Day, Time };

// "日　付" or "時　間" with its edit (at x + editOffset) and, notesAfter pixels after the edit's start,
// the notes on leaving it empty and on the form to type.
QLineEdit* MakeDayTimeEdit(QWidget* parent, DayOrTime kind, const char* name, QPoint at, int editOffset,
                           int notesAfter) {
    label(parent, kind == Day ? "日　付" : "時　間", at.x(), at.y() + 2, 50);
    QLineEdit* edit = MakeEdit(parent, name, at.x() + editOffset, at.y(), kind == Day ? 110 : 70);
    const int notes = at.x() + editOffset + notesAfter + 6;
    MakeNote(parent, kind == Day ? "未入力　不可" : "未入力　可", notes, at.y() - 4, 110);
    MakeNote(parent, kind == Day ? "入力例　2005/01/10" : "入力例　18：30", notes, at.y() + 12, 110);
    return edit;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, int x, int y, int w) {
    return placed(new QComboBox(parent), name, x, y, w, 24);
}

void ClearCombo(QComboBox* box) {
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
}

// Puts a text back into a combo that takes typed text: the list's entry when it holds one.
void SetComboText(QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(i);
    if (i < 0)
        box->setEditText(text);
}

// The conversion error of a typed number, shown by the form's default handler.
[[noreturn]] void ThrowConversion(const QString& text, const char* what) {
    throw std::runtime_error(
        QStringLiteral("'%1' は%2ではありません").arg(text, QString::fromUtf8(what)).toStdString());
}

std::optional<int> ToInteger(const QString& text) {
    if (!platform::ui::isPlainOrNegativeNumber(text.trimmed(), true))
        return std::nullopt;
    bool ok = false;
    const int v = QLocale::c().toInt(text.trimmed(), &ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

TCase_InF::TCase_InF(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL_N(&dm.IBDB1_Name, &dm.IBTr1), IBSQL_S(&dm.IBDB3_Staff, &dm.IBTr3),
      IBSQL_C(&dm.IBDB2_Case, &dm.IBTr2), IBSQL_Case(&dm.IBDB2_Case, &dm.IBTr2),
      IBSQL_Kango(&dm.IBDB2_Case, &dm.IBTr2), dm_(dm) {
    setObjectName("Case_InF");
    setWindowTitle("介護記録　入力");
    // Escape does not close the form: it is left only with "戻　る".
    platform::ui::ignoreEscape(this);
    // No border icons: the form is left through its own button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(960, 720);
    setFont(QFont("ＭＳ Ｐゴシック"));
    IBSQL_N.setObjectName("IBSQL_N");
    IBSQL_S.setObjectName("IBSQL_S");
    IBSQL_C.setObjectName("IBSQL_C");
    IBSQL_Case.setObjectName("IBSQL_Case");
    IBSQL_Kango.setObjectName("IBSQL_Kango");

    // Top panel
    auto* top = platform::ui::raisedPanel(this, "Panel1", 0, 0, 960, 52);
    Label_Title = label(top, "介護記録　バイタル情報　入力画面", 16, 12, 380, 28);
    Label_Title->setObjectName("Label_Title");
    QFont titleFont = Label_Title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(19);
    Label_Title->setFont(titleFont);
    label(top, "記入者", 420, 16, 50);
    CBox_Staff = MakeCombo(top, "CBox_Staff", 470, 13, 170);
    CBox_Staff->setMaxVisibleItems(20);
    Btn_Change = platform::ui::pushButton(top, "Btn_Change", "他の利用者の選択", 660, 9, 150, 34);
    Btn_Cansel = platform::ui::pushButton(top, "Btn_Cansel", "戻　る", 830, 9, 110, 34);

    Edit_Name = MakeEdit(this, "Edit_Name", 16, 60, 220);
    Edit_Name->setReadOnly(true);
    Edit_Name->installEventFilter(this);
    MakeNote(this, "利用者コード番号", 250, 58, 100);
    Label_NameCode = label(this, QString(), 250, 72, 100);
    Label_NameCode->setObjectName("Label_NameCode");

    // Care part
    auto* care = new QGroupBox("介護に関する記録", this);
    care->setObjectName("Panel_Case");
    care->setGeometry(8, 92, 560, 440);
    Edit_Day_1 = MakeDayTimeEdit(care, Day, "Edit_Day_1", {12, 26}, 52, 110);
    Edit_Time_1 = MakeDayTimeEdit(care, Time, "Edit_Time_1", {306, 26}, 52, 70);
    label(care, "項　目", 12, 68, 50);
    CBox_Koumoku = MakeCombo(care, "CBox_Koumoku", 64, 66, 200);
    platform::ui::setupTypedTextCombo(CBox_Koumoku);
    label(care, "場　所", 284, 68, 50);
    CBox_Basyo = MakeCombo(care, "CBox_Basyo", 336, 66, 200);
    platform::ui::setupTypedTextCombo(CBox_Basyo);
    CheckBox1 = new QCheckBox(care);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(64, 102, 20, 20);
    MakeRedLabel(care, "Label_Jyuyo", "重要事項", 86, 102, 70);
    R_Bton1 = new QRadioButton("ケース", care);
    R_Bton1->setObjectName("R_Bton1");
    R_Bton1->setGeometry(190, 102, 80, 20);
    R_Bton1->setChecked(true);
    R_Bton2 = new QRadioButton("リスク", care);
    R_Bton2->setObjectName("R_Bton2");
    R_Bton2->setGeometry(280, 102, 80, 20);
    Btn_Teikei = platform::ui::pushButton(care, "Btn_Teikei", "定型文", 436, 98, 100, 28);
    Memo1 = new QPlainTextEdit(care);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(12, 134, 536, 250);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Btn_In_OK = platform::ui::pushButton(care, "Btn_In_OK", "入　力", 12, 394, 260, 36);
    Btn_No_Clear = platform::ui::pushButton(care, "Btn_No_Clear", "キャンセル", 288, 394, 260, 36);

    // Vital part
    auto* vital = new QGroupBox("バイタルに関する記録", this);
    vital->setObjectName("Panel_Vital");
    vital->setGeometry(576, 92, 376, 300);
    Edit_Day_2 = MakeDayTimeEdit(vital, Day, "Edit_Day_2", {10, 26}, 60, 110);
    Edit_Time_2 = MakeDayTimeEdit(vital, Time, "Edit_Time_2", {10, 60}, 60, 110);
    label(vital, "体　温", 10, 98, 60);
    Edit_Taion = MakeEdit(vital, "Edit_Taion", 80, 96, 60);
    label(vital, "℃", 144, 98, 20);
    label(vital, "血圧（上）", 10, 132, 70);
    Edit_Ketuatu_T = MakeEdit(vital, "Edit_Ketuatu_T", 80, 130, 50);
    label(vital, "（下）", 136, 132, 40);
    Edit_Ketuatu_U = MakeEdit(vital, "Edit_Ketuatu_U", 178, 130, 50);
    label(vital, "㎜Hg", 234, 132, 40);
    label(vital, "脈　拍", 10, 166, 60);
    Edit_Myaku = MakeEdit(vital, "Edit_Myaku", 80, 164, 50);
    CheckBox2 = new QCheckBox(vital);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setGeometry(200, 166, 20, 20);
    MakeRedLabel(vital, "Label_Cyui", "要　注意", 222, 166, 70);
    label(vital, "バイタル情報　備考", 10, 198, 160);
    Edit_Other = MakeEdit(vital, "Edit_Other", 10, 218, 356);
    Btn_Vaital_In =
        platform::ui::pushButton(vital, "Btn_Vaital_In", "次のバイタル記録入力", 10, 254, 356, 36);

    using platform::ui::DataColumn;
    DBGrid2 = new platform::ui::DataGrid(this);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setGeometry(576, 398, 376, 134);
    DBGrid2->setColumns({DataColumn{"DAY_STRING", "日付", 76}, DataColumn{"TIME_STRING", "時間", 44},
                         DataColumn{"TAION", "体温", 40}, DataColumn{"KETUATU", "血圧", 36},
                         DataColumn{"KETUATU_L", "", 36}, DataColumn{"MYAKUHAKU", "脈拍", 36},
                         DataColumn{"KANGODATA", "備考", 120}});
    DBGrid2->setQuery(&IBSQL_Kango);

    DBGrid1 = new platform::ui::DataGrid(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setGeometry(8, 538, 944, 174);
    DBGrid1->setToolTip("ダブルクリックで訂正可能");
    DBGrid1->setColumns({DataColumn{"CASE_RISK2", "種類", 60}, DataColumn{"DAY_STRING", "日付", 90},
                         DataColumn{"TIME_STRING", "時間", 60}, DataColumn{"CASENAIYOU", "項目", 130},
                         DataColumn{"CASEKIROKU", "内容", 580}});
    DBGrid1->setQuery(&IBSQL_Case);

    // Day, time and vital edits take their keys as they are typed.
    for (QLineEdit* e : {Edit_Day_1, Edit_Time_1, Edit_Day_2, Edit_Time_2}) {
        platform::ui::closeInputMethod(e);
        platform::ui::onKeyPress(e, [this, e](QKeyEvent* k) { return Key_Check_DayKeyPress(e, k); });
        e->installEventFilter(this);
    }
    for (QLineEdit* e : {Edit_Taion, Edit_Ketuatu_T, Edit_Ketuatu_U, Edit_Myaku}) {
        platform::ui::closeInputMethod(e);
        platform::ui::onKeyPress(e, [this](QKeyEvent* k) { return Kazu_No_Check_KeyPress(k); });
    }

    using platform::ui::guarded;
    connect(Btn_In_OK, &QPushButton::clicked, this, guarded([this] { Btn_In_OKClick(); }));
    connect(Btn_Vaital_In, &QPushButton::clicked, this, guarded([this] { Btn_Vaital_InClick(); }));
    connect(Btn_No_Clear, &QPushButton::clicked, this, guarded([this] { Btn_No_ClearClick(); }));
    connect(Btn_Change, &QPushButton::clicked, this, guarded([this] { Btn_ChangeClick(); }));
    connect(Btn_Cansel, &QPushButton::clicked, this, guarded([this] { Btn_CanselClick(); }));
    connect(Btn_Teikei, &QPushButton::clicked, this, guarded([this] { Btn_TeikeiClick(); }));
    // A kind option acts when it becomes chosen; clicking the chosen one again keeps the item.
    connect(R_Bton1, &QRadioButton::toggled, this, guarded([this](bool on) {
                if (on)
                    R_Bton1Click();
            }));
    connect(R_Bton2, &QRadioButton::toggled, this, guarded([this](bool on) {
                if (on)
                    R_Bton2Click();
            }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid1DblClick(); }));

    platform::ui::loadOnCreate(this, [this] { FormCreate(); });
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TCase_InF::closeEvent(QCloseEvent* event) {
    // A window manager's close button, Alt+F4 or the desktop's close request: the same as "戻　る",
    // so that no correction after it skips the manager check.
    platform::ui::runGuarded([this] { LeaveCleanup(); });
    QDialog::closeEvent(event);
}

bool TCase_InF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit_Name && event->type() == QEvent::MouseButtonDblClick) {
        platform::ui::runGuarded([this] { Btn_ChangeClick(); });
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched != Edit_Name)
        editingDayTime_ = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusOut) {
        // Leaving the edit for another control of this form; not when another window takes the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            platform::ui::runGuarded([this, edit] { LeaveDayTimeEdit(edit); });
    }
    return QDialog::eventFilter(watched, event);
}

int TCase_InF::ResidentCode() const {
    return Label_NameCode->text().toInt();
}

void TCase_InF::FormCreate() {
    LoadStaffList();
    FillCaseItemCombo();
    store::OpenPlacesByCode(IBSQL_C);
    platform::ui::fillComboFromQuery(CBox_Basyo, IBSQL_C, "RISKPLACE");
}

void TCase_InF::LoadStaffList() {
    store::OpenStaffByCode(IBSQL_S);
    platform::ui::fillComboFromQuery(CBox_Staff, IBSQL_S, "SYOKUINNAME");
}

void TCase_InF::FillCaseItemCombo() {
    store::OpenCaseItemsByCode(IBSQL_C, R_Bton1->isChecked() ? 1 : 0);
    platform::ui::fillComboFromQuery(CBox_Koumoku, IBSQL_C, "CASENAIYOU");
}

void TCase_InF::FormShow() {
    Label_NameCode->setText(QString::number(CurrentNameCode));
    editingDayTime_ = nullptr;
    // When a database cannot be used, the inputs are still reset, then its first error leaves the
    // load: it is shown once and the form does not open.
    std::exception_ptr failure;
    for (void (TCase_InF::*step)() : {&TCase_InF::LoadStaffList, &TCase_InF::ResetCaseInput}) {
        try {
            (this->*step)();
        } catch (const std::exception&) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    for (QComboBox* box : {CBox_Staff, CBox_Koumoku, CBox_Basyo})
        ClearCombo(box);
    Edit_Day_1->setText(CaseInTodayText());
    Edit_Day_2->setText(CaseInTodayText());
    ResetCaseKindOptions();
    // Typing starts in the record's text; the writer and the day are chosen by mouse or Tab.
    Memo1->setFocus();
    if (failure)
        std::rethrow_exception(failure);
}

void TCase_InF::ResetCaseKindOptions() {
    R_Bton1->setChecked(true);
    R_Bton2->setChecked(false);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    VitalKanren = 0;
}

void TCase_InF::ResetCaseInput() {
    // The writer and the two days stay; everything else is emptied.
    for (QLineEdit* e : {Edit_Time_1, Edit_Time_2, Edit_Taion, Edit_Ketuatu_T, Edit_Ketuatu_U, Edit_Myaku,
                         Edit_Other, Edit_Name})
        e->clear();
    for (QComboBox* box : {CBox_Koumoku, CBox_Basyo})
        ClearCombo(box);
    Memo1->clear();

    Edit_Name->setText(store::InputResidentName(IBSQL_N, CurrentNameCode));

    OpenResidentRecordGrids();

    R_Bton1->setChecked(true); // when it was not, this refills the item list with case items
    R_Bton2->setChecked(false);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
}

void TCase_InF::OpenResidentRecordGrids() {
    const int code = ResidentCode();
    IBSQL_Kango.close(); // both lists close before either opens
    store::OpenInputCareRecords(IBSQL_Case, code);
    store::OpenInputVitals(IBSQL_Kango, code);
}

void TCase_InF::R_Bton1Click() {
    ClearCombo(CBox_Koumoku);
    R_Bton2->setChecked(false);
    FillCaseItemCombo();
}

void TCase_InF::R_Bton2Click() {
    ClearCombo(CBox_Koumoku);
    R_Bton1->setChecked(false);
    FillCaseItemCombo();
}

bool TCase_InF::Key_Check_DayKeyPress(QLineEdit* edit, QKeyEvent* e) {
    if (platform::ui::isEnterKey(*e)) {
        Edit_Day_00Exit(edit);
        return true;
    }
    return !platform::ui::keyAllowed(*e, platform::ui::keys::DateTime);
}

bool TCase_InF::Kazu_No_Check_KeyPress(QKeyEvent* e) {
    return !platform::ui::keyAllowed(*e, platform::ui::keys::Decimal);
}

void TCase_InF::NormaliseDayEdit(QLineEdit* edit, QLineEdit* mirror) {
    const std::optional<QDate> day = platform::calendar::parseDayText(edit->text());
    if (!day) {
        refusedDayEdit_ = edit;
        refusedDay_ = edit->text();
        throw std::runtime_error(
            QStringLiteral("'%1' は有効な日付ではありません").arg(edit->text()).toStdString());
    }
    edit->setText(day->toString("yyyy/MM/dd"));
    mirror->setText(edit->text());
}

void TCase_InF::Edit_Day_00Exit(QLineEdit* edit) {
    if (edit == editingDayTime_)
        editingDayTime_ = nullptr;
    if (edit == Edit_Day_1)
        NormaliseDayEdit(Edit_Day_1, Edit_Day_2);
    else if (edit == Edit_Day_2)
        NormaliseDayEdit(Edit_Day_2, Edit_Day_1);
    else if (edit == Edit_Time_1)
        Edit_Time_2->setText(Edit_Time_1->text());
    else if (edit == Edit_Time_2)
        Edit_Time_1->setText(Edit_Time_2->text());
}

// A day refused once and left again unchanged is not refused again: the user has been told, and
// the save's own check reports it.
void TCase_InF::LeaveDayTimeEdit(QLineEdit* edit) {
    if (edit == refusedDayEdit_ && edit->text() == refusedDay_) {
        if (edit == editingDayTime_)
            editingDayTime_ = nullptr;
        return;
    }
    Edit_Day_00Exit(edit);
}

// An edit still being typed in when a button acts (the click did not take the focus, or the focus
// left with another window) is left first, so that both sides show and store the same day and time.
// A day that is no date stays as typed: the save's own check reports it.
void TCase_InF::FinishDayTimeEdit() {
    QLineEdit* const edit = editingDayTime_;
    if (!edit)
        return;
    if ((edit == Edit_Day_1 || edit == Edit_Day_2) && !platform::calendar::parseDayText(edit->text()))
        return;
    Edit_Day_00Exit(edit);
}

std::optional<TCase_InF::DayTime> TCase_InF::CheckDayAndTime(QLineEdit* day, QLineEdit* time) {
    const std::optional<QDate> d = platform::calendar::parseDayText(day->text());
    bool ok = d.has_value();
    if (ok && !time->text().isEmpty()) {
        const std::optional<QString> t = platform::calendar::parseTimeText(time->text());
        ok = t.has_value();
        if (ok)
            CaseTimeText = *t;
    }
    if (!ok) {
        platform::ui::showMessage("日付または時刻の値が間違っています");
        day->setText(CaseInTodayText());
        time->clear();
        return std::nullopt;
    }
    // The day as the lists compare it, also when the edit was not left after typing.
    return DayTime{d->toString("yyyy/MM/dd"),
                   time->text().isEmpty() ? QStringLiteral("--:--") : CaseTimeText};
}

bool TCase_InF::AnyVitalText() const {
    for (const QLineEdit* e : {Edit_Taion, Edit_Ketuatu_T, Edit_Ketuatu_U, Edit_Myaku, Edit_Other})
        if (!e->text().isEmpty())
            return true;
    return false;
}

bool TCase_InF::CheckCaseText() {
    if (CBox_Koumoku->currentText().isEmpty()) {
        platform::ui::showMessage("項目を選択してください");
        return false;
    }
    const QString text = platform::ui::memoLinesJoined(Memo1);
    if (platform::db::cp932Length(text) > CaseTextLimit &&
        platform::ui::askYesIgnore(TooLongQuestion) != platform::ui::Answer::Ignore)
        return false;
    platform::db::toCp932(text); // a character Shift-JIS cannot hold ends the save before anything is stored
    return true;
}

std::optional<TCase_InF::VitalValues> TCase_InF::CheckVitalValues() {
    VitalValues v;
    if (const QString t = Edit_Taion->text(); !t.isEmpty()) {
        bool ok = false;
        const double taion = QLocale::c().toDouble(t.trimmed(), &ok);
        if (!ok || !platform::ui::isPlainOrNegativeNumber(t.trimmed(), false) || !std::isfinite(taion) ||
            std::fabs(taion) >= TaionLimit)
            ThrowConversion(t, "有効な数値");
        v.taion = taion;
    }
    const std::pair<QLineEdit*, std::optional<int>*> integers[] = {
        {Edit_Ketuatu_T, &v.ketuatu}, {Edit_Ketuatu_U, &v.ketuatuL}, {Edit_Myaku, &v.myaku}};
    for (const auto& [edit, value] : integers) {
        const QString t = edit->text();
        if (t.isEmpty())
            continue;
        *value = ToInteger(t);
        if (!*value)
            ThrowConversion(t, "有効な整数値");
    }
    store::VitalValues range;
    range.temperature = v.taion;
    range.upper = v.ketuatu;
    range.lower = v.ketuatuL;
    range.pulse = v.myaku;
    if (const QString m = store::ImplausibleVital(range); !m.isEmpty())
        throw std::runtime_error(m.toStdString()); // shown as the conversion errors are
    v.other = Edit_Other->text();
    if (!forms::TextsFitColumns(dm_.files().caseData, {{"バイタル情報　備考", "KANGODATA", "KANGODATA", v.other}}))
        return std::nullopt;
    return v;
}

void TCase_InF::Btn_In_OKClick() {
    platform::ui::startSave();
    FinishDayTimeEdit();
    keptStaff_ = CBox_Staff->currentIndex();
    SaveCaseInput();
    CBox_Staff->setCurrentIndex(keptStaff_);
}

void TCase_InF::SaveCaseInput() {
    const int staff = CBox_Staff->currentIndex();
    const std::optional<DayTime> when = CheckDayAndTime(Edit_Day_1, Edit_Time_1);
    if (!when)
        return;
    if (CBox_Staff->currentText().isEmpty()) {
        platform::ui::showMessage("記入者を選択してください");
        return;
    }
    const bool withText = !Memo1->toPlainText().isEmpty();
    if (withText && !CheckCaseText())
        return;
    // A save without text links no later vital row, also when a vital value stops it below.
    if (!withText)
        VitalKanren = 0;
    // Every vital value is checked before the first insert: a bad one must not leave a care
    // record stored that the next save would store again.
    const bool withVital = AnyVitalText();
    std::optional<VitalValues> vital;
    if (withVital) {
        vital = CheckVitalValues();
        if (!vital)
            return;
    }

    std::optional<CaseLinks> links;
    if (withText)
        links = ReadCaseLinks();
    if (withText || withVital) {
        // What was stored is cleared (the reset reloads the lists); a failed save stored nothing
        // and keeps every input for another try.
        if (SaveRows(*when, links ? &*links : nullptr, vital ? &*vital : nullptr)) {
            ResetAfterSave(false, false);
            Memo1->setFocus(); // the next record is typed where the last one was
        } else
            OpenResidentRecordGrids();
    } else if (CaseSaved == 1) {
        ResetCaseInput();
    } else {
        OpenResidentRecordGrids();
    }
    CBox_Staff->setCurrentIndex(staff);
}

void TCase_InF::ResetAfterSave(bool keepCase, bool keepVital) {
    const QString memo = Memo1->toPlainText();
    const QString item = CBox_Koumoku->currentText();
    const QString place = CBox_Basyo->currentText();
    const bool risk = R_Bton2->isChecked();
    const bool important = CheckBox1->isChecked();
    QLineEdit* const vitalEdits[] = {Edit_Taion, Edit_Ketuatu_T, Edit_Ketuatu_U, Edit_Myaku, Edit_Other};
    QStringList vitalTexts;
    for (QLineEdit* e : vitalEdits)
        vitalTexts << e->text();
    const bool attention = CheckBox2->isChecked();
    const QString time1 = Edit_Time_1->text();
    const QString time2 = Edit_Time_2->text();

    ResetCaseInput();

    if (keepCase) {
        if (risk)
            R_Bton2->setChecked(true);
        SetComboText(CBox_Koumoku, item);
        SetComboText(CBox_Basyo, place);
        CheckBox1->setChecked(important);
        Memo1->setPlainText(memo);
    }
    if (keepVital) {
        for (int i = 0; i < vitalTexts.size(); ++i)
            vitalEdits[i]->setText(vitalTexts[i]);
        CheckBox2->setChecked(attention);
    }
    if (keepCase || keepVital) {
        Edit_Time_1->setText(time1);
        Edit_Time_2->setText(time2);
    }
}

TCase_InF::CaseLinks TCase_InF::ReadCaseLinks() {
    CaseLinks links;
    const int kind = R_Bton1->isChecked() ? 0 : 1; // CASEDATA: 0 care record, 1 risk record

    links.group = store::ResidentGroupNo(IBSQL_N, ResidentCode());
    // CASEBETU codes the kind the other way.
    links.item = store::CaseItemCode(IBSQL_C, CBox_Koumoku->currentText(), 1 - kind);
    links.place = store::PlaceCode(IBSQL_C, CBox_Basyo->currentText());
    links.writer = store::StaffCode(IBSQL_S, CBox_Staff->currentText());
    return links;
}

bool TCase_InF::SaveRows(const DayTime& when, const CaseLinks* links, const VitalValues* vital) {
    // The rows of one click are stored together and confirmed only once committed.
    QStringList confirmations;
    if (links)
        confirmations << QStringLiteral("介護記録を入力しました。");
    if (vital)
        confirmations << QStringLiteral("バイタル情報を入力しました。");
    int kanren = 0;
    const bool ok = dm_.WriteForResident(
        ResidentCode(),
        [&] {
            if (links)
                kanren = InsertCaseRecord(*links, when);
            if (vital)
                InsertVitalRecord(*vital, when, links ? kanren : VitalKanren);
        },
        confirmations);
    IBSQL_C.close();
    CaseSaved = ok ? 1 : 0;
    if (!ok) {
        // A later vital row links only to a care record that was stored.
        if (links)
            VitalKanren = 0;
        return false;
    }
    if (links)
        CaseKanren = kanren;
    // A vital row saved alone later carries the link of the record stored last, until one is stored.
    VitalKanren = vital ? 0 : kanren;
    return true;
}

int TCase_InF::InsertCaseRecord(const CaseLinks& links, const DayTime& when) {
    store::NewCareRecord r;
    r.nameCode = ResidentCode();
    r.writer = links.writer;
    r.text = platform::ui::memoLinesJoined(Memo1);
    r.item = links.item;
    r.important = CheckBox1->isChecked();
    r.group = links.group;
    r.kind = R_Bton1->isChecked() ? 0 : 1;
    r.place = links.place;
    r.day = when.day;
    r.time = when.time;
    r.staffName = CBox_Staff->currentText();
    // KANREN is taken in the inserting transaction, and tried again with the next number when another
    // workstation stored it first.
    return store::InsertCareRecord(IBSQL_C, r);
}

void TCase_InF::InsertVitalRecord(const VitalValues& values, const DayTime& when, int link) {
    store::NewVital v;
    v.nameCode = ResidentCode();
    v.staffName = CBox_Staff->currentText();
    v.day = when.day;
    v.time = when.time;
    v.temperature = values.taion;
    v.upper = values.ketuatu;
    v.lower = values.ketuatuL;
    v.pulse = values.myaku;
    v.remark = values.other;
    v.attention = CheckBox2->isChecked();
    v.link = link;
    store::InsertVital(IBSQL_C, v);
}

void TCase_InF::Btn_Vaital_InClick() {
    platform::ui::startSave();
    FinishDayTimeEdit(); // the vital side's checked day and time are stored; the sides are equal
    const std::optional<DayTime> when = CheckDayAndTime(Edit_Day_2, Edit_Time_2);
    if (!when)
        return;
    if (CBox_Staff->currentText().isEmpty()) {
        platform::ui::showMessage("記入者を選択してください");
        return;
    }
    bool vitalFailed = false;
    if (AnyVitalText()) {
        const std::optional<VitalValues> vital = CheckVitalValues();
        if (!vital)
            return;
        vitalFailed = !SaveRows(*when, nullptr, &*vital);
    }
    // Values that could not be stored stay for another try.
    ResetAfterSave(false, vitalFailed); // reloads the lists
}

void TCase_InF::Btn_No_ClearClick() {
    ResetCaseInput();
}

void TCase_InF::Btn_ChangeClick() {
    keptStaff_ = CBox_Staff->currentIndex();
    // CurrentNameCode is not cleared first: cancelling the picker keeps the resident.
    if (Name_GF)
        platform::ui::showModalKeep(Name_GF);
    Label_NameCode->setText(QString::number(CurrentNameCode));
    ResetCaseInput();
    CBox_Staff->setCurrentIndex(keptStaff_);
}

void TCase_InF::LeaveCleanup() {
    IBSQL_S.close();
    IBSQL_C.close();
    IBSQL_Case.close();
    SkipManagerCheck = 0;
}

void TCase_InF::Btn_CanselClick() {
    LeaveCleanup();
    close();
}

void TCase_InF::Btn_TeikeiClick() {
    // A picker that could not open (no CASE_TEIKEI) has shown its error and adds nothing.
    if (platform::ui::showModal(new TCase_TeikeiF(dm_, this), this) == TCase_TeikeiF::NotOpened)
        return;
    platform::ui::memoAddLine(Memo1, ChosenTemplateText);
}

void TCase_InF::DBGrid1DblClick() {
    const QString limit = platform::calendar::today().addDays(-3).toString("yyyy/MM/dd");
    const bool onRecord = platform::ui::dataCurrentRow(&IBSQL_Case) >= 0;
    const QString day = onRecord ? IBSQL_Case.fieldByName("DAY_STRING").asString() : QString();
    if (!onRecord || !(limit < day)) {
        platform::ui::showMessage("記録を入力してから時間が経過していますので追加・訂正できません");
        return;
    }
    CurrentCaseNo = IBSQL_Case.fieldByName("CASECT").asInteger();
    platform::ui::showModal(
        new forms::TNaiyo_TeiseF(dm_.files(), {CurrentCaseNo, CurrentNameCode, SkipManagerCheck}, this),
        this);
    SkipManagerCheck = 1;
    OpenResidentRecordGrids();
}

} // namespace tolvek
