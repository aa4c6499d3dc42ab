// A private Firebird server of one test's own (test.sh's is shared by other tests), which the test
// stops and starts again on the same port, as a server restarted under running programs.
#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class PrivateServer {
public:
    PrivateServer() = default;
    ~PrivateServer(); // stopped
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool start(); // the first start picks a free port, later ones take the same; a test failure if not
    bool stop();
    // Extra environment (NAME=value) of the next start's server process.
    void setEnvironment(const QStringList& environment) { environment_ = environment; }
    // Whether the server that the last start started still runs.
    bool running() const;
    // "127.0.0.1/<port>:path", for a path on this machine.
    QString connectionName(const QString& path) const;
    // Points Tolvek.INI in the current folder at tolvekFdb (a path on this machine) through this server.
    void writeIni(const QString& tolvekFdb) const;

private:
    bool run(const QString& command);
    QTemporaryDir dir_;
    QString port_;
    QStringList environment_;
    qint64 pid_ = 0;
};

} // namespace testsupport
