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
#include "tests/support/Sql.h"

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
    void execName(const QString& sql, Params params = {}) { testsupport::execSql(nameDb, sql, params); }
    QVariant scalarName(const QString& sql, Params params = {}) {
        return testsupport::scalarSql(nameDb, sql, params);
    }

    platform::db::Database nameDb;
    platform::db::Transaction nameTr;
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
};
