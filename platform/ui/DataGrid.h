// Read-only grid over a dataset: one line per buffered row, declared columns, the selected line is the
// query's current row (both ways), cell colours from callbacks that read the rows' flag columns.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTableView>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/DataLink.h"

namespace platform::db {
class Query;
}

namespace platform::ui {

struct DataColumn {
    QString field; // the query's field, case-insensitive; a missing field shows empty cells
    QString title;
    int width = 64; // pixels; 0 hides the column
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A look-up column: the field holds a key, the cell shows the list's text for it (name_x).
    const DataLookupList* lookup = nullptr;
};

// Colour of one cell (row0 is the buffered row, column the grid's column); nullopt keeps the default.
using DataCellColor = std::function<std::optional<QColor>(int row0, int column)>;
// True for a cell drawn in bold.
using DataCellFlag = std::function<bool(int row0, int column)>;

class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataGridModel(QObject* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const;
    void setColumns(std::vector<DataColumn> columns);
    const std::vector<DataColumn>& columns() const;
    void setColumnTitle(int column, const QString& title);
    void setCellBackground(DataCellColor color);
    void setCellForeground(DataCellColor color);
    void setCellBold(DataCellFlag bold);
    bool cellBold(int row0, int column) const;

    // The text shown in a cell: the field's text on one line (line breaks of text blobs become blanks).
    QString cellText(int row0, int column) const;
    // Columns taken from the query's fields when none are declared.
    bool automaticColumns() const;
    // A column over a blob: its texts are long and read from the engine one by one.
    bool blobColumn(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void repaintAll(); // after a colour rule or a look-up list changed

signals:
    void columnsReset(); // the column set changed: the view re-applies widths

private:
    void queryOpened();
    void queryClosed();
    void queryScrolled();
    // The query opened, closed or grew while a cell was read (a lost connection closes it under the
    // read): the view hears of it from the event loop, after the paint that read the cell.
    void syncLater();
    void resolveFields();
    void updateFieldIndexes(); // the query's index of each column's field, -1 while it is closed
    std::optional<QColor> color(const DataCellColor& fn, int row0, int column) const;

    QPointer<db::Query> query_;
    std::vector<DataColumn> declared_;
    std::vector<DataColumn> columns_; // declared_, or the query's fields
    std::vector<int> fieldIndex_;     // per column, -1 when the query lacks the field
    // The text of each cell once read: a text blob is read from the engine only once per cell, not
    // on every repaint (on a server each read is several round trips). Keyed row * columns + column;
    // only the cells shown or measured, so a long list costs nothing for the rows never seen.
    mutable QHash<qint64, QString> cellTexts_;
    int rows_ = 0; // rows the view knows of
    mutable int reading_ = 0; // a cell is being read for the view
    bool syncQueued_ = false;
    mutable bool toldReadError_ = false; // a failed read was reported since the rows were read
    DataCellColor background_;
    DataCellColor foreground_;
    DataCellFlag bold_;
    DatasetWatch watch_;
    std::vector<QMetaObject::Connection> lookupConnections_;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Rows are fetched whole when the query opens (and when an open query is given).
    void setQuery(db::Query* query);
    db::Query* query() const;
    void setColumns(std::vector<DataColumn> columns);
    const std::vector<DataColumn>& columns() const;
    void setColumnTitle(int column, const QString& title); // titles given at run time
    QString columnTitle(int column) const;
    QString cellText(int row0, int column) const;
    int rowCount() const;

    // Declared widths are the least a column gets: a visible column other than a blob's widens to
    // its title and texts in the grid's font (the declared pixels were for another font), once per
    // fill, from every row of a list of a few hundred and from rows spread over a longer one.

    // Flag colours override the selection colours for the cells they colour.
    void setCellBackground(DataCellColor color);
    void setCellForeground(DataCellColor color);
    void setCellBold(DataCellFlag bold);
    // What the rules give a cell (row0 of the buffered rows): its text colour, nullopt for the
    // default, and whether it is bold.
    std::optional<QColor> cellForeground(int row0, int column) const;
    bool cellBold(int row0, int column) const;
    void setSelectionColors(const QColor& background, const QColor& text);
    void refresh(); // repaint every cell (the colour rules read other state)

signals:
    // A double-click anywhere in the cells' area, after a click on a line made its row current.
    // Handlers read the query's current row (an empty list has none).
    void recordDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void applyColumns();
    // Fits the columns to the title and the rows first..last; widenOnly keeps wider columns.
    void fitColumnsToContent(int first, int last, bool widenOnly);
    void selectCurrentRow();
    void currentRowChanged(const QModelIndex& current, const QModelIndex& previous);

    DataGridModel* model_;
    bool syncing_ = false;
};

} // namespace platform::ui
