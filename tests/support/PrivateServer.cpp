#include "tests/support/PrivateServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace testsupport {

PrivateServer::~PrivateServer() {
    if (!port_.isEmpty())
        run("stop");
}

bool PrivateServer::start() {
    return run("start");
}

bool PrivateServer::stop() {
    return run("stop");
}

QString PrivateServer::connectionName(const QString& path) const {
    return QString("127.0.0.1/%1:%2").arg(port_, path);
}

void PrivateServer::writeIni(const QString& tolvekFdb) const {
    QFile ini(QDir::currentPath() + "/Tolvek.INI");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(connectionName(tolvekFdb).toLocal8Bit() + "\r\n");
}

bool PrivateServer::run(const QString& command) {
    QProcess p;
    p.start(CARE_FBSERVER, {command, dir_.filePath("server")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "fbserver.sh " << command.toStdString() << ": " << p.readAllStandardError().toStdString();
        return false;
    }
    if (command == "start")
        port_ = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return true;
}

} // namespace testsupport
