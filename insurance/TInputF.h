// The certificate form: shows, enters and corrects the insurance certificates of the resident in
// CurrentNameCode, and removes the resident's registration.
#pragma once
#include "store/Certificates.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace quenbar {

class TDM1;

class TInputF : public QDialog {
    Q_OBJECT
public:
    explicit TInputF(TDM1& dm, QWidget* owner = nullptr);

    // Header.
    QFrame* Panel1;
    QLineEdit* Edit_Name;
    QLabel* Label_Furigana;
    QLabel* Label_Code; // every write takes the resident's code from here
    QLabel* Label2;
    QLineEdit* Edit_Kaigo_No;
    QLineEdit* Edit_Kaigo_End;
    QLineEdit* Edit_Kaigodo;
    QLabel* Label1;
    QLineEdit* Edit_Hokensya;
    QPushButton* Btn_OK;
    QPushButton* Btn_Close;

    // A: burden limit.
    QCheckBox* Check_K_Gendo;
    QLabel* Label_A1;
    QLineEdit* Edit_K_Gendo;
    QPushButton* Btn_K_Gendo;
    QFrame* Panel_Kaigo;
    QRadioButton* R_Btn_K1;
    QRadioButton* R_Btn_K2;
    QRadioButton* R_Btn_K3;
    QRadioButton* R_Btn_K4;
    QLabel* Label_D;
    QLineEdit* Edit_K_Dan_E_Day;
    QPushButton* Btn_Dankai;

    // B: reduction and exemption.
    QCheckBox* ChecK_K_Menjyo;
    QLabel* Label_B1;
    QLineEdit* Edit_K_Menjyo;
    QPushButton* Btn_K_Menjyo;
    QLabel* Label_B5;
    QLineEdit* Edit_K_Menjyo_X;
    QLabel* Label_B4;
    QLabel* Label_B2;
    QLineEdit* Edit_K_Menjyo_D1;
    QLabel* Label_B3;
    QLineEdit* Edit_K_Menjyo_D2;
    QPushButton* Btn_Menjyo_Gen;

    // C: social-welfare reduction.
    QCheckBox* Check_K_Futan;
    QLabel* Label_C1;
    QLineEdit* Edit_K_Futan;
    QLabel* Label_C5;
    QLineEdit* Edit_K_Futan_X;
    QLabel* Label_C4;
    QLabel* Label_C2;
    QLineEdit* Edit_K_Futan_D1;
    QLabel* Label_C3;
    QLineEdit* Edit_K_Futan_D2;
    QPushButton* Btn_Fuku_Keigen;

    // D: public assistance.
    QLabel* Label_D1;
    QFrame* Panel_Hogo;
    QRadioButton* R_Btn_S0;
    QRadioButton* R_Btn_S1;

    // Medical certificates.
    QFrame* Bevel2;
    QLabel* Label28;
    QLabel* Label20;
    QLineEdit* Edit_Iryo;
    QPushButton* Btn_C_Kouki;
    QLabel* Label10;
    QLabel* Label21;
    QLineEdit* Edit_Iryo_Gendo;
    QPushButton* Btn_C_Kouki_Gen;
    QLabel* Label11;
    QLabel* Label22;
    QLineEdit* Edit_syogai;
    QPushButton* Btn_C_Syougai;

    // Storage.
    QLabel* Label12;
    QFrame* Panel_Hokan;
    QRadioButton* R_Btn_Hokan_0;
    QRadioButton* R_Btn_Hokan_1;
    QLabel* Label13;
    QLabel* Label18;
    QLineEdit* Edit_H_Kaesu;
    QLabel* Label19;
    QLineEdit* Edit_H_Tanto;
    QPushButton* Btn_Tanto;

    // Remarks and removal.
    QLabel* Label14;
    QPlainTextEdit* Memo_X;
    QPushButton* Button1;
    QLabel* Label3;
    QPlainTextEdit* Memo1;

    void FormShow();
    void Check_K_GendoClick();
    void ChecK_K_MenjyoClick();
    void Check_K_FutanClick();
    void Edit_Nen_In_D2Click(QLineEdit* box); // a click on one of the nine date boxes
    void Edit_H_TantoClick();
    void Edit_K_Menjyo_XKeyPress(); // Enter in a rate box
    void Edit_K_Futan_XKeyPress();
    void Btn_K_GendoClick();
    void Btn_K_MenjyoClick();
    void Btn_DankaiClick();
    void Btn_Menjyo_GenClick();
    void Btn_Fuku_KeigenClick();
    void Btn_C_KoukiClick();
    void Btn_C_Kouki_GenClick();
    void Btn_C_SyougaiClick();
    void Btn_TantoClick();
    void Btn_OKClick();
    void Button1Click();
    void Btn_CloseClick();

    // The nine boxes that take a date from the date dialog.
    const std::vector<QLineEdit*>& DateBoxes() const { return dateBoxes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadCertificate();
    void EnableGendoSection();
    void EnableMenjyoSection();
    void EnableFutanSection();
    bool ValidateCertificate() const;
    void FocusMissingInput();
    // A line per lack of each ticked section (its title and the boxes left empty, or the stage), and
    // the first empty box of the topmost; none when every ticked section is complete.
    QStringList MissingInput(QWidget*& first) const;
    // The byte widths the columns take; false (and said where to shorten) when a value is too long.
    bool FitsColumns() const;
    void SaveCertificate();
    store::Certificate CertificateFromForm() const;
    void RateEntered(QLineEdit* rate);
    // The message for a rate of a ticked section that is not 0 to 100, naming the section; empty when
    // the rate may be stored.
    QString RateProblem(const QLineEdit* rate) const;
    // False, after the message and with the box focused, while a rate is out of range.
    bool RatesInRange();
    // The message for a rate box left out of range, unless a check has said it meanwhile.
    void TellPendingRate();
    int ResidentCode() const;

    TDM1& dm_;
    // The certificate row as the form read it (none: the resident had none): a save stores nothing
    // over a row that another workstation has changed since.
    std::optional<store::StoredCertificateRow> loadedRow_;
    std::map<int, QString> KaigoNames; // care-level names by code
    int KaigoCode = 0;
    std::vector<QLineEdit*> dateBoxes_;
    QPointer<QLineEdit> rateToTell_; // left out of range, its message not yet shown
};

} // namespace quenbar
