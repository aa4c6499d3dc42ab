// One resident's care notes (the resident in NoteNameCode), newest first; nothing is written here.
#pragma once
#include "platform/db/Query.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace platform::ui {
class DataControlGrid;
class DataText;
} // namespace platform::ui

namespace tolvek {

class TDataM;

class TRyui_Only_OneF : public QDialog {
    Q_OBJECT
public:
    explicit TRyui_Only_OneF(TDataM& dm, QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* Label2;
    platform::ui::DataText* DBText1; // NAME of the current note
    QPushButton* Btn_Close;
    platform::ui::DataControlGrid* DBCtrlGrid1;

    platform::db::Query IBSQL;

    void FormShow();
    void Btn_CloseClick();

};

} // namespace tolvek
