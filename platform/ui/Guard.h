// The edge of a form: an exception leaving a handler is shown by the default handler and the program
// goes on; and the write pattern (commit-retaining on success, rollback-retaining and the error's text
// on failure) that every write uses.
#pragma once
#include "platform/ui/Messages.h"

#include <QStringList>
#include <qnamespace.h>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform::db {
class Transaction;
}

namespace platform::ui {

// Shows shape as the application's cursor for its lifetime (nothing without a GUI application); nests.
class ScopedOverrideCursor {
public:
    explicit ScopedOverrideCursor(Qt::CursorShape shape);
    ~ScopedOverrideCursor();
    ScopedOverrideCursor(const ScopedOverrideCursor&) = delete;
    ScopedOverrideCursor& operator=(const ScopedOverrideCursor&) = delete;

private:
    bool set_;
};

// The default exception handler: shows the exception's text in a message box.
void handleException(const std::exception& e);
// The same for a handler that started when lostConnectionBoxes() was lostBoxesBefore: a lost link the
// handler has already said is not said again (a list read after a write that met it). A commit whose
// outcome the lost link left unknown is always said.
void handleException(const std::exception& e, int lostBoxesBefore, bool writing = false);

// What the handler being run has done, for the line a lost link is told with: a read that meets it
// in a save before the write was confirmed says nothing of the entry was stored; one after a confirmed
// write says it is stored and only the list was not read again.
enum class HandlerStage {
    Reading,
    Saving, // startSave() was called: the handler stores an entry
    Saved,  // a guardedWrite of this handler (or of a dialog it showed) committed
};
HandlerStage handlerStage();
// Called by a save handler before its first statement: the reads that prepare the write belong to it.
// Lasts until the handler ends.
void startSave();

namespace detail {
// One handler's stage for its lifetime: it starts as a read; a confirmed write stays with the handler
// that showed the dialog it was made in, whose list read follows.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    HandlerStage outer_;
    int outerDiskFullBoxes_;
};

// A box of this handler (or of one it ran) has said that the disk is full: one box per click says it.
bool diskFullToldInHandler();
} // namespace detail

namespace detail {
// kListReadAgainLine (kListReadAgainElsewhereLine where the list no longer stands on its first row)
// once, when a list read again during the handler lost its record (the database
// layer calls back as it reads; every list of one click gets one box, after the click's own boxes).
void tellListsMoved();
} // namespace detail

// Runs fn; an exception it raises is shown by the default handler and the rest of fn is skipped.
// Returns false when fn raised.
template <class Fn> bool runGuarded(Fn&& fn) {
    const detail::HandlerScope scope;
    const int lostBoxesBefore = lostConnectionBoxes();
    bool ok = true;
    try {
        std::forward<Fn>(fn)();
    } catch (const std::exception& e) {
        handleException(e, lostBoxesBefore);
        ok = false;
    }
    detail::tellListsMoved();
    return ok;
}

namespace detail {
// Calls fn with the arguments when it takes them, else without any.
template <class Fn, class... Args> void callAccepting(const Fn& fn, Args&&... args) {
    if constexpr (std::is_invocable_v<const Fn&, Args...>)
        fn(std::forward<Args>(args)...);
    else
        fn();
}
} // namespace detail

// A handler wrapped for connect(): runs guarded and takes as many of the signal's arguments as it
// accepts, e.g. connect(button, &QPushButton::clicked, this, guarded([this] { Btn_OKClick(); })).
// The choice is made in a function template of its own: an `if constexpr` inside the nested lambda
// is not discarded by every compiler.
template <class Fn> auto guarded(Fn fn) {
    return [fn = std::move(fn)](auto&&... args) {
        runGuarded([&] { detail::callAccepting(fn, std::forward<decltype(args)>(args)...); });
    };
}

// The write pattern: write, commit, then confirm. Runs write (every statement of one click); on
// success tr.commitRetaining(), then each confirmation text in turn (only once the rows are stored),
// and true. When write or the commit raises, tr.rollbackRetaining() undoes the whole click, the error's
// text is shown (then an error of the rollback, unless it is the same full disk), no confirmation, and false; the
// transaction stays open either way (one whose commit met a full disk, or whose rollback failed, is let
// go as with a lost link, its lists read again by the next statement). A lock another workstation held
// past the time-out is shown with a line saying so before the engine's text. The busy cursor shows
// while write and the commit run (a held row is waited for); a link lost during the commit says that
// the outcome is unknown.
// What the caller reads after it returns is no part of the write: a link lost there says the entry is
// stored and the list was not read again.
bool guardedWrite(platform::db::Transaction& tr, const std::function<void()>& write,
                  const QStringList& confirmations = {});

} // namespace platform::ui
