// A fresh dialect-1 database file per test, in its own temporary folder.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dbtest {

using namespace platform::db;

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Database::createDatabase(file(), db);
        tr.setDefaultDatabase(&db);
        db.setDefaultTransaction(&tr);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString file() const { return path(QStringLiteral("test.fdb")); }

    // DDL takes effect at commit.
    void ddl(const QString& sql) {
        db.executeImmediate(sql);
        tr.commit();
    }

    // Rows of a table as a fresh connection (its own transaction) sees them.
    static int countFrom(const QString& file, const QString& table) {
        Database other;
        other.setDatabaseName(file);
        Query q(&other);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        q.open();
        return q.field(0).asInteger();
    }

    int count(const QString& table) {
        Query q(&db);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        q.open();
        return q.field(0).asInteger();
    }

    QTemporaryDir dir;
    Database db;
    Transaction tr;
};

} // namespace dbtest
