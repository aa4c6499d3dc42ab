/*
 * Shows the home's resident figures for men, women and all: count, average care points, average
 * age and average months since admission. FormShow fills the count, care and age rows through
 * ShowStats, one group query each, and sets the stay rows to placeholders. ShowStayMonths then
 * overwrites those rows. Its all-residents stay figures are sums of the men's and women's totals,
 * not a query of their own.
 */
#include "insurance/THeikinF.h"

#include "insurance/TDM1.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/Era.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Residents.h"


namespace quenbar {

namespace {

// What a figure shows when nobody is counted: no average is computed.
const QString NoFigure = QStringLiteral("*.**");
// Placeholder for the row counting residents whose admission date was read; ShowStayMonths
// replaces it.
const QString NoCount = QStringLiteral("**");

// One group's stay totals: days from admission to today summed over readable dates, how many dates
// were read, and how many were skipped.
struct Stay {
    qint64 days = 0;
    int counted = 0;
    int skipped = 0; // admission dates that are no date
};

Stay StayOf(const store::Files& files, store::FigureGroup group, const QDate& today) {
    Stay s;
    for (const QString& text : store::AdmissionDates(files, group)) {
        const auto day = platform::calendar::parseEraDate(text);
        if (!day) {
            ++s.skipped;
            continue;
        }
        // An admission date later than today adds a negative day count.
        s.days += day->daysTo(today);
        ++s.counted;
    }
    return s;
}

// Months are taken as 30 days each. For example, 900 days over 2 people gives 900 / 60 = 15, shown
// as "15".
QString MonthsFigure(qint64 days, int counted) {
    return counted > 0 ? THeikinF::FormatFigure(double(days) / (double(counted) * 30)) : NoFigure;
}

} // namespace

// Lays out fixed-position labels: a header row, then rows for care points, age, stay months, count
// and counted stays. Figures are right-aligned in three columns for men, women and all, and
// FormShow runs when the dialog opens.
THeikinF::THeikinF(TDM1& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    using platform::ui::placed;
    setObjectName("HeikinF");
    setWindowTitle("特養入所者データ");
    setFixedSize(400, 300);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(15);

    Label4 = placed(new QLabel("特養入所者データ", this), "Label4", 16, 10, 250, 30);
    QFont title = bold;
    title.setPixelSize(21);
    Label4->setFont(title);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 290, 10, 94, 34);
    Label_Day = placed(new QLabel(this), "Label_Day", 16, 44, 250, 22);
    Label_Day->setFont(bold);

    auto text = [&](const char* name, const QString& caption, int x, int y, int w) {
        QLabel* l = placed(new QLabel(caption, this), name, x, y, w, 22);
        l->setFont(bold);
        return l;
    };
    // Columns of the figures: men, women, all.
    const int columns[] = {170, 245, 320};
    auto figure = [&](const char* name, int column, int y) {
        QLabel* l = text(name, QString(), columns[column], y, 64);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    Label16 = text("Label16", "平均", 16, 76, 140);
    Label13 = text("Label13", "男性", columns[0], 76, 64);
    Label14 = text("Label14", "女性", columns[1], 76, 64);
    Label15 = text("Label15", "全体", columns[2], 76, 64);
    for (QLabel* l : {Label13, Label14, Label15})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Label1 = text("Label1", "要介護度", 16, 106, 150);
    Label_M_Heikin = figure("Label_M_Heikin", 0, 106);
    Label_F_Heikin = figure("Label_F_Heikin", 1, 106);
    Label_A_Heikin = figure("Label_A_Heikin", 2, 106);
    Label2 = text("Label2", "年齢", 16, 136, 150);
    Label_M_Age = figure("Label_M_Age", 0, 136);
    Label_F_Age = figure("Label_F_Age", 1, 136);
    Label_A_Age = figure("Label_A_Age", 2, 136);
    Label3 = text("Label3", "入所期間（月）", 16, 166, 150);
    Label_M_In = figure("Label_M_In", 0, 166);
    Label_F_In = figure("Label_F_In", 1, 166);
    Label_A_In = figure("Label_A_In", 2, 166);
    Label17 = text("Label17", "人数", 16, 196, 150);
    Label_M_CT = figure("Label_M_CT", 0, 196);
    Label_F_CT = figure("Label_F_CT", 1, 196);
    Label_A_CT = figure("Label_A_CT", 2, 196);
    Label8 = text("Label8", "入所月数の計算対象人数", 16, 226, 150);
    QFont small = font();
    small.setPixelSize(11);
    Label8->setFont(small);
    Label_M_Mt = figure("Label_M_Mt", 0, 226);
    Label_F_Mt = figure("Label_F_Mt", 1, 226);
    Label_A_Mt = figure("Label_A_Mt", 2, 226);

    using platform::ui::guarded;
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

QString THeikinF::FormatFigure(double value) {
    QString s = QString::number(value, 'f', 2);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.'))
        s.chop(1);
    if (s.startsWith("0."))
        s.remove(0, 1);
    else if (s.startsWith("-0."))
        s.remove(1, 1);
    return s == "0" || s == "-0" ? QString() : s;
}

int THeikinF::CarePoints(std::optional<int> code) {
    // 0 要介護５ ... 4 要介護１, 5 要支援 and 6: 5 points down to 0. Other codes have no points.
    const int c = code.value_or(0);
    // Code 0 gives 5 and code 4 gives 1. A NULL code is treated as 0 and so gives 5, and negative
    // codes or codes above 4 give 0.
    return c >= 0 && c <= 4 ? 5 - c : 0;
}

// Compares the month first, then the day. For someone born on day 20 of a month, the year
// difference n holds from day 20 of that month and is n - 1 on day 19.
int THeikinF::AgeOn(const QDate& birth, const QDate& day) {
    const int years = day.year() - birth.year();
    if (day.month() > birth.month())
        return years;
    if (day.month() == birth.month())
        return day.day() >= birth.day() ? years : years - 1;
    return years - 1;
}

void THeikinF::FormShow() {
    ShowAllStats();
    ShowFemaleStats();
    ShowMaleStats();
    for (QLabel* l : {Label_A_In, Label_F_In, Label_M_In})
        l->setText(NoFigure);
    // The date shown is today's, the day the ages and stays are measured against.
    Label_Day->setText(platform::calendar::shortDate(platform::calendar::today()) + " 現在 ");
    for (QLabel* l : {Label_A_Mt, Label_M_Mt, Label_F_Mt})
        l->setText(NoCount);
    ShowStayMonths();
}

namespace {

// Count, average care points and average age of a group into its three labels.
void ShowStats(const store::Files& files, store::FigureGroup group, QLabel* count, QLabel* care, QLabel* age) {
    const QDate today = platform::calendar::today();
    const std::vector<store::CareAndBirth> rows = store::HomeResidentsCareAndBirth(files, group);
    int points = 0;
    int ages = 0;
    // aged counts only residents whose birth date parsed, so the age average divides by those. The
    // care-point average divides by every row.
    int aged = 0;
    for (const store::CareAndBirth& r : rows) {
        points += THeikinF::CarePoints(r.careLevel);
        // A birth date that is no date counts for the care points only.
        if (const auto birth = platform::calendar::parseEraDate(r.birth)) {
            ages += THeikinF::AgeOn(*birth, today);
            ++aged;
        }
    }
    const int n = int(rows.size());
    count->setText(QString::number(n));
    // With no rows, both averages show *.** instead of dividing by zero. For example, three
    // residents with 5, 3 and 3 points give 11 / 3 = 3.666..., shown as "3.67".
    care->setText(n > 0 ? THeikinF::FormatFigure(double(points) / n) : NoFigure);
    age->setText(aged > 0 ? THeikinF::FormatFigure(double(ages) / aged) : NoFigure);
}

} // namespace

void THeikinF::ShowAllStats() {
    ShowStats(dm_.files(), store::FigureGroup::All, Label_A_CT, Label_A_Heikin, Label_A_Age);
}

void THeikinF::ShowFemaleStats() {
    ShowStats(dm_.files(), store::FigureGroup::Women, Label_F_CT, Label_F_Heikin, Label_F_Age);
}

void THeikinF::ShowMaleStats() {
    ShowStats(dm_.files(), store::FigureGroup::Men, Label_M_CT, Label_M_Heikin, Label_M_Age);
}

void THeikinF::ShowStayMonths() {
    const QDate today = platform::calendar::today();
    const Stay men = StayOf(dm_.files(), store::FigureGroup::Men, today);
    const Stay women = StayOf(dm_.files(), store::FigureGroup::Women, today);
    // Residents with unreadable admission dates are left out of this row, so it can be smaller
    // than the 人数 row.
    Label_M_Mt->setText(QString::number(men.counted));
    Label_M_In->setText(MonthsFigure(men.days, men.counted));
    Label_F_Mt->setText(QString::number(women.counted));
    Label_F_In->setText(MonthsFigure(women.days, women.counted));
    // For example, men with 600 days over 2 and women with 300 days over 1 give 900 / (3 × 30) =
    // 10 for all.
    Label_A_In->setText(MonthsFigure(men.days + women.days, men.counted + women.counted));
    Label_A_Mt->setText(QString::number(men.counted + women.counted));
    // Said, not silently left out: the user can correct those dates.
    if (const int skipped = men.skipped + women.skipped; skipped > 0)
        platform::ui::showMessage(
            QString("入所日が日付として読めない利用者が%1人いました。入所期間（月）の計算から除いています。")
                .arg(skipped));
}

void THeikinF::Btn_CloseClick() {
    close();
}

} // namespace quenbar
