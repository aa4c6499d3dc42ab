/*
 * Lets the user hide a resident as deleted or discharged, with a dated note, or show a hidden
 * resident again. The list comes from store::OpenResidentsOfService, filtered by the service item
 * (0 to 5) and by whether item 1 of the second group is checked; rows whose NAMEYN reads "0" are
 * painted grey. A double-click, or Enter, chooses the current row, copies its name and code into
 * the side panel and locks the list until Btn_OKClick or Btn_NoClick calls ResetChoice.
 * Btn_OKClick writes the shown flag and the note through store::SetResidentShown inside a guarded
 * write, reopens the list and returns to the marked record.
 */
#include "maintenance/TGest_Dell.h"

#include "store/Residents.h"
#include "maintenance/TDM1.h"
#include "platform/calendar/Clock.h"
#include "platform/calendar/DayText.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QRadioButton>
#include <algorithm>

namespace dravol {

namespace {
const QColor Grey(128, 128, 128);
const QColor Navy(0, 0, 128);

QString todayText() {
    return platform::calendar::today().toString("yyyy/MM/dd");
}

// A radio group of two columns, items numbered from 0 in their order.
QGroupBox* radioGroup(QWidget* parent, const char* name, const QString& caption, const QStringList& items,
                      QButtonGroup*& group, int x, int y, int w, int h) {
    auto* box = platform::ui::placed(new QGroupBox(caption, parent), name, x, y, w, h);
    auto* grid = new QGridLayout(box);
    group = new QButtonGroup(box);
    // Items fill the first column top to bottom, then the second. Six items give rows 3, so item 4
    // sits at row 1, column 1; two items give rows 1 and sit side by side. Each button's id is its
    // item number, so checkedId() is the item index.
    const int rows = int((items.size() + 1) / 2);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
    return box;
}
} // namespace

TGest_Dell::TGest_Dell(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL_N(&dm.IBDB1_Name, &dm.IBTr1_Name), dm_(dm) {
    using platform::ui::DataColumn;
    using platform::ui::placed;
    setObjectName("Gest_Dell");
    setWindowTitle("利用者の削除");
    platform::ui::ignoreEscape(this);
    setFixedSize(800, 600);
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button, so
    // Btn_Return is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL_N.setObjectName("IBSQL_N");

    Label1 = placed(new QLabel("利用者の削除", this), "Label1", 20, 12, 300, 36);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(24);
    Label1->setFont(title);
    Btn_Return = platform::ui::pushButton(this, "Btn_Return", "戻　る", 660, 12, 120, 36);

    RadioGroup1 = radioGroup(
        this, "RadioGroup1", "利用サービス",
        {"特 養 入 所", "ショートスティ", "ディサービス", "訪問サービス", "待   機   者", "全サービス"},
        RadioGroup1Items, 20, 60, 300, 110);
    RadioGroup2 = radioGroup(this, "RadioGroup2", "既削除者", {"削除者含まず", "削除者含む"},
                             RadioGroup2Items, 340, 60, 260, 60);

    Label7 = placed(new QLabel("リストをクリックして選択してください", this), "Label7", 20, 178, 400, 20);
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);
    Label2 = placed(new QLabel("削除した利用者を復活することも可能です", this), "Label2", 340, 126, 440, 18);
    Label3 = placed(new QLabel("ただし、登録データの重複には気をつけてください", this), "Label3", 340, 146,
                    440, 18);
    for (QLabel* l : {Label2, Label3}) {
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
        platform::ui::setTextColour(l, Navy);
    }

    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 20, 200, 520, 380);
    const Qt::Alignment centre = Qt::AlignCenter;
    DBGrid1->setColumns({DataColumn{"NAME_CODE", "番号", 40, centre}, DataColumn{"NAME", "名　　前", 120},
                         DataColumn{"FURIGANA", "フリガナ", 100}, DataColumn{"SEX_ST", "性別", 60, centre},
                         DataColumn{"DATESTRING", "生年月日", 140}, DataColumn{"NAMEYN", "YN", 20, centre}});
    DBGrid1->setQuery(&IBSQL_N);
    // The colour is read row by row from the query itself. The fieldIndex check leaves every row
    // uncoloured when the result has no NAMEYN column.
    DBGrid1->setCellBackground([this](int row0, int) -> std::optional<QColor> {
        const int yn = IBSQL_N.fieldIndex("NAMEYN");
        if (yn >= 0 && IBSQL_N.valueAt(row0, yn).toString() == "0")
            return Grey;
        return std::nullopt;
    });

    auto* frame = platform::ui::raisedPanel(this, "Panel1", 556, 200, 224, 380);
    Edit_Name = placed(new QLineEdit(frame), "Edit_Name", 12, 16, 200, 26);
    Edit_Name->setReadOnly(true);
    Edit_Name->setText("利用者名");
    Label43 = platform::ui::label(frame, "No", 12, 52, 24);
    Label43->setObjectName("Label43");
    Label_Code = placed(new QLabel(frame), "Label_Code", 40, 52, 80, 20);
    CheckBox1 = placed(new QCheckBox("  削　　除", frame), "CheckBox1", 12, 86, 200, 24);
    CheckBox2 = placed(new QCheckBox("  退　　所", frame), "CheckBox2", 12, 116, 200, 24);
    Label40 = platform::ui::label(frame, "日付　　（削除・退所日付）", 12, 154, 200);
    Label40->setObjectName("Label40");
    Edit_Day = placed(new QLineEdit(frame), "Edit_Day", 12, 176, 200, 26);
    platform::ui::closeInputMethod(Edit_Day);
    Btn_OK = platform::ui::pushButton(frame, "Btn_OK", "登　　録", 12, 260, 200, 40);
    Btn_No = platform::ui::pushButton(frame, "Btn_No", "キャンセル", 12, 310, 200, 40);

    using platform::ui::guarded;
    connect(Btn_Return, &QPushButton::clicked, this, guarded([this] { Btn_ReturnClick(); }));
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this, guarded([this] { RadioGroup1Click(); }));
    connect(RadioGroup2Items, &QButtonGroup::idClicked, this, guarded([this] { RadioGroup2Click(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid1DblClick(); }));
    // Enter acts as a double-click only when a row is current, so an empty list does nothing.
    platform::ui::onEnterKey(DBGrid1, [this] {
        if (DBGrid1->currentIndex().isValid())
            DBGrid1DblClick();
    });
    connect(Edit_Day, &QLineEdit::editingFinished, this, guarded([this] { Edit_DayExit(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

int TGest_Dell::RadioGroup1Index() const {
    return RadioGroup1Items->checkedId();
}
int TGest_Dell::RadioGroup2Index() const {
    return RadioGroup2Items->checkedId();
}
void TGest_Dell::SetRadioGroup1Index(int i) {
    // setChecked does not emit idClicked, so the handler is called here to reload the list as a
    // click would.
    RadioGroup1Items->button(i)->setChecked(true);
    RadioGroup1Click();
}
void TGest_Dell::SetRadioGroup2Index(int i) {
    RadioGroup2Items->button(i)->setChecked(true);
    RadioGroup2Click();
}

void TGest_Dell::FormShow() {
    Edit_Day->setText(todayText());
    Label_Code->clear();
    Btn_OK->setEnabled(false);
    SetListEnabled(true);
    // The buttons are set directly, without their handlers, so the list is opened once below
    // rather than once for each group.
    RadioGroup1Items->button(0)->setChecked(true);
    RadioGroup2Items->button(0)->setChecked(true);
    OpenResidentList();
    Btn_Return->setFocus();
}

void TGest_Dell::RadioGroup1Click() {
    // Every change of service starts again without hidden residents, so item 1 must be picked
    // again after each change.
    RadioGroup2Items->button(0)->setChecked(true);
    OpenResidentList();
}

void TGest_Dell::RadioGroup2Click() {
    OpenResidentList();
}

void TGest_Dell::OpenResidentList() {
    store::OpenResidentsOfService(IBSQL_N, RadioGroup1Index(), RadioGroup2Index() == 1);
}

void TGest_Dell::SetListEnabled(bool enabled) {
    // While a resident is chosen the list is grey and takes no clicks.
    DBGrid1->setEnabled(enabled);
    // The palette is taken from the dialog each time, so enabling the list drops the grey base
    // that was set while it was locked.
    QPalette p = palette();
    if (!enabled)
        p.setColor(QPalette::Base, Grey);
    DBGrid1->setPalette(p);
}

void TGest_Dell::DBGrid1DblClick() {
    // A closed or exhausted query has no current row to choose, and the OK button stays off.
    if (!IBSQL_N.isOpen() || IBSQL_N.eof())
        return;
    Btn_OK->setEnabled(true);
    Edit_Name->setText(IBSQL_N.fieldByName("NAME").asString());
    Label_Code->setText(IBSQL_N.fieldByName("NAME_CODE").asString());
    // Only NAMEYN "1" counts as shown. Any other value checks both boxes, so pressing OK without
    // changes keeps the resident hidden, now with the 退所 suffix.
    const bool shown = IBSQL_N.fieldByName("NAMEYN").asString() == "1";
    CheckBox1->setChecked(!shown);
    CheckBox2->setChecked(!shown);
    SetListEnabled(false);
}

void TGest_Dell::Edit_DayExit() {
    // isModified is set only by typing, because setText clears it, so the today text put in by
    // FormShow or ResetChoice is never checked here. Clearing the flag keeps a second
    // editingFinished from repeating the message.
    if (!Edit_Day->isModified())
        return;
    Edit_Day->setModified(false);
    if (!platform::calendar::parseDayText(Edit_Day->text()))
        platform::ui::showMessage("日付が間違っています");
}

void TGest_Dell::Btn_OKClick() {
    platform::ui::startSave();
    // With no resident chosen the button is off, and this check covers a stray call.
    if (Label_Code->text().isEmpty())
        return;
    // Either box hides the resident. With both checked the note ends in 退所, because CheckBox2
    // alone decides the suffix; for example, a parsed day with only CheckBox1 checked gives
    // yyyy/MM/dd followed by 削除.
    const bool hide = CheckBox1->isChecked() || CheckBox2->isChecked();
    // A resident shown again gets this placeholder instead of a date.
    QString batDate = "----/--/--";
    if (hide) {
        // A hiding date must be a day; the choice stays for the correction.
        const std::optional<QDate> day = platform::calendar::parseDayText(Edit_Day->text());
        if (!day) {
            platform::ui::showMessage("日付が間違っています");
            Edit_Day->setFocus();
            return;
        }
        batDate = day->toString("yyyy/MM/dd") + (CheckBox2->isChecked() ? "退所" : "削除");
    }
    // The mark must be taken before OpenResidentList, which replaces the current record.
    const platform::db::RecordMark mark = IBSQL_N.recordMark();
    platform::ui::guardedWrite(
        dm_.IBTr1_Name, [&] { store::SetResidentShown(dm_.files(), Label_Code->text().toInt(), hide ? 0 : 1, batDate); });
    OpenResidentList();
    // Back on the resident; one who left the list leaves his row position (the last row at the end).
    IBSQL_N.returnTo(mark);
    ResetChoice();
}

// Returns the panel to its unchosen state: placeholder name, today's date, boxes off, OK off and
// the list usable again.
void TGest_Dell::ResetChoice() {
    Label_Code->clear();
    Edit_Name->setText("利用者名");
    Edit_Day->setText(todayText());
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    Btn_OK->setEnabled(false);
    SetListEnabled(true);
}

void TGest_Dell::Btn_NoClick() {
    ResetChoice();
}

void TGest_Dell::Btn_ReturnClick() {
    close();
}

} // namespace dravol
