// The splash shown while Tolvek starts: its progress bar follows the main menu's start-up progress.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

namespace tolvek {

class Tspr_F : public QWidget {
    Q_OBJECT
public:
    explicit Tspr_F(QWidget* parent = nullptr);
    ~Tspr_F() override;

    void SetColor(const QColor& color);
    // Shows the splash and waits (a second at most) until the window system has shown it with its
    // texts: the start-up work that follows, a password prompt among it, runs over a drawn splash.
    void ShowPainted();
    QColor Color() const;

    QLabel* Label2;
    QLabel* Image1;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QFrame* Bevel1;
    QTimer* Timer1;

    void FormShow();
    void Timer1Timer();

    // Left and top of the splash on a screen of the given size.
    static QPoint Placement(const QSize& screen);

protected:
    void showEvent(QShowEvent* event) override;
};

// The splash during start-up (nullptr otherwise).
extern Tspr_F* spr_F;

} // namespace tolvek
