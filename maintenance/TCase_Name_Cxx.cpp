/*
 * Moves one care record from the resident it was wrongly written for to the right one. The user
 * first picks the wrong resident with Btn_SEL, which opens that resident's records in IBSQL_CX and
 * enables Btn_NAME. Next the user picks the right resident with Btn_NAME, which enables Btn_OK.
 * Btn_OK then moves the record under the cursor through IBSQL_UP inside the care-record
 * transaction. WrongNameCode and RightNameCode carry the two choices between these steps, and
 * Reset closes the records and disables both later buttons, so the sequence starts again from
 * Btn_SEL.
 */
#include "maintenance/TCase_Name_Cxx.h"

#include "forms/TName_GF.h"
#include "maintenance/Globals.h"
#include "maintenance/TDM1.h"
#include "platform/db/Database.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/CaseRecords.h"


namespace dravol {

namespace {

using platform::ui::namedLabel;
using platform::ui::placed;

} // namespace

// IBSQL_CX and IBSQL_UP share the care-record database and its transaction, so the update works on
// the same data the cursor reads; IBSQL_N reads names from the resident database.
TCase_Name_Cxx::TCase_Name_Cxx(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL_CX(&dm.IBDB3_Case, &dm.IBTr3_Case), IBSQL_UP(&dm.IBDB3_Case, &dm.IBTr3_Case),
      IBSQL_N(&dm.IBDB1_Name, &dm.IBTr1_Name), dm_(dm) {
    setObjectName("Case_Name_Cxx");
    setWindowTitle("ケース記録の名前訂正");
    platform::ui::ignoreEscape(this);
    // Shows a title bar without a close button, and Escape is ignored, so the dialog closes only
    // through Btn_Close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480); // every resize is refused
    IBSQL_CX.setObjectName("IBSQL_CX");
    IBSQL_UP.setObjectName("IBSQL_UP");
    IBSQL_N.setObjectName("IBSQL_N");

    Label1 = namedLabel(this, "Label1", "この画面ではケース記録の記入時、利用者を間違った場合に訂正します。",
                        12, 14, 490);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 520, 8, 110, 34);

    Label2 = namedLabel(this, "Label2", "間違った利用者名のケース記録を選択します", 12, 56, 300);
    Btn_SEL = platform::ui::pushButton(this, "Btn_SEL", "介護記録の選択", 320, 50, 150, 32);
    Label6 = namedLabel(this, "Label6", "新しい順に表示しています", 480, 56, 150);

    // These bound controls show the fields of IBSQL_CX's current row and follow the cursor as
    // Button5 and Button6 move it.
    DBText1 = placed(new platform::ui::DataText(this), "DBText1", 12, 92, 60, 20);
    DBText1->bind(&IBSQL_CX, "CASECT");
    Label4 = namedLabel(this, "Label4", "利用者名", 80, 94, 60);
    Edit2 = placed(new QLineEdit(this), "Edit2", 144, 90, 160, 24);
    Edit2->setReadOnly(true);
    Label5 = namedLabel(this, "Label5", QString(), 308, 94, 40);
    Label8 = namedLabel(this, "Label8", "記入日", 352, 94, 50);
    DBEdit1 = placed(new platform::ui::DataEdit(this), "DBEdit1", 404, 90, 90, 24);
    DBEdit1->bind(&IBSQL_CX, "DAY_STRING");
    Label9 = namedLabel(this, "Label9", "記入者", 500, 94, 44);
    DBEdit2 = placed(new platform::ui::DataEdit(this), "DBEdit2", 546, 90, 84, 24);
    DBEdit2->bind(&IBSQL_CX, "STAFF_NAME");
    DBMemo1 = placed(new platform::ui::DataMemo(this), "DBMemo1", 12, 120, 618, 180);
    DBMemo1->bind(&IBSQL_CX, "CASEKIROKU");
    DBMemo1->setReadOnly(true);
    Button5 = platform::ui::pushButton(this, "Button5", "前の記録", 12, 306, 110, 30);
    Button6 = platform::ui::pushButton(this, "Button6", "次の記録", 128, 306, 110, 30);

    Label3 = namedLabel(this, "Label3", "正しい利用者名を選択します", 12, 356, 200);
    Edit1 = placed(new QLineEdit(this), "Edit1", 216, 352, 160, 24);
    Edit1->setReadOnly(true);
    Label7 = namedLabel(this, "Label7", QString(), 380, 356, 40);
    Btn_NAME = platform::ui::pushButton(this, "Btn_NAME", "正しい利用者の選択", 430, 348, 200, 32);

    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 400, 430, 110, 36);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "適　　用", 520, 430, 110, 36);

    using platform::ui::guarded;
    connect(Btn_SEL, &QPushButton::clicked, this, guarded([this] { Btn_SELClick(); }));
    connect(Button5, &QPushButton::clicked, this, guarded([this] { Button5Click(); }));
    connect(Button6, &QPushButton::clicked, this, guarded([this] { Button6Click(); }));
    connect(Btn_NAME, &QPushButton::clicked, this, guarded([this] { Btn_NAMEClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));

    // FormShow runs each time the dialog opens, not at construction.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TCase_Name_Cxx::FormShow() {
    // The codes are kept in labels drawn in the form's colour: present, not shown.
    const QColor formColour = palette().color(QPalette::Window);
    for (QLabel* l : {Label5, Label7, static_cast<QLabel*>(DBText1)})
        platform::ui::setTextColour(l, formColour);
    // Both names start empty and Btn_NAME and Btn_OK start disabled, so the wrong resident must be
    // chosen before the right one, and both before applying.
    Edit1->clear();
    Edit2->clear();
    Btn_OK->setEnabled(false);
    Btn_NAME->setEnabled(false);
}

QString TCase_Name_Cxx::ResidentName(int code) {
    // Looks the name up through IBSQL_N in the resident database.
    return store::ResidentName(IBSQL_N, code);
}

void TCase_Name_Cxx::Btn_SELClick() {
    // A picker of its own: the program's picker keeps its state for the other screens.
    platform::ui::showModal(new forms::TName_GF(&dm_.IBDB1_Name, &dm_.IBTr1_Name, CurrentNameCode,
                                                 forms::TName_GF::Variant::Dravol),
                            this);
    // The code is read from CurrentNameCode after the modal picker has closed; the picker was
    // given that same variable when it was built.
    WrongNameCode = CurrentNameCode;
    Edit2->setText(ResidentName(WrongNameCode));
    Label5->setText(QString::number(WrongNameCode));
    // Opens the wrong resident's care records in IBSQL_CX, which the bound controls then display.
    store::OpenRecordsByDay(IBSQL_CX, WrongNameCode);
    Btn_NAME->setEnabled(true);
}

void TCase_Name_Cxx::Button5Click() {
    // The cursor cannot move before Btn_SEL has opened the records or after Reset has closed them.
    if (IBSQL_CX.isOpen())
        IBSQL_CX.next();
}

void TCase_Name_Cxx::Button6Click() {
    if (IBSQL_CX.isOpen())
        IBSQL_CX.prior();
}

void TCase_Name_Cxx::Btn_NAMEClick() {
    // The program's picker is reused when Name_GF exists, so it keeps its state; otherwise a
    // picker of its own is made, as in Btn_SELClick.
    if (Name_GF) {
        platform::ui::showModalKeep(Name_GF);
    } else {
        platform::ui::showModal(new forms::TName_GF(&dm_.IBDB1_Name, &dm_.IBTr1_Name, CurrentNameCode,
                                                     forms::TName_GF::Variant::Dravol),
                                this);
    }
    RightNameCode = CurrentNameCode;
    Edit1->setText(ResidentName(RightNameCode));
    Label7->setText(QString::number(RightNameCode));
    // Only now can the move be applied; Btn_OKClick checks the two codes itself.
    Btn_OK->setEnabled(true);
}

void TCase_Name_Cxx::Btn_OKClick() {
    platform::ui::startSave();
    // The checks run in order: a record under the cursor, then a right resident chosen with a
    // name, then two different residents. Example: wrong 12 and right 12 pass the first two
    // checks, stop at the third, and nothing is written.
    if (IBSQL_CX.isEmpty()) {
        platform::ui::showMessage("移動する介護記録がありません");
        return;
    }
    if (RightNameCode <= 0 || Edit1->text().isEmpty()) {
        platform::ui::showMessage("正しい利用者を選択してください");
        return;
    }
    if (RightNameCode == WrongNameCode) {
        platform::ui::showMessage("同じ利用者です。正しい利用者を選択してください");
        return;
    }
    // The record under the cursor is identified by its CASECT together with its staff name,
    // whichever row Button5 and Button6 left in view.
    const int caseNo = IBSQL_CX.fieldByName("CASECT").asInteger();
    // A record written without a staff name is matched as such.
    std::optional<QString> staff;
    if (!IBSQL_CX.fieldByName("STAFF_NAME").isNull())
        staff = IBSQL_CX.fieldByName("STAFF_NAME").asString();
    // moved holds the count MoveCareRecord returns and is shown in the closing message.
    int moved = 0;
    const bool stored = platform::ui::guardedWrite(
        dm_.IBTr3_Case, [&] { moved = store::MoveCareRecord(IBSQL_UP, caseNo, staff, RightNameCode); });
    // A failed write leaves both choices and the cursor as they were, so the move can be tried
    // again.
    if (!stored)
        return;
    // After a successful move the records are closed, so the next move starts again from Btn_SEL.
    Reset();
    platform::ui::showMessage(QString("%1件の記録を移動しました").arg(moved));
}

void TCase_Name_Cxx::Reset() {
    // Closing IBSQL_CX leaves the bound controls without a row; Label5 and Label7 keep their last
    // codes until the next choices set them again.
    IBSQL_CX.close();
    Edit1->clear();
    Edit2->clear();
    Btn_OK->setEnabled(false);
    Btn_NAME->setEnabled(false);
}

void TCase_Name_Cxx::Btn_NoClick() {
    Reset();
}

void TCase_Name_Cxx::Btn_CloseClick() {
    reject();
}

} // namespace dravol
