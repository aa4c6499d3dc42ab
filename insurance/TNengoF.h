// The era date dialog: an era year, a month and a day become an era date text ("令和07年04月01日").
#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quenbar {

class TNengoF : public QDialog {
    Q_OBJECT
public:
    explicit TNengoF(QWidget* owner = nullptr);

    // The dialog's one entry point, on the instance that lives for the run: freeYear lets the year be
    // typed (a return date may lie in any year), else it is chosen from today's era year and the four
    // after it. The era date text built, or empty when the user cancelled.
    static QString Pick(bool freeYear);

    QLineEdit* Edit_Heisei; // the era name; another era (平成) may be typed
    QComboBox* CBox_Nen;
    QLineEdit* Edit_Nen;
    QLabel* Label3;
    QLineEdit* Edit_Tuki;
    QLabel* Label2;
    QLineEdit* Edit_Hi;
    QLabel* Label1;
    QPushButton* Btn_OK;
    QPushButton* Btn_No;

    void FormShow();
    // Enter in the month or day box, or Tab out of the day box: builds the date and moves to 入力, or
    // says what is wrong with the focus on that box. Enter in the month box before a day is typed
    // moves to the day box.
    void Edit_NennCheck_KeyPress(QLineEdit* box);
    void Btn_OKClick();
    void Btn_NoClick();

private:
    // What keeps the boxes from making a date, and the box to correct; empty when they make one.
    QString DateProblem(QWidget*& where) const;
    // The year as typed or chosen: a typed text counts only when it is one of the list's years.
    QString YearText() const;
    // A box changed after a date was built: that date is no longer what the boxes show.
    void DateEdited();
};

} // namespace quenbar
