/*
 * One dialog serves two programs. The private constructor builds the shared layout and, for
 * Dravol, adds the number panel, the stepping buttons and an editable day. Tolvek's variant shows
 * the record named by the handover references each time it opens. Dravol's variant starts empty
 * and loads a record by its number (Enter in Edit_NO) or steps to a neighbour. Filling the memos
 * marks them as changed, so every fill is followed by ResetChanges. Btn_OKClick writes only the
 * memos the user edited, with the marks and the chosen manager, in one guarded write.
 */
#include "forms/TNaiyo_TeiseF.h"

#include "platform/calendar/DayText.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/CaseCorrection.h"
#include "store/CaseRecords.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <stdexcept>

namespace forms {

namespace {

using platform::ui::placed;

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    return placed(new QLabel(text, parent), name, x, y, w, 20);
}

// A read-only display box with a silver background. The constructor makes Dravol's day box
// editable again afterwards.
QLineEdit* ShownEdit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = placed(new QLineEdit(parent), name, x, y, w, 24);
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, platform::ui::colors::Silver);
    e->setPalette(p);
    return e;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* m = placed(new QPlainTextEdit(parent), name, x, y, w, h);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus to the next control instead of typing a tab into the record.
    m->setTabChangesFocus(true);
    return m;
}

// Turning the mark off restores the parent's normal text colour, not a fixed one.
void SetRedBold(QLabel* label, bool on) {
    platform::ui::setTextColour(label, on ? platform::ui::colors::Red
                                          : label->parentWidget()->palette().color(QPalette::WindowText));
    QFont f = label->font();
    f.setBold(on);
    label->setFont(f);
}

const QString BadNumber = QStringLiteral("入力した記録番号が不正です再確認ください");
const QString BadDay = QStringLiteral("日付の入力が間違っています");

} // namespace

TNaiyo_TeiseF::TNaiyo_TeiseF(const store::Files& files, const Handover& handover, QWidget* owner)
    : TNaiyo_TeiseF(files, Variant::Tolvek, &handover, owner) {}

TNaiyo_TeiseF::TNaiyo_TeiseF(const store::Files& files, QWidget* owner)
    : TNaiyo_TeiseF(files, Variant::Dravol, nullptr, owner) {}

TNaiyo_TeiseF::TNaiyo_TeiseF(const store::Files& files, Variant variant, const Handover* handover,
                             QWidget* owner)
    : QDialog(owner), IBSQL_Z(files.caseData.db, files.caseData.tr), files_(files), variant_(variant) {
    const bool dravol = variant == Variant::Dravol;
    // The pointers keep the caller's variables, so whatever the caller sets before showing or
    // saving is read at that moment. In Dravol's variant they stay null.
    if (handover) {
        caseNo_ = &handover->caseNo;
        nameCode_ = &handover->nameCode;
        skipManagerCheck_ = &handover->skipManagerCheck;
    }
    setObjectName("Naiyo_TeiseF");
    setWindowTitle(dravol ? "介護記録内容訂正" : "記録内容　訂正");
    if (dravol)
        platform::ui::ignoreEscape(this);
    // Without WindowCloseButtonHint the title bar has no close button. The form is left through
    // Btn_Close or OK, or in Tolvek's variant also by Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);
    IBSQL_Z.setObjectName("IBSQL_Z");

    Label7 = placed(new QLabel("介護記録内容　更新・訂正", this), "Label7", 12, 12, 360, 28);
    QFont titleFont = Label7->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(19);
    Label7->setFont(titleFont);
    Btn_OK = platform::ui::pushButton(this, "Btn_OK", "入　力", 400, 8, 110, 34);
    Btn_Close = platform::ui::pushButton(this, "Btn_Close", "戻　る", 520, 8, 110, 34);

    // The first line: Dravol's number to load and its neighbours, then the resident.
    const int nameX = dravol ? 276 : 12;
    // Panel1 spans x 12 to 262, which is why the resident name starts at x 276 in this variant.
    if (dravol) {
        Panel1 = platform::ui::raisedPanel(this, "Panel1", 12, 46, 250, 36);
        Label9 = NamedLabel(Panel1, "Label9", "介護記録番号の選択", 8, 8, 120);
        Edit_NO = placed(new QLineEdit(Panel1), "Edit_NO", 132, 6, 108, 24);
        platform::ui::closeInputMethod(Edit_NO);
        // Shows the loaded record's resident code in a small font beside the stepping buttons.
        Label_Name_CODE = NamedLabel(this, "Label_Name_CODE", QString(), 514, 56, 40);
        QFont small = Label_Name_CODE->font();
        small.setPixelSize(9);
        Label_Name_CODE->setFont(small);
        Btn_Mae = platform::ui::pushButton(this, "Btn_Mae", "前", 558, 50, 34, 28);
        Btn_Ushiro = platform::ui::pushButton(this, "Btn_Ushiro", "次", 596, 50, 34, 28);
    }
    Label1 = NamedLabel(this, "Label1", "利用者名", nameX, 56, 60);
    Edit_NAME = placed(new QLineEdit(this), "Edit_NAME", nameX + 64, 52, 170, 24);
    Edit_NAME->setReadOnly(true);

    Edit_Day = ShownEdit(this, "Edit_Day", 12, 88, 96);
    if (dravol) {
        Edit_Day->setReadOnly(false);
        platform::ui::closeInputMethod(Edit_Day);
    }
    Edit_Time = ShownEdit(this, "Edit_Time", 112, 88, 60);
    Label6 = NamedLabel(this, "Label6", "記入者", 184, 92, 50);
    Edit_Staff = ShownEdit(this, "Edit_Staff", 236, 88, 140);
    Label3 = NamedLabel(this, "Label3", "記録種別", 12, 122, 60);
    Edit_CR = ShownEdit(this, "Edit_CR", 76, 118, 80);
    Label4 = NamedLabel(this, "Label4", "内　容", 166, 122, 46);
    Edit_Naiyo = ShownEdit(this, "Edit_Naiyo", 214, 118, 180);
    Label5 = NamedLabel(this, "Label5", "場　所", 404, 122, 46);
    Edit_Basyo = ShownEdit(this, "Edit_Basyo", 452, 118, 178);

    Label8 = NamedLabel(this, "Label8", "記　録", 12, 152, 60);
    // Stays empty until the record memo is edited, then shows "変更あり" in red bold.
    Label_Mem_1 = NamedLabel(this, "Label_Mem_1", QString(), 12, 172, 66);
    SetRedBold(Label_Mem_1, true);
    CBox_Case = placed(new QCheckBox(this), "CBox_Case", 12, 200, 20, 20);
    Label_Case = NamedLabel(this, "Label_Case", "重　要", 32, 200, 46);
    Memo_Case = Memo(this, "Memo_Case", 80, 150, 550, 130);

    Label2 = NamedLabel(this, "Label2", "指　示", 12, 292, 60);
    ComboBox1 = placed(new QComboBox(this), "ComboBox1", 80, 288, 200, 24);
    Label10 = NamedLabel(this, "Label10",
                         dravol ? "訂正した記録の経緯を必ず残してください"
                                : "訂正した経緯を必ず残しておいてください",
                         292, 292, 338);
    if (dravol)
        SetRedBold(Label10, true);
    else
        platform::ui::setTextColour(Label10, platform::ui::colors::Red);
    Label_Mem_2 = NamedLabel(this, "Label_Mem_2", QString(), 12, 318, 66);
    SetRedBold(Label_Mem_2, true);
    CBox_Shiji = placed(new QCheckBox(this), "CBox_Shiji", 12, 346, 20, 20);
    Label_Shiji = NamedLabel(this, "Label_Shiji", "重　要", 32, 346, 46);
    Memo_Shiji = Memo(this, "Memo_Shiji", 80, 318, 550, 150);

    using platform::ui::guarded;
    if (dravol) {
        // Both key hooks return true to swallow a key and false to let the edit handle it.
        platform::ui::onKeyPress(Edit_NO, [this](QKeyEvent* e) { return Edit_NOKeyPress(e); });
        platform::ui::onKeyPress(Edit_Day, [this](QKeyEvent* e) { return Edit_DayKeyPress(e); });
        connect(Btn_Mae, &QPushButton::clicked, this, guarded([this] { Btn_MaeClick(); }));
        connect(Btn_Ushiro, &QPushButton::clicked, this, guarded([this] { Btn_UshiroClick(); }));
    }
    connect(Memo_Case, &QPlainTextEdit::textChanged, this, guarded([this] { Memo_CaseChange(); }));
    connect(Memo_Shiji, &QPlainTextEdit::textChanged, this, guarded([this] { Memo_ShijiChange(); }));
    connect(CBox_Case, &QCheckBox::clicked, this, guarded([this] { CBox_CaseClick(); }));
    connect(CBox_Shiji, &QCheckBox::clicked, this, guarded([this] { CBox_ShijiClick(); }));
    connect(Btn_OK, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TNaiyo_TeiseF::FormShow() {
    if (variant_ == Variant::Tolvek) {
        // Read through the handover at every show, so the form follows whichever record the
        // caller's variables name at that moment.
        Edit_NAME->setText(store::ResidentName(files_, *nameCode_));
        FillManagers();
        // A number that names no record (or one without its item, place or kind) shows empty boxes.
        ShowFields(store::ReadCareRecord(IBSQL_Z, *caseNo_).value_or(store::CareRecordRow{}));
        IBSQL_Z.close();
        // ShowFields filled the memos, which fired their change handlers. Resetting here leaves
        // both flags "NO" until the user types.
        ResetChanges();
        return;
    }
    // Dravol's form starts empty. OK stays disabled until ShowRecord succeeds, and a LoadedCaseNo
    // of 0 means no record is loaded.
    Btn_OK->setEnabled(false);
    ComboBox1->setCurrentIndex(-1);
    // Clears every line edit of the form, including Edit_NO, the day and the name.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    Memo_Case->clear();
    Memo_Shiji->clear();
    ResetChanges();
    LoadedCaseNo = 0;
    FillManagers();
    Edit_NO->setFocus();
}

void TNaiyo_TeiseF::FillManagers() {
    // Every correction names its manager anew: the stored one is not preselected.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(store::ManagerNames(files_));
    // Index −1 leaves no manager selected. Btn_OKClick refuses that unless the manager check is
    // skipped.
    ComboBox1->setCurrentIndex(-1);
}

void TNaiyo_TeiseF::ShowFields(const store::CareRecordRow& row) {
    Edit_Day->setText(row.day);
    Edit_Time->setText(row.time);
    Edit_CR->setText(row.kindName);
    Edit_Naiyo->setText(row.item);
    Edit_Basyo->setText(row.place);
    Edit_Staff->setText(row.staff);
    platform::ui::setMemoStoredText(Memo_Case, row.kiroku);
    platform::ui::setMemoStoredText(Memo_Shiji, row.shiji);
    CBox_Case->setChecked(row.caseImportant);
    // setChecked does not emit clicked, so the label style is applied by calling the handler
    // directly.
    CBox_CaseClick();
    CBox_Shiji->setChecked(row.shijiImportant);
    CBox_ShijiClick();
}

void TNaiyo_TeiseF::ResetChanges() {
    CaseChanged = "NO";
    ShijiChanged = "NO";
    Label_Mem_1->clear();
    Label_Mem_2->clear();
}

bool TNaiyo_TeiseF::Edit_NOKeyPress(QKeyEvent* e) {
    // Any key but Enter goes on to the edit. Enter is consumed after the load.
    if (!platform::ui::isEnterKey(*e))
        return false;
    LoadCareRecord();
    // A failed load may have rejected and hidden the form, so the focus moves to the instruction
    // memo only while the form is still shown.
    if (isVisible())
        Memo_Shiji->setFocus();
    return true;
}

void TNaiyo_TeiseF::LoadCareRecord() {
    bool ok = false;
    // Spaces around the number are ignored: " 125 " reads as 125. "12a" or an empty box fails and
    // leaves the form as it is.
    const int number = Edit_NO->text().trimmed().toInt(&ok);
    if (!ok) {
        platform::ui::showMessage(BadNumber);
        return;
    }
    const auto row = store::ReadCareRecord(IBSQL_Z, number);
    // A number with no record, or whose record has no resident name, closes the form after the
    // message.
    if (!row || !ShowRecord(*row)) {
        platform::ui::showMessage(BadNumber);
        reject();
    }
}

void TNaiyo_TeiseF::StepRecord(int direction) {
    // Steps from LoadedCaseNo, the last record shown with success, not from whatever Edit_NO holds
    // now.
    const auto row = store::ReadNeighbourCareRecord(IBSQL_Z, LoadedCaseNo, direction);
    if (!row)
        return; // at the end: the loaded record stays
    if (!ShowRecord(*row)) {
        platform::ui::showMessage(BadNumber);
        reject();
    }
}

bool TNaiyo_TeiseF::ShowRecord(const store::CareRecordRow& row) {
    Edit_NO->setText(QString::number(row.caseNo));
    // The fields and the resident code are filled first. LoadedCaseNo and OK change only once a
    // non-empty name is found.
    ShowFields(row);
    RecordNameCode = row.nameCode;
    Label_Name_CODE->setText(QString::number(RecordNameCode));
    ComboBox1->setCurrentIndex(-1);
    Edit_NAME->setText(store::ResidentName(files_, RecordNameCode));
    ResetChanges();
    // An empty name from ResidentName is taken as a record without a resident.
    if (Edit_NAME->text().isEmpty())
        return false;
    LoadedCaseNo = row.caseNo;
    Btn_OK->setEnabled(true);
    return true;
}

void TNaiyo_TeiseF::Btn_MaeClick() {
    StepRecord(-1);
}

void TNaiyo_TeiseF::Btn_UshiroClick() {
    StepRecord(+1);
}

void TNaiyo_TeiseF::Memo_CaseChange() {
    // Any text change, typed or set by code, sets the flag. The string "YES" or "NO" is what
    // caseChanged() returns.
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

bool TNaiyo_TeiseF::Edit_DayKeyPress(QKeyEvent* e) {
    // Keys outside the date set are swallowed (true), so they never reach the edit.
    if (!platform::ui::keyAllowed(*e, platform::ui::keys::Date))
        return true;
    if (!platform::ui::isEnterKey(*e))
        return false;
    // A day that parseDayText accepts is rewritten zero-padded as yyyy/MM/dd. Otherwise the text
    // stays for the user to correct.
    if (const auto day = platform::calendar::parseDayText(Edit_Day->text()))
        Edit_Day->setText(day->toString("yyyy/MM/dd"));
    else
        platform::ui::showMessage(BadDay);
    return true;
}

void TNaiyo_TeiseF::Btn_OKClick() {
    platform::ui::startSave();
    const bool dravol = variant_ == Variant::Dravol;
    // Dravol always needs a manager. Because of the short-circuit, Dravol, whose skipManagerCheck_
    // is null, never reads it. Tolvek needs a manager unless its variable is 1.
    const bool managerRequired = dravol || *skipManagerCheck_ != 1;
    if (ComboBox1->currentIndex() < 0 && managerRequired) {
        platform::ui::showMessage("責任者名を選択してください");
        return;
    }
    store::CaseCorrection c;
    if (dravol) {
        // The lists compare days as text: only a real day, written "yyyy/mm/dd", is stored.
        const auto day = platform::calendar::parseDayText(Edit_Day->text());
        // The day is parsed again here, so a typed day counts even when Enter was never pressed.
        if (!day) {
            platform::ui::showMessage(BadDay);
            return;
        }
        c.day = day->toString("yyyy/MM/dd");
        // The number and resident come from the last record shown, so an edited but unloaded
        // Edit_NO cannot redirect the write.
        c.caseNo = LoadedCaseNo;
        c.nameCode = RecordNameCode;
    } else {
        c.caseNo = *caseNo_;
        c.nameCode = *nameCode_;
    }
    c.caseImportant = CBox_Case->isChecked();
    c.shijiImportant = CBox_Shiji->isChecked();
    c.manager = ComboBox1->currentText();
    // A memo the user did not edit is not put into the correction.
    if (CaseChanged == "YES")
        c.kiroku = platform::ui::memoLinesJoined(Memo_Case);
    if (ShijiChanged == "YES")
        c.shiji = platform::ui::memoLinesJoined(Memo_Shiji);
    // A zero count from UpdateCareRecord is raised as an error with that message inside the
    // guarded write.
    const bool written = platform::ui::guardedWrite(*files_.caseData.tr, [&] {
        // Moved to another resident or deleted meanwhile by another workstation: nothing to correct.
        if (store::UpdateCareRecord(IBSQL_Z, c) == 0)
            throw std::runtime_error("この記録は他の端末で移動または削除されたため、訂正は保存されませんでした。");
    });
    // A failed write keeps the screen and its input in both programs, so that nothing typed is lost.
    if (written)
        accept();
}

void TNaiyo_TeiseF::Btn_CloseClick() {
    // Leaves without writing anything.
    reject();
}

} // namespace forms
