// The basic-information form: registers a new resident or corrects one (name, birth date, insurance,
// services, photo, living, body and health details, care situation, family, doctor and care
// manager), with phrase pickers for its free texts.
#pragma once
#include "store/BasicInfo.h"
#include "platform/ui/Photo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <map>
#include <vector>

namespace tolvek {

class TDataM;

class TDataInF : public QDialog {
    Q_OBJECT
public:
    // Reads BasicInfoEditMode (and CurrentNameCode for a correction) when shown.
    explicit TDataInF(TDataM& dm, QWidget* parent = nullptr);

    // The one way to open the form: sets BasicInfoEditMode to editMode (0 new resident, 1 correction
    // of the resident in CurrentNameCode), shows a new form modally with owner and frees it. True when
    // the form stored its input (it closes itself only then).
    static bool Open(TDataM& dm, QWidget* owner, int editMode);

    // --- widgets (objectName = member name) ---
    QFrame* Panel1;
    QLabel* Label_Top;
    QLabel* Label_Hissu;
    QPushButton* Btn_Close;
    QTabWidget* PageControl1;
    std::vector<QWidget*> TabSheets; // TabSheet1 .. TabSheet9, page index 0 .. 8

    // tab "入　　力"
    std::vector<QLabel*> Label_Z; // Label_Z01 .. Label_Z06
    QLabel* Label_ToDay;
    QPushButton* Btn_OK;
    QPushButton* Btn_Change;
    QPushButton* Btn_Cansel;

    // tab "基本情報"
    QLabel* Label_Check;
    QLineEdit *Edit_M_101, *Edit_M_102, *Edit_M_103, *Edit_M_105;
    QComboBox *CBox_M_108, *CBox_M_110, *CBox_M_111, *CBox_M_103, *CBox_M_104;
    QLineEdit *Edit_E_Wareki, *Edit_E_Nenn, *Edit_E_Tuki, *Edit_E_Hi;
    QLineEdit *Edit_M_Nenn, *Edit_M_Tuki, *Edit_M_Hi;
    QLabel* Label_Umare;
    QPushButton* Btn_Photo_In;
    QPushButton* Btn_Photo_Del;
    QCheckBox *Check_Tokuyo, *Check_Short, *Check_Day, *Check_Kyotaku, *Check_Other;
    QGroupBox* RadioGroup1;
    QRadioButton *RadioGroup1_0, *RadioGroup1_1;
    QLineEdit *Edit_In_Wareki, *Edit_In_Nen, *Edit_In_Tuki, *Edit_In_Hi;
    platform::ui::PictureView* Image1;
    QLabel* Label_CODE_NO;

    // the other tabs' inputs by name: Edit_100 .. Edit_127, Edit_E01 .., Edit_F01 .., CBox_100 ..
    // CBox_121, CBox_F01 .. CBox_F04, Memo_A01 ..
    std::map<QString, QLineEdit*> Edits;
    std::map<QString, QComboBox*> Combos;
    std::map<QString, QPlainTextEdit*> Memos;
    QLineEdit* edit(const QString& name) const { return Edits.at(name); }
    QComboBox* combo(const QString& name) const { return Combos.at(name); }
    QPlainTextEdit* memo(const QString& name) const { return Memos.at(name); }

    // phrase pickers
    QFrame* Panel_Sel;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton *Btn_sel, *Btn_No;
    QFrame* Panel_Sel_2;
    QLabel* Label53;
    QListWidget* ListBox2;
    QPushButton *Btn_sel_2, *Btn_No_2;

    // --- state ---
    int NameCode = 0;
    int EnterKeyMode = 1;
    QString WelEndText;
    QString TokuyoInText;
    QString PhotoFileName;
    int PhotoChanged = 0;
    std::vector<int> KaigodoCodes, HokenCodes, NenkinCodes, DoctorCodes, CareManagerCodes;
    QString PickTarget, AppendTarget;
    // The resident code of the stored rows after a successful 登録 (tests, the caller).
    int StoredCode = 0;

    // --- routines ---
    void FormShow();
    void InitBasicInfoForm();
    void LoadDoctorAndCareManagerLists();
    void ShowDoctorDetails(int code);
    void ShowCareManagerDetails(int code);
    void ShowBasicInfoTabs();
    int TabHasData(int tag) const;
    void CheckRequiredFields();
    int RequiredFieldsComplete();
    void FocusFirstMissingField();
    void NextNameCode();
    void LoadBasicInfo();

    // --- handlers ---
    void Btn_CloseClick();
    void TabSheet1Show();
    void TabShow(int page);
    void Enter_Color_skyblue(QWidget* w);
    void Exit_Color_window(QWidget* w);
    void Edit_M_HiExit();
    void Edit_E_HiExit();
    void Edit_In_HiExit();
    bool BirthDate(); // the conversions; false when the date was rejected
    bool ExpiryDate();
    bool AdmissionDate();
    bool ByteLimitOk(QLineEdit* e); // the 40- and 50-byte limits; shows the message when over
    bool ReadingTyped();            // the reading in half-width katakana; shows why when it cannot be one
    void RadioGroup1Click();
    void Check_TokuyoClick();
    void Check_All_Click();
    void Btn_Photo_InClick();
    void CBox_F01Change(int index);
    void CBox_F03Change(int index);
    void Btn_OKClick();
    void Btn_ChangeClick();

    // phrase pickers
    void Edit_M_105Enter();
    void OpenReplacingPicker(QLineEdit* target);
    void OpenAppendingPicker(QPlainTextEdit* target);
    void ListBox1DblClick(); // also the 選択 button; the chosen line only
    void ListBox1KeyEnter();
    void ListBox2DblClick();
    void Btn_NoClick();
    void Btn_No_2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBasicTab(QWidget* tab);
    void buildOtherTabs();
    void buildPickers();
    void wire();
    QLineEdit* addEdit(QWidget* parent, const QString& name, int x, int y, int w, int tag = 0);
    QComboBox* addCombo(QWidget* parent, const QString& name, int x, int y, int w, int tag = 0);
    QPlainTextEdit* addMemo(QWidget* parent, const QString& name, const QString& caption, int x, int y, int w,
                            int h, int tag);
    void fillLookupCombos();
    void showPicture(const QByteArray& jpeg);
    QString defaultPhotoFile() const;
    store::BasicInfoRecord gatherRecord(const QString& welEnd, const QString& tokuyoIn) const;
    bool datesForStore(bool correction, QString& welEnd, QString& tokuyoIn);
    bool birthDateForStore();
    bool textsFitColumns();
    void fillFromRecord(const store::BasicInfoRecord& r);
    void moveOnEnter(QWidget* w);
    // Moves the focus as Tab does, for the Enter walk.
    void walkTo(QWidget* w);
    QWidget* nextBox(QWidget* w) const;
    bool overByteLimit(const QLineEdit* e) const;
    QString byteLimitMessage(const QLineEdit* e) const;
    // Says message, shows the input's tab and focuses the input; false.
    bool refuseInput(QWidget* input, const QString& message);
    void showPickerPanel(QFrame* panel, int x, int y);

    TDataM& dm_;
    std::map<QString, std::vector<int>> comboCodes_; // the master code of each lookup combo's items
    // The dates as a correction loaded them: left as they are, they are written back as stored.
    QString WelEndTextLoaded_, BirthTextLoaded_, AdmissionTextLoaded_;
    QWidget* focused_ = nullptr; // the input that last received the focus
    bool photoStepTaken_ = false;         // the completed inputs sent the focus to the photo (once a showing)
    bool focusAimed_ = false;             // the focus is on its way to where the user sent it
    std::vector<QWidget*> basicTabOrder_; // the first tab's inputs in the form's order
    std::vector<QLineEdit*> digitEdits_;
};

} // namespace tolvek
