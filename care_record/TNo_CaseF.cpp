/*
 * Lists the residents of one service who have no care record in a recent window and opens the
 * input form for a chosen one. Each service button hides the list and takes the resident codes
 * with records from today minus N days to today through IBSQL_C. It then takes the service's
 * residents through IBSQL_N and lists the residents whose codes are not among the recorded ones.
 * ListedCodes is kept parallel to the rows of the list, so a double-click or Enter maps the
 * current row to CurrentNameCode and opens a new TCase_InF modally.
 */
#include "care_record/TNo_CaseF.h"

#include "care_record/Globals.h"
#include "store/RecentRecords.h"
#include "care_record/TCase_InF.h"
#include "care_record/TDataM.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QEvent>
#include <QScopeGuard>
#include <algorithm>

namespace tolvek {

using platform::ui::placed;

// The two queries use separate databases and transactions: case records under IBTr2, residents
// under IBTr1.
TNo_CaseF::TNo_CaseF(TDataM& dm, QWidget* owner)
    : QDialog(owner), IBSQL_C(&dm.IBDB2_Case, &dm.IBTr2), IBSQL_N(&dm.IBDB1_Name, &dm.IBTr1), dm_(dm) {
    setObjectName("No_CaseF");
    setWindowTitle("直近で介護記録のない利用者一覧");
    setFixedSize(640, 480);
    IBSQL_C.setObjectName("IBSQL_C");
    IBSQL_N.setObjectName("IBSQL_N");

    Label1 = placed(new QLabel("直近で介護記録のない利用者一覧", this), "Label1", 16, 12, 420, 30);
    QFont title = Label1->font();
    title.setPixelSize(19);
    title.setBold(true);
    Label1->setFont(title);
    platform::ui::setTextColour(Label1, QColor(0, 0, 128)); // navy

    Btn_Tokuyo = platform::ui::pushButton(this, "Btn_Tokuyo", "特養入所者", 16, 50, 150, 36);
    Btn_Tokuyo->setToolTip("１週間記録がない利用者");
    Btn_Short = platform::ui::pushButton(this, "Btn_Short", "ショート利用者", 176, 50, 150, 36);
    Btn_Short->setToolTip("３日間記録がない利用者");
    Btn_Return = platform::ui::pushButton(this, "Btn_Return", "戻　る", 520, 50, 104, 36);
    for (QPushButton* b : {Btn_Tokuyo, Btn_Short, Btn_Return}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }

    Label_Wait = placed(new QLabel("処理に時間がかかる場合があります・・・・お待ちください！！", this),
                        "Label_Wait", 16, 94, 608, 22);
    QFont bold = Label_Wait->font();
    bold.setBold(true);
    Label_Wait->setFont(bold);
    platform::ui::setTextColour(Label_Wait, platform::ui::colors::Red);
    Label_Wait->setAutoFillBackground(true);

    // A 608-pixel width with a 148-pixel grid gives four full columns, since 608 / 148 is about
    // 4.1.
    ListBox1 = placed(new QListWidget(this), "ListBox1", 16, 124, 608, 340);
    // Four columns of names, filled top to bottom.
    ListBox1->setFlow(QListView::TopToBottom);
    ListBox1->setWrapping(true);
    ListBox1->setResizeMode(QListView::Adjust);
    ListBox1->setGridSize(QSize(148, 20));
    ListBox1->setUniformItemSizes(true);
    // Double-clicks arrive at the viewport, not at the list widget itself, so the filter is
    // installed there.
    ListBox1->viewport()->installEventFilter(this);
    platform::ui::onEnterKey(ListBox1, [this] { ListBox1DblClick(); });

    using platform::ui::guarded;
    connect(Btn_Tokuyo, &QPushButton::clicked, this, guarded([this] { Btn_TokuyoClick(); }));
    connect(Btn_Short, &QPushButton::clicked, this, guarded([this] { Btn_ShortClick(); }));
    connect(Btn_Return, &QPushButton::clicked, this, guarded([this] { Btn_ReturnClick(); }));
}

bool TNo_CaseF::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double-click, so the list does not handle it as well.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        platform::ui::runGuarded([this] { ListBox1DblClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TNo_CaseF::Btn_TokuyoClick() {
    // The list is hidden while the queries run; the scope guard shows it again on a normal return
    // or on an exception.
    ListBox1->hide();
    // Shown again also when the list fails (the error is shown by the handler's guard).
    const auto show = qScopeGuard([this] { ListBox1->show(); });
    // With 6 days, the window starts six days before today and ends today.
    ListResidentsWithoutRecords("INTOKUYO", 6);
}

void TNo_CaseF::Btn_ShortClick() {
    ListBox1->hide();
    const auto show = qScopeGuard([this] { ListBox1->show(); });
    ListResidentsWithoutRecords("INSHORT", 2);
}

void TNo_CaseF::ListResidentsWithoutRecords(const QString& flagColumn, int days) {
    const QDate today = platform::calendar::today();
    // Both bounds are passed as "yyyy/MM/dd" text.
    const QString start = today.addDays(-days).toString("yyyy/MM/dd");
    RecordedCodes = store::ResidentsRecordedBetween(IBSQL_C, start, today.toString("yyyy/MM/dd"));
    RecordedCount = static_cast<int>(RecordedCodes.size());
    const std::vector<store::ListedResident> residents = store::ServiceResidentsWithRoom(IBSQL_N, flagColumn);

    ListBox1->clear();
    // Cleared together with the list, so that index i in ListedCodes is the code of row i.
    ListedCodes.clear();
    for (const store::ListedResident& r : residents) {
        // This is a linear search of the recorded codes for each resident.
        if (std::find(RecordedCodes.begin(), RecordedCodes.end(), r.code) != RecordedCodes.end())
            continue;
        auto* item = new QListWidgetItem(r.name, ListBox1);
        item->setData(Qt::UserRole, r.code);
        ListedCodes.push_back(r.code);
    }
}

void TNo_CaseF::ListBox1DblClick() {
    const int row = ListBox1->currentRow();
    // Nothing happens when there is no current row, when the row has no listed code, or when the
    // current row has been deselected.
    if (row < 0 || row >= static_cast<int>(ListedCodes.size()) || !ListBox1->item(row)->isSelected())
        return;
    // The global is set even for a code of 0, but the form opens only for positive codes.
    CurrentNameCode = ListedCodes[row];
    // An input form of its own: the one that lives for the run keeps its state.
    if (CurrentNameCode > 0)
        platform::ui::showModal(new TCase_InF(dm_, this), this);
}

void TNo_CaseF::Btn_ReturnClick() {
    close();
}

} // namespace tolvek
