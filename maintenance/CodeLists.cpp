/*
 * Lays out the item-button column and opens or closes one code table's list in a query and its
 * grid, with no title row or row headers.
 */
#include "maintenance/CodeLists.h"

#include "platform/db/Query.h"
#include "store/Files.h"
#include "forms/TypedTexts.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SpeedButton.h"

#include <QHeaderView>

namespace dravol {

// The buttons are stacked 2 pixels apart: with h = 30, S_Bton3 sits at y + 64, and the hidden
// S_BtonXX sits at y + 320, below the tenth.
void ItemButtons::create(QWidget* parent, int x, int y, int w, int h) {
    for (int i = 0; i < 10; ++i) {
        auto* b = new platform::ui::SpeedButton(parent);
        b->setObjectName(QString("S_Bton%1").arg(i + 1));
        b->setGeometry(x, y + i * (h + 2), w, h);
        b->setGroupIndex(1);
        buttons[i] = b;
    }
    none = new platform::ui::SpeedButton(parent);
    none->setObjectName("S_BtonXX");
    none->setGeometry(x, y + 10 * (h + 2), w, h);
    none->setGroupIndex(1);
    none->hide();
}

void ItemButtons::clear() {
    // S_BtonXX is shown while it is pressed down and hidden again after every item button has been
    // emptied.
    none->setVisible(true);
    none->setDownState(true); // releases whichever item button is down
    for (platform::ui::SpeedButton* b : buttons) {
        b->setText(QString());
        b->setEnabled(false);
    }
    none->setVisible(false);
}

void ItemButtons::show(const CodeTableSet& tables) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A null caption marks an unused slot. The set's ten entries match the ten buttons one to
        // one.
        const bool used = tables[i].caption != nullptr;
        buttons[i]->setText(used ? QString::fromUtf8(tables[i].caption) : QString());
        buttons[i]->setEnabled(used);
    }
}

store::CodeColumns OpenCodeList(platform::db::Query& q, platform::ui::DataGrid* grid, const CodeTable& t) {
    const QStringList fields = store::OpenCodeList(q, QString::fromLatin1(t.table), t.kind);
    // value() gives an empty name when the list returns fewer than two columns.
    store::CodeColumns columns{fields.value(0), fields.value(1)};
    // The code column's width of 0 hides it; any further columns are hidden the same way.
    std::vector<platform::ui::DataColumn> shown{{columns.code, QString(), 0}, {columns.text, QString(), 190}};
    for (int i = 2; i < fields.size(); ++i)
        shown.push_back({fields[i], QString(), 0}); // CASEBETU's kind
    grid->setColumns(shown);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    return columns;
}

void CloseCodeList(platform::db::Query& q, platform::ui::DataGrid* grid) {
    q.close();
    q.clearSql();
    // A single placeholder column keeps the grid 190 pixels wide while no list is open.
    grid->setColumns({{QStringLiteral("-"), QString(), 190}});
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
}

bool TextFitsColumn(platform::db::Query& q, const QString& field, const QString& table, const QString& column,
                    const QString& text) {
    // The one typed text is checked on the query's own database and transaction.
    return forms::TextsFitColumns(store::File{q.database(), q.transaction()}, {{field, table, column, text}});
}

} // namespace dravol
