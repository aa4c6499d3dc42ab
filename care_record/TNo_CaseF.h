// The residents without a recent care record: special-nursing-home residents without one in the
// last seven days, short-stay residents without one in the last three; a double-click writes one.
#pragma once
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <vector>

namespace tolvek {

class TDataM;

class TNo_CaseF : public QDialog {
    Q_OBJECT
public:
    explicit TNo_CaseF(TDataM& dm, QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* Btn_Tokuyo;
    QPushButton* Btn_Short;
    QPushButton* Btn_Return;
    QLabel* Label_Wait;
    QListWidget* ListBox1;

    platform::db::Query IBSQL_C; // CASEDATA
    platform::db::Query IBSQL_N; // NAME

    void Btn_TokuyoClick();
    void Btn_ShortClick();
    void ListBox1DblClick();
    void Btn_ReturnClick();

    // Lists the residents of the service in flagColumn ("INTOKUYO" or "INSHORT") without a care
    // record from today - days to today.
    void ListResidentsWithoutRecords(const QString& flagColumn, int days);

    int RecordedCount = 0;
    std::vector<int> RecordedCodes;
    std::vector<int> ListedCodes; // NAME_CODE of each row of ListBox1; grows with the list

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDataM& dm_;
};

} // namespace tolvek
