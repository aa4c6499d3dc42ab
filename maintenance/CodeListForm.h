// The flow the master and phrase maintenance screens share: a code table is chosen with the item
// buttons, its list shown, and an entry added, corrected (or deleted) through the edit and applied
// or cancelled. Each screen builds its own widgets and keeps its own handlers; they call in here.
#pragma once
#include "maintenance/CodeLists.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace dravol {

class CodeListForm : public QDialog {
    Q_OBJECT
public:
    QLabel* Label_No = nullptr;
    QLabel* Label_syori = nullptr;
    ItemButtons Items; // S_Bton1 .. S_Bton10 and S_BtonXX
    platform::ui::DataGrid* DBGrid1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Btn_Tuika = nullptr;
    QPushButton* Btn_Teisei = nullptr;

    platform::db::Query IBSQL_Show_1;
    platform::db::Query IBSQL_ADD;

    int editMode() const { return EditMode; }
    int chosenCode() const { return ChosenCode; }

protected:
    // idleMode: the mode after apply and cancel; canDelete: mode 2 deletes the chosen entry.
    CodeListForm(platform::db::Database* db, platform::db::Transaction* tr, int idleMode, bool canDelete,
                 QWidget* owner);

    // Sets the label bold, and in colour when that is valid.
    static void Bold(QLabel* l, const QColor& colour);

    // The screen's FormShow handler.
    virtual void Shown() = 0;
    // Called once an apply is checked: prepares IBSQL_ADD and returns the transaction to write in.
    virtual platform::db::Transaction& WriteTransaction() = 0;

    // The buttons that apply or cancel, and those that start a mode (enabled the other way round).
    void SetButtons(std::vector<QPushButton*> applying, std::vector<QPushButton*> starting);
    // The empty screen: no category, no list, every action button disabled.
    void ResetScreen(int mode);
    void ShowCategory(int category, const CodeTableSet& tables);
    void DisableActions();
    // Shows table t's list; IBSQL_Show_1 must already be set on t's database.
    void ShowTable(const CodeTable& t);
    void SetActionButtons(bool applying);
    void StartMode(int mode, const QString& prompt);
    void ChooseEntry();
    void Apply();
    void Cancel();

    CodeTable Chosen;
    store::CodeColumns Columns; // CodeColumn and TextColumn
    int EditMode;
    int Category = 0;
    int NewCode = 0;
    int ChosenCode = -1; // none chosen on the shown table

private:
    bool ChoosesEntry() const;

    const int IdleMode;
    const bool CanDelete;
    std::vector<QPushButton*> ApplyButtons;
    std::vector<QPushButton*> StartButtons;
};

// The prompt to choose an entry from the list.
extern const QString ChooseEntryPrompt;

} // namespace dravol
