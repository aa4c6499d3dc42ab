// The phrase tables of the basic-information form (settings database): entries added, corrected and
// deleted.
#pragma once
#include "maintenance/CodeLists.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dravol {

class TDM1;

class TTeikei_Mente_F : public QDialog {
    Q_OBJECT
public:
    explicit TTeikei_Mente_F(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label_No;
    QLabel* Label_syori;
    QPushButton* Btn_Seikatu;
    QPushButton* Btn_Shintai;
    QPushButton* Btn_Kenkou;
    ItemButtons Items; // S_Bton1 .. S_Bton10 and S_BtonXX
    platform::ui::DataGrid* DBGrid1;
    QLineEdit* Edit1;
    QPushButton* Btn_Tuika;
    QPushButton* Btn_Teisei;
    QPushButton* Btn_Dell;
    QPushButton* Btn_Ok;
    QPushButton* Btn_No;
    QPushButton* Btn_Close;

    platform::db::Query IBSQL_Show_1;
    platform::db::Query IBSQL_ADD;

    void FormShow();
    void Btn_SeikatuClick();
    void Btn_ShintaiClick();
    void Btn_KenkouClick();
    void S_BtonClick(int number); // S_Bton1Click .. S_Bton10Click
    void Btn_TuikaClick();
    void Btn_TeiseiClick();
    void Btn_DellClick();
    void DBGrid1DblClick();
    void Btn_OkClick();
    void Btn_NoClick();
    void Btn_CloseClick();

    int editMode() const { return EditMode; }
    int chosenCode() const { return ChosenCode; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ChooseCategory(int category);
    void OpenTemplateTable();
    void SetActionButtons(bool applying);
    void StartMode(int mode, const QString& prompt);

    TDM1& dm_;
    CodeTable Chosen;
    QString PhraseTable;
    QString MaxColumn;
    ListColumns Columns; // CodeColumn and TextColumn
    int EditMode = 9;
    int Category = 0;
    int NewCode = 0;
    int ChosenCode = -1; // none chosen on the shown table
};

} // namespace dravol
