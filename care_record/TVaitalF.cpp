/*
 * Shows a resident's vital rows (temperature, blood pressure, pulse) from IBSQL_V in a grid, with
 * two modes picked at each opening from VitalAllResidents. In one-resident mode the list holds
 * CurrentNameCode's latest 20, 30, 50, 100 or all rows, or a week ending on a typed day; in
 * all-residents mode it holds the last two to four days. IBSQL_V drives the grid, the bound
 * DBText1 and DBEdit1, the three charts and both printed lists. The correction panel loads one row
 * through IBSQL_UP, checks every typed value, and writes through IBSQL_DATA_UP. The chart panel
 * redraws the listed rows on each opening. VitalTotal must be counted before VitalSkip is derived
 * from it.
 */
#include "care_record/TVaitalF.h"

#include "care_record/Globals.h"
#include "care_record/TCasePrnOne.h"
#include "care_record/TDataM.h"
#include "store/Residents.h"
#include "store/VitalRecords.h"
#include "forms/TypedTexts.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/DayText.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QLocale>
#include <QRadioButton>
#include <memory>
#include <stdexcept>

namespace tolvek {

using platform::ui::label;
using platform::ui::pixelFont;
using platform::ui::placed;
using platform::ui::pushButton;

namespace {

// Serves as both caption and mode flag. Btn_Closer2_Click writes only while the button shows it.
// After a write the caption becomes kClosed, so a second press only hides the panel and reloads.
const QString kCorrect = QStringLiteral("訂　正");
const QString kClosed = QStringLiteral("閉じる");

// Auto-filled background, so a panel raised over the grid or the whole form hides what lies
// beneath instead of letting it show through.
QFrame* OpaquePanel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    QFrame* p = platform::ui::raisedPanel(parent, name, x, y, w, h);
    p->setAutoFillBackground(true);
    return p;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int w) {
    return placed(new QLineEdit(parent), name, x, y, w, 24);
}

// Read-only fields of the correction panel, which are shown but never written back; Edit1's number
// is read back as the key of the row to update.
QLineEdit* GreyEdit(QWidget* parent, const char* name, int x, int y, int w) {
    QLineEdit* e = Edit(parent, name, x, y, w);
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, platform::ui::fromBgr(14803425));
    e->setPalette(p);
    return e;
}

// Typed numbers: full-width digits and points count as their plain forms.
QString NumberText(const QLineEdit* edit) {
    // The KC form turns full-width input such as "３６．５" into "36.5", and trimming lets " 36.5 "
    // parse.
    return edit->text().normalized(QString::NormalizationForm_KC).trimmed();
}

// Plain numbers only: "36,5" is no temperature of 365.
QLocale NumberLocale() {
    // The C locale fixes "." as the decimal point whatever the system locale is.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    return c;
}

// A number edit's value: nullopt for an empty edit; a clear message and an exception for text that
// is no number, so that nothing is written.
struct BadNumber : std::exception {};

// Both the locale parse and isPlainOrNegativeNumber must accept the normalised text. The message
// quotes the text as typed, not the normalised form. An empty edit gives nullopt, which goes into
// the correction unchanged.
std::optional<double> DecimalOf(const QLineEdit* edit, const QString& caption) {
    const QString text = NumberText(edit);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = NumberLocale().toDouble(text, &ok);
    if (!ok || !platform::ui::isPlainOrNegativeNumber(text, false)) {
        platform::ui::showMessage(caption + "の値が数値ではありません: " + edit->text());
        throw BadNumber();
    }
    return v;
}

// Same path as DecimalOf but through toInt, so "120.0" fails and gets the integer message.
std::optional<int> IntegerOf(const QLineEdit* edit, const QString& caption) {
    const QString text = NumberText(edit);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = NumberLocale().toInt(text, &ok);
    if (!ok || !platform::ui::isPlainOrNegativeNumber(text, true)) {
        platform::ui::showMessage(caption + "の値が整数ではありません: " + edit->text());
        throw BadNumber();
    }
    return v;
}

} // namespace

// IBSQL_Name runs on the name database with IBTr1; the other three queries share the case database
// and IBTr2. name_x maps NAME_CODE to NAME from IBSQL_Name and serves the grid's name column,
// DBEdit1, the correction panel and the reports. It is created before BuildTop, whose DBEdit1 uses
// it.
TVaitalF::TVaitalF(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL_V(&dm.IBDB2_Case, &dm.IBTr2), IBSQL_Name(&dm.IBDB1_Name, &dm.IBTr1),
      IBSQL_UP(&dm.IBDB2_Case, &dm.IBTr2), IBSQL_DATA_UP(&dm.IBDB2_Case, &dm.IBTr2), dm_(dm) {
    setObjectName("VaitalF");
    setWindowTitle("バイタル情報");
    // A custom hint with only the title hint gives a title bar without system buttons. The form is
    // therefore left through Btn_Close, which closes both queries.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(800, 600);
    setFont(pixelFont(font(), 16));
    IBSQL_V.setObjectName("IBSQL_V");
    IBSQL_Name.setObjectName("IBSQL_Name");
    IBSQL_UP.setObjectName("IBSQL_UP");
    IBSQL_DATA_UP.setObjectName("IBSQL_DATA_UP");
    name_x = new platform::ui::DataLookupList(&IBSQL_Name, "NAME_CODE", "NAME", this);

    BuildTop();

    // The grid starts at 104, just below the 41-pixel top panel and the 62-pixel band that sits
    // under it.
    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 0, 104, 800, 496);
    DBGrid1->setFocusPolicy(Qt::ClickFocus);
    DBGrid1->setQuery(&IBSQL_V);
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto column = [&](const char* field, const char* title, int width, Qt::Alignment a,
                            const platform::ui::DataLookupList* lookup = nullptr) {
        // Every header is centred while body alignment varies by column; only NAMECODE gets the
        // lookup, so it shows names instead of codes.
        return platform::ui::DataColumn{field, QString::fromUtf8(title), width, a, centre, lookup};
    };
    DBGrid1->setColumns(
        {column("KANGONO", "番号", 40, left), column("NAMECODE", "利用者名", 100, left, name_x),
         column("STAFF_NAME", "記入者", 120, centre), column("DAY_STRING", "日　付", 100, centre),
         column("TIME_STRING", "時　刻", 80, centre), column("TAION", "体　温", 60, left),
         column("KETUATU", "血圧（上）", 70, left), column("KETUATU_L", "血圧（下）", 70, centre),
         column("MYAKUHAKU", "脈　拍", 60, left), column("KANGODATA", "備　考", 200, left),
         column("CHECK_1", "注意！", 60, centre)});
    // Rows marked for attention stand out in light pink.
    DBGrid1->setCellBackground([this](int row0, int) -> std::optional<QColor> {
        // The column is looked up on each paint. It is -1 while the list is closed or lacks
        // CHECK_1, which leaves every cell uncoloured. Only the exact text "y" marks a row.
        const int check = IBSQL_V.isOpen() ? IBSQL_V.fieldIndex("CHECK_1") : -1;
        if (check >= 0 && IBSQL_V.valueAt(row0, check).toString() == "y")
            return platform::ui::fromBgr(13619199);
        return std::nullopt;
    });

    BuildCorrection();
    BuildGraphs();

    using platform::ui::guarded;
    connect(Btn_Teisei, &QPushButton::clicked, this, guarded([this] { Btn_Teisei_Click(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_Close_Click(); }));
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this,
            guarded([this](int id) { RadioGroup1Click(id); }));
    connect(Btn_Day, &QPushButton::clicked, this, guarded([this] { Btn_Day_Click(); }));
    connect(RadioGroup2Items, &QButtonGroup::idClicked, this,
            guarded([this](int id) { RadioGroup2Click(id); }));
    connect(Btn_Closer_2, &QPushButton::clicked, this, guarded([this] { Btn_Closer2_Click(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_No_Click(); }));
    connect(Btn_Grph1, &QPushButton::clicked, this, guarded([this] { Btn_Grph1_Click(); }));
    connect(Btn_return, &QPushButton::clicked, this, guarded([this] { Btn_Return_Click(); }));
    connect(Btn_Prn_taion, &QPushButton::clicked, this, guarded([this] { Btn_Prn_taion_Click(); }));
    connect(Btn_Prn_Ketuatu, &QPushButton::clicked, this, guarded([this] { Btn_Print_KetuatuClick(); }));
    connect(Btn_Prn_Myaku, &QPushButton::clicked, this, guarded([this] { Btn_Prn_Myaku_Click(); }));
    connect(Btn_Print, &QPushButton::clicked, this, guarded([this] { Btn_Print_Click(); }));
    connect(Btn_Print_ALL, &QPushButton::clicked, this, guarded([this] { Btn_Print_ALL_Click(); }));

    // FormShow runs on each opening rather than in the constructor, so VitalAllResidents and
    // CurrentNameCode are read at display time.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TVaitalF::BuildTop() {
    Panel_Top = platform::ui::raisedPanel(this, "Panel_Top", 0, 0, 800, 41);
    Label1 = placed(new QLabel("バイタル情報", Panel_Top), "Label1", 8, 4, 190, 32);
    Label1->setFont(pixelFont(font(), 24, true));
    platform::ui::setTextColour(Label1, platform::ui::colors::Blue);
    // Label3 states which range is listed; each reload or radio choice rewrites it.
    Label3 = placed(new QLabel(Panel_Top), "Label3", 206, 14, 160, 16);
    Label3->setFont(pixelFont(font(), 11));
    // Holds the current row's KANGONO, which Btn_Teisei_Click reads to find the row to correct.
    DBText1 = placed(new platform::ui::DataText(Panel_Top), "DBText1", 380, 10, 80, 20);
    DBText1->bind(&IBSQL_V, "KANGONO");
    Btn_Teisei = pushButton(Panel_Top, "Btn_Teisei", "データ訂正", 560, 5, 110, 31);
    Btn_Close = pushButton(Panel_Top, "Btn_Close", "戻　る", 680, 5, 110, 31);

    // The one-resident band.
    Label2 = placed(new QLabel("利用者名", this), "Label2", 8, 52, 64, 20);
    // Bound to NAMECODE through the lookup, so it shows the current row's resident by name.
    DBEdit1 = placed(new platform::ui::DataEdit(this), "DBEdit1", 74, 48, 146, 26);
    DBEdit1->bind(&IBSQL_V, "NAMECODE");
    DBEdit1->setLookup(name_x);
    RadioGroup1 = placed(new QGroupBox("表示件数", this), "RadioGroup1", 226, 41, 252, 62);
    RadioGroup1->setFont(pixelFont(font(), 11));
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    // Button ids equal the array index: ids 0–4 are row counts, and id 5 switches to the by-day
    // mode in RadioGroup1Click.
    const char* counts[] = {"２０件", "３０件", "５０件", "１００件", "全て", "日付指定"};
    for (int i = 0; i < 6; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(counts[i]), RadioGroup1);
        item->setObjectName(QString("RadioGroup1_%1").arg(i));
        // Two rows of three: for example, i = 4 gives x = 8 + 82 = 90 and y = 16 + 21 = 37.
        item->setGeometry(8 + 82 * (i % 3), 16 + 21 * (i / 3), 80, 20);
        RadioGroup1Items->addButton(item, i);
    }
    Edit_Day = Edit(this, "Edit_Day", 486, 46, 96);
    platform::ui::closeInputMethod(Edit_Day);
    Label_DAY = placed(new QLabel("から　前　７日分", this), "Label_DAY", 486, 76, 140, 20);
    Label_DAY->setFont(pixelFont(font(), 16, true));
    Btn_Day = pushButton(this, "Btn_Day", "表示", 586, 46, 56, 26);
    Btn_Grph1 = pushButton(this, "Btn_Grph1", "グラフ表示", 674, 44, 118, 27);
    Btn_Print = pushButton(this, "Btn_Print", "一覧表　印刷", 674, 74, 118, 27);

    // The all-residents band, moved over the one-resident band in that mode.
    Panel2 = placed(new QFrame(this), "Panel2", 0, 41, 800, 62);
    Panel2->setAutoFillBackground(true);
    RadioGroup2 = placed(new QGroupBox("表示期間", Panel2), "RadioGroup2", 8, 0, 300, 58);
    RadioGroup2Items = new QButtonGroup(RadioGroup2);
    const char* periods[] = {"２日間", "３日間", "４日間"};
    for (int i = 0; i < 3; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(periods[i]), RadioGroup2);
        item->setObjectName(QString("RadioGroup2_%1").arg(i));
        item->setGeometry(8 + 96 * i, 24, 90, 24);
        RadioGroup2Items->addButton(item, i);
    }
    // Two days is the default, matching the yesterday-to-today range OpenVitalList loads in this
    // mode.
    RadioGroup2Items->button(0)->setChecked(true);
    Btn_Print_ALL = pushButton(Panel2, "Btn_Print_ALL", "一覧表　印刷", 674, 16, 118, 28);
    Panel2->hide();
}

void TVaitalF::BuildCorrection() {
    Panel_Teisei = OpaquePanel(this, "Panel_Teisei", 184, 104, 433, 385);
    Panel_Teisei->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel_Teisei->setLineWidth(2);
    QWidget* p = Panel_Teisei;
    Panel6 = placed(new QLabel("データ訂正", p), "Panel6", 4, 4, 425, 28);
    Panel6->setAlignment(Qt::AlignCenter);
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel6->setFont(pixelFont(font(), 16, true));
    Edit1 = GreyEdit(p, "Edit1", 16, 42, 60);
    Edit2 = GreyEdit(p, "Edit2", 84, 42, 160);
    Edit2->setFont(pixelFont(font(), 16, true));
    Edit3 = GreyEdit(p, "Edit3", 252, 42, 160);
    CheckBox1 = placed(new QCheckBox("注　意！", p), "CheckBox1", 16, 74, 120, 24);
    struct Row {
        const char* caption;
        const char* name;
        int x, y, w;
        QLineEdit** edit;
    };
    const Row rows[] = {
        {"日　付", "Edit4", 100, 104, 120, &Edit4},  {"時　刻", "Edit5", 100, 134, 80, &Edit5},
        {"体　温", "Edit6", 100, 164, 80, &Edit6},   {"血圧（上）", "Edit7", 100, 194, 80, &Edit7},
        {"（下）", "Edit8", 250, 194, 80, &Edit8},   {"脈　拍", "Edit9", 100, 224, 80, &Edit9},
        {"備　考", "Edit10", 100, 254, 305, &Edit10}};
    for (const Row& r : rows) {
        // Only Edit8 sits right of 200, so its caption is narrower. Edit8's caption lands at 250 −
        // 50 − 2 = 198, and Edit4's at 100 − 84 − 2 = 14.
        const int captionWidth = r.x > 200 ? 50 : 84;
        label(p, QString::fromUtf8(r.caption), r.x - captionWidth - 2, r.y + 2, captionWidth);
        *r.edit = Edit(p, r.name, r.x, r.y, r.w);
        // The remark is free text, so only Edit10 keeps the input method open.
        if (*r.edit != Edit10)
            platform::ui::closeInputMethod(*r.edit);
    }
    Btn_Closer_2 = pushButton(p, "Btn_Closer_2", kCorrect, 100, 320, 120, 36);
    Btn_No = pushButton(p, "Btn_No", "キャンセル", 240, 320, 120, 36);
    Panel_Teisei->hide();
}

void TVaitalF::BuildGraphs() {
    // Placed to cover nearly the whole form, including the top panel, while the charts are shown.
    Panel3 = OpaquePanel(this, "Panel3", 8, 9, 777, 552);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4 = placed(new QFrame(Panel3), "Panel4", 2, 2, 773, 44);
    Label4 = placed(new QLabel("グラフ表示", Panel4), "Label4", 8, 6, 200, 32);
    Label4->setFont(pixelFont(font(), 24, true));
    platform::ui::setTextColour(Label4, platform::ui::colors::Blue);
    Btn_return = pushButton(Panel4, "Btn_return", "戻　る", 650, 6, 110, 31);
    PageControl1 = placed(new QTabWidget(Panel3), "PageControl1", 2, 48, 773, 502);

    platform::report::Font axisFont = platform::report::Font::pixels(12);
    axisFont.family = QString::fromLatin1(platform::report::kSerifFamily);
    const auto page = [&](const char* name, const char* caption, const char* chartName, const char* title,
                          platform::chart::Axis axis, const char* button, QPushButton** printButton) {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        PageControl1->addTab(sheet, QString::fromUtf8(caption));
        auto* view = placed(new platform::chart::ChartView(sheet), chartName, 4, 4, 760, 420);
        view->chart().title = QString::fromUtf8(title);
        view->chart().vertical = axis;
        view->chart().axisFont = axisFont;
        *printButton = pushButton(sheet, button, "グラフ印刷", 644, 430, 120, 32);
        return std::make_pair(sheet, view);
    };
    std::tie(Taion_Sheet, Chart1) = page("Taion_Sheet", "　体　　温　", "Chart1", "体　温",
                                         {35.0, 40.0, 0.5, 1}, "Btn_Prn_taion", &Btn_Prn_taion);
    std::tie(Ketuatu_Sheet, Chart2) = page("Ketuatu_Sheet", "　血　　圧　", "Chart2", "血　圧",
                                           {0, 200, 50, 0}, "Btn_Prn_Ketuatu", &Btn_Prn_Ketuatu);
    std::tie(Myaku_Sheet, Chart3) = page("Myaku_Sheet", "　脈　　拍　", "Chart3", "脈　拍", {50, 150, 10, 0},
                                         "Btn_Prn_Myaku", &Btn_Prn_Myaku);
    using platform::ui::colors::Green;
    using platform::ui::colors::Red;
    // The series lists are set first, then the Series pointers are fetched from them.
    // Btn_Grph1_Click fills the charts only through those pointers; the pressure chart carries two
    // series.
    Chart1->chart().series = {{"Series2", Red, {}}};
    Chart2->chart().series = {{"Series1", Red, {}}, {"Series4", Green, {}}};
    Chart3->chart().series = {{"Series3", Red, {}}};
    Series2 = Chart1->chart().find("Series2");
    Series1 = Chart2->chart().find("Series1");
    Series4 = Chart2->chart().find("Series4");
    Series3 = Chart3->chart().find("Series3");
    PageControl1->setCurrentIndex(0);
    Panel3->hide();
}

void TVaitalF::FormShow() {
    // The number serves the correction; it is not to be seen.
    platform::ui::setTextColour(DBText1, Panel_Top->palette().color(QPalette::Window));
    // The mode is fixed for this opening; only FormShow reads VitalAllResidents.
    AllResidents = VitalAllResidents != 0;
    // Names are opened before the list so the lookup column and DBEdit1 resolve on the first
    // paint.
    store::OpenResidentNames(IBSQL_Name);
    OpenVitalList();
    // Also hides a correction panel that was left open at a previous closing.
    for (QWidget* w : std::initializer_list<QWidget*>{Panel_Teisei, Edit_Day, Label_DAY, Btn_Day})
        w->hide();
}

void TVaitalF::CountResidentVitals() {
    // Counts CurrentNameCode's rows even in all-residents mode, where VitalTotal goes unused.
    VitalTotal = store::CountVitals(dm_.files(), CurrentNameCode);
}

void TVaitalF::OpenVitalList() {
    CountResidentVitals();
    // RadioGroup1 and the graph and list buttons stay underneath Panel2 in this mode; only the
    // name band is hidden. The period radio is reset to two days to match the range that is
    // opened.
    if (AllResidents) {
        Panel2->move(0, 41);
        Panel2->show();
        Panel2->raise();
        for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label2, DBEdit1})
            w->hide();
        RadioGroup2Items->button(0)->setChecked(true);
        const QDate today = platform::calendar::today();
        store::OpenVitalsOfAll(IBSQL_V, today.addDays(-1), today, true);
        return;
    }
    Panel2->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label2, DBEdit1})
        w->show();
    // An exclusive group cannot be fully unchecked by code. Turning exclusivity off for the loop
    // clears every button, so no count looks chosen while the default 20 is loaded.
    RadioGroup1Items->setExclusive(false);
    for (QAbstractButton* b : RadioGroup1Items->buttons())
        b->setChecked(false);
    RadioGroup1Items->setExclusive(true);
    Label3->setText("直近　２０件の表示");
    // With 35 rows the skip is 15, so rows 16–35 are shown; with 12 rows the skip is 0 and all are
    // shown.
    VitalSkip = std::max(VitalTotal - 20, 0);
    OpenResidentVitalsSkip();
}

void TVaitalF::OpenResidentVitalsSkip() {
    store::OpenVitalsSkip(IBSQL_V, CurrentNameCode, VitalSkip);
    // Moves the grid's current row, and so DBText1, to the newest row.
    IBSQL_V.last(); // the newest row
}

void TVaitalF::ShowLatest(int count) {
    VitalSkip = std::max(VitalTotal - count, 0);
    OpenResidentVitalsSkip();
}

void TVaitalF::RadioGroup1Click(int index) {
    Edit_Day->hide();
    Label_DAY->hide();
    Btn_Day->hide();
    // "全て" is read as the latest 1000: with 1200 rows the skip is 200.
    static const int counts[] = {20, 30, 50, 100, 1000};
    static const char* labels[] = {"直近　２０件の表示", "直近　３０件の表示", "直近　５０件の表示",
                                   "直近　１００件の表示", "全ての表示"};
    // Any other id is ignored, apart from the day controls already hidden above.
    if (index >= 0 && index < 5) {
        ShowLatest(counts[index]);
        Label3->setText(QString::fromUtf8(labels[index]));
    } else if (index == 5) {
        Edit_Day->show();
        Label_DAY->show();
        Btn_Day->show();
        // Filling today's day lets the week open at once. Label3 changes only when parsing
        // succeeds, so a failure keeps the previous label and list.
        Edit_Day->setText(store::VitalDayText(platform::calendar::today()));
        if (OpenResidentVitalsWeek())
            Label3->setText("直近　１週間分の表示");
    }
}

bool TVaitalF::OpenResidentVitalsWeek() {
    // On a bad day the message is shown and IBSQL_V is left as it was.
    const std::optional<QDate> day = platform::calendar::parseDayText(Edit_Day->text().trimmed());
    if (!day) {
        platform::ui::showMessage("日付の指定が間違っています  ****/**/**");
        return false;
    }
    store::OpenVitalsWeek(IBSQL_V, CurrentNameCode, *day);
    return true;
}

void TVaitalF::Btn_Day_Click() {
    if (OpenResidentVitalsWeek())
        Label3->setText("直近　１週間分の表示");
}

void TVaitalF::RadioGroup2Click(int index) {
    if (index < 0 || index > 2)
        return;
    const QDate today = platform::calendar::today();
    // Index 0–2 gives 1–3 days back: index 1 opens today − 2 to today, three calendar days.
    store::OpenVitalsOfAll(IBSQL_V, today.addDays(-(index + 1)), today, false);
    DBGrid1->refresh();
}

QString TVaitalF::StoredText(const char* field) const {
    // Returns an empty text while IBSQL_UP is closed or empty. It also restores Edit4 and Edit5
    // after bad input in Btn_Closer2_Click.
    return IBSQL_UP.isOpen() && !IBSQL_UP.isEmpty() ? IBSQL_UP.fieldByName(field).asString() : QString();
}

void TVaitalF::Btn_Teisei_Click() {
    try {
        bool ok = false;
        // The number comes from the hidden DBText1, so an empty list fails here and reaches the
        // catch.
        const int no = DBText1->text().toInt(&ok);
        if (!ok)
            throw std::runtime_error("no row");
        // The panel is shown before loading, which is why the catch must hide it again. Resetting
        // the caption arms write mode after an earlier kClosed.
        Panel_Teisei->setGeometry(184, 104, 433, 385);
        Panel_Teisei->show();
        Panel_Teisei->raise();
        Btn_Closer_2->setText(kCorrect);
        store::OpenVital(IBSQL_UP, no);
        // An open with no row means the row vanished after the list was loaded.
        if (IBSQL_UP.eof())
            throw std::runtime_error("no row");
        const auto value = [this](const char* field) { return IBSQL_UP.fieldByName(field).value(); };
        Edit1->setText(QString::number(no));
        Edit2->setText(name_x->text(value("NAMECODE")));
        Edit3->setText(StoredText("STAFF_NAME"));
        Edit4->setText(StoredText("DAY_STRING"));
        Edit5->setText(StoredText("TIME_STRING"));
        // Only the temperature goes through its field's formatting; the integer columns use their
        // raw values.
        Edit6->setText(platform::ui::dataFieldText(IBSQL_UP.fieldByName("TAION")));
        Edit7->setText(platform::ui::dataDisplayText(value("KETUATU")));
        Edit8->setText(platform::ui::dataDisplayText(value("KETUATU_L")));
        Edit9->setText(platform::ui::dataDisplayText(value("MYAKUHAKU")));
        Edit10->setText(StoredText("KANGODATA"));
        CheckBox1->setChecked(StoredText("CHECK_1") == "y");
    } catch (const std::exception&) {
        // An empty list, or a row that cannot be read (deleted meanwhile, an unreachable database).
        Panel_Teisei->hide();
        platform::ui::showMessage("情報がありませんので訂正は出来ません。");
    }
}

void TVaitalF::Btn_Closer2_Click() {
    // After a successful write the caption is kClosed: this press only hides the panel and
    // reloads.
    if (Btn_Closer_2->text() != kCorrect) {
        Panel_Teisei->hide();
        OpenVitalList();
        return;
    }
    platform::ui::startSave();
    // Days and times are stored in the form every list compares: "yyyy/mm/dd" and "hh:mm".
    const std::optional<QDate> day = platform::calendar::parseDayText(Edit4->text().trimmed());
    if (!day) {
        platform::ui::showMessage("日付または時刻の値が間違っています 1");
        Edit4->setText(StoredText("DAY_STRING"));
        return;
    }
    // An empty time, or one left as "--:--", is stored as "--:--"; any other text must parse.
    QString time = QStringLiteral("--:--");
    const QString typedTime = Edit5->text().trimmed();
    if (!typedTime.isEmpty() && typedTime != "--:--") {
        const std::optional<QString> parsed = platform::calendar::parseTimeText(typedTime);
        if (!parsed) {
            platform::ui::showMessage("日付または時刻の値が間違っています 2");
            Edit5->setText(StoredText("TIME_STRING"));
            return;
        }
        time = *parsed;
    }
    store::VitalCorrection c;
    // Checks run in order: day, time, numbers, plausibility, then remark width. Any failure
    // returns before c is written.
    try {
        c.temperature = DecimalOf(Edit6, "体温");
        c.upper = IntegerOf(Edit7, "血圧（上）");
        c.lower = IntegerOf(Edit8, "血圧（下）");
        c.pulse = IntegerOf(Edit9, "脈拍");
    } catch (const BadNumber&) {
        return; // the message named the value; the panel keeps the input
    }
    // ImplausibleVital gives a message for values out of bounds and an empty text otherwise.
    if (const QString m = store::ImplausibleVital(c); !m.isEmpty()) {
        platform::ui::showMessage(m);
        return;
    }
    // A false result returns without writing, and the panel keeps the input.
    if (!forms::TextsFitColumns(dm_.files().caseData, {{"備　考", "KANGODATA", "KANGODATA", Edit10->text()}}))
        return;
    // Edit1 holds the row number set by Btn_Teisei_Click, and is read-only so the key cannot
    // change.
    c.no = Edit1->text().toInt();
    c.day = store::VitalDayText(*day);
    c.time = time;
    c.remark = Edit10->text();
    c.attention = CheckBox1->isChecked();
    platform::ui::guardedWrite(dm_.IBTr2, [&] { store::UpdateVital(IBSQL_DATA_UP, c); });
    Btn_Closer_2->setText(kClosed);
    // Reloading resets the list to its default range (latest 20, or two days), dropping any range
    // chosen before.
    OpenVitalList();
}

void TVaitalF::Btn_No_Click() {
    Panel_Teisei->hide();
    OpenVitalList();
}

void TVaitalF::Btn_Grph1_Click() {
    Panel3->setGeometry(8, 9, 777, 552);
    Panel3->show();
    Panel3->raise();
    // Clearing first keeps repeated openings from stacking points.
    for (platform::chart::Series* s : {Series1, Series2, Series3, Series4})
        s->clear();
    // The rows are read as buffered, in the list's order; the current row stays where it is.
    const int rows = platform::ui::dataRowCount(&IBSQL_V);
    // A missing column gives -1, which makes value() invalid, so that series stays empty.
    const auto column = [this](const char* field) { return IBSQL_V.fieldIndex(field); };
    const int day = column("DAY_STRING"), time = column("TIME_STRING"), taion = column("TAION"),
              upper = column("KETUATU"), lower = column("KETUATU_L"), pulse = column("MYAKUHAKU");
    const QColor red = platform::ui::fromBgr(255);
    const QColor blue = platform::ui::fromBgr(16711680);
    for (int r = 0; r < rows; ++r) {
        const auto value = [&](int c) { return c < 0 ? QVariant() : IBSQL_V.valueAt(r, c); };
        // Each point is labelled with two lines, day then time; the lower-pressure points go
        // without a label.
        const QString label =
            platform::ui::dataDisplayText(value(day)) + "\r\n" + platform::ui::dataDisplayText(value(time));
        if (const QVariant v = value(taion); v.isValid())
            Series2->add(v.toDouble(), label, red);
        // Series4 gets a point or a gap only when the upper pressure exists, so both pressure
        // series stay aligned point for point. A row with a lower but no upper pressure adds to
        // neither.
        if (const QVariant v = value(upper); v.isValid()) {
            Series1->add(v.toDouble(), label, red);
            // No lower pressure leaves a gap: a pressure of 0 would be plainly wrong.
            if (const QVariant l = value(lower); l.isValid())
                Series4->add(l.toDouble(), QString(), blue);
            else
                Series4->addGap();
        }
        if (const QVariant v = value(pulse); v.isValid())
            Series3->add(v.toDouble(), label, red);
    }
    // The charts are redrawn only after every series is filled.
    for (platform::chart::ChartView* c : {Chart1, Chart2, Chart3})
        c->refresh();
}

void TVaitalF::Btn_Return_Click() {
    Panel3->hide();
}

void TVaitalF::Btn_Prn_taion_Click() {
    // Temperature and blood pressure are printed stretched, and pulse proportionally.
    Chart1->print(platform::chart::PrintFit::Stretch);
}

void TVaitalF::Btn_Print_KetuatuClick() {
    Chart2->print(platform::chart::PrintFit::Stretch);
}

void TVaitalF::Btn_Prn_Myaku_Click() {
    Chart3->print(platform::chart::PrintFit::Proportional);
}

void TVaitalF::Btn_Print_Click() {
    // The report host reads IBSQL_V, so it prints exactly the rows now listed. The unique_ptr
    // deletes it when the handler returns after the preview.
    const std::unique_ptr<TCasePrnOne> host(new TCasePrnOne(&IBSQL_V, name_x, this));
    host->QRep_Vaital1.preview(this);
}

void TVaitalF::Btn_Print_ALL_Click() {
    const std::unique_ptr<TCasePrnOne> host(new TCasePrnOne(&IBSQL_V, name_x, this));
    host->QRep_Vaital_ALL.preview(this);
}

void TVaitalF::Btn_Close_Click() {
    // Both queries are closed before the form closes; FormShow reopens them at the next opening.
    IBSQL_Name.close();
    IBSQL_V.close();
    close();
}

} // namespace tolvek
