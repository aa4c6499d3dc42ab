// The report form of one expiry print: never shown itself, created for the print with the list form
// as owner, its report previewed, then freed. Both programs' expiry lists print through it.
#pragma once
#include "forms/ExpiryReport.h"

#include <QWidget>

namespace forms {

class TPrint_F : public QWidget {
    Q_OBJECT
public:
    explicit TPrint_F(QWidget* owner = nullptr);

    ExpiryReport QuickRep1;
};

} // namespace forms
