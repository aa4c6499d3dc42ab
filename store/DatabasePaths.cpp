#include "store/DatabasePaths.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

QString ReadBasePath() {
    const QString dir = QDir::currentPath();
    const QString iniPath = dir + "/Tolvek.INI";
    const QFileInfo info(iniPath);
    if (!info.exists() || !info.isFile())
        return QString();
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly))
        return dir + "/Tolvek.FDB";
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return dir + "/Tolvek.FDB";
    // The first line, untrimmed, without its line break (CR LF, LF or CR).
    qsizetype end = all.size();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i] == '\n' || all[i] == '\r') {
            end = i;
            break;
        }
    }
    return QString::fromLocal8Bit(all.left(end));
}

QString DatabaseNameFor(const QString& basePath, const QString& fileName) {
    static const QString templateName = QStringLiteral("TOLVEK.FDB");
    QString name = basePath;
    const qsizetype at = name.indexOf(templateName, 0, Qt::CaseInsensitive);
    if (at >= 0)
        name.replace(at, templateName.size(), fileName);
    return name;
}

QString SetDatabasePaths(const std::vector<std::pair<platform::db::Database*, QString>>& databases) {
    const QString basePath = ReadBasePath();
    for (const auto& [db, fileName] : databases) {
        try {
            db->setDatabaseName(DatabaseNameFor(basePath, fileName));
        } catch (const platform::db::UsageError&) {
            // A connected database keeps its name until the next start, as the rule wants.
        }
    }
    return basePath;
}

QString ConnectionAdvice(const platform::db::DbError& e, const QString& databaseName) {
    using P = platform::db::ConnectionProblem;
    switch (platform::db::connectionProblem(e)) {
    case P::OpenedByAnotherProgram:
        // Tolvek, Dravol and Quenbar share the files (Classic mode); this is an engine in another mode.
        return QStringLiteral(
            "データベースファイルは他のプログラムが使用中のため開けません。このパソコンの Tolvek・Dravol・"
            "Quenbar は同じファイルを同時に使えますが、別の設定の Firebird（データベースサーバー、"
            "isql-fb などのツール、古い版のプログラム）が開いていると使えません。そのプログラムを"
            "終了してから、もう一度起動してください。");
    case P::ServerNotAnswering:
        return QStringLiteral("データベースサーバーに接続できません。サーバーが起動しているか、"
                              "Tolvek.INI の接続先（ホスト/ポート）が正しいかを確かめてください。");
    case P::LoginRefused:
        return QStringLiteral(
            "データベースの利用者名またはパスワードが違います。接続の設定を確かめてください。");
    case P::FileMissing:
        return QStringLiteral("データベースファイルが見つかりません。"
                              "Tolvek.INI の1行目のパスとファイルがあるかを確かめてください。");
    case P::NoPermission:
        return QStringLiteral("データベースファイルを開く権限がありません。"
                              "ファイルとフォルダーの権限を管理者に確かめてもらってください。");
    case P::ReadOnly: {
        // The file's path on its machine: after the server's name and port, when there is one.
        const QString file = platform::db::splitServer(databaseName).second;
        return QStringLiteral("このプログラムには、データベースファイル %1 に書き込む権限がありません"
                              "（読み取り専用です）。データのフォルダー %2 とその中のファイルに書き込めるよう、"
                              "管理者に権限を直してもらってください。")
            .arg(file, QFileInfo(file).absolutePath());
    }
    case P::UnsettledTransaction:
        // A file stands in the way (missing, another transaction's, disagreeing, failing), which the
        // administrator puts right; the program cannot work without it. The details name the files.
        return QStringLiteral("データベースを開けませんでした。途中で止まった更新が確定も取り消しもされずに"
                              "残っていて、今は片付けられません（関わるファイルとその理由は詳細にあります）。"
                              "このプログラムを終了します。管理者に連絡してください。");
    case P::DiskFull:
        return QStringLiteral("ディスクの空きがありません。空きを作ってから、もう一度起動してください。");
    case P::Other:
        break;
    }
    return QStringLiteral("データベースを開けませんでした。Tolvek.INI の接続先を確かめてください。");
}

StartProblem OpenDatabasesAtStart(const QString& basePath, const std::vector<platform::db::Database*>& databases) {
    for (platform::db::Database* db : databases) {
        try {
            db->connect();
        } catch (const platform::db::DbError& e) {
            if (basePath.isEmpty() && !QFileInfo(QDir::currentPath() + "/Tolvek.INI").isFile())
                return {QStringLiteral("Tolvek.INI が見つかりません。プログラムを起動するフォルダーに、"
                                       "1行目がデータベースのパスの Tolvek.INI を置いてください。"),
                        e.text()};
            return {ConnectionAdvice(e, db->databaseName()), e.text()};
        }
    }
    return {};
}

} // namespace store
