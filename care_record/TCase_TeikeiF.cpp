/*
 * A picker dialog that lists template sentences from the IBDB4_INI database in a control grid of
 * panels. Double-clicking a sentence's memo copies its text into ChosenTemplateText and accepts
 * the dialog. FormShow, run by loadOnOpen on each opening, clears the earlier choice and reopens
 * the sentences at the first row; 閉じる rejects with the text left empty.
 */
#include "care_record/TCase_TeikeiF.h"

#include "store/CaseTemplates.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "forms/TemplateSentences.h"
#include "platform/ui/DataControlGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QPlainTextEdit>

namespace tolvek {

TCase_TeikeiF::TCase_TeikeiF(TDataM& dm, QWidget* owner) : QDialog(owner), IBSQL(&dm.IBDB4_INI, &dm.IBTr4) {
    setObjectName("Case_TeikeiF");
    setWindowTitle("介護記録定型文");
    setFixedSize(640, 480);
    IBSQL.setObjectName("IBSQL");

    Label1 = new QLabel("介護記録　定型文", this);
    Label1->setObjectName("Label1");
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(19);
    Label1->setFont(titleFont);
    Label1->setGeometry(16, 12, 300, 28);
    Label2 = new QLabel("ダブルクリックでで選択", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 44, 300, 20);

    DBCtrlGrid1 = forms::TemplateSentenceGrid(this, &IBSQL, QRect(8, 68, 624, 356), 5, {},
                                              [this](int row0) { DBMemo1DblClick(row0); });

    BitBtn1 = platform::ui::pushButton(this, "BitBtn1", "閉じる", 520, 434, 110, 36);

    // A close leaves ChosenTemplateText empty, because FormShow cleared it when the picker opened.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // Without the table (it is made by the maintenance program) the error is shown and the picker
    // does not open.
    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TCase_TeikeiF::FormShow() {
    // Cleared first, so a close without a choice returns empty text even after an earlier opening
    // ended with a choice.
    ChosenTemplateText.clear();
    store::OpenCaseTemplates(IBSQL);
    IBSQL.first();
}

void TCase_TeikeiF::DBMemo1DblClick(int row0) {
    // row0 is mapped to the panel that shows it. A row with no panel (-1), or a panel without
    // DBMemo1, does nothing and the picker stays open.
    const int panel = DBCtrlGrid1->panelOfRow(row0);
    auto* memo = panel >= 0 ? DBCtrlGrid1->panel(panel)->findChild<QPlainTextEdit*>("DBMemo1") : nullptr;
    if (!memo)
        return;
    ChosenTemplateText = memo->toPlainText();
    accept();
}

} // namespace tolvek
