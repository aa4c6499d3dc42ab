// The basic-information view: everything stored about one resident, read-only, with the age, the
// services, the photo, the family contacts, the doctor, the care manager and the latest note; from it
// another resident, the correction and the three-page print.
#pragma once
#include "platform/db/Query.h"
#include "platform/ui/Photo.h"
#include "platform/ui/SpeedButton.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tolvek {

class TDataM;

class TKihonF : public QDialog {
    Q_OBJECT
public:
    explicit TKihonF(TDataM& dm, QWidget* owner = nullptr);
    ~TKihonF() override;

    // Top panel.
    QFrame* Panel1;
    QLabel* Label55;
    QPushButton* Btn_Select;
    QPushButton* Btn_Prn;
    QPushButton* Button1;
    QPushButton* Btn_Close;

    // The resident.
    QLineEdit* Edit101; // name; a click chooses another resident
    QLabel* Label_CODE;
    QLineEdit* Edit102;
    QLineEdit* Edit103;
    QLineEdit* Edit104;
    QLineEdit* Edit105; // age in full years
    QLineEdit* Edit106;
    QLineEdit* Edit107;
    QLineEdit* Edit108;
    QLineEdit* Edit109;
    QLineEdit* Edit110;
    QLineEdit* Edit111;
    QLineEdit* Edit113;
    QLineEdit* Edit114; // hidden, never filled
    QLineEdit* Edit115;
    QFrame* Panel3; // disabled: the services cannot be changed here
    platform::ui::SpeedButton* SpeedButton1;
    platform::ui::SpeedButton* SpeedButton2;
    platform::ui::SpeedButton* SpeedButton3;
    platform::ui::SpeedButton* SpeedButton4;
    QFrame* Panel2;
    platform::ui::PictureView* Image1;

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    QWidget* TabSheet5;
    QWidget* TabSheet6;
    QWidget* TabSheet7;
    QWidget* TabSheet8;

    platform::db::Query IBSQL; // every select of the view, one after the other

    // Doctor and care manager of the shown resident; NoContactCode when the resident has none.
    int ResidentDoctorCode;
    int ResidentCareManagerCode;

    // An edit or memo of the form by its name (tests and the loads); nullptr when there is none.
    QLineEdit* edit(const QString& name) const;
    QPlainTextEdit* memo(const QString& name) const;

    void FormShow();
    void FormActivate();
    void Btn_SelectClick();
    void Button1Click();
    void Btn_PrnClick();
    void Btn_CloseClick();

    void LoadBasicInfoView();
    void ClearBasicInfoView();
    void ShowNameRow();
    void ShowJyohouRow();
    void ShowJyohou2Row();
    void ShowPhoto();
    void ShowFamilyContacts();
    void ShowDoctor();
    void ShowCareManager();
    void ShowLatestNote();

    // Escape closes the view as "閉　じ　る" does.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildResidentArea();
    void BuildLivingTab();
    void BuildBodyTab();
    void BuildHealthTab();
    void BuildCareTab();
    void BuildRemarksTab();
    void BuildFamilyTab();
    void BuildDoctorTab();
    void BuildCareManagerTab();
    // Fills the named edits and memos from IBSQL's row: pairs of control name and field.
    void ShowFields(std::initializer_list<std::pair<const char*, const char*>> controls);

    TDataM& dm_;
};

} // namespace tolvek
