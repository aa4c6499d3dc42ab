// The template-sentence picker of the care-record input: a double-click on a sentence hands it back
// in ChosenTemplateText (empty when the picker is closed without a choice).
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/Modal.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace platform::ui {
class DataControlGrid;
}

namespace tolvek {

class TDataM;

class TCase_TeikeiF : public QDialog {
    Q_OBJECT
public:
    explicit TCase_TeikeiF(TDataM& dm, QWidget* owner = nullptr);

    // The result when the sentences could not be read (the error has been shown); the caller then
    // adds nothing, whereas a close without a choice (Rejected) adds an empty line.
    static constexpr int NotOpened = platform::ui::NotOpened;

    QLabel* Label1; // title
    QLabel* Label2; // hint
    platform::ui::DataControlGrid* DBCtrlGrid1;
    QPushButton* BitBtn1;

    platform::db::Query IBSQL;

    void FormShow();
    void DBMemo1DblClick(int row0);
};

} // namespace tolvek
