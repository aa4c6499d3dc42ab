// The phrase tables of the basic-information form (settings database): entries added, corrected and
// deleted.
#pragma once
#include "maintenance/CodeListForm.h"

namespace dravol {

class TDM1;

class TTeikei_Mente_F : public CodeListForm {
    Q_OBJECT
public:
    explicit TTeikei_Mente_F(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label1;
    QPushButton* Btn_Seikatu;
    QPushButton* Btn_Shintai;
    QPushButton* Btn_Kenkou;
    QPushButton* Btn_Dell;
    QPushButton* Btn_Ok;
    QPushButton* Btn_No;
    QPushButton* Btn_Close;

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

protected:
    // Every showing of the form runs FormShow.
    void Shown() override { FormShow(); }
    // Returns the settings transaction, the same one the constructor passes to the base.
    platform::db::Transaction& WriteTransaction() override;

private:
    // Takes 1, 2 or 3, for the three category buttons.
    void ChooseCategory(int category);

    TDM1& dm_;
    // Set from the table of the item button last pressed.
    QString PhraseTable;
    // Always INI_NO in this form.
    QString MaxColumn;
};

} // namespace dravol
