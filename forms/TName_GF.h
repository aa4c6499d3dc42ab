// The resident picker: narrows the active residents by service, kana row and group, and stores the
// chosen resident's code in the program's current-resident variable. Tolvek and Dravol build it here,
// and Quenbar with its own captions (its TNameF).
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/Modal.h"
#include "platform/ui/SpeedButton.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <vector>

namespace platform::db {
class Database;
class Transaction;
} // namespace platform::db

namespace forms {

class TName_GF : public QDialog {
    Q_OBJECT
public:
    enum class Variant { Tolvek, Dravol, Quenbar };

    // currentNameCode: the program's variable that receives the chosen resident.
    TName_GF(platform::db::Database* db, platform::db::Transaction* tr, int& currentNameCode,
             Variant variant = Variant::Tolvek, QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* Btn_Cansel;
    platform::ui::SpeedButton* S_Bton_Toku;
    platform::ui::SpeedButton* S_Bton_Short;
    platform::ui::SpeedButton* S_Bton_Day;
    platform::ui::SpeedButton* S_Bton_Kyotaku;
    platform::ui::SpeedButton* S_Bton_ALL_S;
    QLabel* Label2;
    QComboBox* C_Box_GP;
    std::vector<platform::ui::SpeedButton*> KanaButtons; // S_Btn_A ... S_Btn_WA, then S_Btn_ALL
    platform::ui::SpeedButton* S_Btn_ALL;
    QPushButton* Btn_Select;
    QListWidget* ListBox1;
    platform::db::Query IBSQL;

    void FormCreate();
    void FormShow();
    void S_Bton_RIYOU_Click(platform::ui::SpeedButton* button);
    void S_Btn_FURIGANA_Click(platform::ui::SpeedButton* button);
    void C_Box_GPChange();
    void Btn_NAMESelect_Click();
    void Btn_CanselClick();

    // The group the combo stands for: its index, -1 after text typed that names no group.
    int GroupIndex() const;

    // Where the variant shows: Quenbar's on the screen's centre, the others on their owner's.
    platform::ui::Placement placement() const { return placement_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadGroupCombos();
    void FillResidentList();
    void SetAllFilters(int value);

    int& CurrentNameCode;
    QString KanaFrom;
    QString KanaTo;
    int FilterInTokuyo = 1;
    int FilterInShort = 2;
    int FilterInDays = 2;
    int FilterOutKaigo = 2;
    int FilterOutKango = 2;
    int typedGroupIndex_ = -1; // an empty combo (groups not read) names no group
    platform::ui::Placement placement_ = platform::ui::Placement::OwnerCentre;
};

} // namespace forms
