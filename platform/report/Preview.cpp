/*
 * The preview window: a toolbar of navigation buttons, a zoom list and print, PDF and close
 * buttons above a scrolling label that shows the current page as a rendered image. Paging, zooming
 * and the keys change current_ or zoom_ and then call refresh, which updates the page label, the
 * buttons' enabled state and the image. Printing and saving go through printPages, writePdf and
 * the report hooks; a ReportError from them is shown through the error hook, not passed on.
 */
#include "platform/report/Preview.h"
#include "platform/report/Hooks.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/ui/Modal.h"
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

constexpr double kZooms[] = {0.5, 0.75, 0.8, 1.0, 1.25, 1.5, 2.0};

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, Enter does not press whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

PreviewDialog::PreviewDialog(Pages pages, QString title, int copies, double zoom, QWidget* owner)
    : QDialog(owner), pages_(std::move(pages)), title_(std::move(title)), copies_(copies), zoom_(zoom) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title_.isEmpty() ? QStringLiteral("印刷プレビュー") : title_);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    Btn_First = button(this, "Btn_First", QStringLiteral("|<"));
    Btn_Prior = button(this, "Btn_Prior", QStringLiteral("<"));
    Label_Page = new QLabel(this);
    Label_Page->setObjectName(QStringLiteral("Label_Page"));
    Label_Page->setAlignment(Qt::AlignCenter);
    Label_Page->setMinimumWidth(80);
    Btn_Next = button(this, "Btn_Next", QStringLiteral(">"));
    Btn_Last = button(this, "Btn_Last", QStringLiteral(">|"));
    Combo_Zoom = new QComboBox(this);
    Combo_Zoom->setObjectName(QStringLiteral("Combo_Zoom"));
    for (double z : kZooms)
        Combo_Zoom->addItem(QString::number(qRound(z * 100)) + u'%', z);
    Btn_Print = button(this, "Btn_Print", QStringLiteral("印刷"));
    Btn_Pdf = button(this, "Btn_Pdf", QStringLiteral("PDF保存"));
    Btn_Close = button(this, "Btn_Close", QStringLiteral("閉じる"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Btn_First, Btn_Prior, Label_Page, Btn_Next, Btn_Last, Combo_Zoom})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(Btn_Print);
    bar->addWidget(Btn_Pdf);
    bar->addWidget(Btn_Close);

    Page_View = new QLabel;
    Page_View->setObjectName(QStringLiteral("Page_View"));
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(Page_View);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(Btn_First, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(Btn_Prior, &QPushButton::clicked, this, [this] { showPage(current_ - 1); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { showPage(current_ + 1); });
    connect(Btn_Last, &QPushButton::clicked, this, [this] { showPage(pageCount()); });
    // activated fires only on a user's choice, not on setCurrentIndex, so setZoom selecting an
    // entry does not call itself again.
    connect(Combo_Zoom, &QComboBox::activated, this,
            [this](int index) { setZoom(Combo_Zoom->itemData(index).toDouble()); });
    connect(Btn_Print, &QPushButton::clicked, this, [this] { printPages(); });
    connect(Btn_Pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);

    QSize size(980, 1000);
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    // current_ must be set before setZoom, whose refresh renders the page of that number; 0 means
    // no page.
    current_ = pages_.empty() ? 0 : 1;
    setZoom(zoom_);
}

void PreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The title bar and borders come on top of the size given; a window manager tells their size
    // only once the window is shown, so a usual title bar is assumed until then.
    const QRect area = screen->availableGeometry();
    const QSize frame = platform::ui::frameExtra(this);
    // With an available area of 1920×1000 and a frame extra of 16×39, a 980×1000 window shrinks to
    // 980×961.
    const QSize fit = size().boundedTo(area.size() - frame);
    if (fit != size())
        resize(fit);
    const QRect outer(frameGeometry().topLeft(), fit + frame);
    // Only a window whose outer rectangle leaves the available area is moved, to the position
    // placeCentred gives for the area.
    if (!area.contains(outer))
        move(platform::ui::placeCentred(outer.size(), area, area));
}

void PreviewDialog::showPage(int number) {
    // An empty report stays at 0; otherwise the number is clamped, so Page Down on the last page
    // leaves the page as it is.
    current_ = pages_.empty() ? 0 : std::clamp(number, 1, pageCount());
    refresh();
}

void PreviewDialog::setZoom(double zoom) {
    zoom_ = zoom > 0 ? zoom : 1.0;
    // Finds the nearest listed zoom; a zoom more than 1e-9 from it gets its own entry, so 0.9 is
    // appended as "90%" and selected.
    int best = 0;
    for (int i = 1; i < Combo_Zoom->count(); ++i)
        if (std::abs(Combo_Zoom->itemData(i).toDouble() - zoom_) <
            std::abs(Combo_Zoom->itemData(best).toDouble() - zoom_))
            best = i;
    if (std::abs(Combo_Zoom->itemData(best).toDouble() - zoom_) > 1e-9) {
        Combo_Zoom->addItem(QString::number(qRound(zoom_ * 100)) + u'%', zoom_);
        best = Combo_Zoom->count() - 1;
    }
    Combo_Zoom->setCurrentIndex(best);
    refresh();
}

void PreviewDialog::refresh() {
    // An empty report shows "0 / 0" with every navigation, print and PDF button disabled.
    Label_Page->setText(QStringLiteral("%1 / %2").arg(current_).arg(pageCount()));
    Btn_First->setEnabled(current_ > 1);
    Btn_Prior->setEnabled(current_ > 1);
    Btn_Next->setEnabled(current_ < pageCount());
    Btn_Last->setEnabled(current_ < pageCount());
    Btn_Print->setEnabled(!pages_.empty());
    Btn_Pdf->setEnabled(!pages_.empty());
    if (current_ == 0) {
        Page_View->clear();
    } else {
        Page_View->setPixmap(
            QPixmap::fromImage(renderPageImage(pages_[current_ - 1], logicalDpiX() * zoom_)));
    }
    Page_View->adjustSize();
}

QString PreviewDialog::suggestedPdfPath() const {
    // Falls back from the file name to the title to "report"; slashes become underscores so the
    // name stays one path component.
    QString name = !fileName_.isEmpty() ? fileName_ : !title_.isEmpty() ? title_ : QStringLiteral("report");
    name.replace(u'/', u'_');
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

bool PreviewDialog::printPages() {
    try {
        return platform::report::printPages(pages_, title_, copies_, this);
    } catch (const ReportError& e) {
        hooks().showError(this, e.text());
        return false;
    }
}

bool PreviewDialog::savePdf() {
    QString path = hooks().chooseSaveFile(this, suggestedPdfPath());
    if (path.isEmpty())
        return false;
    // ".pdf" is added unless the path already ends in it in any case, so "月報" is saved as
    // "月報.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        writePdf(pages_, path, title_);
        return true;
    } catch (const ReportError& e) {
        hooks().showError(this, e.text());
        return false;
    }
}

void PreviewDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(current_ + 1);
        break;
    case Qt::Key_PageUp:
        showPage(current_ - 1);
        break;
    case Qt::Key_Home:
        showPage(1);
        break;
    case Qt::Key_End:
        showPage(pageCount());
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace platform::report
