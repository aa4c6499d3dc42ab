#include "platform/db/Error.h"

#include <algorithm>
#include <cerrno>
#include <ibase.h>

namespace platform::db {

namespace {
QString compose(const QStringList& messages, const QString& statement) {
    QString text = messages.join(QLatin1Char('\n'));
    if (!statement.isEmpty()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += statement;
    }
    return text;
}
} // namespace

UsageError::UsageError(const QString& what) : std::logic_error(what.toStdString()) {}

DbError::DbError(QStringList messages, long sqlCode, long engineCode, QString statement,
                 std::vector<long> codes, int osError)
    : std::runtime_error(compose(messages, statement).toStdString()), messages_(std::move(messages)),
      sqlCode_(sqlCode), engineCode_(engineCode), statement_(std::move(statement)), codes_(std::move(codes)),
      osError_(osError) {}

bool DbError::hasCode(long code) const {
    return engineCode_ == code || std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

QString DbError::text() const {
    return QString::fromUtf8(what());
}

bool isLockConflict(const DbError& e) {
    return e.engineCode() == isc_lock_conflict || e.engineCode() == isc_lock_timeout ||
           e.engineCode() == isc_deadlock || e.engineCode() == isc_update_conflict;
}

} // namespace platform::db

namespace platform::db {

QString connectionFailureText(const DbError& e) {
    QString line;
    if (e.hasCode(isc_already_opened))
        line = QStringLiteral("データベースファイルは他のプログラムが使用中です。"
                              "同じファイルを複数のプログラムで使うときは、データベースサーバーを起動し、"
                              "Tolvek.INI にサーバーの接続先（ホスト/ポート:パス）を書いてください。");
    else if (e.hasCode(isc_network_error) || e.hasCode(isc_net_connect_err))
        line = QStringLiteral("データベースサーバーに接続できません。サーバーが起動しているか、"
                              "Tolvek.INI の接続先（ホスト/ポート）が正しいかを確かめてください。");
    else if (e.hasCode(isc_login))
        line = QStringLiteral(
            "データベースの利用者名またはパスワードが違います。接続の設定を確かめてください。");
    else if (e.osError() == ENOENT)
        line = QStringLiteral("データベースファイルが見つかりません。"
                              "Tolvek.INI の1行目のパスとファイルがあるかを確かめてください。");
    else if (e.osError() == EACCES || e.osError() == EPERM || e.osError() == EROFS)
        line = QStringLiteral("データベースファイルを開く権限がありません。"
                              "ファイルとフォルダーの権限を管理者に確かめてもらってください。");
    else if (e.osError() == ENOSPC || e.osError() == EDQUOT)
        line = QStringLiteral("ディスクの空きがありません。空きを作ってから、もう一度起動してください。");
    else
        line = QStringLiteral("データベースを開けませんでした。Tolvek.INI の接続先を確かめてください。");
    return line + QLatin1Char('\n') + e.text();
}

} // namespace platform::db
