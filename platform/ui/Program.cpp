#include "platform/ui/Program.h"

#include "platform/ui/Guard.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Signals.h"
#include "platform/ui/Translations.h"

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
    if (!runGuarded(closeConnections))
        return loopResult == 0 ? 1 : loopResult;
    return loopResult;
}

} // namespace platform::ui
