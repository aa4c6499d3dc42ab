// A shared screen in a fresh data folder, on the resident file alone (the file the expiry screens
// read and write): message boxes recorded, modal forms driven by the test.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "store/DatabasePaths.h"
#include "store/Files.h"
#include "tests/support/DataFolder.h"

#include <QVariant>
#include <initializer_list>
#include <utility>

class FormsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        nameDb.setSqlDialect(1);
        nameTr.setDefaultDatabase(&nameDb);
        nameTr.setParams(platform::db::programLongParams());
        nameDb.setDefaultTransaction(&nameTr);
        store::SetDatabasePaths({{&nameDb, "NAMEDATA.FDB"}});
    }
    void TearDown() override {
        platform::db::closeConnections({&nameDb});
        DataFolderTest::TearDown();
    }

    store::Files files() {
        store::Files f;
        f.name = {&nameDb, &nameTr};
        return f;
    }

    using Params = std::initializer_list<std::pair<const char*, QVariant>>;
    void execName(const QString& sql, Params params = {}) {
        platform::db::Query q(&nameDb);
        q.setSql(sql);
        for (const auto& [name, value] : params)
            q.paramByName(name).setValue(value);
        q.execSql();
        nameTr.commitRetaining();
    }
    QVariant scalarName(const QString& sql, Params params = {}) {
        platform::db::Query q(&nameDb);
        q.setSql(sql);
        for (const auto& [name, value] : params)
            q.paramByName(name).setValue(value);
        q.open();
        return q.eof() ? QVariant() : q.field(0).value();
    }

    platform::db::Database nameDb;
    platform::db::Transaction nameTr;
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
};
