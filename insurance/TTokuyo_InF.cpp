#include "insurance/TTokuyo_InF.h"

#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "platform/calendar/Era.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Residents.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace quenbar {

TTokuyo_InF::TTokuyo_InF(TDM1& dm, QWidget* owner) : QDialog(owner), IBSQL(&dm.IBDB1_Name, &dm.IBTr1), dm_(dm) {
    using platform::ui::placed;
    setObjectName("Tokuyo_InF");
    setWindowTitle("入所日");
    setFixedSize(480, 560);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Escape would close the form and lose what was typed.
    platform::ui::ignoreEscape(this);
    IBSQL.setObjectName("IBSQL");

    Panel2 = placed(new QFrame(this), "Panel2", 0, 0, 480, 56);
    Label1 = placed(new QLabel("入所日の入力", Panel2), "Label1", 16, 12, 200, 30);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(21);
    Label1->setFont(title);
    Btn_Close = platform::ui::pushButton(Panel2, "Btn_Close", "戻　る", 360, 10, 100, 34);

    Label_No = placed(new QLabel(this), "Label_No", 16, 68, 60, 24);
    Edit_Name = placed(new QLineEdit(this), "Edit_Name", 80, 66, 200, 26);
    Edit_Name->setReadOnly(true);
    Label5 = placed(new QLabel("ダブルクリックで選択", this), "Label5", 290, 70, 170, 20);
    Edit_Wareki = placed(new QLineEdit(this), "Edit_Wareki", 16, 104, 52, 26);
    Edit_Nen = placed(new QLineEdit(this), "Edit_Nen", 72, 104, 40, 26);
    Label2 = placed(new QLabel("年", this), "Label2", 114, 108, 18, 20);
    Edit_Tuki = placed(new QLineEdit(this), "Edit_Tuki", 134, 104, 40, 26);
    Label3 = placed(new QLabel("月", this), "Label3", 176, 108, 18, 20);
    Edit_Hi = placed(new QLineEdit(this), "Edit_Hi", 196, 104, 40, 26);
    Label4 = placed(new QLabel("日", this), "Label4", 238, 108, 18, 20);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "入　力", 290, 100, 100, 34);

    // Digits only; Enter is taken and does nothing else.
    for (QLineEdit* e : {Edit_Nen, Edit_Tuki, Edit_Hi}) {
        platform::ui::allowOnly(e, platform::ui::keys::Digits);
        platform::ui::onKeyPress(e, [](QKeyEvent* k) { return platform::ui::isEnterKey(*k); });
    }

    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 16, 146, 448, 398);
    // The vertical header is shown so the grid marks the current record.
    DBGrid1->verticalHeader()->show(); // the row indicator
    DBGrid1->setColumns({
        {.field = "NAME_CODE", .title = "CODE", .width = 50},
        {.field = "NAME", .title = "利用者名", .width = 150},
        {.field = "TOKUYO_IN", .title = "入所日", .width = 180, .alignment = Qt::AlignRight | Qt::AlignVCenter},
    });
    // The grid shows the records of IBSQL, so the reopen in RefreshAdmissionList also refreshes
    // what the grid displays.
    DBGrid1->setQuery(&IBSQL);

    using platform::ui::guarded;
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this, guarded([this] { DBGrid1DblClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TTokuyo_InF::FormShow() {
    RefreshAdmissionList();
}

// The resident fields are cleared along with the reopen, so a code from the old list cannot be
// saved without a new double-click.
void TTokuyo_InF::RefreshAdmissionList() {
    store::OpenResidentsWithoutAdmission(IBSQL);
    Label_No->clear();
    Edit_Name->clear();
    // Residents without an admission date were often admitted years ago: an earlier era may be typed.
    Edit_Wareki->setText(platform::calendar::todayEraName());
    Edit_Nen->clear();
    Edit_Tuki->clear();
    Edit_Hi->clear();
}

void TTokuyo_InF::DBGrid1DblClick() {
    // An empty list names no resident.
    if (!IBSQL.isOpen() || IBSQL.isEmpty())
        return;
    // The code shown comes from the record under the cursor, which is the row that was
    // double-clicked.
    AdmissionBookmark = IBSQL.recordMark();
    CurrentNameCode = IBSQL.fieldByName("NAME_CODE").asInteger();
    Label_No->setText(QString::number(CurrentNameCode));
    Edit_Name->setText(IBSQL.fieldByName("NAME").asString());
}

void TTokuyo_InF::Btn_OKClick() {
    platform::ui::startSave();
    // The bookmark is taken before any reopen, so the return at the end works on every path: error
    // message, failed write or stored date.
    AdmissionBookmark = IBSQL.recordMark();
    // The typed parts are joined into one text, such as the era, then "5年4月1日" when 5, 4 and 1 are
    // typed.
    const QString text = Edit_Wareki->text() + Edit_Nen->text() + "年" + Edit_Tuki->text() + "月" + Edit_Hi->text() + "日";
    // The message is passed to the parser; whatever it holds afterwards is shown when the date is
    // rejected.
    QString message = "日付の入力が間違っています";
    if (Edit_Name->text().isEmpty()) {
        platform::ui::showMessage("利用者をダブルクリックで選択してください");
    } else if (const auto day = platform::calendar::parseTypedEraDate(text, message); !day) {
        platform::ui::showMessage(message);
    } else {
        // The code comes from Label_No, the resident last double-clicked, not from the record the
        // grid now stands on.
        const int code = Label_No->text().toInt();
        const QString stored = platform::calendar::eraDateText(*day);
        // Shown again only once stored; a failure keeps the resident and the date typed.
        if (platform::ui::guardedWrite(*dm_.files().name.tr,
                                       [&] { store::WriteAdmissionDate(dm_.files(), code, stored); }))
            RefreshAdmissionList();
    }
    // Back to the resident it stood on; gone, to his row position (the last row when the list is shorter).
    IBSQL.returnTo(AdmissionBookmark);
}

void TTokuyo_InF::Btn_CloseClick() {
    close();
}

} // namespace quenbar
