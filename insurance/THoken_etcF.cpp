/*
 * Lists residents' expiry dates for three reduction certificates in one grid over one query,
 * reloaded whenever a radio button is clicked. R_Bton_ZZ_Click reads both button groups and picks
 * one of six Open methods. Each of those calls OpenList with an index into kLists, which sets the
 * title and the four columns and then reopens the query in the chosen order. The grid marks expiry
 * cells that are due in red and bold.
 */
#include "insurance/THoken_etcF.h"

#include "insurance/ExpiryColours.h"
#include "insurance/TDM1.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Certificates.h"


namespace quenbar {

namespace {

// Zero-based grid column of the expiry date (code, name, expiry, fourth); the colour and bold
// callbacks test only this column.
constexpr int OtherListExpiryColumn = 2;

// A list: its certificate, title, expiry column and fourth column.
struct OtherList {
    store::OtherCertificate certificate;
    const char* title;
    const char* expiry;
    const char* fourth;
    const char* fourthTitle;
};
// Indexed by OpenList's certificate argument. The order must match the 0, 1 and 2 passed by the
// Gendo, Genmen and Keigen methods.
const OtherList kLists[] = {
    {store::OtherCertificate::Gendo, "介護保険特定負担限度額認定書", "X_K_D_E_DAY", "GENMEN", "段階"},
    {store::OtherCertificate::Genmen, "介護保険利用者負担額減額・免除等認定書", "X_K_G_E_DAY", "X_K_G_WARIAI", "割合"},
    {store::OtherCertificate::Keigen, "社会福祉法人等利用者負担軽減確認証", "X_K_F_E_DAY", "X_K_F_WARIAI", "割合"},
};

} // namespace

THoken_etcF::THoken_etcF(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL(&dm.IBDB1_Name, &dm.IBTr1) {
    using platform::ui::placed;
    setObjectName("Hoken_etcF");
    setWindowTitle("各種保険有効期限");
    setFixedSize(560, 640);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL.setObjectName("IBSQL");

    Label1 = placed(new QLabel("各種保険有効期限", this), "Label1", 16, 8, 240, 30);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(21);
    Label1->setFont(title);
    Label_Hyoudai = placed(new QLabel(this), "Label_Hyoudai", 16, 40, 400, 22);
    QFont bold = Label_Hyoudai->font();
    bold.setBold(true);
    Label_Hyoudai->setFont(bold);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 440, 10, 100, 34);

    // Two groups of their own: a certificate and an order are chosen independently.
    const struct {
        // This is a reference to the member pointer, so the loop below stores each created button
        // in R_Bton1 through R_Bton6.
        QRadioButton*& button;
        const char* name;
        const char* caption;
        int x, y;
        bool enabled;
    } certificates[] = {
        {R_Bton1, "R_Bton1", "（介）限度額", 16, 68, true}, {R_Bton2, "R_Bton2", "（介）減免", 136, 68, true},
        {R_Bton3, "R_Bton3", "（福）軽減", 256, 68, true},  {R_Bton4, "R_Bton4", "（後）医療", 16, 92, false},
        {R_Bton5, "R_Bton5", "（後）減額", 136, 92, false}, {R_Bton6, "R_Bton6", "障害", 256, 92, false},
    };
    for (const auto& c : certificates) {
        c.button = placed(new QRadioButton(QString::fromUtf8(c.caption), this), c.name, c.x, c.y, 116, 22);
        // R_Bton4 to R_Bton6 are shown but disabled, and R_Bton_ZZ_Click has no branch for them.
        c.button->setEnabled(c.enabled);
        Certificates.addButton(c.button);
    }
    R_Btn_X1 = placed(new QRadioButton("名前順", this), "R_Btn_X1", 400, 68, 100, 22);
    R_Btn_X2 = placed(new QRadioButton("日付順", this), "R_Btn_X2", 400, 92, 100, 22);
    Orders.addButton(R_Btn_X1);
    Orders.addButton(R_Btn_X2);
    // These are checked before FormShow runs, so the first load is the burden-limit list by name.
    R_Bton1->setChecked(true);
    R_Btn_X1->setChecked(true);

    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 16, 124, 528, 470);
    DBGrid1->setQuery(&IBSQL);
    // Only the Due nearness is coloured here. NextMonth and MonthAfterNext expiries stay black,
    // unlike the three-colour scheme of NearnessColour.
    DBGrid1->setCellForeground([this](int row0, int column) -> std::optional<QColor> {
        if (column != OtherListExpiryColumn)
            return platform::ui::colors::Black;
        const bool due = ExpiryNearnessToday(DBGrid1->cellText(row0, column)) == store::ExpiryNearness::Due;
        return due ? platform::ui::colors::Red : platform::ui::colors::Black;
    });
    // Bold uses the same test as the red colour, so due dates are both red and bold.
    DBGrid1->setCellBold([this](int row0, int column) {
        return column == OtherListExpiryColumn &&
               ExpiryNearnessToday(DBGrid1->cellText(row0, column)) == store::ExpiryNearness::Due;
    });
    Label2 = placed(new QLabel("赤字：今月が有効期限", this), "Label2", 16, 604, 200, 20);
    platform::ui::setTextColour(Label2, platform::ui::colors::Red);

    using platform::ui::guarded;
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    // Every radio button in either group reloads the list. The order buttons reload the currently
    // checked certificate, and disabled buttons emit no clicks.
    for (QRadioButton* r : {R_Bton1, R_Bton2, R_Bton3, R_Bton4, R_Bton5, R_Bton6, R_Btn_X1, R_Btn_X2})
        connect(r, &QRadioButton::clicked, this, guarded([this] { R_Bton_ZZ_Click(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void THoken_etcF::FormShow() {
    // The burden-limit list in the order whose radio button is checked.
    R_Bton_ZZ_Click();
}

void THoken_etcF::R_Bton_ZZ_Click() {
    const bool byName = R_Btn_X1->isChecked();
    // If no enabled certificate is checked, nothing is reloaded and the grid keeps its last list.
    if (R_Bton1->isChecked())
        byName ? OpenGendoByName() : OpenGendoByDate();
    else if (R_Bton2->isChecked())
        byName ? OpenGenmenByName() : OpenGenmenByDate();
    else if (R_Bton3->isChecked())
        byName ? OpenKeigenByName() : OpenKeigenByDate();
}

// certificate must be 0, 1 or 2, since it indexes kLists directly.
void THoken_etcF::OpenList(int certificate, bool byName) {
    const OtherList& l = kLists[certificate];
    Label_Hyoudai->setText(QString::fromUtf8(l.title));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The fourth column's field differs per certificate: it is titled 段階 for the first list and 割合
    // for the other two.
    DBGrid1->setColumns({
        {.field = "NAME_CODE", .title = "コード", .width = 50, .alignment = right, .titleAlignment = Qt::AlignCenter},
        {.field = "NAME", .title = "名前", .width = 150, .titleAlignment = Qt::AlignCenter},
        {.field = l.expiry, .title = "有効期限", .width = 150, .alignment = right, .titleAlignment = Qt::AlignCenter},
        {.field = l.fourth,
         .title = QString::fromUtf8(l.fourthTitle),
         .width = 130,
         .alignment = Qt::AlignCenter,
         .titleAlignment = Qt::AlignCenter},
    });
    store::OpenOtherCertificateList(IBSQL, l.certificate, byName ? store::ListOrder::ByName : store::ListOrder::ByDate);
}

void THoken_etcF::OpenGendoByName() {
    OpenList(0, true);
}
void THoken_etcF::OpenGendoByDate() {
    OpenList(0, false);
}
void THoken_etcF::OpenGenmenByName() {
    OpenList(1, true);
}
void THoken_etcF::OpenGenmenByDate() {
    OpenList(1, false);
}
void THoken_etcF::OpenKeigenByName() {
    OpenList(2, true);
}
void THoken_etcF::OpenKeigenByDate() {
    OpenList(2, false);
}

void THoken_etcF::Btn_CloseClick() {
    close();
}

} // namespace quenbar
