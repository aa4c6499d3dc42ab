#include "platform/ui/Modal.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform::ui {

namespace {

ModalBackend* modalBackend = nullptr;

// Ends a widget's modal loop when the widget is hidden (closed).
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QEventLoop* loop_;
};

int execForm(QWidget* form) {
    if (auto* dialog = qobject_cast<QDialog*>(form))
        return dialog->exec();
    QPointer<QWidget> alive(form);
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    form->installEventFilter(&watcher);
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    if (form->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (alive)
        alive->removeEventFilter(&watcher);
    return 0;
}

void place(QWidget* form, Placement placement) {
    switch (placement) {
    case Placement::OwnerCentre:
        centreOn(form, form->parentWidget());
        break;
    case Placement::ScreenCentre:
        centreOn(form, nullptr);
        break;
    case Placement::AsIs:
        break;
    }
}

// A form's loads (loadOnOpen, loadOnCreate), kept as its child; it also runs the opening load when the
// form is shown without showModal.
class FormLoad : public QObject {
public:
    explicit FormLoad(QWidget* form) : QObject(form) {
        setObjectName(name());
        form->installEventFilter(this);
    }

    static FormLoad* of(QWidget* form) {
        FormLoad* load = find(form);
        return load ? load : new FormLoad(form);
    }
    // By its name: without a meta-object of its own, a typed findChild would take any child.
    static FormLoad* find(const QWidget* form) {
        return dynamic_cast<FormLoad*>(form->findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }

    std::function<void()> onOpen;
    std::function<void()> onCreate;
    enum class Created { Yes, FailedJustNow, Failed } created = Created::Yes;

    // Runs what the form reads before it is shown; false when a read failed (its error is shown).
    bool beforeShow() {
        if (created == Created::FailedJustNow) {
            created = Created::Failed; // said when it was made; tried again at a later showing
            return false;
        }
        if (created == Created::Failed) {
            if (!runGuarded(onCreate))
                return false;
            created = Created::Yes;
        }
        if (!onOpen)
            return true;
        if (!runGuarded(onOpen))
            return false;
        loadedForShow_ = true;
        return true;
    }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show && !e->spontaneous()) {
            if (loadedForShow_)
                loadedForShow_ = false;
            else if (onOpen)
                runGuarded(onOpen);
        }
        return false;
    }

private:
    static QString name() { return QStringLiteral("platform_ui_FormLoad"); }
    bool loadedForShow_ = false;
};

int run(QWidget* form, Placement placement) {
    if (FormLoad* load = FormLoad::find(form); load && !load->beforeShow()) {
        if (modalBackend)
            modalBackend->notOpened(form);
        return NotOpened;
    }
    place(form, placement);
    return modalBackend ? modalBackend->run(form) : execForm(form);
}

} // namespace

void centreOn(QWidget* form, const QWidget* owner) {
    form->ensurePolished();
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    const QWidget* ownerWindow = owner ? owner->window() : nullptr;
    const QScreen* screen = QGuiApplication::primaryScreen();
    QRect over;
    if (ownerWindow) {
        over = ownerWindow->frameGeometry();
        if (const QScreen* s = QGuiApplication::screenAt(over.center()))
            screen = s;
        else if (ownerWindow->screen())
            screen = ownerWindow->screen();
    } else if (screen) {
        over = screen->geometry();
    }
    if (!screen)
        return;
    form->move(placeCentred(form->size() + frameExtra(form, ownerWindow), over, screen->availableGeometry()));
}

QPoint placeCentred(const QSize& frame, const QRect& over, const QRect& area) {
    QPoint at(over.left() + (over.width() - frame.width()) / 2, over.top() + (over.height() - frame.height()) / 2);
    at.setX(std::max(std::min(at.x(), area.right() + 1 - frame.width()), area.left()));
    at.setY(std::max(std::min(at.y(), area.bottom() + 1 - frame.height()), area.top()));
    return at;
}

QSize frameExtra(const QWidget* window, const QWidget* like) {
    for (const QWidget* w : {window, like}) {
        if (!w)
            continue;
        const QSize extra = w->frameGeometry().size() - w->size();
        if (extra.height() > 0)
            return extra;
    }
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    return {8, 40};
}

int showModal(QWidget* form, QWidget* owner, Placement placement) {
    QPointer<QWidget> alive(form);
    const auto freeForm = qScopeGuard([&] { delete alive.data(); });
    if (owner && form->parentWidget() != owner) {
        // Stays a window of its own; only the owner changes.
        Qt::WindowFlags flags = form->windowFlags();
        if ((flags & Qt::WindowType_Mask) == Qt::Widget)
            flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
        form->setParent(owner, flags);
    }
    return run(form, placement);
}

int showModalKeep(QWidget* form, Placement placement) {
    return run(form, placement);
}

void loadOnOpen(QWidget* form, std::function<void()> load) {
    FormLoad::of(form)->onOpen = std::move(load);
}

void loadOnCreate(QWidget* form, std::function<void()> load) {
    FormLoad* formLoad = FormLoad::of(form);
    formLoad->onCreate = std::move(load);
    formLoad->created = runGuarded(formLoad->onCreate) ? FormLoad::Created::Yes : FormLoad::Created::FailedJustNow;
}

ModalBackend* setModalBackend(ModalBackend* b) {
    ModalBackend* previous = modalBackend;
    modalBackend = b;
    return previous;
}

ScopedModalDriver::ScopedModalDriver() : previous_(setModalBackend(this)) {}

ScopedModalDriver::ScopedModalDriver(Callback each)
    : previous_(setModalBackend(this)), default_(std::move(each)) {}

ScopedModalDriver::~ScopedModalDriver() {
    setModalBackend(previous_);
}

void ScopedModalDriver::notOpened(QWidget* form) {
    notOpened_ << QString::fromLatin1(form->metaObject()->className());
}

int ScopedModalDriver::run(QWidget* form) {
    shown_ << QString::fromLatin1(form->metaObject()->className());
    Callback callback = default_;
    if (!queue_.empty()) {
        callback = std::move(queue_.front());
        queue_.pop_front();
    }
    QPointer<QWidget> alive(form);
    QPointer<QWidget> below(QApplication::activeWindow());
    if (auto* dialog = qobject_cast<QDialog*>(form))
        dialog->setResult(QDialog::Rejected);
    // Shown for real, not modal: the form's show handler runs as it does before a modal loop, and
    // the form becomes the active window (its focus settles) as a modal form does.
    form->show();
    if (alive)
        alive->activateWindow();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        if (callback && alive)
            callback(alive.data());
    } catch (...) {
        // Leaves as a modal loop would be left: the form is no longer shown; the caller frees it.
        if (alive)
            alive->hide();
        throw;
    }
    if (alive && alive->isVisible())
        alive->close(); // as the user closes it: the close handler runs, a dialog rejects
    if (alive && alive->isVisible())
        alive->hide(); // a form that refused to close
    // The window that was active before is active again, as after a modal loop.
    if (below && below->isVisible())
        below->activateWindow();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    auto* dialog = qobject_cast<QDialog*>(alive.data());
    return dialog ? dialog->result() : 0;
}

} // namespace platform::ui
