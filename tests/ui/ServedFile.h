// A fresh database file of a test's own, reached through a private server that the test stops and starts.
#pragma once
#include "platform/db/Database.h"
#include "tests/support/PrivateServer.h"

#include <QStringList>
#include <QTemporaryDir>

// Starts server and makes fileName in files with the tables of ddl, through the embedded engine (the
// server's user may not create files); database and tr are set up as a program's and reach the file
// through the server from then on. Returns the file's connection name.
inline QString serveNewFile(testsupport::PrivateServer& server, const QTemporaryDir& files,
                            const QString& fileName, const QStringList& ddl, platform::db::Database& database,
                            platform::db::Transaction& tr) {
    if (!server.start())
        return {};
    platform::db::setUpProgramLong(database, "IBDB1", tr, "IBTr1", 1);
    platform::db::Database::createDatabase(files.filePath(fileName), database);
    for (const QString& statement : ddl)
        database.executeImmediate(statement);
    database.disconnect();
    const QString name = server.connectionName(files.filePath(fileName));
    database.setDatabaseName(name);
    return name;
}
