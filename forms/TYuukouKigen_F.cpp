/*
 * Lists the residents whose expiry falls in this month, next month and the month after, and those
 * already expired, each list filled from its own query that stays open for printing. A click
 * leaves the highlight in one list; a double-click on a highlighted line opens TYukouChangeF for
 * the resident code that line carries, then reads all four lists again and puts the cursor back.
 * CurrentNameCode is the caller's variable, written here before the change form reads it.
 */
#include "forms/TYuukouKigen_F.h"

#include "forms/TPrint_F.h"
#include "platform/calendar/Clock.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Expiry.h"

#include <algorithm>
#include <memory>

namespace forms {

// All four queries use the name file's database and transaction; each stays open after
// LoadExpiryLists, so a print shows the rows as last read.
TYuukouKigen_F::TYuukouKigen_F(const store::Files& files, int& currentNameCode, Variant variant,
                               QWidget* owner)
    : QDialog(owner), IBSQL_P0(files.name.db, files.name.tr), IBSQL_P1(files.name.db, files.name.tr),
      IBSQL_P2(files.name.db, files.name.tr), IBSQL_XX(files.name.db, files.name.tr), files_(files),
      CurrentNameCode(currentNameCode), variant_(variant) {
    using platform::ui::placed;
    setObjectName(variant == Variant::Quenbar ? "Y_KigenF" : "YuukouKigen_F");
    setWindowTitle("介護保険の有効期限");
    platform::ui::ignoreEscape(this);
    setFixedSize(800, 600);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    IBSQL_P0.setObjectName("IBSQL_P0");
    IBSQL_P1.setObjectName("IBSQL_P1");
    IBSQL_P2.setObjectName("IBSQL_P2");
    IBSQL_XX.setObjectName("IBSQL_XX");

    Label1 = placed(new QLabel("有効期限の管理", this), "Label1", 20, 12, 400, 36);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(24);
    Label1->setFont(title);
    Button1 = platform::ui::pushButton(this, "Button1", "戻　る", 660, 12, 120, 36);

    QFont bold = font();
    bold.setBold(true);
    auto heading = [&](const char* name, const QString& text, int x, int y) {
        auto* l = placed(new QLabel(text, this), name, x, y, 260, 24);
        l->setFont(bold);
        return l;
    };
    auto list = [&](const char* name, int x, int y) {
        return placed(new QListWidget(this), name, x, y, 370, 220);
    };
    auto print = [&](const char* name, int x, int y) {
        return platform::ui::pushButton(this, name, "印　刷", x, y, 90, 26);
    };
    Label4 = heading("Label4", "当月が有効期限", 20, 62);
    // Btn_0, Btn_1 and Btn_2 print the three month lists; the expired list has no print button.
    Btn_0 = print("Btn_0", 300, 60);
    ListBox_A = list("ListBox_A", 20, 90);
    Label5 = heading("Label5", "来月が有効期限", 410, 62);
    Btn_1 = print("Btn_1", 690, 60);
    ListBox_B = list("ListBox_B", 410, 90);
    Label6 = heading("Label6", "再来月が有効期限", 20, 324);
    Btn_2 = print("Btn_2", 300, 322);
    ListBox_C = list("ListBox_C", 20, 352);
    Label2 = heading("Label2", "有効期限が終了している利用者", 410, 324);
    ListBox_X = list("ListBox_X", 410, 352);

    using platform::ui::guarded;
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Btn_0, &QPushButton::clicked, this, guarded([this] { Btn_0Click(); }));
    connect(Btn_1, &QPushButton::clicked, this, guarded([this] { Btn_1Click(); }));
    connect(Btn_2, &QPushButton::clicked, this, guarded([this] { Btn_2Click(); }));
    connect(ListBox_A, &QListWidget::itemClicked, this, guarded([this] { ListBox_AClick(); }));
    connect(ListBox_B, &QListWidget::itemClicked, this, guarded([this] { ListBox_BClick(); }));
    connect(ListBox_C, &QListWidget::itemClicked, this, guarded([this] { ListBox_CClick(); }));
    connect(ListBox_X, &QListWidget::itemClicked, this, guarded([this] { ListBox_XClick(); }));
    // A double-click on a line starts the correction of that list's highlighted line.
    connect(ListBox_A, &QListWidget::itemDoubleClicked, this, guarded([this] { ListBox_ADblClick(); }));
    connect(ListBox_B, &QListWidget::itemDoubleClicked, this, guarded([this] { ListBox_BDblClick(); }));
    connect(ListBox_C, &QListWidget::itemDoubleClicked, this, guarded([this] { ListBox_CDblClick(); }));
    connect(ListBox_X, &QListWidget::itemDoubleClicked, this, guarded([this] { ListBox_XDblClick(); }));

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TYuukouKigen_F::FormShow() {
    LoadExpiryLists();
}

// Each line shows ExpiryLine of its row and carries NAME_CODE, the resident code a correction
// uses. Rewinding at the end leaves the query on its first row, where a later print binds it.
void TYuukouKigen_F::FillList(QListWidget* list, platform::db::Query& query) {
    list->clear();
    for (query.first(); !query.eof(); query.next()) {
        auto* line = new QListWidgetItem(store::ExpiryLine(query), list);
        line->setData(Qt::UserRole, query.fieldByName("NAME_CODE").asInteger());
    }
    query.first();
}

void TYuukouKigen_F::LoadExpiryLists() {
    // All four are emptied first: if an open fails and the error leaves here, the lists not yet
    // filled show nothing rather than lines from before.
    for (QListWidget* list : {ListBox_A, ListBox_B, ListBox_C, ListBox_X})
        list->clear();
    // One reading of today serves all four, so the month offsets 0, 1 and 2 and the expired bound
    // agree even across midnight.
    const QDate today = platform::calendar::today();
    store::OpenExpiryList(IBSQL_P0, store::ExpiryMonthPattern(today, 0));
    FillList(ListBox_A, IBSQL_P0);
    store::OpenExpiryList(IBSQL_P1, store::ExpiryMonthPattern(today, 1));
    FillList(ListBox_B, IBSQL_P1);
    store::OpenExpiryList(IBSQL_P2, store::ExpiryMonthPattern(today, 2));
    FillList(ListBox_C, IBSQL_P2);
    store::OpenExpiredList(IBSQL_XX, store::ExpiredBound(today));
    FillList(ListBox_X, IBSQL_XX);
}

void TYuukouKigen_F::Button1Click() {
    close();
}

// Clears the selection in the three other lists, leaving the clicked list's highlight as the one a
// double-click reads.
void TYuukouKigen_F::HighlightOnly(QListWidget* list) {
    for (QListWidget* other : {ListBox_A, ListBox_B, ListBox_C, ListBox_X}) {
        if (other != list)
            other->clearSelection();
    }
}

void TYuukouKigen_F::ListBox_AClick() {
    HighlightOnly(ListBox_A);
}
void TYuukouKigen_F::ListBox_BClick() {
    HighlightOnly(ListBox_B);
}
void TYuukouKigen_F::ListBox_CClick() {
    HighlightOnly(ListBox_C);
}
void TYuukouKigen_F::ListBox_XClick() {
    HighlightOnly(ListBox_X);
}

void TYuukouKigen_F::CorrectChosen(QListWidget* list) {
    // Reset first, so a line that is current but not highlighted opens nothing and the caller
    // reads 0.
    CurrentNameCode = 0;
    const int line = list->currentRow();
    const bool highlighted = line >= 0 && list->item(line)->isSelected();
    // The code its line carries: two residents of one name are never mistaken for each other, nor the
    // line for the list's row of the same number once the list is read again under it (a link made anew).
    if (highlighted)
        CurrentNameCode = list->item(line)->data(Qt::UserRole).toInt();
    // Only a positive code opens the change form, which reads it through this same variable.
    if (CurrentNameCode > 0)
        platform::ui::showModal(new TYukouChangeF(files_, CurrentNameCode, variant_, this), this);
}

void TYuukouKigen_F::CorrectFrom(QListWidget* list) {
    // The row is taken before the lists are read again, for StandAfterCorrection to fall back on.
    const int line = list->currentRow();
    // A corrected expiry can move its resident into another list or out of all of them: every list
    // is read again, whether or not the correction was shown or stored, so that the lines and their
    // prints say what is stored.
    platform::ui::runGuarded([&] { CorrectChosen(list); });
    // Read after CorrectChosen, which sets it, and 0 when no line was highlighted.
    const int corrected = CurrentNameCode;
    LoadExpiryLists();
    StandAfterCorrection(list, corrected, line);
}

void TYuukouKigen_F::StandAfterCorrection(QListWidget* list, int nameCode, int line) {
    // Looks the resident up by code, not by row, since the reload may have reordered or shortened
    // the list; a code of 0 skips the search.
    for (int row = 0; nameCode > 0 && row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() == nameCode) {
            list->setCurrentRow(row); // the corrected resident, highlighted as before
            return;
        }
    }
    // The resident left the list: it stands where the line was, on the line that took its place (or
    // the last), with nothing highlighted for a double-click to act on unchosen.
    if (line >= 0 && list->count() > 0)
        list->setCurrentRow(std::min(line, list->count() - 1), QItemSelectionModel::NoUpdate);
}

void TYuukouKigen_F::ListBox_ADblClick() {
    CorrectFrom(ListBox_A);
}
void TYuukouKigen_F::ListBox_BDblClick() {
    CorrectFrom(ListBox_B);
}
void TYuukouKigen_F::ListBox_CDblClick() {
    CorrectFrom(ListBox_C);
}
void TYuukouKigen_F::ListBox_XDblClick() {
    CorrectFrom(ListBox_X);
}

// The title goes to the report's QRLabel1 and the query, still open from the last load, is bound
// as the report's data before the preview.
void TYuukouKigen_F::PrintList(platform::db::Query& query, const QString& title) {
    const std::unique_ptr<TPrint_F> host(new TPrint_F(this)); // freed when the preview closes
    host->QuickRep1.QRLabel1().text = title;
    host->QuickRep1.Bind(&query);
    host->QuickRep1.preview(this);
}

// Prints the current-month query as the list last showed it, also after a correction, since
// CorrectFrom reads the lists again.
void TYuukouKigen_F::Btn_0Click() {
    PrintList(IBSQL_P0, "有効期限が　今月　の利用者");
}
void TYuukouKigen_F::Btn_1Click() {
    PrintList(IBSQL_P1, "有効期限が　来月　の利用者");
}
void TYuukouKigen_F::Btn_2Click() {
    PrintList(IBSQL_P2, "有効期限が　再来月　の利用者");
}

} // namespace forms
