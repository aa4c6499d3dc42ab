/*
 * Shows a query as a read-only table: DataGridModel maps the query's rows and the declared or
 * automatic columns to cells, and DataGrid draws them and keeps the selected row and the query's
 * current row in step. The model reads the whole result when the query opens, inserts and removes
 * rows in step with the query's open, close and scroll notices, and caches each cell's text until
 * columns, look-ups or rows change. Cell colours and weight come from caller rules that are read
 * at each paint. Notices that arrive while a cell is being read are deferred to a queued call
 * through reading_, so the model never resets in the middle of a view's read.
 */
#include "platform/ui/DataGrid.h"

#include "platform/db/Query.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Messages.h"

#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace platform::ui {

namespace {

// Paints a cell's own brush over the selection, as the flag colours must win over the selected line.
class FlagColorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index); // reads the cell's background into opt.backgroundBrush
        const QVariant foreground = index.data(Qt::ForegroundRole);
        // A cell with a brush of its own loses the selected state, so the style paints that brush
        // instead of the selection colour.
        if (opt.backgroundBrush.style() != Qt::NoBrush)
            opt.state &= ~QStyle::State_Selected;
        // The text colour also goes into HighlightedText, so it holds on the selected line.
        if (foreground.isValid()) {
            const QColor text = foreground.value<QColor>();
            opt.palette.setColor(QPalette::Text, text);
            opt.palette.setColor(QPalette::HighlightedText, text);
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }
};

// Rows whose texts widen the columns: all of them up to kFitRows, else kFitRows spread evenly from
// the first to the last. Measuring every cell of a list of thousands costs more than reading it,
// and the texts that set a column's width (dates, names, codes) recur all over a long list.
constexpr int kFitRows = 300;

// For example, rows 0 to 999 give 1000 rows and 300 samples: sample 1 is row 3 and sample 299 is
// row 999. The product is taken in 64 bits; a single row takes the first branch, so taken - 1 is
// never zero in the division.
std::vector<int> fitSample(int first, int last) {
    std::vector<int> rows;
    const int count = last - first + 1;
    if (count <= 0)
        return rows;
    const int taken = std::min(count, kFitRows);
    rows.reserve(taken);
    for (int i = 0; i < taken; ++i)
        rows.push_back(taken == count ? first + i
                                      : first + static_cast<int>(static_cast<qint64>(i) * (count - 1) /
                                                                 (taken - 1)));
    return rows;
}

// Counts the reads of a view in progress for as long as it lives.
class GridReadDepth {
public:
    // The count goes down again in the destructor, even when the read throws.
    explicit GridReadDepth(int& depth) : depth_(depth) { ++depth_; }
    ~GridReadDepth() { --depth_; }
    GridReadDepth(const GridReadDepth&) = delete;
    GridReadDepth& operator=(const GridReadDepth&) = delete;

private:
    int& depth_;
};

} // namespace

// ---------------------------------------------------------------------------------------------------

DataGridModel::DataGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The model is emptied before the watch moves to the new query. A closed query with automatic
// columns resolves to no columns, so the previous query's columns do not remain.
void DataGridModel::setQuery(db::Query* query) {
    beginResetModel();
    query_ = query;
    rows_ = 0;
    cellTexts_.clear();
    toldReadError_ = false;
    endResetModel();
    watch_.watch(query, this,
                 {[this] { queryOpened(); }, [this] { queryClosed(); }, [this] { queryScrolled(); }});
    if (query && query->isOpen())
        queryOpened();
    else if (declared_.empty())
        resolveFields();
}

db::Query* DataGridModel::query() const {
    return query_.data();
}

// Each look-up list's change repaints every cell; the connections of the previous columns are
// dropped first, so an old list no longer repaints.
void DataGridModel::setColumns(std::vector<DataColumn> columns) {
    declared_ = std::move(columns);
    for (const auto& c : lookupConnections_)
        disconnect(c);
    lookupConnections_.clear();
    for (const DataColumn& column : declared_) {
        if (column.lookup)
            lookupConnections_.push_back(
                connect(column.lookup, &DataLookupList::changed, this, &DataGridModel::repaintAll));
    }
    resolveFields();
}

const std::vector<DataColumn>& DataGridModel::columns() const {
    return columns_;
}

bool DataGridModel::automaticColumns() const {
    return declared_.empty();
}

// Blob columns are left out of width fitting; a closed query or a missing field counts as not a
// blob.
bool DataGridModel::blobColumn(int column) const {
    if (column < 0 || column >= static_cast<int>(fieldIndex_.size()) || fieldIndex_[column] < 0 || !query_ ||
        !query_->isOpen())
        return false;
    const db::FieldType type = query_->field(fieldIndex_[column]).type();
    return type == db::FieldType::TextBlob || type == db::FieldType::ByteBlob;
}

// Automatic columns are the open query's fields, in order, titled by their names; declared columns
// are copied as given. The view hears of it through columnsReset and lays its columns out again.
void DataGridModel::resolveFields() {
    beginResetModel();
    if (declared_.empty()) {
        columns_.clear();
        if (query_ && query_->isOpen()) {
            for (const QString& name : query_->fieldNames())
                columns_.push_back(DataColumn{.field = name, .title = name});
        }
    } else {
        columns_ = declared_;
    }
    updateFieldIndexes();
    endResetModel();
    emit columnsReset();
}

// Field indexes follow the columns' positions, so the text cache, keyed by position, is emptied
// with them; a closed query or an unknown field gives -1.
void DataGridModel::updateFieldIndexes() {
    cellTexts_.clear();
    fieldIndex_.clear();
    const bool open = query_ && query_->isOpen();
    for (const DataColumn& column : columns_)
        fieldIndex_.push_back(open ? query_->fieldIndex(column.field) : -1);
}

void DataGridModel::setColumnTitle(int column, const QString& title) {
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return;
    columns_[column].title = title;
    // The title also goes into the declared columns, so a later resolveFields keeps it.
    if (column < static_cast<int>(declared_.size()))
        declared_[column].title = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void DataGridModel::setCellBackground(DataCellColor color) {
    background_ = std::move(color);
    repaintAll();
}

void DataGridModel::setCellForeground(DataCellColor color) {
    foreground_ = std::move(color);
    repaintAll();
}

void DataGridModel::setCellBold(DataCellFlag bold) {
    bold_ = std::move(bold);
    repaintAll();
}

bool DataGridModel::cellBold(int row0, int column) const {
    if (!bold_)
        return false;
    const GridReadDepth reading(reading_);
    return readForView([&] { return bold_(row0, column); }, false, &toldReadError_);
}

void DataGridModel::repaintAll() {
    // Besides the deferral, the cache is emptied so each cell is read anew, and the whole table is
    // reported changed.
    if (reading_ > 0) { // a look-up list closed by a connection lost under the read
        syncLater();
        return;
    }
    cellTexts_.clear(); // a look-up list or the rows' state may have changed
    if (rows_ > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(rows_ - 1, static_cast<int>(columns_.size()) - 1));
}

void DataGridModel::queryOpened() {
    // A notice within a cell read is only queued, since changing the rows then would change the
    // model under the view's read.
    if (reading_ > 0) {
        syncLater();
        return;
    }
    // The whole result is read at once: the lists are a resident's records or a few days of them.
    query_->fetchAll();
    // Rows shown already (also by an opening announced within that read) are shown anew, once.
    if (rows_ > 0)
        queryClosed();
    toldReadError_ = false;
    if (declared_.empty())
        resolveFields();
    else
        updateFieldIndexes();
    // For example, a result of 40 rows inserts rows 0 to 39, and the view then fits the columns to
    // them and selects the current row.
    const int count = query_->recordCount();
    if (count > 0) {
        beginInsertRows({}, 0, count - 1);
        rows_ = count;
        endInsertRows();
    }
}

void DataGridModel::queryClosed() {
    // Removing every row also allows a new read error to be told once more.
    if (reading_ > 0) {
        syncLater();
        return;
    }
    cellTexts_.clear();
    toldReadError_ = false;
    if (rows_ > 0) {
        beginRemoveRows({}, 0, rows_ - 1);
        rows_ = 0;
        endRemoveRows();
    }
}

void DataGridModel::queryScrolled() {
    if (reading_ > 0) {
        syncLater();
        return;
    }
    // Rows fetched by moving the query after it opened join the end of the list.
    const int count = dataRowCount(query_.data());
    // Only rows past the ones already shown are inserted; a move within them changes nothing here.
    if (count > rows_) {
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    }
}

// At most one sync is queued however many notices arrive; when it runs, it follows the query's
// state at that moment, open or closed.
void DataGridModel::syncLater() {
    if (syncQueued_)
        return;
    syncQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            syncQueued_ = false;
            if (!query_ || !query_->isOpen()) {
                queryClosed();
                return;
            }
            try {
                queryOpened();
            } catch (const std::exception&) {
                reportViewReadError(std::current_exception(), &toldReadError_);
            }
        },
        Qt::QueuedConnection);
}

int DataGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString DataGridModel::cellText(int row0, int column) const {
    // Rows the view still shows of a query closed under a read are empty until the view hears of it.
    if (row0 < 0 || row0 >= rows_ || row0 >= dataRowCount(query_.data()) || column < 0 ||
        column >= static_cast<int>(columns_.size()))
        return {};
    // For example, with 3 columns row 5, column 2 is cache key 17; 64 bits keep the key from
    // overflowing on long lists.
    const qint64 at = static_cast<qint64>(row0) * static_cast<qint64>(columns_.size()) + column;
    if (auto cached = cellTexts_.constFind(at); cached != cellTexts_.constEnd())
        return *cached;
    const GridReadDepth reading(reading_);
    const DataColumn& c = columns_[column];
    const int field = fieldIndex_[column];
    // A text that cannot be read stays empty: it is not read again at every repaint.
    const QString text = readForView(
        [&] {
            return storedLinesToOneLine(c.lookup ? c.lookup->text(dataCellValue(query_.data(), row0, field))
                                                 : dataCellText(query_.data(), row0, field));
        },
        QString(), &toldReadError_);
    // A failed read is cached too, as an empty text.
    cellTexts_.insert(at, text);
    return text;
}

// A rule that throws gives no colour, and the cell keeps its default.
std::optional<QColor> DataGridModel::color(const DataCellColor& fn, int row0, int column) const {
    if (!fn)
        return std::nullopt;
    // Painting cannot stop for a colour rule: a cell whose rule fails keeps its default colour.
    const GridReadDepth reading(reading_);
    return readForView([&] { return fn(row0, column); }, std::optional<QColor>(), &toldReadError_);
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const {
    // Rows the view still holds past the query's current row count read as empty.
    if (!index.isValid() || index.row() >= rows_ || index.row() >= dataRowCount(query_.data()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return columns_[index.column()].alignment.toInt();
    case Qt::BackgroundRole:
        if (auto c = color(background_, index.row(), index.column()))
            return *c;
        return {};
    case Qt::ForegroundRole:
        if (auto c = color(foreground_, index.row(), index.column()))
            return *c;
        return {};
    case Qt::FontRole:
        if (cellBold(index.row(), index.column())) {
            QFont bold; // only the weight: the rest comes from the grid's font
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

// Vertical headers and sections out of range fall back to the base class.
QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[section].title;
    if (role == Qt::TextAlignmentRole)
        return columns_[section].titleAlignment.toInt();
    return {};
}

// ---------------------------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new DataGridModel(this)) {
    // One whole row is selected at a time and nothing is editable; the row height is fixed by the
    // font, with 6 pixels of room.
    setModel(model_);
    setItemDelegate(new FlagColorDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);

    connect(model_, &DataGridModel::columnsReset, this, &DataGrid::applyColumns);
    // After rows join, the selection is moved to the query's current row.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::selectCurrentRow);
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // A fill starts from the declared widths; rows joining the end only widen.
        fitColumnsToContent(first, last, first > 0);
    });
    // A selection made by the user moves the query through currentRowChanged.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::currentRowChanged);
}

void DataGrid::setQuery(db::Query* query) {
    // Only the previous query's afterScroll is disconnected, so a query set again is not connected
    // twice.
    if (auto* old = model_->query())
        disconnect(old, &db::Query::afterScroll, this, &DataGrid::selectCurrentRow);
    model_->setQuery(query);
    if (query)
        connect(query, &db::Query::afterScroll, this, &DataGrid::selectCurrentRow);
    selectCurrentRow();
}

db::Query* DataGrid::query() const {
    return model_->query();
}

void DataGrid::setColumns(std::vector<DataColumn> columns) {
    model_->setColumns(std::move(columns));
}

const std::vector<DataColumn>& DataGrid::columns() const {
    return model_->columns();
}

void DataGrid::setColumnTitle(int column, const QString& title) {
    model_->setColumnTitle(column, title);
    fitColumnsToContent(0, model_->rowCount() - 1, false); // the column takes its new title's width
}

QString DataGrid::columnTitle(int column) const {
    return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString DataGrid::cellText(int row0, int column) const {
    return model_->cellText(row0, column);
}

int DataGrid::rowCount() const {
    return model_->rowCount();
}

void DataGrid::setCellBackground(DataCellColor color) {
    model_->setCellBackground(std::move(color));
}

void DataGrid::setCellForeground(DataCellColor color) {
    model_->setCellForeground(std::move(color));
}

void DataGrid::setCellBold(DataCellFlag bold) {
    model_->setCellBold(std::move(bold));
}

// Read through data(), so the colour rule is read with the model's error handling.
std::optional<QColor> DataGrid::cellForeground(int row0, int column) const {
    const QVariant v = model_->data(model_->index(row0, column), Qt::ForegroundRole);
    return v.isValid() ? std::optional<QColor>(v.value<QColor>()) : std::nullopt;
}

bool DataGrid::cellBold(int row0, int column) const {
    // The font role is valid only for a bold cell.
    return model_->data(model_->index(row0, column), Qt::FontRole).isValid();
}

void DataGrid::setSelectionColors(const QColor& background, const QColor& text) {
    QPalette p = palette();
    // Both groups are set, so the selected line keeps its colours when the grid loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, background);
        p.setColor(group, QPalette::HighlightedText, text);
    }
    setPalette(p);
}

void DataGrid::refresh() {
    model_->repaintAll();
    viewport()->update();
}

// With declared columns, a width of 0 or less hides the column and a positive width is the
// starting width; automatic columns are all shown.
void DataGrid::applyColumns() {
    const auto& cols = model_->columns();
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        const bool automatic = model_->automaticColumns();
        setColumnHidden(i, !automatic && cols[i].width <= 0);
        if (!automatic && cols[i].width > 0)
            setColumnWidth(i, cols[i].width);
    }
    fitColumnsToContent(0, model_->rowCount() - 1, false);
    selectCurrentRow();
}

// Automatic columns are left at the view's widths. A width is the widest of the declared width and
// the sampled texts or title plus the margin: for example, a 40-pixel title and an 85-pixel widest
// cell make 97, while a declared 120 stays 120. With widenOnly, a column never gets narrower.
void DataGrid::fitColumnsToContent(int first, int last, bool widenOnly) {
    if (model_->automaticColumns())
        return;
    const auto& cols = model_->columns();
    const QFontMetrics cells = fontMetrics();
    const QFontMetrics titles = horizontalHeader()->fontMetrics();
    constexpr int Margin = 12; // the cell's and the title's padding, with room for the grid line
    const std::vector<int> rows = fitSample(first, last);
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        if (isColumnHidden(i) || model_->blobColumn(i))
            continue;
        int needed = titles.horizontalAdvance(cols[i].title);
        for (int r : rows)
            needed = std::max(needed, cells.horizontalAdvance(model_->cellText(r, i)));
        int width = std::max(cols[i].width, needed + Margin);
        if (widenOnly)
            width = std::max(width, columnWidth(i));
        if (columnWidth(i) != width)
            setColumnWidth(i, width);
    }
}

void DataGrid::selectCurrentRow() {
    // syncing_ keeps the selection change made here from moving the query back through
    // currentRowChanged.
    if (syncing_)
        return;
    const int row = dataCurrentRow(model_->query());
    if (row < 0 || row >= model_->rowCount())
        return;
    syncing_ = true;
    // The current column is kept and moved right past hidden columns; the last column is taken
    // even when it is hidden.
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < model_->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex target = model_->index(row, column);
    if (target.isValid()) {
        selectionModel()->setCurrentIndex(target,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(target);
    }
    syncing_ = false;
}

// Moves the query to the row the user selected; the query counts rows from 1.
void DataGrid::currentRowChanged(const QModelIndex& current, const QModelIndex&) {
    db::Query* q = model_->query();
    if (syncing_ || !current.isValid() || !q || !q->isOpen())
        return;
    if (current.row() == dataCurrentRow(q))
        return;
    syncing_ = true;
    try {
        q->moveTo(current.row() + 1);
    } catch (const std::exception& e) {
        syncing_ = false;
        showException(e);
        selectCurrentRow();
        return;
    }
    syncing_ = false;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // Only the left button reports the double-click; the base handling runs first.
    if (event->button() == Qt::LeftButton)
        emit recordDoubleClicked();
}

} // namespace platform::ui
