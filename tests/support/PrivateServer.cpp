/*
 * Drives the CARE_FBSERVER script with "start" or "stop" on a server folder inside the object's
 * own temporary directory. A start records the port the script prints and the process id from
 * server/pid, which connectionName, writeIni and running then use. The destructor stops the server
 * only once a start has set the port.
 */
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
    // One line holding the connection name, ended by CRLF.
    ini.write(connectionName(tolvekFdb).toLocal8Bit() + "\r\n");
}

bool PrivateServer::run(const QString& command) {
    QProcess p;
    if (!environment_.isEmpty()) {
        QStringList env = QProcess::systemEnvironment();
        // The extra variables come after the whole system environment.
        env << environment_;
        p.setEnvironment(env);
    }
    p.start(CARE_FBSERVER, {command, dir_.filePath("server")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // ADD_FAILURE fails the test but lets it go on, so the caller also gets false.
        ADD_FAILURE() << "fbserver.sh " << command.toStdString() << ": " << p.readAllStandardError().toStdString();
        return false;
    }
    if (command == "start") {
        port_ = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        QFile pid(dir_.filePath("server/pid"));
        // Without a readable pid file pid_ becomes 0, and running() then reports false.
        pid_ = pid.open(QIODevice::ReadOnly) ? pid.readAll().trimmed().toLongLong() : 0;
    }
    return true;
}

bool PrivateServer::running() const {
    // A server that died stays a zombie of nobody's: only its state tells.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid_));
    if (pid_ <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the last ") ", since the command name in parentheses may itself
    // hold spaces; "123 (fb server) S ..." gives "S".
    const qsizetype end = line.lastIndexOf(") ");
    return end > 0 && line.mid(end + 2, 1) != "Z";
}

} // namespace testsupport
