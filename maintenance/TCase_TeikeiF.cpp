/*
 * Lists the saved care-record template sentences from IBSQL and lets the user add, correct or
 * delete one, writing each change through IBSQL_X in the INI database's transaction. Btn_IN's
 * caption is the mode: NewCaption for a new sentence, and CorrectCaption once a double-click has
 * loaded a sentence and its TEIKEI_NO into Memo1 and Label_NO. OpenTemplateList returns the form
 * to the new mode and reopens the list after each successful save and after each delete. FormShow
 * first makes sure the table exists.
 */
#include "maintenance/TCase_TeikeiF.h"

#include "forms/TemplateSentences.h"
#include "store/CaseTemplates.h"
#include "maintenance/TDM1.h"
#include "platform/ui/DataControlGrid.h"
#include "platform/ui/DataInput.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"


namespace dravol {

namespace {

// Works like platform::ui::label but also sets the object name.
QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
    QLabel* l = platform::ui::label(parent, text, x, y, w);
    l->setObjectName(name);
    return l;
}

// Btn_INClick compares the button's text with these two captions to choose between insert and
// update, so the captions set on the button and the strings compared must stay identical.
const QString NewCaption = QStringLiteral("登　録");
const QString CorrectCaption = QStringLiteral("訂　正");

} // namespace

TCase_TeikeiF::TCase_TeikeiF(TDM1& dm, QWidget* owner)
    : QDialog(owner), IBSQL(&dm.IBDB2_INI, &dm.IBTr2_INI), IBSQL_X(&dm.IBDB2_INI, &dm.IBTr2_INI), dm_(dm) {
    setObjectName("Case_TeikeiF");
    setWindowTitle("介護記録定型文");
    platform::ui::ignoreEscape(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(640, 480);
    IBSQL.setObjectName("IBSQL");
    IBSQL_X.setObjectName("IBSQL_X");

    Label1 = NamedLabel(this, "Label1", "介護記録の入力用の定型文の作成", 12, 12, 400);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(17);
    Label1->setFont(title);
    Label1->setFixedHeight(26);
    Label2 = NamedLabel(this, "Label2", "作成済み定型文", 12, 44, 150);
    Label3 = NamedLabel(this, "Label3", "ダブルクリックで訂正・削除可能です", 170, 44, 250);

    // Shows three rows of 310x80 cells bound to IBSQL; a double-click passes the zero-based row of
    // the clicked cell.
    DBCtrlGrid1 = forms::TemplateSentenceGrid(this, &IBSQL, QRect(12, 66, 330, 260), 3, QSize(310, 80),
                                              [this](int row0) { DBMemo1DblClick(row0); });

    Label_New = NamedLabel(this, "Label_New", QString(), 356, 66, 200);
    Label_NO = NamedLabel(this, "Label_NO", QString(), 570, 66, 60);
    Memo1 = platform::ui::placed(new QPlainTextEdit(this), "Memo1", 356, 90, 274, 236);
    Btn_IN = platform::ui::pushButton(this, "Btn_IN", NewCaption, 356, 340, 130, 36);
    Btn_Dell = platform::ui::pushButton(this, "Btn_Dell", "削　除", 500, 340, 130, 36);
    Button1 = platform::ui::pushButton(this, "Button1", "戻　る", 500, 430, 130, 36);

    using platform::ui::guarded;
    connect(Btn_IN, &QPushButton::clicked, this, guarded([this] { Btn_INClick(); }));
    connect(Btn_Dell, &QPushButton::clicked, this, guarded([this] { Btn_DellClick(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TCase_TeikeiF::FormShow() {
    // The table must exist before OpenTemplateList queries it.
    EnsureTemplateTable();
    OpenTemplateList();
}

void TCase_TeikeiF::EnsureTemplateTable() {
    if (store::CaseTemplateTableExists(IBSQL))
        return;
    // The creation commits in the INI transaction; if it fails, FormShow still goes on to open the
    // list.
    platform::ui::guardedWrite(dm_.IBTr2_INI, [this] { store::CreateCaseTemplateTable(IBSQL); });
}

void TCase_TeikeiF::OpenTemplateList() {
    // Puts the form back in new mode: an empty editor, no number, and delete disabled until a
    // sentence is double-clicked.
    Memo1->clear();
    Btn_IN->setText(NewCaption);
    Btn_Dell->setEnabled(false);
    Label_NO->clear();
    Label_New->setText("定型文の新規登録");
    store::OpenCaseTemplates(IBSQL);
    IBSQL.last(); // the newest sentences in view
}

void TCase_TeikeiF::DBMemo1DblClick(int row0) {
    // Ignores a row outside the open list; for example, row0 3 with 3 records does nothing.
    if (!IBSQL.isOpen() || row0 < 0 || row0 >= IBSQL.recordCount())
        return;
    // moveTo counts from 1, so row0 0 becomes record 1.
    IBSQL.moveTo(row0 + 1);
    Btn_IN->setText(CorrectCaption);
    // Delete has a number to use only once a sentence is loaded.
    Btn_Dell->setEnabled(true);
    Memo1->clear();
    platform::ui::setMemoStoredText(Memo1, IBSQL.fieldByName("TEIKEI_BN").asString());
    Label_NO->setText(IBSQL.fieldByName("TEIKEI_NO").asString());
    Label_New->setText("定型文の訂正・削除");
}

void TCase_TeikeiF::Btn_INClick() {
    platform::ui::startSave();
    bool stored = true;
    // A caption matching neither string leaves stored true, and the list is simply reloaded.
    if (Btn_IN->text() == NewCaption)
        stored = InsertTemplate();
    else if (Btn_IN->text() == CorrectCaption)
        stored = UpdateTemplate();
    // A failed write keeps the sentence being written and its mode, so nothing typed is lost.
    if (stored)
        OpenTemplateList();
}

bool TCase_TeikeiF::InsertTemplate() {
    const QString text = platform::ui::memoLinesEnded(Memo1);
    return platform::ui::guardedWrite(dm_.IBTr2_INI, [&] { store::InsertCaseTemplate(IBSQL_X, text); });
}

bool TCase_TeikeiF::UpdateTemplate() {
    const QString text = platform::ui::memoLinesEnded(Memo1);
    // The number is the TEIKEI_NO that the double-click put into Label_NO.
    const int number = Label_NO->text().toInt();
    return platform::ui::guardedWrite(dm_.IBTr2_INI,
                                      [&] { store::UpdateCaseTemplate(IBSQL_X, number, text); });
}

void TCase_TeikeiF::Btn_DellClick() {
    platform::ui::startSave();
    DeleteTemplate();
    // The list is reopened and the form set back to new mode whether or not the delete was stored.
    OpenTemplateList();
}

void TCase_TeikeiF::DeleteTemplate() {
    // Label_NO is filled only by DBMemo1DblClick, which is also the only place Btn_Dell is
    // enabled.
    const int number = Label_NO->text().toInt();
    platform::ui::guardedWrite(dm_.IBTr2_INI, [&] { store::DeleteCaseTemplate(IBSQL_X, number); });
}

void TCase_TeikeiF::Button1Click() {
    reject();
}

} // namespace dravol
