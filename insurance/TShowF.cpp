/*
 * Shows the overview's records in two grids side by side: the name grid holds No and name, and the
 * data grid holds all 19 columns, which have widths set per column set. Row 0 of each grid is a
 * header row made of ordinary cells, and records fill rows 1 onwards. A filter radio reopens IBSQL
 * through store::OpenOverview, sizes both grids to records + 1, refills them and then applies that
 * filter's column set. The column-set radios only hide or show data columns. Selection and
 * vertical scrolling are mirrored between the grids. A double-click opens TInputF for that row's
 * resident and then re-reads the records. The print button hands IBSQL to TPrint_F.
 */
#include "insurance/TShowF.h"

#include "insurance/ExpiryColours.h"
#include "insurance/Globals.h"
#include "insurance/TDM1.h"
#include "insurance/TInputF.h"
#include "insurance/TPrint_F.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "store/Certificates.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

namespace quenbar {

namespace {

using ColumnSet = TShowF::ColumnSet;

// Pixels of each data column by column set; 0 hides the column.
// clang-format off
const int kWidths[][TShowF::DataColumns] = {
    /* Fill    */ {0, 0, 100, 100, 120, 100, 120, 100, 120, 100, 120, 100, 120, 120, 120, 100, 120, 100, 400},
    /* All     */ {0, 0, 100, 100, 120, 100, 120, 100, 120, 100, 120, 100, 120, 120, 120, 120, 120, 100, 400},
    /* Care    */ {0, 0, 100, 100, 120, 100, 120, 100, 120, 100, 120, 100,   0,   0,   0,   0,   0,   0, 400},
    /* Medical */ {0, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 120, 120, 120, 100, 120, 100, 400},
    /* Gendo   */ {0, 0, 100, 100, 120, 100, 120,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 400},
    /* Genmen  */ {0, 0, 100, 100, 120,   0,   0, 100, 120,   0,   0,   0,   0,   0,   0,   0,   0,   0, 400},
    /* Keigen  */ {0, 0, 100, 100, 120,   0,   0,   0,   0, 100, 120, 100,   0,   0,   0,   0,   0,   0, 400},
    /* Kouki   */ {0, 0, 100, 100, 120,   0,   0,   0,   0,   0,   0,   0, 120, 120,   0,   0,   0,   0, 400},
    /* Syougai */ {0, 0, 100, 100, 120,   0,   0,   0,   0,   0,   0,   0,   0,   0, 120,   0,   0,   0, 400},
};
// clang-format on

const char* const kDataHeaders[TShowF::DataColumns] = {
    "No",     "名前",     "要介護度",       "介護保険番号", "有効期限",     "（介）限度額", "有効期限",
    "（介）減免　％", "有効期限", "社福軽減　％", "有効期限", "生活保護", "（高）医療保険", "（高）減額",
    "（障）医療費", "保管先", "返却日", "担当者", "備考"};

// The name grid's two columns, No and name; 40 + 100 fits inside its fixed width of 164.
constexpr int NameColumnWidths[] = {40, 100};
// Index of the last data column, the memo column (備考), which is drawn left-aligned.
constexpr int MemoColumn = 18;
// Both grids use this one fixed row height, so a row in one grid stands level with the same row in
// the other.
constexpr int RowHeight = 18;

// These are the four columns headed 有効期限 (WEL_END_DATE, X_K_D_E_DAY, X_K_G_E_DAY, X_K_F_E_DAY).
// Columns 12 to 14 also hold end dates but are not coloured.
bool IsOverviewExpiryColumn(int column) {
    return column == 4 || column == 6 || column == 8 || column == 10;
}

// A filter: its records and its title.
struct Filter {
    store::OverviewFilter records;
    const char* title;
};
// The position in this table is the number QueryOverview takes, so the order must stay 0 All, 1
// Gendo, 2 Genmen, 3 Keigen, 4 Kouki, 5 Syougai to match the QueryOverview… wrappers.
const Filter kFilters[] = {
    {store::OverviewFilter::All, "全データの表示"},
    {store::OverviewFilter::Gendo, "介護保険特定負担限度額認定書"},
    {store::OverviewFilter::Genmen, "介護保険利用者負担額減額・免除等認定書"},
    {store::OverviewFilter::Keigen, "社会福祉法人等利用者負担軽減確認証"},
    {store::OverviewFilter::Kouki, "後期高齢者医療限度額適用・標準負担額減額認定証"},
    {store::OverviewFilter::Syougai, "高齢重度障害者医療費受給者証"},
};

// Returns the field's string form, as the query gives it.
QString Text(const platform::db::Query& q, const char* column) {
    return q.fieldByName(column).asString();
}

// An integer column in decimal; NULL empty.
QString Number(const platform::db::Query& q, const char* column) {
    // A NULL field reads as an empty cell rather than "0".
    const platform::db::Field f = q.fieldByName(column);
    return f.isNull() ? QString() : QString::number(f.asInteger());
}

// The text of a code column by its list of names; NULL and codes without a name empty.
QString Named(const platform::db::Query& q, const char* column, std::initializer_list<const char*> names) {
    // A NULL field returns empty before the integer is read.
    const platform::db::Field f = q.fieldByName(column);
    if (f.isNull())
        return {};
    const int code = f.asInteger();
    // The code indexes the name list directly. For X_KAIGODO, code 0 gives the first name and code
    // 5 the sixth; -1 or 6 give an empty cell. For X_HOGO, code 0 maps to the empty first entry,
    // so only code 1 shows text.
    return code >= 0 && code < int(names.size()) ? QString::fromUtf8(names.begin()[code]) : QString();
}

QString StorageText(const platform::db::Query& q) {
    const platform::db::Field f = q.fieldByName("X_HOKAN");
    // NULL and 0 give the same text, 1 gives the other, and any other code gives an empty cell.
    if (f.isNull() || f.asInteger() == 0)
        return "家族保管";
    return f.asInteger() == 1 ? "施設保管" : QString();
}

void SetUpGrid(QTableWidget* grid, int columns) {
    grid->setColumnCount(columns);
    // The built-in headers are hidden because row 0 carries the header text, scrolls with the data
    // and is coloured by the DrawCell methods.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(RowHeight);
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setShowGrid(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Together with the item flags set in SetCell, this keeps cells read-only; corrections go
    // through the double-click instead.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    // setItem hands the new item to the grid, which owns and later deletes it.
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, column, item);
}

} // namespace

// IBSQL is bound to the data module's database and transaction. The form is built first, then its
// handlers are connected; FormCreate runs at once and FormShow runs on opening.
TShowF::TShowF(TDM1& dm, QWidget* owner) : QDialog(owner), IBSQL(&dm.IBDB1_Name, &dm.IBTr1), dm_(dm) {
    using platform::ui::placed;
    setObjectName("ShowF");
    setWindowTitle("保健管理");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(960, 720);
    resize(960, 720);
    IBSQL.setObjectName("IBSQL");

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(89);
    Label1 = placed(new QLabel("各種保険管理　一覧表示", Panel1), "Label1", 12, 6, 300, 26);
    QFont title = Label1->font();
    title.setBold(true);
    title.setPixelSize(18);
    Label1->setFont(title);
    Label_Hyouji = placed(new QLabel(Panel1), "Label_Hyouji", 12, 36, 320, 22);
    QFont bold = Label_Hyouji->font();
    bold.setBold(true);
    Label_Hyouji->setFont(bold);
    platform::ui::setTextColour(Label_Hyouji, QColor(0, 0, 128));
    Label5 = placed(new QLabel("ダブルクリックにて訂正出来ます", Panel1), "Label5", 12, 62, 300, 20);

    Panel2 = placed(new QGroupBox("表示項目選択", Panel1), "Panel2", 336, 2, 150, 84);
    R_Bton1 = placed(new QRadioButton("全データ", Panel2), "R_Bton1", 10, 18, 130, 20);
    R_Bton2 = placed(new QRadioButton("介護保険関連", Panel2), "R_Bton2", 10, 39, 130, 20);
    R_Bton3 = placed(new QRadioButton("医療保険関連", Panel2), "R_Bton3", 10, 60, 130, 20);
    Panel3 = placed(new QGroupBox("対象者のみ表示", Panel1), "Panel3", 494, 2, 250, 84);
    RX_Bton1 = placed(new QRadioButton("全データ", Panel3), "RX_Bton1", 10, 18, 110, 20);
    RX_BtnX = placed(new QRadioButton("(介)限度", Panel3), "RX_BtnX", 10, 39, 110, 20);
    RX_Bton2 = placed(new QRadioButton("(介)減免", Panel3), "RX_Bton2", 10, 60, 110, 20);
    RX_Bton3 = placed(new QRadioButton("(福)軽減", Panel3), "RX_Bton3", 128, 18, 110, 20);
    RX_Bton4 = placed(new QRadioButton("(高)減額", Panel3), "RX_Bton4", 128, 39, 110, 20);
    RX_Bton5 = placed(new QRadioButton("障害", Panel3), "RX_Bton5", 128, 60, 110, 20);
    Btn_Prn_All = platform::ui::pushButton(Panel1, "Btn_Prn_All", "全件印刷", 820, 8, 120, 34);
    Btn_Close = platform::ui::pushButton(Panel1, "Btn_Close", "閉じる", 820, 48, 120, 34);

    S_Grid_Name = new QTableWidget(this);
    S_Grid_Name->setObjectName("S_Grid_Name");
    S_Grid_Name->setFixedWidth(164);
    SetUpGrid(S_Grid_Name, 2);
    // It follows the data grid's scrolling; its own bars would only take room.
    S_Grid_Name->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    S_Grid_Name->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < 2; ++c)
        S_Grid_Name->setColumnWidth(c, NameColumnWidths[c]);
    S_Grid_Data = new QTableWidget(this);
    S_Grid_Data->setObjectName("S_Grid_Data");
    SetUpGrid(S_Grid_Data, DataColumns);
    Panel4 = new QFrame(this);
    Panel4->setObjectName("Panel4");
    Panel4->setFixedSize(163, 17);

    // Panel1 on top; the name grid left above Panel4, the data grid filling the rest.
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(S_Grid_Name);
    left->addWidget(Panel4);
    auto* grids = new QHBoxLayout;
    grids->setContentsMargins(0, 0, 0, 0);
    grids->setSpacing(0);
    grids->addLayout(left);
    grids->addWidget(S_Grid_Data, 1);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    whole->addWidget(Panel1);
    whole->addLayout(grids, 1);

    // The grids' painting asks these methods for each cell's look by row and column.
    platform::ui::setCellLook(S_Grid_Data, [this](int row, int column) { return S_Grid_DataDrawCell(row, column); });
    platform::ui::setCellLook(S_Grid_Name, [this](int row, int column) { return S_Grid_NameDrawCell(row, column); });

    using platform::ui::guarded;
    connect(Btn_Close, &QPushButton::clicked, this, guarded([this] { Btn_CloseClick(); }));
    connect(Btn_Prn_All, &QPushButton::clicked, this, guarded([this] { Btn_Prn_AllClick(); }));
    for (QRadioButton* r : {R_Bton1, R_Bton2, R_Bton3})
        connect(r, &QRadioButton::clicked, this, guarded([this] { R_Bton_Click(); }));
    for (QRadioButton* r : {RX_Bton1, RX_BtnX, RX_Bton2, RX_Bton3, RX_Bton4, RX_Bton5})
        connect(r, &QRadioButton::clicked, this, guarded([this] { RX_Bton_Click(); }));
    // currentCellChanged fires on clicks and on key moves alike, so both kinds of move keep the
    // grids on the same row.
    connect(S_Grid_Data, &QTableWidget::currentCellChanged, this, [this] { S_Grid_DataClick(); });
    connect(S_Grid_Name, &QTableWidget::currentCellChanged, this, [this] { S_Grid_NameClick(); });
    // Setting the other bar's value sends its valueChanged back here, but QScrollBar::setValue
    // sends nothing when the value is unchanged, so the echo stops after one round.
    connect(S_Grid_Data->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { S_Grid_DataTopLeftChanged(); });
    connect(S_Grid_Name->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { S_Grid_NameTopLeftChanged(); });
    connect(S_Grid_Data, &QTableWidget::cellDoubleClicked, this, guarded([this] { S_Grid_DataDblClick(); }));

    // FormCreate runs now, so the radio defaults are in place before the first FormShow.
    platform::ui::runGuarded([this] { FormCreate(); });

    platform::ui::loadOnOpen(this, [this] { FormShow(); });
}

void TShowF::FormCreate() {
    // These defaults match the all-records query that FormShow opens.
    R_Bton1->setChecked(true);
    RX_Bton1->setChecked(true);
}

void TShowF::FormShow() {
    // The query fills the grid itself, and the second fill reads the same records again. Each fill
    // applies the Fill column set last, so that set is the one left showing.
    SetColumnsAll();
    QueryOverviewAll();
    FillOverviewGrid();
}

// ---- filters ----------------------------------------------------------------------------------------

void TShowF::SetRowCount(int rows) {
    // Both grids get the same row count, which row-for-row syncing and the paired SetCell calls
    // rely on.
    S_Grid_Name->clearContents();
    S_Grid_Data->clearContents();
    S_Grid_Name->setRowCount(rows);
    S_Grid_Data->setRowCount(rows);
}

void TShowF::QueryOverview(int filter) {
    // The filter index must be 0 to 5; kFilters is indexed without a range check.
    const Filter& f = kFilters[filter];
    store::OpenOverview(IBSQL, f.records);
    // The rows come from the records read, not from a count taken apart: another workstation's
    // save between the two could cut a record off or leave a blank row.
    OverviewRowCount = IBSQL.recordCount() + 1;
    SetRowCount(OverviewRowCount);
    FillOverviewGrid();
    Label_Hyouji->setText(QString::fromUtf8(f.title));
}

void TShowF::QueryOverviewAll() {
    QueryOverview(0);
}
void TShowF::QueryOverviewGendo() {
    QueryOverview(1);
}
void TShowF::QueryOverviewGenmen() {
    QueryOverview(2);
}
void TShowF::QueryOverviewKeigen() {
    QueryOverview(3);
}
void TShowF::QueryOverviewKouki() {
    QueryOverview(4);
}
void TShowF::QueryOverviewSyougai() {
    QueryOverview(5);
}

void TShowF::ApplyOverviewFilter() {
    // QRadioButtons sharing a parent are auto-exclusive, so at most one entry in Panel3 matches.
    const struct {
        QRadioButton* button;
        void (TShowF::*query)();
        void (TShowF::*columns)();
    } filters[] = {
        {RX_Bton1, &TShowF::QueryOverviewAll, &TShowF::SetColumnsAll},
        {RX_BtnX, &TShowF::QueryOverviewGendo, &TShowF::SetColumnsGendo},
        {RX_Bton2, &TShowF::QueryOverviewGenmen, &TShowF::SetColumnsGenmen},
        {RX_Bton3, &TShowF::QueryOverviewKeigen, &TShowF::SetColumnsKeigen},
        {RX_Bton4, &TShowF::QueryOverviewKouki, &TShowF::SetColumnsKouki},
        {RX_Bton5, &TShowF::QueryOverviewSyougai, &TShowF::SetColumnsSyougai},
    };
    for (const auto& f : filters) {
        if (f.button->isChecked()) {
            (this->*f.query)();
            (this->*f.columns)();
        }
    }
    // Both grids go back to row 0, the header row. SetCurrentRow picks a visible column in each.
    SetCurrentRow(S_Grid_Data, 0);
    SetCurrentRow(S_Grid_Name, 0);
}

void TShowF::RX_Bton_Click() {
    ApplyOverviewFilter();
}

// ---- the grids ----------------------------------------------------------------------------------------

void TShowF::FillOverviewGrid() {
    // Applying the Fill set here is why callers that want another set must apply it after filling.
    SetColumns(ColumnSet::Fill);
    for (int c = 0; c < DataColumns; ++c)
        SetCell(S_Grid_Data, 0, c, QString::fromUtf8(kDataHeaders[c]));
    SetCell(S_Grid_Name, 0, 0, "No");
    SetCell(S_Grid_Name, 0, 1, "名前");
    // With no open query, only the header row is written.
    if (!IBSQL.isOpen())
        return;
    const auto& q = IBSQL;
    int row = 1;
    // The row bound stops the loop at the rows SetRowCount made. With 13 rows, records fill rows 1
    // to 12 and any further record is skipped.
    for (IBSQL.first(); !IBSQL.eof() && row < S_Grid_Data->rowCount(); IBSQL.next(), ++row) {
        // The entries must follow the order of kDataHeaders and of the kWidths columns, because
        // each one lands in the column of its position.
        const QString cells[DataColumns] = {
            Number(q, "X_NAME_CODE"),
            Text(q, "X_NAME_DATA"),
            Named(q, "X_KAIGODO", {"要介護５", "要介護４", "要介護３", "要介護２", "要介護１", "要支援"}),
            Text(q, "KAIGONO"),
            Text(q, "WEL_END_DATE"),
            Named(q, "X_K_DANKAI", {"第四段階", "第三段階", "第二段階", "第一段階"}),
            Text(q, "X_K_D_E_DAY"),
            Number(q, "X_K_G_WARIAI"),
            Text(q, "X_K_G_E_DAY"),
            Number(q, "X_K_F_WARIAI"),
            Text(q, "X_K_F_E_DAY"),
            Named(q, "X_HOGO", {"", "保護あり"}),
            Text(q, "X_IRYOU_E_DAY"),
            Text(q, "X_I_G_E_DAY"),
            Text(q, "X_S_E_DAY"),
            StorageText(q),
            Text(q, "X_HENKYAKU"),
            Text(q, "X_TANTO_NAME"),
            platform::ui::storedLinesToOneLine(Text(q, "X_MEMODATA")),
        };
        for (int c = 0; c < DataColumns; ++c)
            SetCell(S_Grid_Data, row, c, cells[c]);
        // The name grid repeats columns 0 and 1, which are hidden in every data column set.
        SetCell(S_Grid_Name, row, 0, cells[0]);
        SetCell(S_Grid_Name, row, 1, cells[1]);
    }
    // The query is left on its first record, where the full print starts.
    IBSQL.first();
}

void TShowF::SetColumns(ColumnSet set) {
    // The rows of kWidths are indexed by the enum's value, so their order must match the order of
    // ColumnSet.
    const int* widths = kWidths[static_cast<int>(set)];
    for (int c = 0; c < DataColumns; ++c) {
        S_Grid_Data->setColumnHidden(c, widths[c] == 0);
        // A hidden column keeps whatever width it had; only a shown column gets its width from the
        // table.
        if (widths[c] > 0)
            S_Grid_Data->setColumnWidth(c, widths[c]);
    }
    ShownColumns = set;
}

void TShowF::SetColumnsAll() {
    SetColumns(ColumnSet::All);
}
void TShowF::SetColumnsCare() {
    SetColumns(ColumnSet::Care);
}
void TShowF::SetColumnsMedical() {
    SetColumns(ColumnSet::Medical);
}
void TShowF::SetColumnsGendo() {
    SetColumns(ColumnSet::Gendo);
}
void TShowF::SetColumnsGenmen() {
    SetColumns(ColumnSet::Genmen);
}
void TShowF::SetColumnsKeigen() {
    SetColumns(ColumnSet::Keigen);
}
void TShowF::SetColumnsKouki() {
    SetColumns(ColumnSet::Kouki);
}
void TShowF::SetColumnsSyougai() {
    SetColumns(ColumnSet::Syougai);
}

// Only column visibility changes here; the records and the filter stay as they are.
void TShowF::R_Bton_Click() {
    if (R_Bton1->isChecked())
        SetColumnsAll();
    else if (R_Bton2->isChecked())
        SetColumnsCare();
    else if (R_Bton3->isChecked())
        SetColumnsMedical();
    S_Grid_Data->viewport()->update();
    // The view returns to the left edge, so the first shown column of the new set is in view.
    S_Grid_Data->horizontalScrollBar()->setValue(0);
}

platform::ui::CellLook TShowF::S_Grid_DataDrawCell(int row, int column) const {
    platform::ui::CellLook look;
    // The memo column is left-aligned on every row, header included; other cells keep CellLook's
    // defaults.
    if (column == MemoColumn)
        look.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (row == 0) {
        look.background = platform::ui::colors::SkyBlue;
        look.text = platform::ui::colors::Black;
        return look;
    }
    // Only the four expiry columns are coloured; every other data cell gets the plain look.
    if (!IsOverviewExpiryColumn(column))
        return look;
    const QTableWidgetItem* item = S_Grid_Data->item(row, column);
    // An empty cell counts as due and shows nothing; a later date is black in the regular weight.
    const store::ExpiryNearness nearness = ExpiryNearnessToday(item ? item->text() : QString());
    look.text = NearnessColour(nearness).value_or(platform::ui::colors::Black);
    look.bold = NearnessBold(nearness);
    return look;
}

platform::ui::CellLook TShowF::S_Grid_NameDrawCell(int row, int) const {
    platform::ui::CellLook look;
    // The name grid marks only the header row; its data rows keep the default look.
    if (row == 0) {
        look.background = platform::ui::colors::SkyBlue;
        look.text = platform::ui::colors::Black;
    }
    return look;
}

void TShowF::SetCurrentRow(QTableWidget* grid, int row) {
    // A row outside the grid is ignored, such as -1 when the other grid has no current cell.
    if (row < 0 || row >= grid->rowCount())
        return;
    int column = grid->currentColumn();
    // If the current column is hidden or unset, the first shown column is chosen instead. Data
    // columns 0 and 1 are always hidden, so this gives column 2, or column 12 under the Medical
    // set. If every column is hidden, the last column is used.
    if (column < 0 || grid->isColumnHidden(column)) {
        column = 0;
        while (column < grid->columnCount() - 1 && grid->isColumnHidden(column))
            ++column;
    }
    grid->setCurrentCell(row, column);
}

// The grid clicked (or moved by keys) takes the other one to its row.
void TShowF::S_Grid_DataClick() {
    // Moving the other grid fires its currentCellChanged, which would call back here; syncing_
    // stops that echo.
    if (syncing_)
        return;
    syncing_ = true;
    SetCurrentRow(S_Grid_Name, S_Grid_Data->currentRow());
    syncing_ = false;
}

void TShowF::S_Grid_NameClick() {
    if (syncing_)
        return;
    syncing_ = true;
    SetCurrentRow(S_Grid_Data, S_Grid_Name->currentRow());
    syncing_ = false;
}

// Mirrors the data grid's vertical position onto the name grid. The shared row height keeps the
// two grids row-aligned.
void TShowF::S_Grid_DataTopLeftChanged() {
    S_Grid_Name->verticalScrollBar()->setValue(S_Grid_Data->verticalScrollBar()->value());
}

void TShowF::S_Grid_NameTopLeftChanged() {
    S_Grid_Data->verticalScrollBar()->setValue(S_Grid_Name->verticalScrollBar()->value());
}

void TShowF::S_Grid_DataDblClick() {
    const int row = S_Grid_Data->currentRow();
    // Column 0 holds the resident's code as decimal text. NULL codes are empty, so toInt reports
    // failure.
    const QTableWidgetItem* item = row > 0 ? S_Grid_Data->item(row, 0) : nullptr;
    bool number = false;
    const int code = item ? item->text().toInt(&number) : 0;
    // The header row and an empty grid name no resident.
    if (!number || code <= 0)
        return;
    // CurrentNameCode is set before TInputF is created.
    CurrentNameCode = code;
    // A form that could not read has changed nothing: the rows shown stay.
    if (platform::ui::showModal(new TInputF(dm_, this), this, platform::ui::Placement::ScreenCentre) ==
        platform::ui::NotOpened)
        return;
    // The records again, shown in the columns the user had.
    const ColumnSet shown = ShownColumns;
    ApplyOverviewFilter();
    SetColumns(shown);
}

void TShowF::Btn_Prn_AllClick() {
    // The print form that lives for the run is used when it exists. Otherwise a temporary one is
    // made here and destroyed when this method returns.
    std::unique_ptr<TPrint_F> own;
    TPrint_F* host = PrintF;
    if (!host) {
        own = std::make_unique<TPrint_F>(dm_, this);
        host = own.get();
    }
    // PreviewAll receives the overview's own query, so the print covers exactly the records of the
    // active filter.
    host->PreviewAll(IBSQL, this);
}

void TShowF::Btn_CloseClick() {
    close();
}

} // namespace quenbar
