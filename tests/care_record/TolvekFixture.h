// A Tolvek run in a fresh data folder: data module, program variables reset, message boxes recorded,
// modal forms driven by the test.
#pragma once
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "care_record/TMenuF.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "tests/support/DataFolder.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

class TolvekTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        tolvek::ResetProgramVariables();
        tolvek::TMenuF::ProgressStepMs = 0;
        dm = std::make_unique<tolvek::TDataM>();
    }
    void TearDown() override {
        dm.reset();
        DataFolderTest::TearDown();
    }

    // Runs a statement on a database of the data module and commits it.
    void exec(platform::db::Database& db, const QString& sql,
              std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
        platform::db::Query q(&db);
        q.setSql(sql);
        for (const auto& [name, value] : params)
            q.paramByName(name).setValue(value);
        q.execSql();
        db.defaultTransaction()->commitRetaining();
    }
    void execName(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
        exec(dm->IBDB1_Name, sql, params);
    }
    QVariant scalar(platform::db::Database& db, const QString& sql) {
        platform::db::Query q(&db);
        q.setSql(sql);
        q.open();
        return q.eof() ? QVariant() : q.field(0).value();
    }

    std::unique_ptr<tolvek::TDataM> dm;
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
};
