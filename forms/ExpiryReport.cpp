/*
 * Builds the expiry-list layout in the constructor: a title band with an empty title label, the
 * print date and three column heads, and a detail band of three data texts read from the bound
 * query. Callers fill the title through QRLabel1() before each print.
 */
#include "forms/ExpiryReport.h"

namespace forms {

using namespace platform::report;

ExpiryReport::ExpiryReport() {
    reportTitle = "介護保険の有効期限";
    orientation = Orientation::Portrait;
    margins = QMarginsF(10, 10, 10, 10);
    // The report prints even when the query returns no rows.
    printIfEmpty = true;
    detailWithoutDataset = false;

    Band& head = title();
    head.height = 24;
    head.add<Label>("QRLabel1", QRectF(0, 2, 0, 0), QString(), Font::sans(14, true));
    head.add<SysData>("QRSysData1", QRectF(120, 3, 70, 0), SysData::Data::Date, QString(), Font::sans(9))
        .alignment = Qt::AlignRight | Qt::AlignTop;
    head.add<Label>("QRLabel2", QRectF(4, 16, 0, 0), "利用者名", Font::sans(10, true));
    head.add<Label>("QRLabel3", QRectF(64, 16, 0, 0), "有効期限", Font::sans(10, true));
    head.add<Label>("QRLabel4", QRectF(124, 16, 0, 0), "介護保険番号", Font::sans(10, true));

    Band& line = detail();
    line.height = 7;
    line.add<DataText>("QRDBText1", QRectF(4, 1, 58, 0), "NAME", Font::sans(10));
    line.add<DataText>("QRDBText2", QRectF(64, 1, 58, 0), "WEL_END_DATE", Font::sans(10));
    line.add<DataText>("QRDBText3", QRectF(124, 1, 60, 0), "KAIGONO", Font::sans(10));
}

Label& ExpiryReport::QRLabel1() {
    // The lookup is dereferenced unchecked, and the constructor always adds this label.
    return *find<Label>("QRLabel1");
}

void ExpiryReport::Bind(platform::db::Query* query) {
    setDataset(query);
}

} // namespace forms
