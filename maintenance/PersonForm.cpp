/*
 * Builds and runs the shared person form. Build lays out the widgets from the subclass's sections
 * and connects the buttons and the grid. FormShow and Btn_NoClick call OpenList, which returns the
 * form to new-entry mode. A double-click loads the person with that code into the edits and memo
 * and switches to correction. Btn_OKClick collects the values, checks their lengths and adds or
 * corrects in IBTr1_Name, and Btn_DellClick removes the chosen code. The mode is read back from
 * Btn_OK's caption, and the chosen code is kept by the subclass through ChosenCode().
 */
#include "maintenance/PersonForm.h"

#include "maintenance/TDM1.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/TextLimits.h"


namespace dravol {

namespace {
// These captions also carry the mode: Btn_OKClick compares the button's text with NewEntry to
// choose between adding and correcting.
const QString NewEntry = QStringLiteral("登　録");
const QString Correction = QStringLiteral("変　更");
} // namespace

PersonForm::PersonForm(TDM1& dm, const store::PersonTable& table, QWidget* owner)
    : QDialog(owner), IBSQL_D(&dm.IBDB1_Name, &dm.IBTr1_Name), dm_(dm), table_(table) {
    IBSQL_D.setObjectName("IBSQL_D");

    // Every open reopens the list and empties the edits.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void PersonForm::Build(const char* objectName, const char* caption, const char* title, const char* listTitle,
                       const std::vector<platform::ui::DataColumn>& columns,
                       const std::vector<Section>& sections, const char* memoColumn, const char* nameA,
                       const char* nameB) {
    using platform::ui::placed;
    setObjectName(objectName);
    setWindowTitle(QString::fromUtf8(caption));
    platform::ui::ignoreEscape(this);
    // The memo's height is worked out from this fixed height of 600.
    setFixedSize(800, 600);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = placed(new QLabel(QString::fromUtf8(title), this), "Label1", 20, 12, 420, 36);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPixelSize(24);
    Label1->setFont(big);
    Btn_return = platform::ui::pushButton(this, "Btn_return", "戻　る", 660, 12, 120, 36);

    QFont bold = font();
    bold.setBold(true);
    Label2 = placed(new QLabel(QString::fromUtf8(listTitle), this), "Label2", 20, 60, 340, 22);
    Label2->setFont(bold);
    Label18 = placed(new QLabel("変更・訂正の場合はダブルクリックして選択します", this), "Label18", 20, 84,
                     340, 20);
    DBGrid1 = placed(new platform::ui::DataGrid(this), "DBGrid1", 20, 106, 340, 474);
    DBGrid1->setColumns(columns);
    DBGrid1->setQuery(&IBSQL_D);

    // bottom ends as the lowest edit row of any section, where the memo starts.
    int bottom = 0;
    for (const Section& s : sections) {
        auto* heading = placed(new QLabel(QString::fromUtf8(s.title), this), s.labelName, s.x, s.y, 300, 22);
        heading->setFont(bold);
        // Only the section headed by Label15 is kept as a member.
        if (QString::fromLatin1(s.labelName) == "Label15")
            Label15 = heading;
        // Edits start 26 pixels under the heading and lie 25 apart: a section at y = 60 has its
        // first edit at 86 and its third at 136.
        int y = s.y + 26;
        for (const EditSpec& e : s.edits) {
            if (e.caption)
                platform::ui::label(this, QString::fromUtf8(e.caption), s.x, y + 3, 76);
            // Named in messages with its section: both sections of a form have a 〒 and telephones.
            captions_[QString::fromLatin1(e.column)] =
                QString::fromUtf8(s.title) + QStringLiteral("　") +
                (e.caption ? QString::fromUtf8(e.caption) : QStringLiteral("住所"));
            // Number edits are 160 wide, the others 320.
            auto* edit = placed(new QLineEdit(this), e.name, s.x + 80, y, e.number ? 160 : 320, 24);
            if (e.number)
                platform::ui::closeInputMethod(edit);
            // The order of edits_ follows the sections. Clearing, filling, Values and the length
            // check all walk it in that order.
            edits_.emplace_back(QString::fromLatin1(e.column), edit);
            y += 25;
        }
        bottom = std::max(bottom, y);
    }
    memoColumn_ = QString::fromLatin1(memoColumn);
    // sections must not be empty. The memo runs from bottom to 70 pixels above the form's foot:
    // with bottom = 300 its height is 600 - 70 - 300 = 230.
    const int memoX = sections.back().x;
    Memo1 = placed(new QPlainTextEdit(this), "Memo1", memoX + 80, bottom, 320, 600 - 70 - bottom);
    // Both names must be object names of edits created above; an unknown name gives nullptr, which
    // Btn_OKClick would dereference.
    nameA_ = Edit(nameA);
    nameB_ = Edit(nameB);

    Btn_OK = platform::ui::pushButton(this, "Btn_OK", NewEntry, 390, 548, 120, 36);
    Btn_Dell = platform::ui::pushButton(this, "Btn_Dell", "削　除", 520, 548, 120, 36);
    Btn_No = platform::ui::pushButton(this, "Btn_No", "キャンセル", 650, 548, 130, 36);
    // Deletion stays off until a double-click chooses a person.
    Btn_Dell->setEnabled(false);

    using platform::ui::guarded;
    connect(Btn_return, &QPushButton::clicked, this, guarded([this] { Btn_returnClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_Dell, &QPushButton::clicked, this, guarded([this] { Btn_DellClick(); }));
    connect(Btn_No, &QPushButton::clicked, this, guarded([this] { Btn_NoClick(); }));
    connect(DBGrid1, &platform::ui::DataGrid::recordDoubleClicked, this,
            guarded([this] { DBGrid1DblClick(); }));
}

// The edit is found by object name among the form's children.
QLineEdit* PersonForm::Edit(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void PersonForm::OpenList() {
    for (const auto& [column, edit] : edits_)
        edit->clear();
    Memo1->clear();
    // ChosenCode() returns the subclass's field by reference; 0 means no one is chosen.
    ChosenCode() = 0;
    store::OpenPersonList(IBSQL_D, table_);
    Btn_OK->setText(NewEntry);
    Btn_Dell->setEnabled(false);
}

void PersonForm::FormShow() {
    OpenList();
}

void PersonForm::Btn_NoClick() {
    OpenList();
}

void PersonForm::DBGrid1DblClick() {
    // A closed or empty list gives 0, as does a row whose code is 0; all of these are refused with
    // the same message.
    const int code =
        IBSQL_D.isOpen() && !IBSQL_D.isEmpty() ? IBSQL_D.fieldByName(table_.codeColumn).asInteger() : 0;
    if (code == 0) {
        platform::ui::showMessage("この番号は変更できません");
        return;
    }
    ChosenCode() = code;
    // The person is read afresh from the store by code, not from the grid row. Columns the read
    // does not return leave their edits empty.
    const store::PersonValues values = store::ReadPerson(dm_.files(), table_, code);
    for (const auto& [column, edit] : edits_) {
        const auto it = values.find(column);
        edit->setText(it == values.end() ? QString() : it->second);
    }
    const auto memo = values.find(memoColumn_);
    platform::ui::setMemoStoredText(Memo1, memo == values.end() ? QString() : memo->second);
    Btn_OK->setText(Correction);
    Btn_Dell->setEnabled(true);
}

// The memo's lines are added under memoColumn_ after the edits' columns.
store::PersonValues PersonForm::Values() const {
    store::PersonValues values;
    for (const auto& [column, edit] : edits_)
        values[column] = edit->text();
    values[memoColumn_] = platform::ui::memoLinesEnded(Memo1);
    return values;
}

void PersonForm::Btn_OKClick() {
    platform::ui::startSave();
    // A name of spaces only is no name.
    if (nameA_->text().trimmed().isEmpty() && nameB_->text().trimmed().isEmpty()) {
        platform::ui::showMessage("データの入力または選択してください");
        return;
    }
    // The values, the mode and the code are all taken before the write, so the write works on what
    // the form held at the click.
    const store::PersonValues values = Values();
    const bool adding = Btn_OK->text() == NewEntry;
    const int code = ChosenCode();
    // On failure the input stays in the form for another try.
    if (platform::ui::guardedWrite(dm_.IBTr1_Name, [&] {
            std::vector<store::TypedText> typed;
            for (const auto& [column, edit] : edits_)
                typed.push_back({captions_.at(column), table_.table, column, edit->text()});
            // The lengths are checked inside the same guarded write, before the add or correction.
            store::RefuseOverlong(dm_.files().name, typed);
            if (adding)
                store::AddPerson(dm_.files(), table_, values);
            else
                store::CorrectPerson(dm_.files(), table_, code, values);
        }))
        OpenList();
}

void PersonForm::Btn_DellClick() {
    platform::ui::startSave();
    const int code = ChosenCode();
    // Btn_Dell is enabled only after a double-click has set a non-zero code, and OpenList disables
    // it again.
    if (platform::ui::guardedWrite(dm_.IBTr1_Name, [&] { store::RemovePerson(dm_.files(), table_, code); }))
        OpenList();
}

void PersonForm::Btn_returnClick() {
    // The list's query is closed before the dialog itself.
    IBSQL_D.close();
    close();
}

} // namespace dravol
