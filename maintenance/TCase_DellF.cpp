/*
 * Deletes single care records of one resident for good. On creation the form takes
 * CurrentNameCode, shows the resident's name read through IBSQL_N, and lists their records by
 * number in IBSQL_C. A double-click picks a record's number, date and text and enables 削除.
 * Btn_DellClick asks for confirmation, deletes through IBSQL_DELL in IBTr3_Case, and reopens the
 * list. The resident cannot change while the form lives, because NameCode is copied only once.
 */
#include "maintenance/TCase_DellF.h"

#include "maintenance/Globals.h"
#include "maintenance/TDM1.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataInput.h"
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

// Makes a 24-pixel-high line edit placed by name that shows values and cannot be edited.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = placed(new QLineEdit(parent), name, x, y, w, 24);
    e->setReadOnly(true);
    return e;
}

} // namespace

TCase_DellF::TCase_DellF(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL_C(&dm.IBDB3_Case, &dm.IBTr3_Case), IBSQL_N(&dm.IBDB1_Name, &dm.IBTr1_Name),
      IBSQL_DELL(&dm.IBDB3_Case, &dm.IBTr3_Case), dm_(dm) {
    setObjectName("Case_DellF");
    setWindowTitle("介護記録の「完全」削除");
    platform::ui::ignoreEscape(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);
    IBSQL_C.setObjectName("IBSQL_C");
    IBSQL_N.setObjectName("IBSQL_N");
    IBSQL_DELL.setObjectName("IBSQL_DELL");

    Label3 = namedLabel(this, "Label3", "介護記録の「完全」削除", 12, 12, 300);
    platform::ui::setTextColour(Label3, QColor(0, 0, 128));
    QFont bold = Label3->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    Label3->setFont(bold);
    Label3->setFixedHeight(26);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 520, 8, 110, 34);
    Label1 = namedLabel(this, "Label1", "利用者名", 12, 50, 60);
    Edit_Name = ReadOnlyEdit(this, "Edit_Name", 76, 46, 160);
    Label2 = namedLabel(this, "Label2", "利用者コード", 250, 50, 80);
    Label_Name_Code = namedLabel(this, "Label_Name_Code", QString(), 334, 50, 60);
    Label6 =
        namedLabel(this, "Label6", "削除したデータは戻せません、使用時は注意してください。", 12, 78, 500);
    platform::ui::setTextColour(Label6, platform::ui::colors::Red);
    QFont f6 = Label6->font();
    f6.setBold(true);
    Label6->setFont(f6);

    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 12, 102, 616, 220);
    DBGrid1->setColumns({{"CASECT", "記録番号", 70},
                         {"DAY_STRING", "日　　付", 90},
                         {"CASEKIROKU", "記録内容", 300},
                         {"CSAESHIJI", "指示内容", 120}});
    DBGrid1->setQuery(&IBSQL_C);

    Label4 = namedLabel(this, "Label4", "介護記録番号", 12, 334, 90);
    Edit_No = ReadOnlyEdit(this, "Edit_No", 106, 330, 90);
    Label5 = namedLabel(this, "Label5", "介護記録日付", 210, 334, 90);
    Edit_Day = ReadOnlyEdit(this, "Edit_Day", 304, 330, 100);
    Memo_Case = placed(new QPlainTextEdit(this), "Memo_Case", 12, 362, 490, 108);
    Memo_Case->setReadOnly(true);
    Btn_Dell = platform::ui::pushButton(this, "Btn_Dell", "削　除", 520, 430, 110, 36);

    using platform::ui::guarded;
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid1DblClick(); }));
    connect(Btn_Dell, &QPushButton::clicked, this, guarded([this] { Btn_DellClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));

    // FormCreate copies CurrentNameCode when it runs; a later change of that variable does not
    // reach this form.
    platform::ui::loadOnCreate(this, [this] { FormCreate(); });
}

void TCase_DellF::FormCreate() {
    // This fixed code is used both to open the list and to delete a record.
    NameCode = CurrentNameCode;
    Label_Name_Code->setText(QString::number(NameCode));
    // Nothing can be deleted until a record is double-clicked.
    Btn_Dell->setEnabled(false);
    Edit_No->clear();
    Edit_Day->clear();
    Memo_Case->clear();
    Edit_Name->setText(store::ResidentName(IBSQL_N, NameCode));
    OpenResidentRecords(NameCode);
}

void TCase_DellF::OpenResidentRecords(int nameCode) {
    store::OpenRecordsByNumber(IBSQL_C, nameCode);
}

void TCase_DellF::DBGrid1DblClick() {
    // On an empty list the earlier choice, if any, is kept.
    if (IBSQL_C.isEmpty())
        return;
    // This number is the one Btn_DellClick deletes; each double-click replaces it.
    ChosenCaseNo = IBSQL_C.fieldByName("CASECT").asInteger();
    Edit_No->setText(QString::number(ChosenCaseNo));
    Edit_Day->setText(IBSQL_C.fieldByName("DAY_STRING").asString());
    // The memo keeps the texts of earlier choices until the screen closes.
    platform::ui::memoAddLine(Memo_Case, IBSQL_C.fieldByName("CASEKIROKU").asString());
    Btn_Dell->setEnabled(true);
}

void TCase_DellF::Btn_DellClick() {
    platform::ui::startSave();
    // Any answer other than Ok ends the click without a write.
    if (platform::ui::askNoOk("完全に削除します") != platform::ui::Answer::Ok)
        return;
    const bool deleted = platform::ui::guardedWrite(
        dm_.IBTr3_Case, [this] { store::DeleteCareRecord(IBSQL_DELL, NameCode, ChosenCaseNo); });
    if (deleted) {
        // The record is gone: its number must not stay ready for a second, empty deletion.
        Edit_No->clear();
        Edit_Day->clear();
        Btn_Dell->setEnabled(false);
    }
    // The list is reopened whatever the outcome. After a failure the choice and the enabled button
    // stay, ready for another try.
    OpenResidentRecords(NameCode);
}

void TCase_DellF::Btn_CloseClick() {
    // The dialog closes as rejected.
    reject();
}

} // namespace dravol
