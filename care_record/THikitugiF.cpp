/*
 * Shows the care records and vital signs of a chosen period so the next shift can read them, and
 * lets the leaders sign records off through the TSignOffView base. FormShow calls
 * InitHandoverView, which resets the choices, opens the name look-up, then the record and vital
 * queries, and only after that the groups. Every change of period, order or group reopens both
 * queries through OpenHandoverQueries and returns the focus to the grid. HandoverSortDesc and
 * HandoverGroupNo carry the order and group choices between reopenings, and the close handler
 * shuts all four queries whichever way the window closes.
 */
#include "care_record/THikitugiF.h"

#include "store/CaseRecords.h"
#include "store/Residents.h"
#include "store/VitalRecords.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "forms/TNaiyo_TeiseF.h"
#include "care_record/TVaitalF.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>

namespace tolvek {

using platform::ui::placed;

// Both look-up queries use the data module's name database and transaction; they stay closed until
// InitHandoverView opens them.
THikitugiF::THikitugiF(TDataM& dm, QWidget* owner)
    : TSignOffView(dm, "HikitugiF", "引継ぎ事項", owner), IBSQL_NAME(&dm.IBDB1_Name, &dm.IBTr1),
      IBSQL_G(&dm.IBDB1_Name, &dm.IBTr1) {
    IBSQL_NAME.setObjectName("IBSQL_NAME");
    IBSQL_G.setObjectName("IBSQL_G");
    // name_x turns a NAME_CODE into its NAME over IBSQL_NAME; the detail edit, the grid columns
    // and LinkedVitalName all read names through it.
    name_x = new platform::ui::DataLookupList(&IBSQL_NAME, "NAME_CODE", "NAME", this);

    Label_Title->setText("引継ぎ事項の表示（最新の介護記録）");
    Label_Title->setStyleSheet("color: blue;");
    Btn_Cancel = AddTopButton("Btn_Cancel", "戻　る", 824, 120);

    QWidget* second = Panel_Choice;
    placed(new QLabel("グループ選択", second), "Label_Group", 8, 18, 80, 20);
    DBLookupComboBox1 =
        placed(new platform::ui::DataLookupCombo(second), "DBLookupComboBox1", 90, 14, 180, 26);
    // The combo lists IBSQL_G by GPNO and shows GP_NAME; its key 0 switches the group filter off
    // in OpenHandoverQueries.
    DBLookupComboBox1->setList(&IBSQL_G, "GPNO", "GP_NAME");
    DBLookupComboBox1->setMaxVisibleItems(20);

    GroupBox_Order = placed(new QGroupBox("表示順", second), "GroupBox_Order", 284, 1, 236, 50);
    RBton10 = placed(new QRadioButton("新しい日付順", GroupBox_Order), "RBton10", 8, 22, 110, 22);
    RBton20 = placed(new QRadioButton("古い日付順", GroupBox_Order), "RBton20", 122, 22, 110, 22);
    GroupBox_Period = placed(new QGroupBox("表示期間", second), "GroupBox_Period", 528, 1, 290, 50);
    RBton1 = placed(new QRadioButton("２日間", GroupBox_Period), "RBton1", 8, 22, 68, 22);
    RBton2 = placed(new QRadioButton("３日間", GroupBox_Period), "RBton2", 78, 22, 68, 22);
    RBton3 = placed(new QRadioButton("４日間", GroupBox_Period), "RBton3", 148, 22, 68, 22);
    RBton4 = placed(new QRadioButton("１週間", GroupBox_Period), "RBton4", 218, 22, 68, 22);
    placed(new QLabel("基本は２日間の表示", second), "Label_PeriodNote", 826, 18, 130, 20);

    placed(new QLabel("利用者名", Panel_Detail), "Label_Name", 250, 60, 100, 18);
    DBEdit16 = placed(new platform::ui::DataEdit(Panel_Detail), "DBEdit16", 250, 80, 180, 24);
    // Bound to NAMECODE but given name_x as look-up, so the resident's name shows instead of the
    // number.
    DBEdit16->bind(&IBSQL_C, "NAMECODE");
    DBEdit16->setLookup(name_x);
    QFont bold = DBEdit16->font();
    bold.setBold(true);
    DBEdit16->setFont(bold);
    DBText_NameCode = placed(new platform::ui::DataText(Panel_Detail), "DBText_NameCode", 250, 150, 80, 20);
    // A second binding of the same field keeps the bare number, which SignOffNameCode and
    // Btn_TeiseiClick read.
    DBText_NameCode->bind(&IBSQL_C, "NAMECODE");
    // Above the vital list stands only the note on whose rows it holds.
    Label_V_List->hide();
    placed(new QLabel("表示期間内でデータがある利用者全て表示", Panel_Vital), "Label_V_Note", 8, 80, 300, 18);

    Btn_Teisei->setText("指示事項入力");
    SetGridColumns(name_x);

    using platform::ui::guarded;
    connect(Btn_Cancel, &QPushButton::clicked, this, guarded([this] { Btn_CancelClick(); }));
    connect(Btn_Teisei, &QPushButton::clicked, this, guarded([this] { Btn_TeiseiClick(); }));
    connect(Btn_Vaital, &QPushButton::clicked, this, guarded([this] { Btn_VaitalClick(); }));
    // The four period buttons share one handler, which rereads whichever of them is checked.
    for (QRadioButton* b : {RBton1, RBton2, RBton3, RBton4})
        connect(b, &QRadioButton::clicked, this, guarded([this] { RBton_XX_Click(); }));
    for (QRadioButton* b : {RBton10, RBton20})
        connect(b, &QRadioButton::clicked, this, guarded([this] { RBton_NEWorOLD_Click(); }));
    connect(DBLookupComboBox1, &platform::ui::DataLookupCombo::keyValueChosen, this,
            guarded([this](const QVariant& key) { DBLookupComboBox1Click(key); }));
    connect(&IBSQL_G, &platform::db::Query::afterOpen, this, guarded([this] { IBSQL_GAfterOpen(); }));
}

void THikitugiF::FormShow() {
    InitHandoverView();  // opens the queries and sets Btn_Teisei by the run mode
    DBGrid1->setFocus(); // the staff read and sign in the list, not in the record's boxes
}

void THikitugiF::InitHandoverView() {
    // The code is read by the sign-off, not shown: written in the panel's own colour.
    platform::ui::setTextColour(DBText_NameCode, Panel_Detail->palette().color(QPalette::Window));

    // The defaults are two days and oldest first. RBton20 matches HandoverSortDesc 0, and key 0 of
    // the combo matches HandoverGroupNo 0.
    RBton1->setChecked(true);
    RBton20->setChecked(true);
    HandoverSortDesc = 0;
    HandoverGroupNo = 0;
    DisarmManagerButtons();
    ClearVitalEdits();
    // Instructions can be entered only in run mode "QZ".
    Btn_Teisei->setEnabled(RunMode == "QZ");

    store::OpenResidentNames(IBSQL_NAME);
    OpenHandoverQueries(); // its opening shows the first record's marks and buttons

    // The groups open after the records, and key 0 puts the combo on the all-groups choice that
    // HandoverGroupNo 0 already stands for.
    store::OpenGroups(IBSQL_G);
    DBLookupComboBox1->setKeyValue(0);
    LoadSignOffTitles();
}

void THikitugiF::OpenHandoverQueries() {
    // The period runs from its first day up to today, both included: "２日間" is yesterday and today.
    int back = 0;
    // back counts days before today. ３日間 gives 2, so the period runs from two days ago through
    // today; １週間 gives 7, today minus seven days. With no button checked, back stays 0 and only
    // today is read.
    if (RBton1->isChecked())
        back = 1;
    else if (RBton2->isChecked())
        back = 2;
    else if (RBton3->isChecked())
        back = 3;
    else if (RBton4->isChecked())
        back = 7;
    const QDate today = platform::calendar::today();
    const QDate first = today.addDays(-back);

    // The filter's on/off comes from the combo's key, but the group number comes from
    // HandoverGroupNo; DBLookupComboBox1Click sets both from the same key.
    const bool byGroup = DBLookupComboBox1->keyValue().toInt() != 0;
    store::OpenHandoverRecords(IBSQL_C, first, today,
                               byGroup ? std::optional<int>(HandoverGroupNo) : std::nullopt,
                               HandoverSortDesc == 1);

    // Every resident's vital signs of the period, whatever the group.
    store::OpenHandoverVitals(IBSQL_V, first, today, HandoverSortDesc == 1);
}

void THikitugiF::ReloadRecords() {
    OpenHandoverQueries();
}

int THikitugiF::SignOffNameCode() const {
    // Empty text gives 0 through QString::toInt.
    return DBText_NameCode->text().toInt();
}

QString THikitugiF::LinkedVitalName() const {
    // Looks up the current record's NAMECODE in name_x.
    return name_x->text(RecordText("NAMECODE"));
}

void THikitugiF::RBton_XX_Click() {
    OpenHandoverQueries();
    DBGrid1->setFocus();
}

void THikitugiF::RBton_NEWorOLD_Click() {
    // If neither order button is checked, the field keeps its value.
    if (RBton20->isChecked())
        HandoverSortDesc = 0;
    else if (RBton10->isChecked())
        HandoverSortDesc = 1;
    OpenHandoverQueries();
    DBGrid1->setFocus();
}

void THikitugiF::DBLookupComboBox1Click(const QVariant& key) {
    // Key 0 turns the group filter off in OpenHandoverQueries.
    HandoverGroupNo = key.toInt();
    OpenHandoverQueries();
    DBGrid1->setFocus();
}

void THikitugiF::IBSQL_GAfterOpen() {
    // Reads every group row as soon as the query opens.
    IBSQL_G.fetchAll();
}

void THikitugiF::Btn_TeiseiClick() {
    // Without a shown record there is nothing to correct.
    if (!RecordShown())
        return;
    // Reopening starts at the first record, so the mark taken before the modal form lets the grid
    // return to the record being corrected.
    const platform::db::RecordMark mark = IBSQL_C.recordMark();
    // The correction form gets the case number, the resident code and SkipManagerCheck; the two
    // globals keep the same numbers.
    CurrentCaseNo = DBText_CT->text().toInt();
    CurrentNameCode = DBText_NameCode->text().toInt();
    platform::ui::showModal(
        new forms::TNaiyo_TeiseF(dm_.files(), {CurrentCaseNo, CurrentNameCode, SkipManagerCheck}, this),
        this);
    // Reopened so that the grid shows what the correction stored.
    OpenHandoverQueries();
    IBSQL_C.returnTo(mark);
}

void THikitugiF::Btn_VaitalClick() {
    // Set before TVaitalF is built.
    VitalAllResidents = 1;
    platform::ui::showModal(new TVaitalF(dm_, this), this);
}

void THikitugiF::Btn_CancelClick() {
    close(); // the close handler closes the lists
}

void THikitugiF::closeEvent(QCloseEvent* event) {
    // All four queries are closed first; the base's close handler runs afterwards.
    platform::ui::runGuarded([this] {
        IBSQL_G.close();
        IBSQL_C.close();
        IBSQL_V.close();
        IBSQL_NAME.close();
    });
    TSignOffView::closeEvent(event);
}

} // namespace tolvek
