// The password prompt of the sign-off buttons: one attempt per showing, the answer in PassResult.
#pragma once
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tolvek {

class TDataM;

// Callers set PassKind, show the prompt modally (platform::ui::showModal) and then read PassResult.
class TPassInF : public QDialog {
    Q_OBJECT
public:
    explicit TPassInF(TDataM& dm, QWidget* owner = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* Edit_PASS;
    QPushButton* Button1;

    void FormShow();
    void Edit_PASSEnter(); // the Enter key of Edit_PASS
    void Button1Click();

private:
    TDataM& dm_;
};

} // namespace tolvek
