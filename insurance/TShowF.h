// The certificate overview: the registered certificates of the shown residents in two grids that
// scroll and select together (names left, data right), six filters, three column sets, the expiry
// colours, the correction by a double-click and the full print.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/CellLook.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace quenbar {

class TDM1;

class TShowF : public QDialog {
    Q_OBJECT
public:
    explicit TShowF(TDM1& dm, QWidget* owner = nullptr);

    // The widths of the data grid's columns: the set that filling the grid gives, and the sets of
    // the column-set and filter radio buttons.
    enum class ColumnSet { Fill, All, Care, Medical, Gendo, Genmen, Keigen, Kouki, Syougai };
    static constexpr int DataColumns = 19;

    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label_Hyouji; // the active filter's title
    QLabel* Label5;
    QPushButton* Btn_Close;
    QPushButton* Btn_Prn_All;
    QGroupBox* Panel2;
    QRadioButton* R_Bton1;
    QRadioButton* R_Bton2;
    QRadioButton* R_Bton3;
    QGroupBox* Panel3;
    QRadioButton* RX_Bton1;
    QRadioButton* RX_BtnX;
    QRadioButton* RX_Bton2;
    QRadioButton* RX_Bton3;
    QRadioButton* RX_Bton4;
    QRadioButton* RX_Bton5;
    QTableWidget* S_Grid_Name;
    QTableWidget* S_Grid_Data;
    QFrame* Panel4;

    // The active filter's records; the data of the full print.
    platform::db::Query IBSQL;
    int OverviewRowCount = 0; // records + the header row

    void FormCreate();
    void FormShow();
    void R_Bton_Click();
    void RX_Bton_Click();
    void S_Grid_DataClick();
    void S_Grid_NameClick();
    void S_Grid_DataTopLeftChanged();
    void S_Grid_NameTopLeftChanged();
    void S_Grid_DataDblClick();
    void Btn_Prn_AllClick();
    void Btn_CloseClick();

    // How a cell is drawn (row 0 is the header row).
    platform::ui::CellLook S_Grid_DataDrawCell(int row, int column) const;
    platform::ui::CellLook S_Grid_NameDrawCell(int row, int column) const;

    // The column set shown now.
    ColumnSet shownColumns() const { return ShownColumns; }

private:
    void FillOverviewGrid();
    void ApplyOverviewFilter();
    void QueryOverview(int filter); // by position: 全データ, 限度, 減免, 軽減, 減額, 障害
    void QueryOverviewAll();
    void QueryOverviewGendo();
    void QueryOverviewGenmen();
    void QueryOverviewKeigen();
    void QueryOverviewKouki();
    void QueryOverviewSyougai();
    void SetColumnsAll();
    void SetColumnsCare();
    void SetColumnsMedical();
    void SetColumnsGendo();
    void SetColumnsGenmen();
    void SetColumnsKeigen();
    void SetColumnsKouki();
    void SetColumnsSyougai();
    void SetColumns(ColumnSet set);
    void SetRowCount(int rows);
    void SetCurrentRow(QTableWidget* grid, int row);

    TDM1& dm_;
    ColumnSet ShownColumns = ColumnSet::Fill;
    bool syncing_ = false; // one grid follows the other
};

} // namespace quenbar
