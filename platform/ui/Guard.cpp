#include "platform/ui/Guard.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"

namespace platform::ui {

void handleException(const std::exception& e) {
    showException(e);
}

bool guardedWrite(platform::db::Transaction& tr, const std::function<void()>& write) {
    try {
        write();
        tr.commitRetaining();
        return true;
    } catch (const std::exception& e) {
        runGuarded([&] { tr.rollbackRetaining(); });
        handleException(e);
        return false;
    }
}

} // namespace platform::ui
