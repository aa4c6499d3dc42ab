// The excretion layouts of the report host: the month of one resident and the blank record sheet.
#include "care_record/TEiyo_Hai_Mt_F.h"
#include "care_record/THaiseti_Input_F.h"
#include "care_record/TPrnCase1N.h"

namespace tolvek {

using namespace platform::report;

namespace {

// Every character as wide as the next, so that the hours of the pattern stand under the ruler.
Font FixedPitch() {
    Font f = Font::pixels(16, true);
    f.family = QStringLiteral("Noto Sans Mono CJK JP");
    return f;
}

} // namespace

void TPrnCase1N::BuildQR_Hasetu_Hyo() {
    Report& r = QR_Hasetu_Hyo;
    r.reportTitle = "排泄管理データ";
    r.orientation = Orientation::Portrait;
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;
    r.setDataset(Haiseti_Input_F ? &Haiseti_Input_F->IBSQL_Prn : nullptr);

    const double patternLeft = 32;
    Band& title = r.title();
    title.height = 20;
    title.add<Label>("QRLabel1", QRectF(0, 2, 0, 0), "排泄管理データ", Font::pixels(16, true));
    title.add<Label>("QRLabel_Name", QRectF(60, 2, 80, 0), QString(), Font::pixels(15));
    title.add<Label>("QRLabel_Ruler", QRectF(patternLeft, 13, 0, 0), "1    6     12    6     *",
                     FixedPitch());
    title.beforePrint = [](Band& band) {
        if (auto* name = band.find<Label>("QRLabel_Name"))
            name->text = Haiseti_Input_F ? Haiseti_Input_F->Ed_Name->text() : QString();
        return true;
    };

    Band& detail = r.detail();
    detail.height = 6.5;
    detail.add<DataText>("QRDBText_DATE_ST", QRectF(0, 0.5, 30, 0), "DATE_ST", Font::pixels(15));
    detail.add<DataText>("QRDBText_NYO_OUT", QRectF(patternLeft, 0.5, 0, 0), "NYO_OUT", FixedPitch());
}

void TPrnCase1N::BuildQRep_Haisetu() {
    Report& r = QRep_Haisetu;
    r.reportTitle = "排泄記録入力用シート";
    r.orientation = Orientation::Portrait;
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;
    r.pageFrame = Borders{.bottom = true};
    r.setDataset(Eiyo_Hai_Mt_F ? &Eiyo_Hai_Mt_F->IBSQL_Hai_Prn : nullptr);
    const Font plain = Font::pixels(15);
    const Font bold = Font::pixels(15, true);

    Band& title = r.title();
    title.height = 14;
    title.frame = Borders{.left = true, .top = true, .right = true};
    title.add<Label>("QRLabel_Sheet", QRectF(2, 1, 0, 0), "排泄記録入力用シート", Font::pixels(16, true));
    // Set flush with the frame's right edge: from 127 mm this font would run past it.
    title.add<Label>("QRLabel_Day", QRectF(116, 1, 73.5, 0), "記入日［　　　　/　　　　/　　　　］", bold)
        .alignment = Qt::AlignRight | Qt::AlignTop;
    title.add<Label>("QRLabel_Note", QRectF(2, 7.5, 0, 0),
                     "排尿の時間のチェック・排尿量　　排便時間/排便量　を記録してください", plain);

    Band& detail = r.detail();
    detail.height = 17.5;
    detail.frame = Borders::all();
    detail.add<DataText>("QRDBText_NAME", QRectF(2, 2, 30, 0), "NAME", bold);
    // The hour grid: 25 cells (0 to 24 o'clock), the upper row numbered, the lower left for ticks.
    // The upper row is one line of the hours' font high with a margin, so that no rule touches a number.
    const double gridLeft = 33, gridWidth = 127, cell = gridWidth / 25, gridHeight = 11, numbered = 6.8;
    const Font hours = Font::pixels(16);
    detail.add<Line>("QRShape_GridTop", QRectF(gridLeft, 0, gridWidth, 0));
    detail.add<Line>("QRShape_GridMiddle", QRectF(gridLeft, numbered, gridWidth, 0));
    detail.add<Line>("QRShape_GridBottom", QRectF(gridLeft, gridHeight, gridWidth, 0));
    for (int k = 0; k <= 25; ++k)
        detail.add<Line>(QString("QRShape_Hour%1").arg(k), QRectF(gridLeft + cell * k, 0, 0, gridHeight));
    for (int k = 0; k < 25; ++k) {
        const QString text = QString::number(k == 0 ? 0 : (k - 1) % 12 + 1);
        detail
            .add<Label>(QString("QRLabel_Hour%1").arg(k), QRectF(gridLeft + cell * k, 0, cell, numbered),
                        text, hours)
            .alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    }
    detail.add<Label>("QRLabel_Nyo", QRectF(162, 1, 0, 0), "尿　量", plain);
    // Smaller than the rest, so that it fits between the hour grid and the frame.
    detail.add<Label>("QRLabel_Nyo_Blank", QRectF(161, 6, 28.5, 0), "［　　　　   　　］", Font::pixels(12))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    // The third line fills the rest of the band: its texts centred in it, clear of the frame.
    const double benTop = gridHeight, benHeight = detail.height - gridHeight;
    detail.add<Label>("QRLabel_Ben", QRectF(2, benTop, 12, benHeight), "排便", plain).alignment =
        Qt::AlignLeft | Qt::AlignVCenter;
    // Four blanks of 35 mm: in the body font they would be cut before their closing brackets.
    for (int k = 0; k < 4; ++k)
        detail
            .add<Label>(QString("QRLabel_Ben%1").arg(k + 1), QRectF(14 + 35 * k, benTop, 35, benHeight),
                        "［　　：　　/　　　　　　］", Font::pixels(9.5))
            .alignment = Qt::AlignLeft | Qt::AlignVCenter;

    Band& summary = r.summary();
    summary.height = 49;
    summary.frame = Borders::all();
    summary.add<Label>("QRLabel_Memo", QRectF(2, 1, 0, 0), "Memo", plain);
}

} // namespace tolvek
