#include "platform/ui/Guard.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/ui/Messages.h"

namespace platform::ui {

void handleException(const std::exception& e) {
    showException(e);
}

bool guardedWrite(platform::db::Transaction& tr, const std::function<void()>& write,
                  const QStringList& confirmations) {
    try {
        write();
        tr.commitRetaining();
    } catch (const platform::db::DbError& e) {
        runGuarded([&] { tr.rollbackRetaining(); });
        if (platform::db::isLockConflict(e))
            showError(QStringLiteral("他の端末が同じデータを使用中のため保存できませんでした。"
                                     "しばらくしてからもう一度保存してください。"),
                      exceptionDetails(e));
        else
            showException(e, true);
        return false;
    } catch (const std::exception& e) {
        runGuarded([&] { tr.rollbackRetaining(); });
        showException(e, true);
        return false;
    }
    for (const QString& text : confirmations)
        showMessage(text);
    return true;
}

} // namespace platform::ui
