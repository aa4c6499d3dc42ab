// What the doctor and care-manager forms share: a list of the active people, double-click to correct,
// 登録 / 変更 to store, 削除 to flag one removed. Each form names its own edits and columns.
#pragma once
#include "store/People.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>
#include <vector>

namespace platform::ui {
class DataGrid;
struct DataColumn;
} // namespace platform::ui

namespace dravol {

class TDM1;

class PersonForm : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label18;
    platform::ui::DataGrid* DBGrid1;
    QLabel* Label15;
    QPlainTextEdit* Memo1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Dell;
    QPushButton* Btn_No;
    QPushButton* Btn_return;

    platform::db::Query IBSQL_D; // the list

    void FormShow();
    void DBGrid1DblClick();
    void Btn_OKClick();
    void Btn_DellClick();
    void Btn_NoClick();
    void Btn_returnClick();

protected:
    struct EditSpec {
        const char* name;
        const char* caption; // nullptr: no label (the address lines)
        const char* column;
        bool number; // postal number, telephone, fax: input method closed
    };
    struct Section {
        const char* labelName;
        const char* title;
        int x, y;
        std::vector<EditSpec> edits;
    };

    PersonForm(TDM1& dm, const store::PersonTable& table, QWidget* owner);
    // Builds the title, list and sections; the memo goes under the last section.
    void Build(const char* objectName, const char* caption, const char* title, const char* listTitle,
               const std::vector<platform::ui::DataColumn>& columns, const std::vector<Section>& sections,
               const char* memoColumn, const char* nameA, const char* nameB);
    QLineEdit* Edit(const char* name) const;

    // New-entry mode: edits emptied, code 0, the list reopened.
    void OpenList();
    virtual int& ChosenCode() = 0;


private:
    store::PersonValues Values() const;

    TDM1& dm_;
    const store::PersonTable& table_;
    std::vector<std::pair<QString, QLineEdit*>> edits_; // column, edit
    std::map<QString, QString> captions_;               // column, the field's name in messages
    QString memoColumn_;
    QLineEdit* nameA_ = nullptr; // the two names that may not both be empty
    QLineEdit* nameB_ = nullptr;
};

} // namespace dravol
