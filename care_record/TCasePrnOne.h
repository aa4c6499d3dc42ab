// The report host of the vital-sign list prints: never shown itself, created for one print with the
// list as owner, one of its layouts previewed, then freed. Both layouts walk the list's rows.
#pragma once
#include "platform/report/Report.h"

#include <QWidget>

namespace platform::db {
class Query;
}
namespace platform::ui {
class DataLookupList;
}

namespace tolvek {

class TCasePrnOne : public QWidget {
    Q_OBJECT
public:
    // rows: the list on the screen; names: NAMECODE to the resident's name.
    TCasePrnOne(platform::db::Query* rows, const platform::ui::DataLookupList* names,
                QWidget* owner = nullptr);

    platform::report::Report QRep_Vaital1;    // one resident
    platform::report::Report QRep_Vaital_ALL; // every resident, the name in each row

private:
    void BuildVaital1();
    void BuildVaitalAll();
    QString NameOf(const QVariant& nameCode) const;
    QString FirstRowName() const;

    platform::db::Query* rows_;
    const platform::ui::DataLookupList* names_;
};

} // namespace tolvek
