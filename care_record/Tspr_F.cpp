/*
 * Shows a frameless splash with a title, a drawn picture, a waiting note and a progress bar. A 1
 * ms timer copies MenuF's StartProgress into the bar, so the bar moves only when the event loop
 * runs between start-up steps. The global spr_F points at the first splash built until that one is
 * destroyed. Each show the program asks for places the window by the primary screen's size.
 */
#include "care_record/Tspr_F.h"

#include "care_record/TMenuF.h"
#include "platform/ui/Widgets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <cmath>

namespace tolvek {

Tspr_F* spr_F = nullptr;

namespace {
// Three overlapping circles of radius 20, centred 32 apart at x 28, 60 and 92, so the last one
// ends at 112, inside the 120-wide transparent pixmap.
QPixmap SplashPicture() {
    QPixmap pm(120, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor petals[] = {QColor(250, 160, 180), QColor(255, 200, 120), QColor(160, 200, 250)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(petals[i]);
        p.drawEllipse(QPointF(28 + i * 32, 28), 20, 20);
    }
    return pm;
}
} // namespace

Tspr_F::Tspr_F(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("spr_F");
    setWindowTitle("Tolvek　ケース記録データベース");
    setFixedSize(528, 147);
    SetColor(Qt::white);

    Bevel1 = platform::ui::raisedPanel(this, "Bevel1", 0, 0, 528, 147);
    Bevel1->setLineWidth(2);

    QFont f = font();
    f.setBold(true);
    f.setPixelSize(21);
    Label2 = new QLabel("利用者情報管理データベース", this);
    Label2->setObjectName("Label2");
    Label2->setFont(f);
    Label2->setGeometry(16, 12, 380, 30);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(SplashPicture());
    Image1->setGeometry(396, 6, 120, 56);

    f.setPixelSize(19);
    Label1 = new QLabel("お待ちください", this);
    Label1->setObjectName("Label1");
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(16, 66, 496, 28);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(24, 106, 480, 18);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    // A second splash leaves the pointer on the first, and the destructor clears it only for the
    // splash it names.
    if (!spr_F)
        spr_F = this;
}

Tspr_F::~Tspr_F() {
    if (spr_F == this)
        spr_F = nullptr;
}

void Tspr_F::ShowPainted() {
    show();
    QElapsedTimer waited;
    waited.start();
    // Events are handled in slices of up to 20 ms until the window is exposed, it has no native
    // window, or a second has passed.
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // repaint() draws at once, so the texts are painted before the caller's blocking start-up work
    // begins.
    repaint();
    QCoreApplication::processEvents();
}

void Tspr_F::SetColor(const QColor& color) {
    platform::ui::setBackground(this, color);
}

QColor Tspr_F::Color() const {
    return palette().color(QPalette::Window);
}

QPoint Tspr_F::Placement(const QSize& screen) {
    // Halves round to even (banker's rounding).
    const int halfW = int(std::nearbyint(screen.width() / 2.0));
    const int halfH = int(std::nearbyint(screen.height() / 2.0));
    // On a 1920×1080 screen: 960−270 = 690 and 540−240 = 300. A width of 1921 halves to 960.5,
    // which rounds to 960.
    return {halfW - 270, halfH - 240};
}

void Tspr_F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows the window system reports on its own (spontaneous ones) leave the position as it is.
    if (!event->spontaneous())
        FormShow();
}

void Tspr_F::FormShow() {
    // Without a primary screen the splash stays where it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(Placement(screen->size()));
}

void Tspr_F::Timer1Timer() {
    // Until MenuF exists the bar keeps its last value.
    if (MenuF)
        ProgressBar1->setValue(MenuF->StartProgress);
}

} // namespace tolvek
