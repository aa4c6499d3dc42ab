// The staff picker: the active staff members, read once at start; the chosen one goes back to the
// certificate form.
#pragma once
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace quenbar {

class TDM1;

class TTantouF : public QDialog {
    Q_OBJECT
public:
    explicit TTantouF(TDM1& dm, QWidget* owner = nullptr);

    // The picker's one entry point, on the instance that lives for the run: the SYOKUIN_CODE chosen
    // (its name in StaffName), 0 when the user chose nobody.
    static int Choose();

    QListWidget* ListBox1;
    QPushButton* Button1; // キャンセル
    QPushButton* Button2; // 選　択

    void FormCreate();
    void ListBox1DblClick(); // also 選　択
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM1& dm_;
};

} // namespace quenbar
