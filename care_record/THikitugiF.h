// The handover view: the care records and vital signs of every resident for the last days, so that
// the next shift sees what happened; the leaders sign records off here as on the display.
#pragma once
#include "care_record/TSignOffView.h"

#include <QGroupBox>
#include <QRadioButton>

namespace tolvek {

class THikitugiF : public TSignOffView {
    Q_OBJECT
public:
    explicit THikitugiF(TDataM& dm, QWidget* owner = nullptr);

    QPushButton* Btn_Cancel;
    platform::ui::DataLookupCombo* DBLookupComboBox1; // groups (GPNO, GP_NAME)
    QGroupBox* GroupBox_Order;
    QRadioButton* RBton10; // 新しい日付順
    QRadioButton* RBton20; // 古い日付順
    QGroupBox* GroupBox_Period;
    QRadioButton* RBton1;                    // ２日間
    QRadioButton* RBton2;                    // ３日間
    QRadioButton* RBton3;                    // ４日間
    QRadioButton* RBton4;                    // １週間
    platform::ui::DataEdit* DBEdit16;        // the record's resident (name_x)
    platform::ui::DataText* DBText_NameCode; // the record's NAMECODE, not shown

    platform::db::Query IBSQL_NAME; // every resident's name, hidden ones too: the name_x look-up
    platform::db::Query IBSQL_G;    // the groups
    platform::ui::DataLookupList* name_x;

    int HandoverSortDesc = 0; // 0 = oldest first within each resident, 1 = newest first
    int HandoverGroupNo = 0;  // 0 = all groups

    void InitHandoverView();
    void OpenHandoverQueries();
    void RBton_XX_Click();
    void RBton_NEWorOLD_Click();
    void DBLookupComboBox1Click(const QVariant& key);
    void IBSQL_GAfterOpen();
    void Btn_TeiseiClick();
    void Btn_VaitalClick();
    void Btn_CancelClick();

protected:
    void closeEvent(QCloseEvent* event) override; // every way of closing leaves as "戻　る" does
    void FormShow() override;
    void ReloadRecords() override;
    int SignOffNameCode() const override;
    QString LinkedVitalName() const override;
};

} // namespace tolvek
