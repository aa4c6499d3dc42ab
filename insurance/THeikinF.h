// The facility figures of the residents of the home: how many, their average care points, age and
// months since admission, for men, women and all.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QDate>
#include <QString>
#include <optional>

namespace quenbar {

class TDM1;

class THeikinF : public QDialog {
    Q_OBJECT
public:
    explicit THeikinF(TDM1& dm, QWidget* owner = nullptr);

    QLabel* Label4;
    QLabel* Label_Day;
    QPushButton* Btn_Close;
    QLabel* Label16;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label17;
    QLabel* Label8;
    QLabel* Label_M_Heikin;
    QLabel* Label_F_Heikin;
    QLabel* Label_A_Heikin;
    QLabel* Label_M_Age;
    QLabel* Label_F_Age;
    QLabel* Label_A_Age;
    QLabel* Label_M_In;
    QLabel* Label_F_In;
    QLabel* Label_A_In;
    QLabel* Label_M_CT;
    QLabel* Label_F_CT;
    QLabel* Label_A_CT;
    QLabel* Label_M_Mt;
    QLabel* Label_F_Mt;
    QLabel* Label_A_Mt;

    void FormShow();
    void Btn_CloseClick();

    // A figure with at most two decimals, without trailing zeros and without a zero before the
    // point (3.456 "3.46", 4.0 "4", 0.25 ".25", 0 "").
    static QString FormatFigure(double value);
    // Care points of a care-level code: 要介護５ 5 ... 要支援 0; NULL counts as code 0.
    static int CarePoints(std::optional<int> code);
    // Completed years of a person born on birth, on day.
    static int AgeOn(const QDate& birth, const QDate& day);

private:
    void ShowAllStats();
    void ShowFemaleStats();
    void ShowMaleStats();
    void ShowStayMonths();

    TDM1& dm_;
};

} // namespace quenbar
