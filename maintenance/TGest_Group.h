// Grouping residents: each shown resident's group is chosen from the group names and written at once.
#pragma once
#include "platform/db/Query.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace dravol {

class TDM1;

class TGest_Group : public QDialog {
    Q_OBJECT
public:
    TGest_Group(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label_1;
    QPushButton* Btn_Return;
    QTableWidget* SGrid1; // the header is its fixed row; grid row r is table row r - 1
    QLabel* Label_NO;
    QLineEdit* Edit_Name;
    QComboBox* ComboBox1;

    platform::db::Query IBSQL;

    // One entry per grid row, entry 0 for the header row.
    struct RowData {
        int row = 0;
        int nameCode = 0;
        int groupNo = -1; // -1: the resident's GROUP_NO names no group
    };
    int ActiveCount = 0;
    std::vector<RowData> GridRowData;
    int SaveNameCode = 0;
    int SaveGroupNo = 0;

    void FormShow();
    void SGrid1SelectCell(int row); // grid row, 1 = the first resident
    void ComboBox1Change(int index);
    void Btn_ReturnClick();

    int SelectedRow() const; // the selected grid row, 0 when none

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadGroupNames();
    void CountActiveResidents();
    void FillGroupGrid();
    void SaveResidentGroup();
    TDM1& dm_;
};

} // namespace dravol
