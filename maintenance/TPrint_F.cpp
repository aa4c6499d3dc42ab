/*
 * Builds a hidden portrait report in the constructor. A title band holds an empty title label, the
 * system date and three column headings. A detail band holds three data texts read by field name.
 * Callers set the title text through QRLabel1 and attach the data query with Bind.
 */
#include "maintenance/TPrint_F.h"

namespace dravol {

using namespace platform::report;

TPrint_F::TPrint_F(QWidget* owner) : QWidget(owner) {
    setObjectName("Print_F");
    setWindowTitle("Prnt");
    // The widget is never shown; it only hosts the report.
    setVisible(false);

    Report& r = QuickRep1;
    r.reportTitle = "介護保険の有効期限";
    r.orientation = Orientation::Portrait;
    r.margins = QMarginsF(10, 10, 10, 10);
    // A query with no rows still prints, so an empty list keeps its title and headings.
    r.printIfEmpty = true;
    r.detailWithoutDataset = false;

    Band& title = r.title();
    title.height = 24;
    // The title starts empty and is filled for each print through QRLabel1.
    title.add<Label>("QRLabel1", QRectF(0, 2, 0, 0), QString(), Font::sans(14, true));
    title.add<SysData>("QRSysData1", QRectF(120, 3, 70, 0), SysData::Data::Date, QString(), Font::sans(9))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    // The headings start at x 4, 64 and 124. The detail texts below use the same x positions, so
    // each value sits under its heading.
    title.add<Label>("QRLabel2", QRectF(4, 16, 0, 0), "利用者名", Font::sans(10, true));
    title.add<Label>("QRLabel3", QRectF(64, 16, 0, 0), "有効期限", Font::sans(10, true));
    title.add<Label>("QRLabel4", QRectF(124, 16, 0, 0), "介護保険番号", Font::sans(10, true));

    Band& detail = r.detail();
    detail.height = 7;
    detail.add<DataText>("QRDBText1", QRectF(4, 1, 58, 0), "NAME", Font::sans(10));
    detail.add<DataText>("QRDBText2", QRectF(64, 1, 58, 0), "WEL_END_DATE", Font::sans(10));
    detail.add<DataText>("QRDBText3", QRectF(124, 1, 60, 0), "KAIGONO", Font::sans(10));
}

Label& TPrint_F::QRLabel1() {
    // The label is looked up by the name given in the constructor and dereferenced without a
    // check. The two names must stay the same.
    return *QuickRep1.find<Label>("QRLabel1");
}

void TPrint_F::Bind(platform::db::Query* query) {
    // The three detail texts read NAME, WEL_END_DATE and KAIGONO from this query, so the query
    // must supply those columns.
    QuickRep1.setDataset(query);
}

} // namespace dravol
