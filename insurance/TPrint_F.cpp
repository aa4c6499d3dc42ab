#include "insurance/TPrint_F.h"

#include "insurance/TDM1.h"
#include "platform/ui/DataLink.h"
#include "store/Certificates.h"

namespace quenbar {

using namespace platform::report;

namespace {

// The three lines of a band, and the second line's place in the first column.
constexpr double Line1 = 1.8;
constexpr double Line2 = 5.3;
constexpr double Line3 = 8.8;
constexpr double CareLevelLine = 7.1;

Font ReportFont() {
    return Font::pixels(12);
}

void Caption(Band& band, double x, double y, const QString& text) {
    band.add<Label>("QRLabel_" + text, QRectF(x, y, 0, 0), text, ReportFont());
}

// The left edges of the ten columns and the band's inner width.
constexpr double Columns[] = {1.8, 28.7, 55.1, 81.6, 108.0, 134.5, 161.0, 187.4, 213.9, 240.3};
constexpr double BandWidth = 276.9;
// Kept free before the next column, so that neighbouring values read apart.
constexpr double ColumnGap = 1.5;

// The room a text at x has up to the next column (or the band's edge).
double RoomFrom(double x) {
    for (double left : Columns)
        if (left > x)
            return left - x - ColumnGap;
    return BandWidth - x - ColumnGap;
}

// A field's text within its column: a value wider than the room (a long name, an era date in a
// wide font) is set a little smaller instead of running into the next column.
DataText& Data(Band& band, const char* field, double x, double y, double width = 0) {
    auto& t = band.add<DataText>("QRDBText_" + QString::fromLatin1(field),
                                 QRectF(x, y, width > 0 ? width : RoomFrom(x), 0), QString::fromLatin1(field),
                                 ReportFont());
    t.shrinkToFit = true;
    return t;
}

} // namespace

TPrint_F::TPrint_F(TDM1& dm, QWidget* owner) : QWidget(owner), dm_(dm) {
    setObjectName("Print_F");
    setWindowTitle("Prnt");
    setVisible(false);
    BuildRepAll();
}

void TPrint_F::BuildRepAll() {
    Report& r = Q_Rep_all;
    r.reportTitle = "各種保険　全件";
    r.orientation = Orientation::Landscape;
    r.margins = QMarginsF(10, 10, 10, 10);
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;

    Band& title = r.title();
    title.height = 13.2;
    title.frame = Borders::all();
    Caption(title, 1.8, Line1, "名　前");
    Caption(title, 1.8, CareLevelLine, "介護度");
    Caption(title, 28.7, Line1, "介護保険番号");
    Caption(title, 28.7, Line2, "有効期限");
    Caption(title, 55.1, Line1, "段階");
    Caption(title, 55.1, Line2, "有効期限");
    Caption(title, 81.6, Line1, "減免");
    Caption(title, 81.6, Line2, "減免割合");
    Caption(title, 81.6, Line3, "有効期限");
    Caption(title, 108.0, Line1, "(社)軽減");
    Caption(title, 108.0, Line2, "軽減割合");
    Caption(title, 108.0, Line3, "有効期限");
    Caption(title, 134.5, Line1, "生活保護");
    Caption(title, 134.5, Line2, "１：保護あり");
    Caption(title, 134.5, Line3, "０：保護なし");
    Caption(title, 161.0, Line1, "後期高齢者");
    Caption(title, 161.0, Line2, "医療保険");
    Caption(title, 187.4, Line1, "減免有効期限");
    Caption(title, 187.4, Line2, "障害有効期限");
    Caption(title, 213.9, Line1, "保管先");
    Caption(title, 213.9, Line2, "１：施設保管");
    Caption(title, 240.3, Line1, "返却日");
    Caption(title, 240.3, Line2, "担当者");

    Band& detail = r.detail();
    detail.height = 14.1;
    detail.frame = Borders::all();
    Data(detail, "X_NAME_DATA", 1.8, Line1);
    Data(detail, "KAIGODO", 1.8, CareLevelLine);
    Data(detail, "KAIGONO", 28.7, Line1);
    Data(detail, "WEL_END_DATE", 28.7, Line2);
    // The stage's name; none when no stage is given.
    Data(detail, "X_K_DANKAI", 55.1, Line1).formatter = [this](const QVariant& code) {
        if (!code.isValid())
            return QString();
        const auto it = StageNames.find(code.toInt());
        return it == StageNames.end() ? QString() : it->second;
    };
    Data(detail, "X_K_D_E_DAY", 55.1, Line2);
    Data(detail, "X_K_G_WARIAI", 86.4, Line2, 8.8);
    Data(detail, "X_K_G_E_DAY", 81.6, Line3);
    Data(detail, "X_K_F_WARIAI", 113.6, Line2, 8.8);
    Data(detail, "X_K_F_E_DAY", 108.0, Line3);
    Data(detail, "X_HOGO", 134.5, Line2);
    Data(detail, "X_IRYOU_E_DAY", 161.0, Line2);
    // The remarks on one line of fixed width: what does not fit is cut.
    DataText& memo = Data(detail, "X_MEMODATA", 160.5, 9.7, 114.9);
    memo.shrinkToFit = false;
    memo.formatter = [](const QVariant& text) { return platform::ui::storedLinesToOneLine(text.toString()); };
    Data(detail, "X_I_G_E_DAY", 187.4, Line1);
    Data(detail, "X_S_E_DAY", 187.4, Line2);
    Data(detail, "X_HOKAN", 213.9, Line1);
    Data(detail, "X_HENKYAKU", 240.3, Line1);
    Data(detail, "X_TANTO_NAME", 240.3, Line2);
}

void TPrint_F::PreviewAll(platform::db::Query& records, QWidget* owner) {
    StageNames = store::ReductionStageNames(dm_.files());
    Q_Rep_all.setDataset(&records);
    struct Release {
        Report& r;
        ~Release() { r.setDataset(nullptr); }
    } release{Q_Rep_all};
    Q_Rep_all.preview(owner);
}

} // namespace quenbar
