// Test data of the care-record forms: staff, residents and care records in a fresh data folder with
// today pinned, and a reader that gives a stored row column by column.
#pragma once
#include "TolvekFixture.h"

#include "platform/calendar/Clock.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// A stored row: column name to its text; NULL reads as DbNull.
using CaseRow = std::map<QString, QString>;
inline const QString DbNull = QStringLiteral("<NULL>");

class CaseDataTest : public TolvekTest {
protected:
    static QDate Today() { return QDate(2024, 5, 20); }
    static QString Day(int daysBack) { return Today().addDays(-daysBack).toString("yyyy/MM/dd"); }

    void SetUp() override {
        TolvekTest::SetUp();
        platform::calendar::setNow(QDateTime(Today(), QTime(10, 0)));
        // Writers (1), a retired one (0) and managers (2).
        staff(2, "佐々木", 1);
        staff(1, "山田", 1);
        staff(3, "退職者", 0);
        staff(10, "施設長", 2);
        staff(11, "主任", 2);
        resident(1, "青木", "ｱｵｷ", 2);
        resident(2, "加藤", "ｶﾄｳ", QVariant());
    }
    void TearDown() override {
        platform::calendar::setNow({});
        TolvekTest::TearDown();
    }

    void staff(int code, const QString& name, int yn) {
        exec(dm->IBDB3_Staff,
             "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (:c, :n, :y)",
             {{"c", code}, {"n", name}, {"y", yn}});
    }
    void resident(int code, const QString& name, const QString& furigana, const QVariant& group) {
        insertResident({.code = code, .name = name, .furigana = furigana, .group = group});
    }
    void execCase(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> params = {}) {
        exec(dm->IBDB2_Case, sql, params);
    }

    struct Record {
        int nameCode = 1;
        QString day;
        QString text = QStringLiteral("記録");
        int item = 1;  // 食事
        int kind = 0;  // care record
        int place = 1; // 居室
        QString time = QStringLiteral("10:00");
        QString important = QStringLiteral("n");
        QString instruction = QString();
        QString hasInstruction = QStringLiteral("n");
        QString manager = QString();
    };
    // Stores a care record as the input writes it; returns the CASECT the database gave it.
    int caseRecord(const Record& r) {
        const int kanren = scalar(dm->IBDB2_Case, "select max(KANREN) from CASEDATA").toInt() + 1;
        return insertRecord({.nameCode = r.nameCode,
                             .day = r.day,
                             .time = r.time,
                             .text = r.text,
                             .item = r.item,
                             .place = r.place,
                             .kind = r.kind,
                             .kanren = kanren,
                             .jyuuyou = r.important,
                             .shiji = r.hasInstruction,
                             .staff = QStringLiteral("山田"),
                             .manager = r.manager,
                             .instruction = r.instruction});
    }

    // Every row of a statement (fields by name; of two same-named columns the first).
    std::vector<CaseRow> rows(platform::db::Database& db, const QString& sql) {
        platform::db::Query q(&db);
        q.setSql(sql);
        q.open();
        std::vector<CaseRow> out;
        for (; !q.eof(); q.next()) {
            CaseRow r;
            for (int i = q.fieldCount() - 1; i >= 0; --i)
                r[q.field(i).name()] = q.field(i).isNull() ? DbNull : q.field(i).asString();
            out.push_back(r);
        }
        return out;
    }
    std::vector<CaseRow> caseRows() { return rows(dm->IBDB2_Case, "select * from CASEDATA order by CASECT"); }
    std::vector<CaseRow> vitalRows() {
        return rows(dm->IBDB2_Case, "select * from KANGODATA order by KANGONO");
    }

    static void expectColumns(const CaseRow& row,
                              std::initializer_list<std::pair<const char*, QString>> expected) {
        for (const auto& [column, value] : expected) {
            const auto it = row.find(column);
            ASSERT_NE(it, row.end()) << column;
            EXPECT_EQ(it->second.toStdString(), value.toStdString()) << column;
        }
    }

    // Makes every insert into a table fail with the engine's error (a trigger raising an exception).
    void failInserts(const QString& table) {
        execCase("create exception E_REFUSED 'refused by the test'");
        execCase(QString("create trigger %1_REFUSE for %1 active before insert position 9 as "
                         "begin exception E_REFUSED; end")
                     .arg(table));
    }
    void allowInserts(const QString& table) {
        execCase(QString("drop trigger %1_REFUSE").arg(table));
        execCase("drop exception E_REFUSED");
    }
};
