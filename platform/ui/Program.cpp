#include "platform/ui/Program.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Signals.h"
#include "platform/ui/Translations.h"
#include "platform/db/Error.h"

#include <QCoreApplication>

namespace platform::ui {

void startProgram(const QString& title) {
    loadJapaneseQtTranslations();
    enterPressesFocusedButton();
    QCoreApplication::setApplicationName(title);
    endOnTerminationSignals();
}

int endAtStart(const QString& problem, const QString& details) {
    showError(problem, details);
    return 1;
}

int endProgram(int loopResult, const std::function<void()>& closeConnections) {
    try {
        closeConnections();
    } catch (const std::exception& e) {
        // Every save was committed and confirmed as it was made: the close tells what failed, never
        // that something was not stored.
        showError(platform::db::isDiskFull(e) ? kCloseDiskFullLine : kCloseFailedLine, exceptionDetails(e));
        return loopResult == 0 ? 1 : loopResult;
    }
    return loopResult;
}

} // namespace platform::ui
