/*
 * Builds two report layouts on one hidden widget at construction: one for a single resident's
 * vitals and one for all residents. Both read the same rows query. Each layout is a title band of
 * labels, headings and a date, plus a detail band of data texts bound to field names, column rules
 * and a wrapping remark. Resident names are not fields of rows. Before a band prints, a
 * beforePrint hook looks the name up from NAMECODE through the names list.
 */
#include "care_record/TCasePrnOne.h"

#include "platform/db/Query.h"
#include "platform/ui/DataLink.h"

namespace tolvek {

using namespace platform::report;

namespace {

const Font kFont = Font::pixels(16);

// A heading and its horizontal span; its width is right - left.
struct Column {
    const char* heading;
    double left;
    double right;
};

// Headings centred in the space from top to top + height.
void AddHeadings(Band& band, const std::initializer_list<Column>& columns, double top, double height) {
    int i = 0;
    for (const Column& c : columns)
        band.add<Label>(QString("QRLabel_Head%1").arg(++i), QRectF(c.left, top, c.right - c.left, height),
                        QString::fromUtf8(c.heading), kFont)
            .alignment = Qt::AlignHCenter | Qt::AlignVCenter;
}

DataText& AddField(Band& band, const char* field, const QRectF& rect, Qt::Alignment alignment) {
    // Named "QRDBText_" plus the field and bound to the field of that name, e.g. QRDBText_TAION
    // shows TAION.
    auto& text = band.add<DataText>(QString("QRDBText_") + field, rect, field, kFont);
    text.alignment = alignment;
    return text;
}

// A row of a list is one line of the font with a margin above and below; each text is set in the
// middle of its cell, clear of the row's lines.
const double kRow = 7;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Rules between the columns, as long as the row, also when a remark makes it taller.
void AddRules(Band& band, std::initializer_list<double> xs, double height) {
    int i = 0;
    // Each rule is a zero-width line from the band's top down its full height, named
    // QRShape_Rule1, 2, ... in order.
    for (double x : xs)
        band.add<Line>(QString("QRShape_Rule%1").arg(++i), QRectF(x, 0, 0, height)).stretchWithBand = true;
}

// The blood pressure in a cell from left to right: upper value, "/", lower value.
void AddPressure(Band& band, double left, double right, double top) {
    // Example: a cell from 70 to 105 gives mid 87.5. The upper value spans 71 to 85, the slash 86
    // to 89, and the lower value 89 to 104.
    const double mid = (left + right) / 2;
    AddField(band, "KETUATU", QRectF(left + 1, top, mid - left - 2.5, kRow), kRight);
    band.add<Label>("QRLabel_Slash", QRectF(mid - 1.5, top, 3, kRow), "/", kFont).alignment = kCentre;
    AddField(band, "KETUATU_L", QRectF(mid + 1.5, top, right - mid - 2.5, kRow), kRight);
}

// The remark wraps within its cell and makes the row taller rather than run over the cell's lines;
// one line fits the row with the padding as its margin.
void AddRemark(Band& band, double left, double right, double top) {
    // The remark is inset 1 on each side, so the cell 125..190 gives x 126, width 63.
    auto& remark = band.add<Memo>("QRDBText_KANGODATA", QRectF(left + 1, top, right - left - 2, kRow),
                                  "KANGODATA", kFont);
    remark.padding = 0.4;
}

} // namespace

// Both layouts are built here, so they exist as soon as the widget does. The widget itself is
// never shown.
TCasePrnOne::TCasePrnOne(platform::db::Query* rows, const platform::ui::DataLookupList* names, QWidget* owner)
    : QWidget(owner), rows_(rows), names_(names) {
    setObjectName("CasePrnOne");
    setVisible(false);
    BuildVaital1();
    BuildVaitalAll();
}

QString TCasePrnOne::NameOf(const QVariant& nameCode) const {
    // With no names list, every name is empty.
    return names_ ? names_->text(nameCode) : QString();
}

QString TCasePrnOne::FirstRowName() const {
    // Empty when there is no query, it is closed, or it has no rows.
    if (!rows_ || !rows_->isOpen() || platform::ui::dataRowCount(rows_) == 0)
        return {};
    // fieldIndex below 0 means rows has no NAMECODE column, which also gives an empty name.
    const int code = rows_->fieldIndex("NAMECODE");
    return code < 0 ? QString() : NameOf(rows_->valueAt(0, code));
}

void TCasePrnOne::BuildVaital1() {
    Report& r = QRep_Vaital1;
    r.reportTitle = "利用者　バイタルデータ";
    r.pageFrame = Borders::all();
    // The title still prints when rows is empty.
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;
    r.setDataset(rows_);

    Band& title = r.title();
    // A height of 28 fits the title at 2, the name at 11, the rule at 19 and the 9-high headings
    // from 19 to 28.
    title.height = 28;
    title.frame = Borders::all();
    title.add<Label>("QRLabel_Title", QRectF(2, 2, 0, 0), "利用者　バイタルデータ", Font::pixels(16, true));
    title.add<SysData>("QRSysData_Date", QRectF(120, 2, 68, 0), SysData::Data::Date, QString(), kFont)
        .alignment = Qt::AlignRight | Qt::AlignTop;
    title.add<Label>("QRLabel_NameCaption", QRectF(2, 11, 0, 0), "利用者名", kFont);
    title.add<Label>("QRLabel_Name", QRectF(26, 11, 100, 0), QString(), Font::pixels(16, true));
    title.add<Line>("QRShape_Head", QRectF(0, 19, 190, 0));
    AddHeadings(title,
                {{"日　付", 0, 30},
                 {"時　間", 30, 50},
                 {"体　温", 50, 70},
                 {"血　圧", 70, 105},
                 {"脈　拍", 105, 125},
                 {"備　考", 125, 190}},
                19, 9);
    // A single resident's report takes its name once, from the first row's NAMECODE.
    title.beforePrint = [this](Band& band) {
        if (auto* name = band.find<Label>("QRLabel_Name"))
            name->text = FirstRowName();
        return true;
    };

    Band& detail = r.detail();
    detail.height = kRow;
    detail.frame = Borders::all();
    AddField(detail, "DAY_STRING", QRectF(1, 0, 28, kRow), kCentre);
    AddField(detail, "TIME_STRING", QRectF(31, 0, 18, kRow), kCentre);
    AddField(detail, "TAION", QRectF(51, 0, 17, kRow), kRight);
    AddPressure(detail, 70, 105, 0);
    AddField(detail, "MYAKUHAKU", QRectF(106, 0, 17, kRow), kRight);
    AddRemark(detail, 125, 190, 0);
    // Rules fall on the heading boundaries. The outer edges come from the band's frame.
    AddRules(detail, {30, 50, 70, 105, 125}, detail.height);
}

void TCasePrnOne::BuildVaitalAll() {
    Report& r = QRep_Vaital_ALL;
    r.reportTitle = "利用者　バイタルデータ";
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;
    r.setDataset(rows_);

    Band& title = r.title();
    // A height of 20 leaves the headings 12 to 20. This title has no frame.
    title.height = 20;
    title.add<Label>("QRLabel_Title", QRectF(2, 2, 0, 0), "利用者　バイタルデータ", Font::pixels(16, true));
    title.add<SysData>("QRSysData_Date", QRectF(120, 2, 68, 0), SysData::Data::Date, QString(), kFont)
        .alignment = Qt::AlignRight | Qt::AlignTop;
    AddHeadings(title,
                {{"日　付", 40, 70},
                 {"時　間", 70, 90},
                 {"体　温", 90, 115},
                 {"血　圧", 115, 155},
                 {"脈　拍", 155, 190}},
                12, 8);

    // Two lines per row: the measurements, and the remark under them.
    Band& detail = r.detail();
    detail.height = 2 * kRow;
    detail.frame = Borders::all();
    // The resident's name fills the first column, two rows tall. Its text comes from beforePrint.
    detail.add<Label>("QRLabel_NAME", QRectF(1, 0, 38, 2 * kRow), QString(), kFont).alignment = kCentre;
    AddField(detail, "DAY_STRING", QRectF(41, 0, 28, 2 * kRow), kCentre);
    AddField(detail, "TIME_STRING", QRectF(71, 0, 18, 2 * kRow), kCentre);
    AddField(detail, "TAION", QRectF(91, 0, 22, kRow), kRight);
    AddPressure(detail, 115, 155, 0);
    AddField(detail, "MYAKUHAKU", QRectF(156, 0, 32, kRow), kRight);
    AddRemark(detail, 90, 190, kRow);
    // Only the name, date and time columns are ruled full height. The measurements share a line
    // with no rules between them.
    AddRules(detail, {40, 70, 90}, detail.height);
    // Separates the measurement line from the remark below it, spanning 90 to 190.
    detail.add<Line>("QRShape_Middle", QRectF(90, kRow, 100, 0));
    // Unlike the single-resident title, each detail row takes its name from the current row's
    // NAMECODE.
    detail.beforePrint = [this](Band& band) {
        if (auto* name = band.find<Label>("QRLabel_NAME"))
            name->text = rows_ && rows_->isOpen() && !rows_->isEmpty()
                             ? NameOf(rows_->fieldByName("NAMECODE").value())
                             : QString();
        return true;
    };
}

} // namespace tolvek
