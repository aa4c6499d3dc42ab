// The report host of the expiry lists: never shown itself, created for one print with the list form
// as owner, its layout previewed, then freed.
#pragma once
#include "platform/report/Report.h"

#include <QWidget>

namespace platform::db {
class Query;
}

namespace dravol {

class TPrint_F : public QWidget {
    Q_OBJECT
public:
    explicit TPrint_F(QWidget* owner = nullptr);

    // One line per resident of the list's query: name, expiry and insurance number.
    platform::report::Report QuickRep1;

    platform::report::Label& QRLabel1(); // the title, set for each print
    // The report and its three data texts read the list's query.
    void Bind(platform::db::Query* query);
};

} // namespace dravol
