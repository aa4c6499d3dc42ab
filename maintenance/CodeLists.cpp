#include "maintenance/CodeLists.h"

#include "platform/db/Numbering.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SpeedButton.h"

#include <QHeaderView>

namespace dravol {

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
        const bool used = tables[i].caption != nullptr;
        buttons[i]->setText(used ? QString::fromUtf8(tables[i].caption) : QString());
        buttons[i]->setEnabled(used);
    }
}

ListColumns OpenCodeList(platform::db::Query& q, platform::ui::DataGrid* grid, const CodeTable& t) {
    q.close();
    q.clearSql();
    q.addSql("select * From   ");
    q.addSql(QString::fromLatin1(t.table));
    if (t.kind == 1)
        q.addSql(" where CASE_RISK = 1   ");
    else if (t.kind == 0)
        q.addSql(" where CASE_RISK = 0   ");
    q.open();
    const QStringList fields = q.fieldNames();
    ListColumns columns{fields.value(0), fields.value(1)};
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
    grid->setColumns({{QStringLiteral("-"), QString(), 190}});
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
}

int AddCodeEntry(platform::db::Query& q, const CodeTable& t, const QString& text) {
    const auto insert = [&](int code) {
        q.close();
        q.clearSql();
        q.addSql(" insert into  ");
        q.addSql(QString::fromLatin1(t.table));
        q.addSql(" values (     ");
        q.addSql(" :parNew_NO , ");
        q.addSql(" :parData     ");
        if (t.kind == 1)
            q.addSql(" , 1   ");
        else if (t.kind == 0)
            q.addSql(" , 0   ");
        q.addSql("           )  ");
        q.paramByName("parNew_NO").setInteger(code);
        q.paramByName("parData").setString(text);
        q.execSql();
    };
    // Over the whole table: both CASEBETU kinds share one sequence of codes.
    return platform::db::insertNumbered(*q.transaction(), {{q.database(), t.table, t.codeColumn}}, insert);
}

void CorrectCodeEntry(platform::db::Query& q, const QString& table, const ListColumns& columns, int code,
                      const QString& text) {
    q.close();
    q.clearSql();
    q.addSql(" update      ");
    q.addSql(table);
    q.addSql(" set         ");
    q.addSql(columns.text + " = :parTEISEI");
    q.addSql(" where       ");
    q.addSql(columns.code + " = :parCOL_NO");
    q.paramByName("parTEISEI").setString(text);
    q.paramByName("parCOL_NO").setInteger(code);
    q.execSql();
}

void DeleteCodeEntry(platform::db::Query& q, const QString& table, const ListColumns& columns, int code) {
    q.close();
    q.clearSql();
    q.addSql(" delete from  ");
    q.addSql(table);
    q.addSql(" where        ");
    q.addSql(columns.code + " = :parCOL_NO ");
    q.paramByName("parCOL_NO").setInteger(code);
    q.execSql();
}

bool TextFitsColumn(platform::db::Query& q, const QString& table, const QString& column,
                    const QString& text) {
    platform::db::Query m(q.database(), q.transaction());
    m.setSql("select f.RDB$FIELD_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
             "rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :parTABLE and rf.RDB$FIELD_NAME = :parCOLUMN "
             "and f.RDB$FIELD_TYPE in (14, 37)");
    m.paramByName("parTABLE").setString(table.toUpper());
    m.paramByName("parCOLUMN").setString(column.toUpper());
    m.open();
    const int limit = m.eof() ? 0 : m.field(0).asInteger();
    m.close();
    if (limit <= 0 || platform::db::cp932Length(text) <= limit)
        return true;
    platform::ui::showMessage(
        QString("全角%1字（半角%2字）以下で入力してください").arg(limit / 2).arg(limit));
    return false;
}

} // namespace dravol
