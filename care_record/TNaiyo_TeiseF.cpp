/*
 * Edits one stored care record: the constructor builds a fixed layout, and each programmatic show
 * loads the record chosen by CurrentCaseNo into read-only fields, two editable memos and two
 * importance checkboxes. The memos' textChanged signals set CaseChanged or ShijiChanged to "YES".
 * FormShow resets both flags after filling the memos, so loading does not count as an edit. On OK,
 * Btn_OKClick collects the record number, resident, marks and chosen manager, adds each memo text
 * only when its flag is "YES", writes the correction through IBSQL_Z under IBTr2 and accepts.
 */
#include "care_record/TNaiyo_TeiseF.h"

#include "store/CaseRecords.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QShowEvent>

namespace tolvek {

namespace {

using platform::ui::label;
using platform::ui::placed;

// Builds a read-only, 24-pixel-high edit with a silver base, which marks the field as display
// only; Edit_NAME is built without this helper and keeps the default base.
QLineEdit* MakeShownEdit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = placed(new QLineEdit(parent), name, x, y, w, 24);
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, platform::ui::colors::Silver);
    e->setPalette(p);
    return e;
}

// When turned off, the colour comes from the parent's WindowText role, so the label returns to the
// dialog's normal text colour; the label must have a parent widget.
void SetRedBold(QLabel* label, bool on) {
    platform::ui::setTextColour(label, on ? platform::ui::colors::Red
                                          : label->parentWidget()->palette().color(QPalette::WindowText));
    QFont f = label->font();
    f.setBold(on);
    label->setFont(f);
}

} // namespace

// IBSQL_Z runs on the case database under IBTr2, the same transaction that Btn_OKClick passes to
// guardedWrite.
TNaiyo_TeiseF::TNaiyo_TeiseF(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL_Z(&dm.IBDB2_Case, &dm.IBTr2), dm_(dm) {
    setObjectName("Naiyo_TeiseF");
    setWindowTitle("記録内容　訂正");
    // CustomizeWindowHint with only WindowTitleHint leaves the title bar without the system
    // buttons, so the buttons of the form close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);
    IBSQL_Z.setObjectName("IBSQL_Z");

    Label_Title = label(this, "介護記録内容　更新・訂正", 12, 12, 360, 28);
    Label_Title->setObjectName("Label_Title");
    QFont titleFont = Label_Title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(19);
    Label_Title->setFont(titleFont);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "入　力", 400, 8, 110, 34);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 520, 8, 110, 34);

    label(this, "利用者名", 12, 54, 60);
    Edit_NAME = new QLineEdit(this);
    Edit_NAME->setObjectName("Edit_NAME");
    Edit_NAME->setReadOnly(true);
    Edit_NAME->setGeometry(80, 52, 180, 24);
    Edit_Day = MakeShownEdit(this, "Edit_Day", 270, 52, 96);
    Edit_Time = MakeShownEdit(this, "Edit_Time", 372, 52, 60);
    label(this, "記入者", 444, 54, 50);
    Edit_Staff = MakeShownEdit(this, "Edit_Staff", 496, 52, 134);
    label(this, "記録種別", 12, 86, 60);
    Edit_CR = MakeShownEdit(this, "Edit_CR", 80, 84, 90);
    label(this, "内　容", 182, 86, 46);
    Edit_Naiyo = MakeShownEdit(this, "Edit_Naiyo", 230, 84, 170);
    label(this, "場　所", 412, 86, 46);
    Edit_Basyo = MakeShownEdit(this, "Edit_Basyo", 460, 84, 170);

    label(this, "記　録", 12, 120, 60);
    Label_Mem_1 = label(this, QString(), 12, 140, 66);
    Label_Mem_1->setObjectName("Label_Mem_1");
    // Starts empty; the red bold style makes the "変更あり" mark that Memo_CaseChange writes stand
    // out.
    SetRedBold(Label_Mem_1, true);
    CBox_Case = new QCheckBox(this);
    CBox_Case->setObjectName("CBox_Case");
    CBox_Case->setGeometry(12, 170, 20, 20);
    Label_Case = label(this, "重　要", 32, 170, 46);
    Label_Case->setObjectName("Label_Case");
    Memo_Case = new QPlainTextEdit(this);
    Memo_Case->setObjectName("Memo_Case");
    Memo_Case->setGeometry(80, 118, 550, 150);
    Memo_Case->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus to the next widget instead of inserting a tab character.
    Memo_Case->setTabChangesFocus(true);

    label(this, "指　示", 12, 280, 60);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setGeometry(80, 276, 200, 24);
    Label_Note = label(this, "訂正した経緯を必ず残しておいてください", 292, 280, 330);
    Label_Note->setObjectName("Label_Note");
    platform::ui::setTextColour(Label_Note, platform::ui::colors::Red);
    Label_Mem_2 = label(this, QString(), 12, 306, 66);
    Label_Mem_2->setObjectName("Label_Mem_2");
    SetRedBold(Label_Mem_2, true);
    CBox_Shiji = new QCheckBox(this);
    CBox_Shiji->setObjectName("CBox_Shiji");
    CBox_Shiji->setGeometry(12, 336, 20, 20);
    Label_Shiji = label(this, "重　要", 32, 336, 46);
    Label_Shiji->setObjectName("Label_Shiji");
    Memo_Shiji = new QPlainTextEdit(this);
    Memo_Shiji->setObjectName("Memo_Shiji");
    Memo_Shiji->setGeometry(80, 308, 550, 160);
    Memo_Shiji->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_Shiji->setTabChangesFocus(true);

    using platform::ui::guarded;
    // textChanged also fires when code fills a memo, which is why FormShow resets the flags
    // afterwards; clicked fires only on user clicks, not on setChecked.
    connect(Memo_Case, &QPlainTextEdit::textChanged, this, guarded([this] { Memo_CaseChange(); }));
    connect(Memo_Shiji, &QPlainTextEdit::textChanged, this, guarded([this] { Memo_ShijiChange(); }));
    connect(CBox_Case, &QCheckBox::clicked, this, guarded([this] { CBox_CaseClick(); }));
    connect(CBox_Shiji, &QCheckBox::clicked, this, guarded([this] { CBox_ShijiClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
}

// Spontaneous shows come from the window system, for example restoring a minimised window; only
// programmatic shows reload, so such a restore keeps the user's unsaved edits.
void TNaiyo_TeiseF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::ui::runGuarded([this] { FormShow(); });
}

void TNaiyo_TeiseF::FormShow() {
    Edit_NAME->setText(store::ResidentName(dm_.files(), CurrentNameCode));
    {
        platform::db::Query managers(&dm_.IBDB3_Staff, &dm_.IBTr3);
        // Fills the manager list with staff rows whose SYOKUINYN is 2, in staff-code order. The
        // query lives only inside this block.
        managers.setSql(
            " select SYOKUINNAME from SYOKUIN            where SYOKUINYN = 2 order by SYOKUIN_CODE ");
        // Every correction names its manager anew: the stored one is not preselected.
        platform::ui::fillComboFromQuery(ComboBox1, managers, "SYOKUINNAME");
    }

    // The query is reused on every showing, so it is closed before its SQL is replaced.
    IBSQL_Z.close();
    IBSQL_Z.setSql(store::CaseRecordSelect() + "where CASECT = :parCASECT  ");
    IBSQL_Z.paramByName("parCASECT").setInteger(CurrentCaseNo);
    IBSQL_Z.open();
    // When no record has this number, every field and memo is set empty and neither checkbox is
    // touched.
    const bool found = !IBSQL_Z.eof();
    auto text = [&](const char* field) { return found ? IBSQL_Z.fieldByName(field).asString() : QString(); };
    Edit_Day->setText(text("DAY_STRING"));
    Edit_Time->setText(text("TIME_STRING"));
    Edit_CR->setText(found ? IBSQL_Z.fieldByName("CASE_RISK2").asString() : QString());
    Edit_Naiyo->setText(text("CASENAIYOU"));
    Edit_Basyo->setText(text("RISKPLACE"));
    Edit_Staff->setText(text("STAFF_NAME"));
    platform::ui::setMemoStoredText(Memo_Case, text("CASEKIROKU"));
    platform::ui::setMemoStoredText(Memo_Shiji, text("CSAESHIJI"));
    // Only an exact lowercase "y" checks the box. setChecked emits no clicked signal, so the label
    // style is applied by calling the handler directly.
    if (text("CASEJYUUYOU") == "y") {
        CBox_Case->setChecked(true);
        CBox_CaseClick();
    }
    if (text("YNCSHIJI") == "y") {
        CBox_Shiji->setChecked(true);
        CBox_ShijiClick();
    }
    IBSQL_Z.close();

    // After the memos were filled: only the user's own edits count as changes.
    CaseChanged = "NO";
    ShijiChanged = "NO";
    // Filling the memos above ran the change handlers and wrote "変更あり"; clearing the labels here
    // removes that mark.
    Label_Mem_1->clear();
    Label_Mem_2->clear();
}

// Any edit counts, even one that is typed and then undone.
void TNaiyo_TeiseF::Memo_CaseChange() {
    CaseChanged = "YES";
    Label_Mem_1->setText("変更あり");
}

void TNaiyo_TeiseF::Memo_ShijiChange() {
    ShijiChanged = "YES";
    Label_Mem_2->setText("変更あり");
}

void TNaiyo_TeiseF::CBox_CaseClick() {
    SetRedBold(Label_Case, CBox_Case->isChecked());
}

void TNaiyo_TeiseF::CBox_ShijiClick() {
    SetRedBold(Label_Shiji, CBox_Shiji->isChecked());
}

void TNaiyo_TeiseF::Btn_OKClick() {
    // An index of -1 means no manager is selected. In that case the save is refused unless
    // SkipManagerCheck is 1, and the dialog stays open.
    if (ComboBox1->currentIndex() < 0 && SkipManagerCheck != 1) {
        platform::ui::showMessage("責任者名を選択してください");
        return;
    }
    store::CaseCorrection c;
    c.caseNo = CurrentCaseNo;
    c.nameCode = CurrentNameCode;
    c.caseImportant = CBox_Case->isChecked();
    c.shijiImportant = CBox_Shiji->isChecked();
    // When nothing is selected this is an empty string, which is what gets saved when the manager
    // check is skipped.
    c.manager = ComboBox1->currentText();
    // An unchanged memo leaves its text member as CaseCorrection's default.
    if (CaseChanged == "YES")
        c.kiroku = platform::ui::memoLinesJoined(Memo_Case);
    if (ShijiChanged == "YES")
        c.shiji = platform::ui::memoLinesJoined(Memo_Shiji);
    platform::ui::guardedWrite(dm_.IBTr2, [&] { store::UpdateCareRecord(IBSQL_Z, c); });
    accept();
}

void TNaiyo_TeiseF::Btn_CloseClick() {
    // Nothing is written; any edits are discarded.
    reject();
}

} // namespace tolvek
