/*
 * Form for reviewing care records and signing them off, used by views that pass their own object
 * name and caption. The care-record query IBSQL_C drives it: the bottom grid, the bound detail
 * panel and a navigator follow it. Each scroll recolours the importance marks, redraws the two
 * manager and six department sign-off buttons from the record's CHECK columns, and loads the vital
 * row linked by KANREN into read-only boxes. A manager signs by arming a button through the
 * password form and double-clicking a record, which writes on IBTr2, reloads and returns to that
 * record.
 */
#include "care_record/TSignOffView.h"

#include "store/CaseRecords.h"
#include "store/PassTable.h"
#include "store/VitalRecords.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "care_record/TPassInF.h"
#include "platform/db/Error.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <stdexcept>

namespace tolvek {

using platform::ui::fromBgr;
using platform::ui::label;
using platform::ui::placed;
using platform::ui::raisedPanel;
using platform::ui::setBackground;
using platform::ui::setTextColour;

namespace {

const QColor FocusGreen = fromBgr(4783437);
const QColor ImportantPink = fromBgr(8939263);
const QColor SignedYellow = fromBgr(65535);
const QColor UnsignedGrey = fromBgr(14803425);
const QColor SignedBlue = fromBgr(16711680);
const QColor ImportantRed = fromBgr(255);
const QColor PlainBlack = fromBgr(0);

// The button text doubles as the signed state: SignWithButton compares it with SignedCaption, so
// these captions must stay exactly as ShowSigned sets them.
const QString SignedCaption = QStringLiteral("ＯＫ");
const QString UnsignedCaption = QStringLiteral("確認！");

// Vital boxes are plain read-only edits, not bound to a query; IBSQL_CAfterScroll writes and
// clears their text.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = placed(new QLineEdit(parent), name, x, y, w, 22);
    e->setReadOnly(true);
    return e;
}

// A bound edit shows the named column of q's current record and changes with it.
platform::ui::DataEdit* FieldEdit(QWidget* parent, const char* name, platform::db::Query* q,
                                  const char* field, int x, int y, int w) {
    auto* e = placed(new platform::ui::DataEdit(parent), name, x, y, w, 22);
    e->bind(q, QString::fromLatin1(field));
    return e;
}

// A button shows a signed or an unsigned record: "ＯＫ" in blue on yellow, or "確認！" in black on grey.
void ShowSigned(platform::ui::SpeedButton* button, QFrame* panel, bool isSigned) {
    button->setText(isSigned ? SignedCaption : UnsignedCaption);
    setTextColour(button, isSigned ? SignedBlue : PlainBlack);
    setBackground(panel, isSigned ? SignedYellow : UnsignedGrey);
}

// The text of a buffered row's field; "" when the query lacks it.
QString RowText(const platform::db::Query& q, int row0, const char* field) {
    // A closed query or a missing column gives index -1 and so an empty string; otherwise the cell
    // is read by its zero-based row in the buffer, not the current record, which lets the colour
    // callbacks judge every visible row.
    const int index = q.isOpen() ? q.fieldIndex(QString::fromLatin1(field)) : -1;
    return index < 0 ? QString() : platform::ui::dataCellText(&q, row0, index);
}

} // namespace

// All four queries share the case database and IBTr2, the transaction the sign-off write also runs
// in.
TSignOffView::TSignOffView(TDataM& dm, const char* objectName, const QString& caption, QWidget* owner)
    : QDialog(owner), IBSQL_C(&dm.IBDB2_Case, &dm.IBTr2), IBSQL_V(&dm.IBDB2_Case, &dm.IBTr2),
      IBSQL_V2C(&dm.IBDB2_Case, &dm.IBTr2), IBSQL_UP(&dm.IBDB2_Case, &dm.IBTr2), dm_(dm) {
    IBSQL_C.setObjectName("IBSQL_C");
    IBSQL_V.setObjectName("IBSQL_V");
    IBSQL_V2C.setObjectName("IBSQL_V2C");
    IBSQL_UP.setObjectName("IBSQL_UP");
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setFixedSize(960, 720);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Panel_Top = raisedPanel(this, "Panel_Top", 0, 0, 960, 46);
    Label_Title = placed(new QLabel(Panel_Top), "Label_Title", 16, 8, 520, 30);
    QFont titleFont = Label_Title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(20);
    Label_Title->setFont(titleFont);
    Panel_Choice = raisedPanel(this, "Panel_Choice", 0, 46, 960, 54);

    // The build order matters: BuildVital creates DBGrid2 and BuildSignOff the sign buttons, and
    // ColourGrids and the connects below use them.
    BuildDetails();
    BuildVital();
    BuildSignOff();

    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 0, 482, 960, 238);
    DBGrid1->setQuery(&IBSQL_C);
    ColourGrids();

    using platform::ui::guarded;
    // A scroll refreshes marks and buttons and then the linked vital; a close refreshes only marks
    // and buttons, which fall back to the plain, unsigned look because RecordText returns an empty
    // string for a closed query.
    connect(&IBSQL_C, &platform::db::Query::afterScroll, this, guarded([this] {
        DS_CaseDataChange();
        IBSQL_CAfterScroll();
    }));
    connect(&IBSQL_C, &platform::db::Query::afterClose, this, guarded([this] { DS_CaseDataChange(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid1DblClick(); }));
    connect(Btn_A01, &QPushButton::clicked, this, guarded([this] { Btn_A01Click(); }));
    connect(Btn_A02, &QPushButton::clicked, this, guarded([this] { Btn_A02Click(); }));
    connect(SpBton_A01, &QToolButton::clicked, this, guarded([this] { SpBton_A01Click(); }));
    connect(SpBton_A02, &QToolButton::clicked, this, guarded([this] { SpBton_A02Click(); }));
    using Handler = void (TSignOffView::*)();
    // Entry i handles SpBton_B[i], so the order must match the department buttons B01 to B06.
    const Handler dept[6] = {&TSignOffView::SpBton_B01Click, &TSignOffView::SpBton_B02Click,
                             &TSignOffView::SpBton_B03Click, &TSignOffView::SpBton_B04Click,
                             &TSignOffView::SpBton_B05Click, &TSignOffView::SpBton_B06Click};
    for (int i = 0; i < 6; ++i)
        connect(SpBton_B[i], &QToolButton::clicked, this, guarded([this, h = dept[i]] { (this->*h)(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

TSignOffView::~TSignOffView() {
    // The handlers read widgets and the form's own state; none may run while the form goes away.
    IBSQL_C.disconnect(this);
}

// Top buttons share one row on Panel_Top, 8 from its top and 30 high; only x and width vary.
QPushButton* TSignOffView::AddTopButton(const char* name, const QString& caption, int x, int w) {
    return platform::ui::pushButton(Panel_Top, name, caption, x, 8, w, 30);
}

// A null names list means one resident's rows; a list adds a lookup column on NAMECODE. With it
// the record grid runs CHECK_1, CHECK_2, NAMECODE, DAY_STRING and on, and the record and
// instruction columns narrow from 260 to 220 and from 120 to 110.
void TSignOffView::SetGridColumns(const platform::ui::DataLookupList* names) {
    using platform::ui::DataColumn;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    std::vector<DataColumn> records{{"CHECK_1", "", 35},
                                    {"CHECK_2", "", 35},
                                    {"DAY_STRING", "日　付", 80},
                                    {"TIME_STRING", "時　間", 50},
                                    {"CASE_RISK2", "分　類", 50},
                                    {"RISKPLACE", "場　所", 70},
                                    {"CASENAIYOU", "内　容　", 90},
                                    {"STAFF_NAME", "記入者", 80},
                                    {"CASEKIROKU", "記　　録", names ? 220 : 260},
                                    {"MNEGER_NAME", "責任者", 70},
                                    {"CSAESHIJI", "指示内容", names ? 110 : 120}};
    std::vector<DataColumn> vitals{{"DAY_STRING", "日付", 80}, {"TIME_STRING", "時刻", 48},
                                   {"TAION", "体温", 44},      {"KETUATU", "血圧", 44},
                                   {"KETUATU_L", "　", 44},    {"MYAKUHAKU", "脈拍", 44}};
    if (names) {
        // Every resident's rows: the name comes first and the vital list leaves out time and pulse.
        records.insert(records.begin() + 2, DataColumn{"NAMECODE", "利用者名", 90, left, left, names});
        // Pulse (index 5) is erased before time (index 1); erasing time first would shift pulse to
        // index 4 and remove the lower blood pressure instead. The vital grid ends as name, day,
        // temperature and both pressure columns.
        vitals.erase(vitals.begin() + 5);
        vitals.erase(vitals.begin() + 1);
        vitals.insert(vitals.begin(), DataColumn{"NAMECODE", "名前", 90, left, left, names});
    }
    DBGrid1->setColumns(std::move(records));
    DBGrid2->setColumns(std::move(vitals));
}

void TSignOffView::BuildDetails() {
    // Captions stand at y 10 + 26i and their edits two pixels higher at 8 + 26i, so the seventh
    // caption (y 166) pairs with the manager edit at 164.
    Panel_Detail = raisedPanel(this, "Panel_Detail", 0, 100, 480, 382);
    QWidget* p = Panel_Detail;
    const char* captions[] = {"区　分", "内　容　", "記入者", "記入日", "時　間", "場　所", "責任者"};
    for (int i = 0; i < 7; ++i)
        label(p, QString::fromUtf8(captions[i]), 10, 10 + 26 * i, 70);
    DBEdit_Kubun = FieldEdit(p, "DBEdit_Kubun", &IBSQL_C, "CASE_RISK2", 80, 8, 150);
    DBEdit_Naiyo = FieldEdit(p, "DBEdit_Naiyo", &IBSQL_C, "CASENAIYOU", 80, 34, 150);
    DBEdit_Staff = FieldEdit(p, "DBEdit_Staff", &IBSQL_C, "STAFF_NAME", 80, 60, 150);
    DBEdit_Day = FieldEdit(p, "DBEdit_Day", &IBSQL_C, "DAY_STRING", 80, 86, 150);
    DBEdit_Time = FieldEdit(p, "DBEdit_Time", &IBSQL_C, "TIME_STRING", 80, 112, 150);
    DBEdit_Basyo = FieldEdit(p, "DBEdit_Basyo", &IBSQL_C, "RISKPLACE", 80, 138, 150);
    DBEdit_Manager = FieldEdit(p, "DBEdit_Manager", &IBSQL_C, "MNEGER_NAME", 80, 164, 150);

    auto* small = label(p, "介護記録番号", 250, 8, 100, 16);
    QFont smallFont = small->font();
    smallFont.setPixelSize(10);
    small->setFont(smallFont);
    DBText_CT = placed(new platform::ui::DataText(p), "DBText_CT", 250, 26, 100, 20);
    DBText_CT->bind(&IBSQL_C, "CASECT");

    // The record's text and its instruction, each with its importance mark.
    auto textBlock = [&](const char* caption, int y, const char* checkName, const char* flag,
                         const char* labelName, const char* memoName, const char* field, int height,
                         platform::ui::DataCheckBox*& check, QLabel*& mark, platform::ui::DataMemo*& memo) {
        label(p, QString::fromUtf8(caption), 10, y, 70);
        check = placed(new platform::ui::DataCheckBox(p), checkName, 100, y, 20, 20);
        check->bind(&IBSQL_C, QString::fromLatin1(flag));
        mark = placed(new QLabel("重　要", p), labelName, 122, y, 70, 20);
        memo = placed(new platform::ui::DataMemo(p), memoName, 10, y + 22, 460, height);
        memo->bind(&IBSQL_C, QString::fromLatin1(field));
        memo->setReadOnly(true);
    };
    // The care-record memo spans 214 to 304 and the instruction memo 330 to 376, both inside the
    // 382-high panel.
    textBlock("介護記録", 192, "DBCheck_Case", "CASEJYUUYOU", "Label_Jyu_1", "DBMemo1", "CASEKIROKU", 90,
              DBCheck_Case, Label_Jyu_1, DBMemo1);
    textBlock("指示事項", 308, "DBCheck_Shiji", "YNCSHIJI", "Label_Jyu_2", "DBMemo2", "CSAESHIJI", 46,
              DBCheck_Shiji, Label_Jyu_2, DBMemo2);
}

void TSignOffView::BuildVital() {
    // The edits of this panel are filled only by IBSQL_CAfterScroll, while DBGrid2 lists IBSQL_V.
    Panel_Vital = raisedPanel(this, "Panel_Vital", 480, 100, 480, 202);
    QWidget* p = Panel_Vital;
    label(p, "介護記録に関連したバイタル情報", 8, 4, 300);
    Edit_V_Name = ReadOnlyEdit(p, "Edit_V_Name", 8, 26, 130);
    Edit_V_Day = ReadOnlyEdit(p, "Edit_V_Day", 142, 26, 90);
    Edit_V_Time = ReadOnlyEdit(p, "Edit_V_Time", 236, 26, 56);
    label(p, "体　温", 8, 54, 44);
    Edit_V_Taion = ReadOnlyEdit(p, "Edit_V_Taion", 52, 52, 50);
    label(p, "血　圧", 110, 54, 44);
    Edit_V_Ketu_U = ReadOnlyEdit(p, "Edit_V_Ketu_U", 154, 52, 44);
    Edit_V_Ketu_L = ReadOnlyEdit(p, "Edit_V_Ketu_L", 202, 52, 44);
    label(p, "脈　拍", 256, 54, 44);
    Edit_V_Myaku = ReadOnlyEdit(p, "Edit_V_Myaku", 300, 52, 44);

    Label_V_List = placed(new QLabel("入力済みバイタル情報", p), "Label_V_List", 8, 80, 150, 20);
    DBGrid2 = placed(new platform::ui::DataGrid(p), "DBGrid2", 8, 100, 370, 96);
    DBGrid2->setQuery(&IBSQL_V);
    DBNavigator1 = placed(new platform::ui::DataNavigator(p), "DBNavigator1", 384, 100, 90, 26);
    Btn_Vaital = placed(new QPushButton("リスト表示", p), "Btn_Vaital", 384, 166, 90, 28);
}

void TSignOffView::BuildSignOff() {
    Panel_SignOff = raisedPanel(this, "Panel_SignOff", 480, 302, 250, 180);
    QWidget* p = Panel_SignOff;
    label(p, "責任者確認・指示入力", 8, 4, 200);
    label(p, "セルのダブルクリックでも", 8, 22, 200);
    label(p, "責任者確認ができます", 8, 38, 200);
    // Builds one manager's column of title label, password button, coloured panel and the sign
    // button inside it, all named with a two-digit suffix: n = 1 gives Label_A01, Btn_A01,
    // Panel_A01 and SpBton_A01.
    auto managerColumn = [p](int n, int x, QLabel*& label, QPushButton*& pass, QFrame*& panel,
                             platform::ui::SpeedButton*& button) {
        const QString suffix = QString::number(n).rightJustified(2, '0');
        label = new QLabel(p);
        label->setObjectName("Label_A" + suffix);
        label->setGeometry(x, 58, 110, 18);
        pass = new QPushButton("パスワード", p);
        pass->setObjectName("Btn_A" + suffix);
        // With autoDefault off, the password button does not become the dialog's default button
        // when it has focus.
        pass->setAutoDefault(false);
        pass->setGeometry(x, 78, 110, 24);
        panel = new QFrame(p);
        panel->setObjectName("Panel_A" + suffix);
        panel->setGeometry(x, 106, 110, 32);
        button = new platform::ui::SpeedButton(UnsignedCaption, panel);
        button->setObjectName("SpBton_A" + suffix);
        button->setGeometry(3, 3, 104, 26);
    };
    managerColumn(1, 8, Label_A01, Btn_A01, Panel_A01, SpBton_A01);
    managerColumn(2, 128, Label_A02, Btn_A02, Panel_A02, SpBton_A02);
    Btn_Teisei = platform::ui::pushButton(p, "Btn_Teisei", QString(), 8, 144, 230, 30);

    Panel_Move = raisedPanel(this, "Panel_Move", 730, 302, 230, 58);
    label(Panel_Move, "介護記録", 8, 4, 80);
    label(Panel_Move, "セルの移動", 8, 26, 80);
    DBNavigator2 = placed(new platform::ui::DataNavigator(Panel_Move), "DBNavigator2", 96, 14, 124, 30);
    DBNavigator2->setQuery(&IBSQL_C);

    Panel_Dept = raisedPanel(this, "Panel_Dept", 730, 360, 230, 122);
    label(Panel_Dept, "部署責任者　確認", 8, 2, 200, 18);
    for (int i = 0; i < 6; ++i) {
        const QString suffix = QString::number(i + 1).rightJustified(2, '0');
        // Three buttons per row, 75 apart, and 50 between rows: i = 4 lands at x 79, y 70, with
        // suffix 05.
        const int x = 4 + 75 * (i % 3), y = 20 + 50 * (i / 3);
        Label_B[i] = new QLabel(Panel_Dept);
        Label_B[i]->setObjectName("Label_B" + suffix);
        Label_B[i]->setGeometry(x, y, 72, 18);
        Panel_B[i] = new QFrame(Panel_Dept);
        Panel_B[i]->setObjectName("Panel_B" + suffix);
        Panel_B[i]->setGeometry(x, y + 18, 72, 30);
        SpBton_B[i] = new platform::ui::SpeedButton(UnsignedCaption, Panel_B[i]);
        SpBton_B[i]->setObjectName("SpBton_B" + suffix);
        SpBton_B[i]->setGeometry(3, 3, 66, 24);
    }
}

void TSignOffView::ColourGrids() {
    for (platform::ui::DataGrid* grid : {DBGrid1, DBGrid2})
        grid->setSelectionColors(FocusGreen, PlainBlack);
    // Check columns 0 and 1 are judged by the text the grid shows, so a signed cell is yellow even
    // on an important row; any other cell of a row whose record or instruction flag is "y" turns
    // pink.
    DBGrid1->setCellBackground([this](int row0, int column) -> std::optional<QColor> {
        if (column <= 1 && DBGrid1->cellText(row0, column) == "OK")
            return SignedYellow;
        if (RowText(IBSQL_C, row0, "CASEJYUUYOU") == "y" || RowText(IBSQL_C, row0, "YNCSHIJI") == "y")
            return ImportantPink;
        return std::nullopt;
    });
    DBGrid2->setCellBackground([this](int row0, int) -> std::optional<QColor> {
        // Vital rows are pink in every column when either of their own CHECK flags is "y".
        if (RowText(IBSQL_V, row0, "CHECK_1") == "y" || RowText(IBSQL_V, row0, "CHECK_2") == "y")
            return ImportantPink;
        return std::nullopt;
    });
}

QString TSignOffView::RecordText(const QString& field) const {
    // Every state display reads through here, so a closed or empty query yields empty text, which
    // matches neither "y" nor any signed value.
    if (!IBSQL_C.isOpen() || IBSQL_C.isEmpty())
        return {};
    return IBSQL_C.fieldByName(field).asString();
}

void TSignOffView::ClearVitalEdits() {
    for (QLineEdit* e :
         {Edit_V_Name, Edit_V_Day, Edit_V_Time, Edit_V_Taion, Edit_V_Ketu_U, Edit_V_Ketu_L, Edit_V_Myaku})
        e->clear();
}

// An important flag turns the memo red at 14 points and its label red and bold; otherwise both go
// back to black, 12 points and regular weight.
void TSignOffView::ShowImportanceMarks() {
    auto mark = [this](const char* field, platform::ui::DataMemo* memo, QLabel* label) {
        const bool important = RecordText(QString::fromLatin1(field)) == "y";
        setTextColour(memo, important ? ImportantRed : PlainBlack);
        QFont f = memo->font();
        f.setPointSize(important ? 14 : 12);
        memo->setFont(f);
        setTextColour(label, important ? ImportantRed : PlainBlack);
        QFont lf = label->font();
        lf.setBold(important);
        label->setFont(lf);
    };
    mark("CASEJYUUYOU", DBMemo1, Label_Jyu_1);
    mark("YNCSHIJI", DBMemo2, Label_Jyu_2);
}

void TSignOffView::ShowManagerConfirmButtons() {
    ShowSigned(SpBton_A01, Panel_A01, RecordText("CHECK_1") == store::SignedValue("CHECK_1"));
    ShowSigned(SpBton_A02, Panel_A02, RecordText("CHECK_2") == store::SignedValue("CHECK_2"));
}

// Department columns are CHECK_10 to CHECK_60: i = 0 gives CHECK_10 and i = 5 gives CHECK_60, in
// the button order.
void TSignOffView::ShowDeptConfirmButtons() {
    for (int i = 0; i < 6; ++i) {
        const QString column = "CHECK_" + QString::number(i + 1) + "0";
        ShowSigned(SpBton_B[i], Panel_B[i], RecordText(column) == store::SignedValue(column));
    }
}

void TSignOffView::DS_CaseDataChange() {
    ShowImportanceMarks();
    ShowManagerConfirmButtons();
    ShowDeptConfirmButtons();
}

void TSignOffView::IBSQL_CAfterScroll() {
    // The vital row written with a care record carries that record's KANREN in V_KANREN; 0 there
    // means a row written alone, so a record without a link number shows none.
    const QString kanren = RecordText("KANREN");
    // An empty or non-numeric KANREN converts to 0 and is treated as having no link.
    if (kanren.toInt() <= 0) {
        ClearVitalEdits();
        return;
    }
    try {
        // Only DbError is caught here; other exceptions still reach the guarded handler that
        // called this.
        store::OpenLinkedVital(IBSQL_V2C, kanren.toInt());
        if (IBSQL_V2C.eof()) {
            ClearVitalEdits();
            return;
        }
        auto text = [this](const char* field) {
            return platform::ui::dataFieldText(IBSQL_V2C.fieldByName(QString::fromLatin1(field)));
        };
        Edit_V_Name->setText(LinkedVitalName());
        Edit_V_Day->setText(text("DAY_STRING"));
        Edit_V_Time->setText(text("TIME_STRING"));
        Edit_V_Taion->setText(text("TAION"));
        Edit_V_Ketu_U->setText(text("KETUATU"));
        Edit_V_Ketu_L->setText(text("KETUATU_L"));
        Edit_V_Myaku->setText(text("MYAKUHAKU"));
    } catch (const platform::db::DbError&) {
        // The linked row only accompanies the record: when it cannot be read, moving through the
        // list goes on and the boxes keep what they showed.
    }
}

// Once both are disarmed, a manager must pass the password form again before a double-click can
// sign.
void TSignOffView::DisarmManagerButtons() {
    SpBton_A01->setEnabled(false);
    SpBton_A02->setEnabled(false);
}

void TSignOffView::LoadSignOffTitles() {
    // Reader entries 0 to 5 title the department buttons; 8 and 9 title both the manager buttons
    // and the grid's first two columns, which hold CHECK_1 and CHECK_2.
    const store::PassRow row = store::ReadFirstPassRow(dm_.files());
    for (int i = 0; i < 6; ++i)
        Label_B[i]->setText(row.reader[i]);
    Label_A01->setText(row.reader[8]);
    Label_A02->setText(row.reader[9]);
    DBGrid1->setColumnTitle(0, row.reader[8]);
    DBGrid1->setColumnTitle(1, row.reader[9]);
}

// Pressing toggles: an armed button is disarmed without a password, and an unarmed one opens the
// password form with PassKind set to PASS1 or PASS2 and is armed only if PassResult is 1
// afterwards.
void TSignOffView::ArmManagerButton(int n) {
    platform::ui::SpeedButton* button = n == 1 ? SpBton_A01 : SpBton_A02;
    if (button->isEnabled()) {
        button->setEnabled(false);
        return;
    }
    PassKind = n == 1 ? "PASS1" : "PASS2";
    platform::ui::showModal(new TPassInF(dm_, this), this);
    button->setEnabled(PassResult == 1);
}

void TSignOffView::SignWithButton(const platform::ui::SpeedButton* button, const QString& column) {
    // A button showing ＯＫ means the current record is already signed in that column, so nothing is
    // written.
    if (button->text() != SignedCaption)
        ConfirmCaseCheck(column);
}

void TSignOffView::DBGrid1DblClick() {
    // With both armed the column would be ambiguous, so both are disarmed and nothing is signed;
    // with neither armed a double-click does nothing.
    if (SpBton_A01->isEnabled() && SpBton_A02->isEnabled()) {
        platform::ui::showMessage("責任者ボタンが共に有効になっていますのでどちらか一つにしてください");
        DisarmManagerButtons();
        return;
    }
    // A record already signed in the armed column is left as it is.
    if (SpBton_A01->isEnabled())
        SignWithButton(SpBton_A01, "CHECK_1");
    else if (SpBton_A02->isEnabled())
        SignWithButton(SpBton_A02, "CHECK_2");
}

void TSignOffView::ConfirmCaseCheck(const QString& column) {
    platform::ui::startSave();
    // The column name goes into the statement text: only the eight sign-off columns.
    const QString value = store::SignedValue(column);
    // SignedValue gives an empty string for any column outside that set, so a wrong name throws
    // before anything is read or written.
    if (value.isEmpty())
        throw std::logic_error("確認欄の列名が正しくありません: " + column.toStdString());
    if (!RecordShown())
        return;
    // The case number is the CASECT text shown in the detail panel, that is, the current record's.
    CurrentCaseNo = DBText_CT->text().toInt();
    // The position is kept across ReloadRecords so the cursor comes back to the record just
    // signed; the reload and return run whether or not the write went through.
    const platform::db::RecordMark mark = IBSQL_C.recordMark();
    platform::ui::guardedWrite(
        dm_.IBTr2, [&] { store::SignOffCareRecord(IBSQL_UP, CurrentCaseNo, SignOffNameCode(), column); });
    ReloadRecords();
    IBSQL_C.returnTo(mark);
}

} // namespace tolvek
