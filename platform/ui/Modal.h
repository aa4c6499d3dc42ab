// The one way a form is shown modally: owner set, placed, shown, and freed when it closes (also when
// an exception leaves it). Tests replace the modal loop with a callback that drives the shown form.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>

namespace platform::ui {

enum class Placement {
    OwnerCentre,  // centred on the owner's window (on the screen without an owner)
    ScreenCentre, // centred on the primary screen
    AsIs,         // where the form places itself
};

// What showModal and showModalKeep return for a form whose load failed: it was never shown. Neither
// Accepted nor Rejected; a caller that looks for Accepted takes it as a cancel.
inline constexpr int NotOpened = 2;

// Shows form modally with owner as its owner (the form becomes the owner's child window), and frees
// it when the modal loop ends. Returns the dialog's result (QDialog::Accepted/Rejected; 0 for a
// widget that is no dialog), or NotOpened. Takes ownership of form at once.
int showModal(QWidget* form, QWidget* owner, Placement placement = Placement::OwnerCentre);

// For a form that lives for the run: shown modally, left alive. Placed relative to its own owner.
int showModalKeep(QWidget* form, Placement placement = Placement::OwnerCentre);

// The reading a form does each time it opens (its show handler), registered once in its constructor.
// showModal and showModalKeep run it before the form is shown, guarded: when it raises, the default
// handler shows the error once and the form is not shown at all (NotOpened), so no one types into a
// screen that read nothing; a kept form reads again at its next showing. A form shown otherwise
// (show()) runs it at its show event.
void loadOnOpen(QWidget* form, std::function<void()> load);

// The reading a form does once, when it is made (its creation handler): run at once, guarded. When it
// raised (the error is shown then), the form does not open at its next showing; a kept form runs it
// again before each later showing and opens once it succeeds.
void loadOnCreate(QWidget* form, std::function<void()> load);

// Moves form so that it is centred on owner's window, or on the primary screen without an owner,
// and kept inside the available area of that screen (placeCentred), frame included.
void centreOn(QWidget* form, const QWidget* owner);

// Top left of a window frame of the given size centred on over and kept inside area (a screen's
// available geometry): moved by the least that brings it inside; a frame larger than area starts at
// area's left or top edge, so that its title bar stays within reach.
QPoint placeCentred(const QSize& frame, const QRect& over, const QRect& area);

// Title bar and borders around window: its own once the window system has told them; before, those
// of like (a shown window of the program); else a usual title bar and border. The offscreen
// platform draws none before a window exists.
QSize frameExtra(const QWidget* window, const QWidget* like = nullptr);

// Runs a shown form: the real one enters the form's modal loop; tests install a driver.
class ModalBackend {
public:
    virtual ~ModalBackend() = default;
    // form is placed but not yet shown; returns the dialog's result once it has been closed.
    virtual int run(QWidget* form) = 0;
    // form was to be shown but its load failed: it is not shown and not run.
    virtual void notOpened(QWidget* form) { (void)form; }
};

// Installs a backend (nullptr: the real modal loop) and returns the one it replaces.
ModalBackend* setModalBackend(ModalBackend* backend);

// For tests: installed for its lifetime. Each form to be shown modally is really shown (not modal,
// so its show handler runs), then handed to the next queued callback (or the default callback),
// which fills it, clicks in it and may close it; a form still open afterwards is closed as the user
// would close it. showModal then returns the form's result and frees it. A callback may open
// further modal forms (they take the next callbacks). Nests with the previous backend. A form whose
// load failed takes no callback and is not in shown(): it is listed in notOpened().
class ScopedModalDriver : public ModalBackend {
public:
    using Callback = std::function<void(QWidget* form)>;

    ScopedModalDriver();                       // forms without a queued callback are closed at once
    explicit ScopedModalDriver(Callback each); // default callback for forms without a queued one
    ~ScopedModalDriver() override;
    ScopedModalDriver(const ScopedModalDriver&) = delete;
    ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;

    void then(Callback cb) { queue_.push_back(std::move(cb)); } // for the next form shown
    void setDefault(Callback cb) { default_ = std::move(cb); }
    std::size_t pending() const { return queue_.size(); }

    // Class names of the forms shown, in order (nested ones when they open).
    const QStringList& shown() const { return shown_; }
    // Class names of the forms that were to be shown but whose load failed, in order.
    const QStringList& notOpened() const { return notOpened_; }

    int run(QWidget* form) override;
    void notOpened(QWidget* form) override;

private:
    ModalBackend* previous_;
    std::deque<Callback> queue_;
    Callback default_;
    QStringList shown_;
    QStringList notOpened_;
};

// Thrown by a typed callback when another form than the expected one is shown. Deliberately no
// std::exception: it passes the programs' guards (which show std::exceptions) and fails the test.
struct UnexpectedForm {
    QString expected;
    QString shown;
};

// A typed callback for a form of class F, e.g. driver.then(as<TPassInF>([](TPassInF* f) { ... })).
template <class F, class Fn> ScopedModalDriver::Callback as(Fn fn) {
    return [fn = std::move(fn)](QWidget* form) {
        F* typed = dynamic_cast<F*>(form);
        if (!typed)
            throw UnexpectedForm{QString::fromLatin1(F::staticMetaObject.className()),
                                 QString::fromLatin1(form->metaObject()->className())};
        fn(typed);
    };
}

} // namespace platform::ui
