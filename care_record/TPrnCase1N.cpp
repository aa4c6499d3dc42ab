/*
 * Builds the layouts of a hidden report host at construction; this file lays out CaseRep1N, and
 * the two excretion reports are built in their own file. The care-record report reads its records
 * from Case_OutF's print query, bound once in the constructor. Before each detail band prints,
 * DetailBand1BeforePrint copies the resident name from the display. Positions are in millimetres
 * from the top left of each band.
 */
#include "care_record/TPrnCase1N.h"

#include "care_record/TCase_OutF.h"

namespace tolvek {

using namespace platform::report;

TPrnCase1N::TPrnCase1N(QWidget* owner) : QWidget(owner) {
    setObjectName("PrnCase1N");
    // The widget only hosts reports and is never shown.
    setVisible(false);
    BuildCaseRep1N();
    BuildQR_Hasetu_Hyo();
    BuildQRep_Haisetu();
}

void TPrnCase1N::BuildCaseRep1N() {
    Report& r = CaseRep1N;
    r.reportTitle = "介護記録";
    r.orientation = Orientation::Portrait;
    r.copies = 1;
    r.detailWithoutDataset = false;
    // The dataset is bound when this object is built; if Case_OutF is null at that moment, the
    // report has no dataset.
    r.setDataset(Case_OutF ? &Case_OutF->IBSQL_C_Prn : nullptr);

    Band& head = r.pageHeader();
    head.height = 12;
    head.add<Label>("QRLabel_Title", QRectF(0, 1, 0, 0), "介護記録", Font::sans(16, true));
    head.add<Label>("QRLabel_All", QRectF(40, 4, 0, 0), "全データ表示", Font::sans(10));
    head.add<SysData>("QRSysData_Date", QRectF(120, 4, 70, 0), SysData::Data::Date, "印刷日", Font::sans(9))
        .alignment = Qt::AlignRight | Qt::AlignTop;

    // Eight records fit on a page; a long text makes its band taller.
    Band& detail = r.detail();
    detail.height = 32;
    detail.frame = Borders::all();
    // The callback's return value is passed on to the report; DetailBand1BeforePrint always
    // returns true.
    detail.beforePrint = [this](Band& band) { return DetailBand1BeforePrint(band); };
    const Font caption = Font::sans(8);
    const Font value = Font::sans(9);
    detail.add<Label>("QRLabel_NAME", QRectF(2, 1.5, 38, 0), QString(), Font::sans(11, true));
    detail.add<DataText>("QRDBText_NAMECODE", QRectF(41, 2.5, 12, 0), "NAMECODE", Font::sans(7));
    detail.add<DataText>("QRDBText_CR", QRectF(54, 2, 17, 0), "CASE_RISK2", value).alignment =
        Qt::AlignRight | Qt::AlignTop;
    struct Row {
        const char* name;
        const char* caption;
        const char* field;
        double y;
    };
    // Five caption-and-value rows spaced 4.5 apart, from 7.5 down to 25.5. Captions sit at x 2 and
    // values at x 14.
    const Row rows[] = {{"QRDBText_DAY", "日　付", "DAY_STRING", 7.5},
                        {"QRDBText_NAIYO", "内　容", "CASENAIYOU", 12},
                        {"QRDBText_BASYO", "場　所", "RISKPLACE", 16.5},
                        {"QRDBText_STAFF", "記入者", "STAFF_NAME", 21},
                        {"QRDBText_MANAGER", "責任者", "MNEGER_NAME", 25.5}};
    for (const Row& row : rows) {
        detail.add<Label>(QString::fromLatin1(row.name) + "_Caption", QRectF(2, row.y, 12, 0),
                          QString::fromUtf8(row.caption), caption);
        // The date row is only 20 wide, ending at 34, so TIME_STRING fits beside it at 35; the
        // other rows are 32 wide.
        detail.add<DataText>(row.name, QRectF(14, row.y, row.y == 7.5 ? 20 : 32, 0), row.field, value);
    }
    detail.add<DataText>("QRDBText_TIME", QRectF(35, 7.5, 11, 0), "TIME_STRING", value);
    detail.add<Label>("QRLabel_Kiroku", QRectF(47, 7.5, 11, 0), "記　録", caption);
    detail.add<DataText>("QRDBText_JYUUYOU", QRectF(50, 11.5, 6, 0), "CASEJYUUYOU", Font::sans(10, true));
    detail.add<Label>("QRLabel_Shiji", QRectF(59, 7.5, 11, 0), "指　示", caption);
    detail.add<DataText>("QRDBText_YNCSHIJI", QRectF(62, 11.5, 6, 0), "YNCSHIJI", Font::sans(10, true));
    detail.add<Label>("QRLabel_Check1", QRectF(46, 17, 13, 0), "責任者確認", Font::sans(6));
    detail.add<DataText>("QRDBText_CHECK_1", QRectF(48, 20.5, 8, 0), "CHECK_1", Font::sans(7));
    detail.add<Label>("QRLabel_Check2", QRectF(59, 17, 13, 0), "施設長確認", Font::sans(6));
    detail.add<DataText>("QRDBText_CHECK_2", QRectF(61, 20.5, 8, 0), "CHECK_2", Font::sans(7));
    // This rule at x 73 separates the field block from the memo column that starts at 75, and it
    // grows with the band.
    detail.add<Line>("QRShape_Column", QRectF(73, 0, 0, 32)).stretchWithBand = true;

    // The record memo spans y 1.5 to 20.5. The instruction memo starts 1.5 below it at 22 and ends
    // at 30.5, inside the 32-high band.
    auto& kiroku = detail.add<Memo>("QRRichText_KIROKU", QRectF(75, 1.5, 113, 19), "CASEKIROKU", value);
    kiroku.frame = Borders::all();
    kiroku.padding = 1;
    auto& shiji = detail.add<Memo>("QRRichText_SHIJI", QRectF(75, 22, 113, 8.5), "CSAESHIJI", Font::sans(8));
    shiji.frame = Borders::all();
    shiji.padding = 1;
    shiji.moveWithStretch = true;
}

bool TPrnCase1N::DetailBand1BeforePrint(Band& band) {
    // The same name from the display's Edit_Name is printed on every record, read at print time;
    // it is empty when Case_OutF is null.
    if (auto* name = band.find<Label>("QRLabel_NAME"))
        name->text = Case_OutF ? Case_OutF->Edit_Name->text() : QString();
    return true;
}

} // namespace tolvek
