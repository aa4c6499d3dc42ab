// A small real database for the data-aware widget tests: copied for each test suite into a temporary
// folder, with a list of vital rows (flags, a text blob, a byte blob, NULLs), names to look up and
// template sentences.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace uitest {

struct VitalRow {
    int no;
    const char* day;
    std::optional<double> taion;
    const char* check1;
    const char* note; // nullptr: NULL
    const char* pic;  // stored as CP932 bytes in a byte blob; nullptr: NULL
    int nameCode;
};

// In VITAL_NO order, as the tests open them.
inline const VitalRow kVitals[] = {
    {1, "2024/05/01", 36.5, "n", "一行目\r\n二行目", "あいう", 5},
    {2, "2024/05/02", 37.0, "y", "熱あり", nullptr, 12},
    {3, "2024/05/03", std::nullopt, "n", nullptr, nullptr, 99},
    {4, "2024/05/04", 36.8, "Y", "様子見", nullptr, 5},
    {5, "2024/05/05", 36.2, "n", "", "えお", 12},
};
inline constexpr int kVitalCount = 5;
inline constexpr int kTemplateCount = 7;

// The stored text of template sentence no.
inline QString templateText(int no) {
    return QStringLiteral("定型文%1\r\n二行目%1").arg(no);
}

// Tables and rows of the test database.
inline void fillDataDb(platform::db::Database& database, platform::db::Transaction& transaction) {
    database.executeImmediate(
        QStringLiteral("create table VITALS (VITAL_NO integer, DAY_STRING varchar(10), TAION numeric(9,1), "
                       "CHECK_1 varchar(2), NOTE blob sub_type text segment size 80, PIC blob sub_type 0, "
                       "NAMECODE integer)"));
    database.executeImmediate(QStringLiteral("create table NAMES (NAME_CODE integer, NAME varchar(30))"));
    database.executeImmediate(QStringLiteral(
        "create table CASE_TEIKEI (TEIKEI_NO integer, TEIKEI_BN blob sub_type text segment size 80)"));
    transaction.commit();

    platform::db::Query ins(&database);
    ins.setSql(
        QStringLiteral("insert into VITALS (VITAL_NO, DAY_STRING, TAION, CHECK_1, NOTE, PIC, NAMECODE) "
                       "values (:NO, :DAY, :TAION, :CHK, :NOTE, :PIC, :CODE)"));
    for (const VitalRow& r : kVitals) {
        ins.paramByName("NO").setInteger(r.no);
        ins.paramByName("DAY").setString(QString::fromUtf8(r.day));
        if (r.taion)
            ins.paramByName("TAION").setDouble(*r.taion);
        else
            ins.paramByName("TAION").clear();
        ins.paramByName("CHK").setString(QString::fromUtf8(r.check1));
        if (r.note)
            ins.paramByName("NOTE").setBlobText(QString::fromUtf8(r.note));
        else
            ins.paramByName("NOTE").clear();
        if (r.pic)
            ins.paramByName("PIC").setBytes(platform::db::toCp932(QString::fromUtf8(r.pic)));
        else
            ins.paramByName("PIC").clear();
        ins.paramByName("CODE").setInteger(r.nameCode);
        ins.execSql();
    }
    ins.setSql(QStringLiteral("insert into NAMES (NAME_CODE, NAME) values (:CODE, :NAME)"));
    const std::pair<int, const char*> names[] = {{5, "山田　花子"}, {12, "佐藤　一郎"}, {7, "鈴木　次郎"}};
    for (const auto& [code, name] : names) {
        ins.paramByName("CODE").setInteger(code);
        ins.paramByName("NAME").setString(QString::fromUtf8(name));
        ins.execSql();
    }
    ins.setSql(QStringLiteral("insert into CASE_TEIKEI (TEIKEI_NO, TEIKEI_BN) values (:NO, :BN)"));
    for (int i = 1; i <= kTemplateCount; ++i) {
        ins.paramByName("NO").setInteger(i);
        ins.paramByName("BN").setBlobText(templateText(i));
        ins.execSql();
    }
    transaction.commit();
}

// CTest starts one process per test, and making the file costs more than copying it: the file is
// made once per build of this binary (named after the executable's path, size and time), renamed
// into place whole, and copied for each suite.
inline QString dataDbTemplate() {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QString stamp =
        exe.absoluteFilePath() + QString::number(exe.size()) + exe.lastModified().toString(Qt::ISODateWithMs);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(stamp.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    QDir root(QDir::tempPath() + QStringLiteral("/care-test-templates"));
    if (!root.mkpath(QStringLiteral(".")))
        throw std::runtime_error("cannot make " + root.path().toStdString());
    const QString path = root.absoluteFilePath(QStringLiteral("ui-data-%1.fdb").arg(hash));
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10 * 60 * 1000);
    if (!lock.tryLock(10 * 60 * 1000))
        throw std::runtime_error("cannot lock " + path.toStdString());
    // Templates of other builds are left to their own runs for two days, then removed.
    const QDateTime old = QDateTime::currentDateTime().addDays(-2);
    for (const QFileInfo& f : root.entryInfoList({QStringLiteral("ui-data-*.fdb")}, QDir::Files))
        if (f.lastModified() < old && f.absoluteFilePath() != path)
            QFile::remove(f.absoluteFilePath());
    if (!QFileInfo::exists(path)) {
        const QString building = path + QStringLiteral(".building");
        QFile::remove(building);
        {
            platform::db::Transaction transaction;
            platform::db::Database database;
            platform::db::Database::createDatabase(building, database);
            transaction.setDefaultDatabase(&database);
            database.setDefaultTransaction(&transaction);
            fillDataDb(database, transaction);
            database.disconnect();
        }
        if (!QDir().rename(building, path))
            throw std::runtime_error("cannot move the template to " + path.toStdString());
    }
    return path;
}

// A copy of the template in a temporary folder, connected.
class DataDb {
    QTemporaryDir dir_;

public:
    platform::db::Transaction transaction;
    platform::db::Database database;

    DataDb() {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        const QString file = dir_.filePath(QStringLiteral("data.fdb"));
        if (!QFile::copy(dataDbTemplate(), file))
            throw std::runtime_error("cannot copy the test database to " + file.toStdString());
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        database.setDatabaseName(file);
        transaction.setDefaultDatabase(&database);
        database.setDefaultTransaction(&transaction);
        database.connect();
    }

    ~DataDb() { database.disconnect(); }

    // A query on the database, given its text and opened.
    std::unique_ptr<platform::db::Query> open(const QString& sql) {
        auto q = std::make_unique<platform::db::Query>(&database);
        q->setSql(sql);
        q->open();
        return q;
    }
};

// One database per suite; every test reads it and none writes.
class DataDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = std::make_unique<DataDb>(); }
    static void TearDownTestSuite() { db_.reset(); }
    static DataDb& db() { return *db_; }

    static std::unique_ptr<platform::db::Query> vitals() {
        return db_->open(QStringLiteral("select * from VITALS order by VITAL_NO"));
    }

private:
    static inline std::unique_ptr<DataDb> db_;
};

} // namespace uitest
