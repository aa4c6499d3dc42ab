// The lookup masters, the care-record item list (both kinds), the place list and the insurer and
// family-relation phrases: entries are added at the end or corrected, never removed.
#pragma once
#include "maintenance/CodeListForm.h"

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace dravol {

class TDM1;

class TMasterMenteF : public CodeListForm {
    Q_OBJECT
public:
    explicit TMasterMenteF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label3;
    QPushButton* Btn_kihon;
    QPushButton* Btn_Seikatu;
    QPushButton* Btn_Shintai;
    QPushButton* Btn_Kenkou;
    QPushButton* Btn_OK;
    QPushButton* Btn_No;
    QPushButton* Button1;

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

    QString masterTable() const { return MasterTable; }

    // 1 resident, 2 settings, 3 case database, by the table's name.
    static int DatabaseOfTable(const QString& table);

protected:
    void Shown() override { FormShow(); }
    platform::db::Transaction& WriteTransaction() override;

private:
    void ChooseCategory(int category);
    platform::db::Database& TargetDb(int target) const;
    platform::db::Transaction& TargetTr(int target) const;

    TDM1& dm_;
    QString MasterTable;
    QString MaxColumn;
    int KindFilter = 3;
    int HideKindColumn = 0;
    int TargetDatabase = 0;
};

} // namespace dravol
