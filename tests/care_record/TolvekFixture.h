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
#include "tests/support/PrivateServer.h"
#include "tests/support/Sql.h"

#include <QDir>
#include <QFile>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

// A resident as the programs store one; by default listed as living in the home.
struct ResidentRow {
    int code;
    QString name;
    QString furigana = QStringLiteral("ｱ");
    int tokuyo = 1, shortStay = 0, days = 0, kaigo = 0, kango = 0;
    int shown = 1;      // NAMEYN
    QVariant group = 0; // GROUP_NO (NULL allowed)
};

// A care record as the input form writes one.
struct CareRecordRow {
    int nameCode = 1;
    QString day = "2026/03/10";
    QString time = "10:00";
    QString text = "食事は全量摂取";
    int item = 1;    // CASEBETU: 1 食事, 2 排泄, 8 転倒 (risk)
    int place = 1;   // RISKPLACE: 1 居室
    int kind = 0;    // 0 ケース, 1 リスク
    int kanren = -1; // -1: the same as CASECT
    QString check1 = "";
    QString check2 = "";
    QString jyuuyou = "n";
    QString shiji = "n";
    int group = 0;
    QString staff = "佐藤";
    QString manager = "";
    QString instruction = "";
};

class TolvekTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        tolvek::ResetProgramVariables();
        tolvek::TMenuF::ProgressStepMs = 0;
        dm = std::make_unique<tolvek::TDataM>();
    }
    void TearDown() override {
        // A callback queued for a form that never opened is a step of the test that did not happen.
        EXPECT_EQ(modal.pending(), 0u) << "queued modal callbacks did not run";
        dm.reset();
        DataFolderTest::TearDown();
    }

    // The data module anew, the files of the data folder from here on reached through server (started).
    void openThroughServer(testsupport::PrivateServer& server) {
        dm.reset();
        ASSERT_TRUE(server.start());
        server.writeIni(filePath("Tolvek.FDB"));
        dm = std::make_unique<tolvek::TDataM>();
        ASSERT_EQ(dm->OpenAtStart().text, "");
    }

    // Runs a statement on a database of the data module and commits it.
    void exec(platform::db::Database& db, const QString& sql,
              std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
        testsupport::execSql(db, sql, params);
    }
    void execName(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
        exec(dm->IBDB1_Name, sql, params);
    }
    QVariant scalar(platform::db::Database& db, const QString& sql) { return testsupport::scalarSql(db, sql); }

    void insertResident(const ResidentRow& r) {
        execName("insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, "
                 "OUTKANGO, NAMEYN, GROUP_NO) values (:c, :n, :f, :t, :s, :d, :k, :g, :y, :gp)",
                 {{"c", r.code},
                  {"n", r.name},
                  {"f", r.furigana},
                  {"t", r.tokuyo},
                  {"s", r.shortStay},
                  {"d", r.days},
                  {"k", r.kaigo},
                  {"g", r.kango},
                  {"y", r.shown},
                  {"gp", r.group}});
    }

    // Inserts the record and returns the CASECT the database gave it.
    int insertRecord(const CareRecordRow& r) {
        const int next = scalar(dm->IBDB2_Case, "select gen_id(GEN_CASECT, 0) + 1 from RDB$DATABASE").toInt();
        exec(dm->IBDB2_Case,
             "insert into CASEDATA (NAMECODE, SYOKUIN_CODE, CASEKIROKU, CASENAIYOIID, CASEJYUUYOU, "
             "SHIJI_CODE, CSAESHIJI, YNCSHIJI, GP_NO, KANREN, CASE_RISK, PLACE_CODE, CHECK_1, CHECK_2, "
             "TIME_STRING, CHECK_10, CHECK_20, CHECK_30, CHECK_40, CHECK_50, CHECK_60, DAY_STRING, "
             "STAFF_NAME, "
             "MNEGER_NAME) values (:code, 1, :text, :item, :jyu, 0, :inst, :shiji, :gp, :kanren, :kind, "
             ":place, :c1, :c2, :time, \"n\", \"n\", \"n\", \"n\", \"n\", \"n\", :day, :staff, :manager)",
             {{"code", r.nameCode},
              {"text", r.text},
              {"item", r.item},
              {"jyu", r.jyuuyou},
              {"inst", r.instruction},
              {"shiji", r.shiji},
              {"gp", r.group},
              {"kanren", r.kanren < 0 ? next : r.kanren},
              {"kind", r.kind},
              {"place", r.place},
              {"c1", r.check1},
              {"c2", r.check2},
              {"time", r.time},
              {"day", r.day},
              {"staff", r.staff},
              {"manager", r.manager}});
        return scalar(dm->IBDB2_Case, "select max(CASECT) from CASEDATA").toInt();
    }

    std::unique_ptr<tolvek::TDataM> dm;
    platform::ui::ScopedMessageRecorder messages;
    platform::ui::ScopedModalDriver modal;
};
