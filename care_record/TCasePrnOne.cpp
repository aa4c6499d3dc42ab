#include "care_record/TCasePrnOne.h"

#include "platform/db/Query.h"
#include "platform/ui/DataLink.h"

namespace tolvek {

using namespace platform::report;

namespace {

const Font kFont = Font::pixels(16);

struct Column {
    const char* heading;
    double left;
    double right;
};

void AddHeadings(Band& band, const std::initializer_list<Column>& columns, double y) {
    int i = 0;
    for (const Column& c : columns)
        band.add<Label>(QString("QRLabel_Head%1").arg(++i), QRectF(c.left, y, c.right - c.left, 0),
                        QString::fromUtf8(c.heading), kFont)
            .alignment = Qt::AlignHCenter | Qt::AlignTop;
}

DataText& AddField(Band& band, const char* field, const QRectF& rect, Qt::Alignment alignment) {
    auto& text = band.add<DataText>(QString("QRDBText_") + field, rect, field, kFont);
    text.alignment = alignment;
    return text;
}

void AddRules(Band& band, std::initializer_list<double> xs, double height) {
    int i = 0;
    for (double x : xs)
        band.add<Line>(QString("QRShape_Rule%1").arg(++i), QRectF(x, 0, 0, height));
}

} // namespace

TCasePrnOne::TCasePrnOne(platform::db::Query* rows, const platform::ui::DataLookupList* names, QWidget* owner)
    : QWidget(owner), rows_(rows), names_(names) {
    setObjectName("CasePrnOne");
    setVisible(false);
    BuildVaital1();
    BuildVaitalAll();
}

QString TCasePrnOne::NameOf(const QVariant& nameCode) const {
    return names_ ? names_->text(nameCode) : QString();
}

QString TCasePrnOne::FirstRowName() const {
    if (!rows_ || !rows_->isOpen() || platform::ui::dataRowCount(rows_) == 0)
        return {};
    const int code = rows_->fieldIndex("NAMECODE");
    return code < 0 ? QString() : NameOf(rows_->valueAt(0, code));
}

void TCasePrnOne::BuildVaital1() {
    Report& r = QRep_Vaital1;
    r.reportTitle = "利用者　バイタルデータ";
    r.pageFrame = Borders::all();
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;
    r.setDataset(rows_);

    Band& title = r.title();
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
                21.5);
    title.beforePrint = [this](Band& band) {
        if (auto* name = band.find<Label>("QRLabel_Name"))
            name->text = FirstRowName();
        return true;
    };

    Band& detail = r.detail();
    detail.height = 7;
    detail.frame = Borders::all();
    const auto centre = Qt::AlignHCenter | Qt::AlignTop;
    const auto right = Qt::AlignRight | Qt::AlignTop;
    AddField(detail, "DAY_STRING", QRectF(1, 1, 28, 0), centre);
    AddField(detail, "TIME_STRING", QRectF(31, 1, 18, 0), centre);
    AddField(detail, "TAION", QRectF(51, 1, 17, 0), right);
    AddField(detail, "KETUATU", QRectF(71, 1, 14, 0), right);
    detail.add<Label>("QRLabel_Slash", QRectF(86, 1, 3, 0), "/", kFont).alignment = centre;
    AddField(detail, "KETUATU_L", QRectF(89, 1, 14, 0), right);
    AddField(detail, "MYAKUHAKU", QRectF(106, 1, 17, 0), right);
    AddField(detail, "KANGODATA", QRectF(127, 1, 62, 0), Qt::AlignLeft | Qt::AlignTop);
    AddRules(detail, {30, 50, 70, 105, 125}, detail.height);
}

void TCasePrnOne::BuildVaitalAll() {
    Report& r = QRep_Vaital_ALL;
    r.reportTitle = "利用者　バイタルデータ";
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;
    r.setDataset(rows_);

    Band& title = r.title();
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
                13);

    // Two lines per row: the measurements, and the remark under them.
    Band& detail = r.detail();
    detail.height = 12;
    detail.frame = Borders::all();
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignTop;
    detail.add<Label>("QRLabel_NAME", QRectF(1, 0, 38, 12), QString(), kFont).alignment = centre;
    AddField(detail, "DAY_STRING", QRectF(41, 0, 28, 12), centre);
    AddField(detail, "TIME_STRING", QRectF(71, 0, 18, 12), centre);
    AddField(detail, "TAION", QRectF(91, 0.8, 22, 0), right);
    AddField(detail, "KETUATU", QRectF(116, 0.8, 18, 0), right);
    detail.add<Label>("QRLabel_Slash", QRectF(134, 0.8, 3, 0), "/", kFont).alignment =
        Qt::AlignHCenter | Qt::AlignTop;
    AddField(detail, "KETUATU_L", QRectF(137, 0.8, 16, 0), right);
    AddField(detail, "MYAKUHAKU", QRectF(156, 0.8, 32, 0), right);
    AddField(detail, "KANGODATA", QRectF(91, 6.6, 97, 0), Qt::AlignLeft | Qt::AlignTop);
    AddRules(detail, {40, 70, 90}, detail.height);
    detail.add<Line>("QRShape_Middle", QRectF(90, 6, 100, 0));
    detail.beforePrint = [this](Band& band) {
        if (auto* name = band.find<Label>("QRLabel_NAME"))
            name->text = rows_ && rows_->isOpen() && !rows_->isEmpty()
                             ? NameOf(rows_->fieldByName("NAMECODE").value())
                             : QString();
        return true;
    };
}

} // namespace tolvek
