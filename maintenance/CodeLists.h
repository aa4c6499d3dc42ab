// What the master and phrase maintenance screens share: their item buttons, the grid of one code
// table's list and the check of a text against its column. The statements are in store/CodeTables.
#pragma once
#include "store/CodeTables.h"

#include <QString>
#include <array>

namespace platform::db {
class Query;
}
namespace platform::ui {
class DataGrid;
class SpeedButton;
} // namespace platform::ui

class QWidget;

namespace dravol {

// One item button's table: code column first, text column second (CASEBETU: kind third).
struct CodeTable {
    const char* caption = nullptr; // nullptr: the button is not used
    const char* table = nullptr;
    const char* codeColumn = nullptr;
    int kind = store::NoKind; // CASEBETU's CASE_RISK (1 care-record items, 0 risk items)
};

using CodeTableSet = std::array<CodeTable, 10>;

// S_Bton1 .. S_Bton10 in one column, and the hidden S_BtonXX, all in exclusive group 1.
struct ItemButtons {
    std::array<platform::ui::SpeedButton*, 10> buttons{};
    platform::ui::SpeedButton* none = nullptr; // S_BtonXX

    void create(QWidget* parent, int x, int y, int w, int h);
    // Releases the pressed button; every button loses its caption and is disabled.
    void clear();
    // The category's captions; a button without a table stays disabled.
    void show(const CodeTableSet& tables);
};

// Opens the table's list (filtered by kind for CASEBETU) in q and shows it in the grid: the code
// column hidden, the text 190 pixels, no title row. Returns the names of the first two columns.
store::CodeColumns OpenCodeList(platform::db::Query& q, platform::ui::DataGrid* grid, const CodeTable& t);
// The grid's state when no table is shown: the list closed, its first column 190 pixels wide.
void CloseCodeList(platform::db::Query& q, platform::ui::DataGrid* grid);

// False, after telling the user the field and its limit, when text is longer than the table's text
// column (the shared check of store/TextLimits, on q's database).
bool TextFitsColumn(platform::db::Query& q, const QString& field, const QString& table, const QString& column,
                    const QString& text);

} // namespace dravol
