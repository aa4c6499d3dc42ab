// The lookup masters, the care-record item list (both kinds), the place list and the insurer and
// family-relation phrases: entries are added at the end or corrected, never removed.
#pragma once
#include "maintenance/CodeLists.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace dravol {

class TDM1;

class TMasterMenteF : public QDialog {
    Q_OBJECT
public:
    explicit TMasterMenteF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label_No;
    QLabel* Label_syori;
    QPushButton* Btn_kihon;
    QPushButton* Btn_Seikatu;
    QPushButton* Btn_Shintai;
    QPushButton* Btn_Kenkou;
    ItemButtons Items; // S_Bton1 .. S_Bton10 and S_BtonXX
    platform::ui::DataGrid* DBGrid1;
    QLineEdit* Edit1;
    QPushButton* Btn_Tuika;
    QPushButton* Btn_Teisei;
    QPushButton* Btn_OK;
    QPushButton* Btn_No;
    QPushButton* Button1;

    platform::db::Query IBSQL_Show_1;
    platform::db::Query IBSQL_ADD;

    void FormShow();
    void Btn_kihonClick();
    void Btn_SeikatuClick();
    void Btn_ShintaiClick();
    void Btn_KenkouClick();
    void S_BtonClick(int number); // S_Bton1Click .. S_Bton10Click
    void Btn_TuikaClick();
    void Btn_TeiseiClick();
    void DBGrid1DblClick();
    void Btn_OKClick();
    void Btn_NoClick();
    void Button1Click();

    int editMode() const { return EditMode; }
    int chosenCode() const { return ChosenCode; }
    QString masterTable() const { return MasterTable; }

    // 1 resident, 2 settings, 3 case database, by the table's name.
    static int DatabaseOfTable(const QString& table);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseCategory(int category);
    void OpenMasterTable();
    void SetActionButtons(bool applying);
    platform::db::Database& TargetDb(int target) const;
    platform::db::Transaction& TargetTr(int target) const;

    TDM1& dm_;
    CodeTable Chosen;
    QString MasterTable;
    QString MaxColumn;
    int KindFilter = 3;
    int HideKindColumn = 0;
    ListColumns Columns; // CodeColumn and TextColumn
    int TargetDatabase = 0;
    int EditMode = 3;
    int Category = 0;
    int NewCode = 0;
    int ChosenCode = -1; // none chosen on the shown table
};

} // namespace dravol
