// The care-insurance expiry view: the shown residents whose certification expires this month, next
// month, the month after next, and those whose certification has expired; correction and print.
// Dravol's TYuukouKigen_F; Quenbar's TY_KigenF is its variant.
#pragma once
#include "forms/TYukouChangeF.h"
#include "platform/db/Query.h"
#include "store/Files.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace forms {

class TYuukouKigen_F : public QDialog {
    Q_OBJECT
public:
    using Variant = TYukouChangeF::Variant;

    // currentNameCode: the program's variable that a double-click sets to the line's resident, for
    // the correction it opens (the correction of the same variant).
    TYuukouKigen_F(const store::Files& files, int& currentNameCode, Variant variant = Variant::Dravol,
                   QWidget* owner = nullptr);

    QLabel* Label1;
    QPushButton* Button1;
    QLabel* Label4;
    QListWidget* ListBox_A;
    QPushButton* Btn_0;
    QLabel* Label5;
    QListWidget* ListBox_B;
    QPushButton* Btn_1;
    QLabel* Label6;
    QListWidget* ListBox_C;
    QPushButton* Btn_2;
    QLabel* Label2;
    QListWidget* ListBox_X;

    // Line i of a list is row i of its query; the queries stay open after the lists are filled.
    platform::db::Query IBSQL_P0;
    platform::db::Query IBSQL_P1;
    platform::db::Query IBSQL_P2;
    platform::db::Query IBSQL_XX;

    void FormShow();
    void Button1Click();
    void ListBox_AClick();
    void ListBox_BClick();
    void ListBox_CClick();
    void ListBox_XClick();
    void ListBox_ADblClick();
    void ListBox_BDblClick();
    void ListBox_CDblClick();
    void ListBox_XDblClick();
    void Btn_0Click();
    void Btn_1Click();
    void Btn_2Click();

private:
    void LoadExpiryLists();
    void FillList(QListWidget* list, platform::db::Query& query);
    void HighlightOnly(QListWidget* list);
    // Opens the correction for the highlighted line's resident (its code kept with the row).
    void CorrectChosen(QListWidget* list);
    // The correction of the highlighted line, then every list read again.
    void CorrectFrom(QListWidget* list);
    // The list corrected from stands on the resident's line, or where that line was when it left.
    void StandAfterCorrection(QListWidget* list, int nameCode, int line);
    void PrintList(platform::db::Query& query, const QString& title);

    store::Files files_;
    int& CurrentNameCode;
    Variant variant_;
};

} // namespace forms
