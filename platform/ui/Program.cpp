#include "platform/ui/Program.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Signals.h"
#include "platform/ui/Translations.h"

namespace platform::ui {

void startProgram() {
    loadJapaneseQtTranslations();
    endOnTerminationSignals();
}

int endProgram(int rc, const std::function<void()>& closeDatabases) {
    if (!runGuarded(closeDatabases))
        return rc == 0 ? 1 : rc;
    return rc;
}

} // namespace platform::ui
