#include "platform/ui/Guard.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <stdexcept>

namespace platform::ui {

ScopedOverrideCursor::ScopedOverrideCursor(Qt::CursorShape shape)
    : set_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (set_)
        QGuiApplication::setOverrideCursor(shape);
}

ScopedOverrideCursor::~ScopedOverrideCursor() {
    if (set_)
        QGuiApplication::restoreOverrideCursor();
}

namespace {
HandlerStage stage = HandlerStage::Reading;
int handlersRunning = 0;
// diskFullBoxes() as the innermost running handler started.
int diskFullBoxesAtStart = 0;

// A list read again on its own stands on its first row: said once per click, or, read outside any
// handler (a view's own read), once the event loop runs again.
bool listMoved = false;
bool listMovedQueued = false;
// The list read again, for the line that tells it: it names the first row only where the list still
// stands there (a screen may have put it back on the record's row since).
QPointer<const platform::db::Query> movedList;

QString listMovedLine() {
    const QPointer<const platform::db::Query> list = std::exchange(movedList, nullptr);
    return list && list->isOpen() && list->recNo() == 1 ? kListReadAgainLine : kListReadAgainElsewhereLine;
}

void noteListMoved(const platform::db::Query& list) {
    qWarning().noquote() << "a list read again no longer holds its record:" << list.sql();
    if (handlersRunning > 0) {
        // The action would go on with the first row in place of the record it was clicked for: it stops,
        // unless it has already stored its entry (then only the list read after it moved).
        if (stage != HandlerStage::Saved)
            throw std::runtime_error(kListReadAgainStoppedLine.toStdString());
        movedList = &list;
        listMoved = true;
        return;
    }
    movedList = &list;
    if (listMovedQueued || !QCoreApplication::instance())
        return;
    listMovedQueued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            listMovedQueued = false;
            showMessage(listMovedLine());
        },
        Qt::QueuedConnection);
}

// Installed with the user interface: every program and form test that links it gets the box.
[[maybe_unused]] const bool listMovedTold = (platform::db::setListMovedHandler(noteListMoved), true);
} // namespace

void detail::tellListsMoved() {
    if (std::exchange(listMoved, false))
        showMessage(listMovedLine());
}

HandlerStage handlerStage() {
    return handlersRunning > 0 ? stage : HandlerStage::Reading;
}

void startSave() {
    if (stage == HandlerStage::Reading)
        stage = HandlerStage::Saving;
}

detail::HandlerScope::HandlerScope()
    : outer_(std::exchange(stage, HandlerStage::Reading)),
      outerDiskFullBoxes_(std::exchange(diskFullBoxesAtStart, diskFullBoxes())) {
    ++handlersRunning;
}

detail::HandlerScope::~HandlerScope() {
    --handlersRunning;
    if (stage != HandlerStage::Saved || handlersRunning == 0)
        stage = outer_;
    diskFullBoxesAtStart = outerDiskFullBoxes_;
}

bool detail::diskFullToldInHandler() {
    return handlersRunning > 0 && diskFullBoxes() != diskFullBoxesAtStart;
}

void handleException(const std::exception& e) {
    showException(e);
}

void handleException(const std::exception& e, int lostBoxesBefore, bool writing) {
    const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
    if (db && platform::db::isConnectionLost(*db) && !platform::db::isCommitUnconfirmed(*db) &&
        lostConnectionBoxes() != lostBoxesBefore) {
        qWarning().noquote() << "lost link already said:" << db->text();
        return;
    }
    showException(e, writing);
}

namespace {
// Undoes a write that failed; the rollback's own error, told after the write's.
std::exception_ptr rolledBack(platform::db::Transaction& tr) {
    try {
        tr.rollbackRetaining();
    } catch (const std::exception&) {
        return std::current_exception();
    }
    return nullptr;
}

void tellRollbackError(const std::exception_ptr& error, int lostBoxesBefore) {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        handleException(e, lostBoxesBefore, true);
    }
}
} // namespace

bool guardedWrite(platform::db::Transaction& tr, const std::function<void()>& write,
                  const QStringList& confirmations) {
    try {
        // Back to the normal cursor before any box, also when the write raises.
        const ScopedOverrideCursor busy(Qt::WaitCursor);
        // A link that died while the program sat idle is let go first: the write attaches again
        // instead of failing on it. A write is never repeated once it has run.
        tr.checkLinks();
        write();
        tr.commitRetaining();
    } catch (const platform::db::DbError& e) {
        const int lostBoxesBefore = lostConnectionBoxes();
        const std::exception_ptr rollbackError = rolledBack(tr);
        if (platform::db::isLockConflict(e))
            showError(QStringLiteral("他の端末が同じデータを使用中のため保存できませんでした。"
                                     "しばらくしてからもう一度保存してください。"),
                      exceptionDetails(e));
        else
            showException(e, true);
        tellRollbackError(rollbackError, lostBoxesBefore);
        return false;
    } catch (const std::exception& e) {
        const int lostBoxesBefore = lostConnectionBoxes();
        const std::exception_ptr rollbackError = rolledBack(tr);
        showException(e, true);
        tellRollbackError(rollbackError, lostBoxesBefore);
        return false;
    }
    stage = HandlerStage::Saved;
    for (const QString& text : confirmations)
        showMessage(text);
    return true;
}

} // namespace platform::ui
