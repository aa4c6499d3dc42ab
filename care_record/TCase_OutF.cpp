/*
 * The care-record display for one resident, built on TSignOffView. The constructor adds the top
 * buttons, the resident's name and code, the print-count choice and the item filter, and wires
 * every handler through guarded. Showing the form, picking another resident and returning from new
 * input all run InitCaseView and then OpenCaseRecords. OpenCaseRecords reopens the record list
 * (IBSQL_C, limited to CaseItemId while ChBox_CorR is ticked) and the vital list (IBSQL_V) for
 * CurrentNameCode. Printing opens IBSQL_C_Prn, either with a count chosen in RGroup1 or with the
 * one record shown, and then previews the layout; the close handler closes all three queries.
 */
#include "care_record/TCase_OutF.h"

#include "store/CaseRecords.h"
#include "store/VitalRecords.h"
#include "care_record/Globals.h"
#include "care_record/TCase_InF.h"
#include "care_record/TDataM.h"
#include "forms/TNaiyo_TeiseF.h"
#include "forms/TName_GF.h"
#include "care_record/TPrnCase1N.h"
#include "care_record/TVaitalF.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <memory>

namespace tolvek {

using platform::ui::placed;

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
TCase_OutF* Case_OutF = nullptr;

TCase_OutF::TCase_OutF(TDataM& dm, QWidget* owner)
    : TSignOffView(dm, "Case_OutF", "介護記録　表示", owner), IBSQL_C_Prn(&dm.IBDB2_Case, &dm.IBTr2) {
    Case_OutF = this;
    IBSQL_C_Prn.setObjectName("IBSQL_C_Prn");

    Label_Title->setText("介護記録　表示");
    Btn_Select = AddTopButton("Btn_Select", "他の利用者の選択", 318, 140);
    Btn_New_In = AddTopButton("Btn_New_In", "介護記録新規入力", 464, 140);
    Btn_Print = AddTopButton("Btn_Print", "印  刷", 616, 80);
    Btn_Prn_1 = AddTopButton("Btn_Prn_1", "１件印刷", 702, 90);
    Btn_Close = AddTopButton("Btn_Close", "閉　じ　る", 824, 120);

    QWidget* second = Panel_Choice;
    Edit_Name = placed(new QLineEdit(second), "Edit_Name", 8, 16, 150, 26);
    Edit_Name->setReadOnly(true);
    Edit_Name->installEventFilter(this);
    auto* codeCaption = placed(new QLabel("利用者コード番号", second), "Label_Code", 166, 6, 90, 14);
    QFont small = codeCaption->font();
    small.setPixelSize(10);
    codeCaption->setFont(small);
    Label_Name_Code = placed(new QLabel(second), "Label_Name_Code", 166, 22, 80, 20);

    // The group is hidden on every showing by FormShow and after every print; only 印刷 shows it.
    RGroup1 = placed(new QGroupBox("印刷件数を選択してください", second), "RGroup1", 256, 1, 340, 50);
    // The caption and the five choices alike are red.
    platform::ui::setTextColour(RGroup1, platform::ui::fromBgr(255));
    RGroup1Items = new QButtonGroup(RGroup1);
    // The ids 0 to 4 given to these buttons are the indexes that PrintCount turns into record
    // counts.
    const char* counts[] = {"８件", "20件", "40件", "100件", "全て"};
    for (int i = 0; i < 5; ++i) {
        auto* item = new QRadioButton(QString::fromUtf8(counts[i]), RGroup1);
        item->setObjectName(QString("RGroup1_%1").arg(i));
        item->setGeometry(8 + 66 * i, 22, 62, 22);
        RGroup1Items->addButton(item, i);
    }

    GroupBox_Item = placed(new QGroupBox("項目別表示", second), "GroupBox_Item", 602, 1, 350, 50);
    ChBox_CorR = placed(new QCheckBox("項目で選択", GroupBox_Item), "ChBox_CorR", 8, 22, 92, 22);
    // RBton1 starts checked, so the item filter lists kind 1 (ケース) until リスク is chosen.
    RBton1 = placed(new QRadioButton("ケース", GroupBox_Item), "RBton1", 102, 22, 64, 22);
    RBton1->setChecked(true);
    RBton2 = placed(new QRadioButton("リスク", GroupBox_Item), "RBton2", 166, 22, 64, 22);
    ComboBox1 = placed(new QComboBox(GroupBox_Item), "ComboBox1", 232, 20, 112, 26);
    // The textEdited connection at the end of the constructor uses this combo's line edit, so the
    // combo has to be editable by this point.
    platform::ui::setupTypedTextCombo(ComboBox1);

    Btn_Teisei->setText("内容の訂正・更新");
    SetGridColumns(nullptr);
    // The navigator moves through the vital list, not the care records in DBGrid1.
    DBNavigator1->setQuery(&IBSQL_V);

    using platform::ui::guarded;
    connect(Btn_Select, &QPushButton::clicked, this, guarded([this] { Btn_SelectClick(); }));
    connect(Btn_New_In, &QPushButton::clicked, this, guarded([this] { Btn_New_InClick(); }));
    connect(Btn_Print, &QPushButton::clicked, this, guarded([this] { Btn_PrintClick(); }));
    connect(Btn_Prn_1, &QPushButton::clicked, this, guarded([this] { Btn_Prn_1Click(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    connect(Btn_Teisei, &QPushButton::clicked, this, guarded([this] { Btn_TeiseiClick(); }));
    connect(Btn_Vaital, &QPushButton::clicked, this, guarded([this] { Btn_VaitalClick(); }));
    connect(RGroup1Items, &QButtonGroup::idClicked, this, guarded([this](int id) { RGroup1Click(id); }));
    connect(ChBox_CorR, &QCheckBox::clicked, this, guarded([this] { ChBox_CorRClick(); }));
    connect(RBton1, &QRadioButton::clicked, this, guarded([this] { RBton1Click(); }));
    connect(RBton2, &QRadioButton::clicked, this, guarded([this] { RBton2Click(); }));
    // A choice from the drop-down filters the list and hands the focus back to the record grid.
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] {
                ComboBox1Change();
                DBGrid1->setFocus();
            }));
    // Typed text filters as well; the focus stays in the box so that typing can go on.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, guarded([this] { ComboBox1Change(); }));
}

TCase_OutF::~TCase_OutF() {
    if (Case_OutF == this)
        Case_OutF = nullptr;
}

// A left-button release on the read-only name opens the resident picker, as 他の利用者の選択 does; the
// event still goes on to the base filter.
bool TCase_OutF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit_Name && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        platform::ui::runGuarded([this] { Btn_SelectClick(); });
    return TSignOffView::eventFilter(watched, event);
}

void TCase_OutF::FormShow() {
    // InitCaseView unticks the filter first, so the list opened next always covers every item.
    InitCaseView();
    RGroup1->hide();
    OpenCaseRecords(CurrentNameCode); // its opening shows the first record's marks and buttons
    DBGrid1->setFocus();
}

// setChecked does not emit clicked, so RBton1Click is called by hand to clear RBton2 and refill
// the items for kind 1. Nothing is done while RBton1 is already checked.
void TCase_OutF::CheckRBton1() {
    if (!RBton1->isChecked()) {
        RBton1->setChecked(true);
        RBton1Click();
    }
}

void TCase_OutF::InitCaseView() {
    CheckRBton1();
    ComboBox1->clearEditText();
    // Unticking goes through ChBox_CorRClick, so the combo and the kind buttons are disabled and
    // the lists reopen without the filter.
    if (ChBox_CorR->isChecked()) {
        ChBox_CorR->setChecked(false);
        ChBox_CorRClick();
    }
    ClearVitalEdits();
    // The filter controls stay disabled until 項目で選択 is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, RBton1, RBton2})
        w->setEnabled(false);
    DisarmManagerButtons();
    // Staff (and a run mode other than the administrator's) can neither correct nor print here.
    const bool administrator = RunMode == "QZ";
    for (QPushButton* b : {Btn_Teisei, Btn_Print, Btn_Prn_1})
        b->setEnabled(administrator);
    // Runs after CheckRBton1, so the filter lists the ケース items.
    FillCaseItemFilter();

    Edit_Name->setText(store::ResidentName(dm_.files(), CurrentNameCode));
    // SignOffNameCode reads the resident back from this label.
    Label_Name_Code->setText(QString::number(CurrentNameCode));
    LoadSignOffTitles();
}

// With the box ticked, CaseItemId limits the list to one item; with it unticked, nullopt lets
// every item through. first is 0 for the display and the chosen count for the print.
void TCase_OutF::OpenResidentRecords(platform::db::Query& q, int first, int nameCode) {
    store::OpenCareRecordList(q, nameCode,
                              ChBox_CorR->isChecked() ? std::optional<int>(CaseItemId) : std::nullopt, first);
}

// The care records always open without a count limit here; the vitals are reopened alongside for
// the same resident.
void TCase_OutF::OpenCaseRecords(int nameCode) {
    OpenResidentRecords(IBSQL_C, 0, nameCode);
    store::OpenResidentVitalsNewestFirst(IBSQL_V, nameCode);
}

void TCase_OutF::ReloadRecords() {
    OpenCaseRecords(CurrentNameCode);
}

// After every InitCaseView this matches CurrentNameCode, since the label is set from it there.
int TCase_OutF::SignOffNameCode() const {
    return Label_Name_Code->text().toInt();
}

QString TCase_OutF::LinkedVitalName() const {
    return Edit_Name->text();
}

// The selection is cleared before refilling, so no item of the other kind stays shown. Kind 1 is
// read when RBton1 is checked and 0 otherwise.
void TCase_OutF::FillCaseItemFilter() {
    ComboBox1->setCurrentIndex(-1);
    platform::db::Query q(&dm_.IBDB2_Case, &dm_.IBTr2);
    store::OpenCaseItems(q, RBton1->isChecked() ? 1 : 0);
    platform::ui::fillComboFromQuery(ComboBox1, q, "CASENAIYOU");
}

// Each change of kind refills the item list; CaseItemId keeps the last looked-up item until the
// next ComboBox1Change.
void TCase_OutF::RBton1Click() {
    if (RBton1->isChecked())
        RBton2->setChecked(false);
    FillCaseItemFilter();
}

void TCase_OutF::RBton2Click() {
    if (RBton2->isChecked())
        RBton1->setChecked(false);
    FillCaseItemFilter();
}

// Ticking only enables the controls: the records reopen once an item is chosen or typed.
void TCase_OutF::ChBox_CorRClick() {
    if (ChBox_CorR->isChecked()) {
        // The list stays unfiltered until an item is chosen; every entry filters, the first one too.
        ComboBox1->setEnabled(true);
        ComboBox1->clearEditText();
        ComboBox1->setCurrentIndex(-1);
        CheckRBton1();
        RBton1->setEnabled(true);
        RBton2->setEnabled(true);
    } else {
        ComboBox1->setEnabled(false);
        CheckRBton1();
        RBton1->setEnabled(false);
        RBton2->setEnabled(false);
        // Unticking reopens the lists at once, because CaseItemId no longer limits them.
        OpenCaseRecords(CurrentNameCode);
    }
}

// The text, whether typed or chosen, is looked up by name within the current kind to get
// CaseItemId, and both lists are then reopened with it.
void TCase_OutF::ComboBox1Change() {
    platform::db::Query q(&dm_.IBDB2_Case, &dm_.IBTr2);
    CaseItemId = store::ListedCaseItemCode(q, ComboBox1->currentText(), RBton1->isChecked() ? 1 : 0);
    OpenCaseRecords(CurrentNameCode);
}

// The view is reset and reopened once the picker closes, and also when no picker exists, whether
// or not another resident was chosen.
void TCase_OutF::Btn_SelectClick() {
    // The picker is shown without clearing the resident: cancelling keeps the one shown.
    if (Name_GF)
        platform::ui::showModalKeep(Name_GF);
    InitCaseView();
    OpenCaseRecords(CurrentNameCode);
}

// After the input form closes, the lists are reopened so that any record just stored shows up.
void TCase_OutF::Btn_New_InClick() {
    if (Case_InF)
        platform::ui::showModalKeep(Case_InF);
    InitCaseView();
    OpenCaseRecords(CurrentNameCode);
}

void TCase_OutF::Btn_CloseClick() {
    close(); // the close handler closes the lists
}

// Every close passes here, so the display list, the vital list and the print query are all closed
// before the base class handles the close.
void TCase_OutF::closeEvent(QCloseEvent* event) {
    platform::ui::runGuarded([this] {
        IBSQL_C.close();
        IBSQL_V.close();
        IBSQL_C_Prn.close();
    });
    TSignOffView::closeEvent(event);
}

// Without a record on show there is nothing to correct. The record mark is taken before the
// correction form opens, so the cursor can return to the same record after the lists are reopened.
// DBText_CT supplies the record's number.
void TCase_OutF::Btn_TeiseiClick() {
    if (!RecordShown())
        return;
    const platform::db::RecordMark mark = IBSQL_C.recordMark();
    CurrentCaseNo = DBText_CT->text().toInt();
    platform::ui::showModal(
        new forms::TNaiyo_TeiseF(dm_.files(), {CurrentCaseNo, CurrentNameCode, SkipManagerCheck}, this),
        this);
    OpenCaseRecords(CurrentNameCode);
    IBSQL_C.returnTo(mark);
}

void TCase_OutF::Btn_VaitalClick() {
    VitalAllResidents = 0;
    platform::ui::showModal(new TVaitalF(dm_, this), this);
}

// An exclusive group will not uncheck its checked button, so exclusivity is lifted while every
// button is cleared and then restored.
void TCase_OutF::Btn_PrintClick() {
    // No choice stands out, so that every choice prints.
    RGroup1Items->setExclusive(false);
    for (QAbstractButton* b : RGroup1Items->buttons())
        b->setChecked(false);
    RGroup1Items->setExclusive(true);
    RGroup1->show();
}

// Index 0 gives 8 and index 2 gives 40; 全て (index 4) gives 10000. Any other index gives 0, which
// RGroup1Click ignores.
int TCase_OutF::PrintCount(int index) {
    static const int counts[] = {8, 20, 40, 100, 10000};
    return index >= 0 && index < 5 ? counts[index] : 0;
}

void TCase_OutF::RGroup1Click(int index) {
    const int count = PrintCount(index);
    if (count == 0)
        return;
    // The print query uses the same item filter as the display, so the print follows what is
    // listed.
    OpenCasePrintQuery(count);
    PrintCaseRecords();
}

void TCase_OutF::OpenCasePrintQuery(int count) {
    OpenResidentRecords(IBSQL_C_Prn, count, CurrentNameCode);
}

void TCase_OutF::Btn_Prn_1Click() {
    if (!RecordShown())
        return;
    // The one-record print opens the print query on the shown record's number alone, regardless of
    // the item filter.
    store::OpenCareRecord(IBSQL_C_Prn, DBText_CT->text().toInt());
    PrintCaseRecords();
}

void TCase_OutF::PrintCaseRecords() {
    const std::unique_ptr<TPrnCase1N> host(new TPrnCase1N(this)); // freed when the preview closes
    host->CaseRep1N.preview(this);
    // The count choice is hidden after each print, so the next print starts again from 印刷.
    RGroup1->hide();
}

} // namespace tolvek
