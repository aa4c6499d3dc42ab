/*
 * Shows each resident's care-insurance expiry in a grid bound to IBSQL, opened by expiry date each
 * time the dialog opens. The two radio buttons reopen the same query in date or name order through
 * OpenInCheckedOrder. The expiry cells take their colour and boldness from how near that date is
 * to today. A double-click stores the row's NAME_CODE in the shared CurrentNameCode, shows
 * TY_ChangeF modally, and then reloads the list so the corrected expiry appears.
 */
#include "insurance/TKaigoF.h"

#include "insurance/ExpiryColours.h"
#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/TY_ChangeF.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Expiry.h"


namespace quenbar {

namespace {
// Zero-based position of WEL_END_DATE in the setColumns list below (NAME_CODE 0, NAME 1,
// WEL_END_DATE 2), so it must move if the columns are reordered.
constexpr int ExpiryDateColumn = 2;
}

// IBSQL runs on dm's name database and transaction; dm_ is kept so the correction form can be
// given the same data module.
TKaigoF::TKaigoF(TDM1& dm, QWidget* owner) : QDialog(owner), IBSQL(&dm.IBDB1_Name, &dm.IBTr1), dm_(dm) {
    using platform::ui::placed;
    setObjectName("KaigoF");
    setWindowTitle("介護保険有効期限");
    setFixedSize(560, 640);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL.setObjectName("IBSQL");

    Label1 = placed(new QLabel("介護保険有効期限", this), "Label1", 16, 10, 260, 30);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(21);
    Label1->setFont(title);
    R_Bton1 = placed(new QRadioButton("期限順（古い日付から）", this), "R_Bton1", 16, 48, 200, 22);
    R_Bton2 = placed(new QRadioButton("名前順", this), "R_Bton2", 230, 48, 100, 22);
    // Date order is checked at the start to match FormShow, which always opens the list by date.
    R_Bton1->setChecked(true);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 440, 12, 100, 34);

    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 16, 80, 528, 490);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1->setColumns({
        {.field = "NAME_CODE", .title = "CODE", .width = 50, .titleAlignment = Qt::AlignCenter},
        {.field = "NAME", .title = "利用者名", .width = 150, .titleAlignment = Qt::AlignCenter},
        {.field = "WEL_END_DATE", .title = "有効期限", .width = 180, .alignment = right,
         .titleAlignment = Qt::AlignCenter},
        {.field = "KAIGODO", .title = "要介護度", .width = 100, .alignment = right, .titleAlignment = Qt::AlignCenter},
    });
    // The grid takes its rows from IBSQL, so each reopening of the query refreshes what is shown.
    DBGrid1->setQuery(&IBSQL);
    // The expiry column only; a NULL expiry is drawn normally, an empty one counts as expired.
    auto nearness = [this](int row0, int column) -> std::optional<store::ExpiryNearness> {
        if (column != ExpiryDateColumn)
            return std::nullopt;
        // Reads by row index, not from the current record, so a cell's colour does not depend on
        // where the cursor stands.
        const QVariant value = IBSQL.valueAt(row0, IBSQL.fieldIndex("WEL_END_DATE"));
        if (!value.isValid())
            return std::nullopt;
        return ExpiryNearnessToday(value.toString());
    };
    // Colour and boldness each compute the nearness separately for the same cell, so both always
    // follow the same rule.
    DBGrid1->setCellForeground([nearness](int row0, int column) { return NearnessColour(nearness(row0, column)); });
    DBGrid1->setCellBold([nearness](int row0, int column) { return NearnessBold(nearness(row0, column)); });

    Label2 = placed(new QLabel("赤字：今月が有効期限", this), "Label2", 16, 580, 170, 20);
    Label3 = placed(new QLabel("青字：来月が有効期限", this), "Label3", 190, 580, 170, 20);
    Label4 = placed(new QLabel("緑字：再来月が有効期限", this), "Label4", 364, 580, 180, 20);
    platform::ui::setTextColour(Label2, platform::ui::colors::Red);
    platform::ui::setTextColour(Label3, platform::ui::colors::Blue);
    platform::ui::setTextColour(Label4, platform::ui::colors::Green);

    using platform::ui::guarded;
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    for (QRadioButton* r : {R_Bton1, R_Bton2})
        connect(r, &QRadioButton::clicked, this, guarded([this] { R_Bton_Click(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this, guarded([this] { DBGrid1DblClick(); }));

    // FormShow runs when the dialog opens, so each showing reads the list anew.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TKaigoF::FormShow() {
    OpenExpiryByDate();
}

void TKaigoF::OpenExpiryByDate() {
    store::OpenHomeExpiryByDate(IBSQL);
}

void TKaigoF::OpenExpiryByName() {
    store::OpenHomeExpiryByName(IBSQL);
}

// If neither button is checked, the query is left as it was.
void TKaigoF::OpenInCheckedOrder() {
    if (R_Bton1->isChecked())
        OpenExpiryByDate();
    else if (R_Bton2->isChecked())
        OpenExpiryByName();
}

void TKaigoF::R_Bton_Click() {
    OpenInCheckedOrder();
}

void TKaigoF::DBGrid1DblClick() {
    // The mark is taken before the query is reopened, so that the name order can return to it
    // afterwards.
    const platform::db::RecordMark mark = IBSQL.recordMark();
    // A null mark (no current record) gives code 0, which the check below turns away.
    const int code = !mark.isNull() ? IBSQL.fieldByName("NAME_CODE").asInteger() : 0;
    // An empty grid names no resident: nothing to correct.
    if (code <= 0)
        return;
    // The resident is published through the shared CurrentNameCode before the correction form
    // opens.
    CurrentNameCode = code;
    platform::ui::showModal(new TY_ChangeF(dm_, this), this);
    // Reopening in the order the user chose brings the corrected expiry, and its colour, into the
    // grid.
    OpenInCheckedOrder();
    // By name the list returns to the resident it stood on; by date it starts again at the top.
    if (R_Bton2->isChecked())
        IBSQL.returnTo(mark);
}

void TKaigoF::Btn_CloseClick() {
    close();
}

} // namespace quenbar
