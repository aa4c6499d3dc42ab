// A Dravol run in a fresh data folder: data module, program variables reset, message boxes recorded,
// modal forms driven by the test.
#pragma once
#include "maintenance/Globals.h"
#include "maintenance/TDM1.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "tests/support/DataFolder.h"
#include "tests/support/Sql.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

class DravolTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        dravol::ResetProgramVariables();
        dm = std::make_unique<dravol::TDM1>();
    }
    void TearDown() override {
        dm.reset();
        DataFolderTest::TearDown();
    }

    using Params = std::initializer_list<std::pair<const char*, QVariant>>;

    // Runs a statement on a database of the data module and commits it.
    void exec(platform::db::Database& db, const QString& sql, Params params = {}) {
        testsupport::execSql(db, sql, params);
    }
    void execName(const QString& sql, Params params = {}) { exec(dm->IBDB1_Name, sql, params); }
    QVariant scalar(platform::db::Database& db, const QString& sql, Params params = {}) {
        return testsupport::scalarSql(db, sql, params);
    }
    int count(platform::db::Database& db, const QString& sql, Params params = {}) {
        return scalar(db, sql, params).toInt();
    }

    // A shown resident of the home (INTOKUYO 1), in group 0 unless given.
    void insertResident(int code, const QString& name, const QString& furigana, int shown = 1,
                        QVariant group = 0, int tokuyo = 1, int shortStay = 0) {
        execName("insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, "
                 "OUTKANGO, NAMEYN, GROUP_NO) values (:c, :n, :f, :t, :s, 0, 0, 0, :y, :gp)",
                 {{"c", code},
                  {"n", name},
                  {"f", furigana},
                  {"t", tokuyo},
                  {"s", shortStay},
                  {"y", shown},
                  {"gp", group}});
    }

    // A resident with a row in every table the complete deletion empties (six) and archives (four).
    void addDeletableResident(int code, const QString& name) {
        insertResident(code, name, "ﾔﾏﾓﾄ");
        execName("insert into JYOHOU (NAME_CODE, BOKEUGOKI) values (:c, \"徘徊あり\")", {{"c", code}});
        execName("insert into JYOHOU2 (NAME_CODE, TAKASA) values (:c, \"150\")", {{"c", code}});
        execName("insert into RYUIJIKOU (RYUI_NO, NAME_CODE, NAME, INPUT_DAY, NAIYOU, YES_NO) values (:c, "
                 ":c, \"山本花子\", \"2026/12/01\", \"転倒注意\", \"y\")",
                 {{"c", code}});
        exec(dm->IBDB_Log,
             "insert into LOG_DATA (NAME_CODE, NAME, KOUMOKU, OLD_DATA, NEW_DATA) values (:c, \"山本花子\", "
             "\"住所\", \"旧\", \"新\")",
             {{"c", code}});
        exec(dm->IBDB3_Case,
             "insert into CASEDATA (NAMECODE, CASEKIROKU, CASENAIYOIID, CASE_RISK, PLACE_CODE, KANREN, "
             "DAY_STRING) values (:c, \"食事は全量摂取\", 0, 0, 0, :c, \"2026/12/01\")",
             {{"c", code}});
    }

    std::unique_ptr<dravol::TDM1> dm;
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
};
