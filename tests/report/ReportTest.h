// A fresh database per test with a small table of care records, and helpers to read the pages.
#pragma once
#include "platform/calendar/Clock.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace reporttest {

using namespace platform::report;
namespace db = platform::db;

struct Record {
    int id;
    QString name;
    QString note;
    QString mark; // "y" important, "n" not to print, "" otherwise
};

// The empty database with its table, made once and shared by the test processes (creating a file
// takes the engine far longer than copying one).
inline QString templateDatabase() {
    const QString path = QDir::temp().filePath(QStringLiteral("report_tests_records_v1.fdb"));
    if (QFile::exists(path))
        return path;
    const QString made = path + u'.' + QString::number(QCoreApplication::applicationPid());
    {
        db::Database database;
        db::Transaction tr;
        db::Database::createDatabase(made, database);
        tr.setDefaultDatabase(&database);
        database.setDefaultTransaction(&tr);
        database.executeImmediate(QStringLiteral("create table RECORDS (ID integer not null, NAME "
                                                 "varchar(40), NOTE varchar(1000), MARK char(1))"));
        tr.commit();
        database.disconnect();
    }
    if (!QFile::rename(made, path))
        QFile::remove(made); // another process was first
    return path;
}

// Gives a band its height and one label, named after its text.
inline Label& labelBand(Band& band, double height, const QRectF& rect, const QString& text) {
    band.height = height;
    return band.add<Label>(text, rect, text);
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("report.fdb"));
        ASSERT_TRUE(QFile::copy(templateDatabase(), file));
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        database.setDatabaseName(file);
        tr.setDefaultDatabase(&database);
        database.setDefaultTransaction(&tr);
        platform::calendar::setNow(QDateTime(QDate(2026, 1, 5), QTime(9, 30)));
        resetHooks();
    }

    void TearDown() override {
        platform::calendar::setNow({});
        resetHooks();
    }

    void insert(const std::vector<Record>& records) {
        db::Query q(&database);
        q.setSql(
            QStringLiteral("insert into RECORDS (ID, NAME, NOTE, MARK) values (:ID, :NAME, :NOTE, :MARK)"));
        for (const Record& r : records) {
            q.paramByName(QStringLiteral("ID")).setInteger(r.id);
            q.paramByName(QStringLiteral("NAME")).setString(r.name);
            q.paramByName(QStringLiteral("NOTE")).setString(r.note);
            q.paramByName(QStringLiteral("MARK")).setString(r.mark);
            q.execSql();
        }
        tr.commitRetaining();
    }

    // Eight residents with short notes.
    void insertEight() {
        const QStringList names{"山田太郎", "佐藤花子", "鈴木一郎", "高橋美咲",
                                "田中健二", "伊藤静子", "渡辺正男", "中村幸子"};
        std::vector<Record> records;
        for (int i = 0; i < names.size(); ++i)
            records.push_back({i + 1, names[i], QStringLiteral("特記なし"), {}});
        insert(records);
    }

    // A query over the records in ID order, opened unless told otherwise.
    db::Query& records(bool open = true) {
        queries.push_back(std::make_unique<db::Query>(&database));
        db::Query& q = *queries.back();
        q.setSql(QStringLiteral("select * from RECORDS order by ID"));
        if (open)
            q.open();
        return q;
    }

    struct Hit {
        int page;
        QRectF rect;
        const PageItem* item;
    };
    // Every text item with exactly this text.
    static std::vector<Hit> texts(const Pages& pages, const QString& text) {
        std::vector<Hit> hits;
        for (const Page& p : pages)
            for (const PageItem& item : p.items)
                if (item.kind == PageItem::Kind::Text && item.text == text)
                    hits.push_back({p.number, item.rect, &item});
        return hits;
    }
    static std::vector<QString> textsOnPage(const Pages& pages, int page) {
        std::vector<QString> out;
        for (const PageItem& item : pages.at(page - 1).items)
            if (item.kind == PageItem::Kind::Text)
                out.push_back(item.text);
        return out;
    }

    QTemporaryDir dir;
    db::Database database;
    db::Transaction tr;
    std::vector<std::unique_ptr<db::Query>> queries;
};

} // namespace reporttest
