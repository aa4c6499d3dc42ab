#include "platform/db/Limbo.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/Query.h"

#include <QDebug>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>

namespace platform::db {

using engine::Status;

LimboOutcome limboOutcome(const std::vector<LimboPart>& parts) {
    bool commit = false;
    bool rollback = false;
    bool unreachable = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        switch (parts[i]) {
        case LimboPart::Prepared:
            break;
        case LimboPart::Committed:
            commit = true;
            break;
        case LimboPart::RolledBack:
            rollback = true;
            break;
        case LimboPart::Unreachable:
            unreachable = true;
            break;
        case LimboPart::NoRecord: {
            const auto prepared = [](LimboPart p) { return p == LimboPart::Prepared; };
            if (std::any_of(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i), prepared))
                rollback = true;
            if (std::any_of(parts.begin() + static_cast<std::ptrdiff_t>(i) + 1, parts.end(), prepared))
                commit = true;
            break;
        }
        }
    }
    if (commit && rollback)
        return LimboOutcome::Inconsistent;
    if (commit)
        return LimboOutcome::Commit;
    if (rollback)
        return LimboOutcome::Rollback;
    return unreachable ? LimboOutcome::Undecided : LimboOutcome::Commit;
}

namespace {

// RDB$TRANSACTIONS.RDB$TRANSACTION_STATE
constexpr int kStateLimbo = 1;
constexpr int kStateCommitted = 2;
constexpr int kStateRolledBack = 3;

// Items of the description the client library writes into every part when it prepares.
constexpr char kDescriptionVersion = 1;
constexpr char kHostSite = 1;
constexpr char kDatabasePath = 2;
constexpr char kTransactionId = 3;
constexpr char kRemoteSite = 4;

struct Part {
    QString path; // the connection string under which the owner reached it
    qint64 id = 0;
};

[[noreturn]] void refuse(const Database& db, qint64 id, const QStringList& why) {
    QStringList lines{
        QStringLiteral("%1 に、途中で止まった更新（トランザクション %2）が確定も取り消しもされずに"
                       "残っています。")
            .arg(db.databaseName())
            .arg(id)};
    lines += why;
    // The same code as the scans that meet such a record, so callers tell the cause alike.
    throw DbError(lines, 0, 0, {}, {isc_rec_in_limbo});
}

QString adminLine() {
    return QStringLiteral("管理者に連絡してください。");
}

QByteArray databaseInfo(isc_db_handle* h, char item, int size) {
    Status st;
    const char items[] = {item, isc_info_end};
    QByteArray buf(size, '\0');
    isc_database_info(st.sv, h, sizeof items, items, static_cast<short>(buf.size()), buf.data());
    engine::check(st, {});
    return buf;
}

// The transactions in limbo whose owners are gone: the engine waits for a live owner to finish.
std::vector<qint64> limboIds(isc_db_handle* h) {
    const QByteArray buf = databaseInfo(h, isc_info_limbo, 32000);
    std::vector<qint64> ids;
    for (qsizetype at = 0; at + 3 <= buf.size();) {
        const char item = buf[at];
        if (item != isc_info_limbo)
            break; // the end, or more than fit: the next round lists the rest
        const auto len = static_cast<short>(engine::infoInt(buf.constData() + at + 1, 2));
        if (at + 3 + len > buf.size())
            break;
        ids.push_back(
            isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buf.constData() + at + 3), len));
        at += 3 + len;
    }
    return ids;
}

// The parts listed by a description; nullopt when it cannot be read.
std::optional<std::vector<Part>> parseDescription(const QByteArray& d) {
    if (d.isEmpty() || d[0] != kDescriptionVersion)
        return std::nullopt;
    std::vector<Part> parts;
    QString path;
    for (qsizetype at = 1; at < d.size() && d[at] != 0;) {
        const char item = d[at];
        if (at + 1 >= d.size())
            return std::nullopt;
        const int len = static_cast<unsigned char>(d[at + 1]);
        const QByteArray value = d.mid(at + 2, len);
        if (value.size() != len)
            return std::nullopt;
        switch (item) {
        case kHostSite:
        case kRemoteSite:
            break;
        case kDatabasePath:
            path = QString::fromLocal8Bit(value);
            break;
        case kTransactionId:
            parts.push_back({path, isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(value.constData()),
                                                        static_cast<short>(len))});
            path.clear();
            break;
        default:
            return std::nullopt;
        }
        at += 2 + len;
    }
    if (std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.path.isEmpty(); }))
        return std::nullopt;
    return parts;
}

// Where this program looks for a part: through its own server (or embedded engine) first, then by
// the name under which the dead program reached it.
QStringList connectionNames(const QString& dbName, const QString& partPath) {
    QStringList names{splitServer(dbName).first + splitServer(partPath).second};
    if (!names.contains(partPath))
        names << partPath;
    return names;
}

// A short read-only transaction of the settlement's own.
std::unique_ptr<Transaction> readTransaction(Database* db) {
    auto tr = std::make_unique<Transaction>();
    tr->addDatabase(db);
    tr->setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("read")});
    tr->setDefaultAction(EndAction::Rollback);
    return tr;
}

// The state and description of transaction id as RDB$TRANSACTIONS of db holds them.
struct Record {
    bool found = false;
    int state = 0;
    QByteArray description;
    bool hasDescription = false;
};

Record readRecord(Database* db, qint64 id) {
    const auto tr = readTransaction(db);
    Query q(db, tr.get());
    q.setSql(QStringLiteral("select RDB$TRANSACTION_STATE, RDB$TRANSACTION_DESCRIPTION from RDB$TRANSACTIONS "
                            "where RDB$TRANSACTION_ID = :id"));
    q.paramByName(QStringLiteral("id")).setInteger(id);
    q.open();
    Record r;
    if (!q.eof()) {
        r.found = true;
        r.state = q.field(0).asInteger();
        r.hasDescription = !q.field(1).isNull();
        if (r.hasDescription)
            r.description = q.field(1).asBytes();
    }
    q.close();
    tr->rollback();
    return r;
}

LimboPart partState(const Record& r) {
    if (!r.found)
        return LimboPart::NoRecord;
    switch (r.state) {
    case kStateLimbo:
        return LimboPart::Prepared;
    case kStateCommitted:
        return LimboPart::Committed;
    case kStateRolledBack:
        return LimboPart::RolledBack;
    default:
        return LimboPart::Unreachable;
    }
}

// Commits or rolls back a part in limbo; on failure it is left in limbo and the engine's text returned.
QStringList settlePart(Database& conn, qint64 id, bool commit) {
    QByteArray number;
    const int size = id > 0x7fffffff ? 8 : 4;
    for (int i = 0; i < size; ++i)
        number += static_cast<char>((id >> (8 * i)) & 0xff);
    Status st;
    isc_tr_handle tr = 0;
    isc_reconnect_transaction(st.sv, conn.impl()->h(), &tr, static_cast<short>(number.size()),
                              number.constData());
    if (!st.failed()) {
        if (commit)
            isc_commit_transaction(st.sv, &tr);
        else
            isc_rollback_transaction(st.sv, &tr);
    }
    if (!st.failed())
        return {};
    QStringList lines;
    try {
        engine::raise(st, {});
    } catch (const DbError& e) {
        lines = e.messages();
    }
    if (tr) {
        // Let go of it undecided: a rollback here could contradict the other parts.
        Status ignored;
        fb_disconnect_transaction(ignored.sv, &tr);
    }
    return lines;
}

// Settles one transaction found in limbo in db, or raises why it cannot.
void settleOne(Database& db, qint64 id) {
    const Record own = readRecord(&db, id);
    std::vector<Part> parts;
    if (!own.found || !own.hasDescription) {
        // Prepared without a description: a transaction of this database alone, so all of it
        // was prepared.
        parts.push_back({QString(), id});
    } else if (const auto listed = parseDescription(own.description)) {
        parts = *listed;
    } else {
        refuse(db, id, {QStringLiteral("この更新に関わるデータベースの記録を読み取れません。"), adminLine()});
    }

    std::vector<std::unique_ptr<Database>> conns;
    std::vector<LimboPart> states;
    QStringList unreachable;
    for (const Part& p : parts) {
        const QStringList names =
            p.path.isEmpty() ? QStringList{db.databaseName()} : connectionNames(db.databaseName(), p.path);
        std::unique_ptr<Database> conn;
        QString problem;
        for (const QString& name : names) {
            auto candidate = std::make_unique<Database>();
            candidate->impl()->settlesLimbo = false; // its own limbo waits for its own program
            candidate->setSqlDialect(db.sqlDialect());
            candidate->setDatabaseName(name);
            try {
                candidate->connect();
                conn = std::move(candidate);
                break;
            } catch (const DbError& e) {
                if (problem.isEmpty())
                    problem = QStringLiteral("%1: %2").arg(name, e.text());
            }
        }
        LimboPart state = LimboPart::Unreachable;
        if (conn) {
            try {
                const Record r = readRecord(conn.get(), p.id);
                state = partState(r);
                problem =
                    QStringLiteral("%1: RDB$TRANSACTION_STATE %2").arg(conn->databaseName()).arg(r.state);
            } catch (const DbError& e) {
                problem = QStringLiteral("%1: %2").arg(conn->databaseName(), e.text());
            }
        }
        if (state == LimboPart::Unreachable)
            unreachable << problem;
        states.push_back(state);
        conns.push_back(std::move(conn));
    }

    const LimboOutcome outcome = limboOutcome(states);
    if (outcome == LimboOutcome::Undecided)
        refuse(db, id,
               QStringList{QStringLiteral("確定するか取り消すかを決めるのに必要なデータベースを開けません。"),
                           adminLine()} +
                   unreachable);
    if (outcome == LimboOutcome::Inconsistent)
        refuse(
            db, id,
            {QStringLiteral("関わるデータベースの間で、確定されたものと取り消されたものが食い違っています。"),
             adminLine()});

    const bool commit = outcome == LimboOutcome::Commit;
    QStringList failures;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (states[i] != LimboPart::Prepared)
            continue;
        const QStringList failed = settlePart(*conns[i], parts[i].id, commit);
        if (!failed.isEmpty())
            failures << QStringLiteral("%1:").arg(conns[i]->databaseName()) << failed;
    }
    if (!failures.isEmpty())
        refuse(db, id,
               QStringList{commit ? QStringLiteral("確定できませんでした。")
                                  : QStringLiteral("取り消せませんでした。"),
                           adminLine()} +
                   failures);
    qInfo().noquote() << QStringLiteral("transaction %1 left in limbo in %2 was %3 in its %4 database(s)")
                             .arg(id)
                             .arg(db.databaseName(),
                                  commit ? QStringLiteral("committed") : QStringLiteral("rolled back"))
                             .arg(parts.size());
}

} // namespace

void settleLimbo(Database& db) {
    std::set<qint64> settled;
    for (;;) {
        const std::vector<qint64> ids = limboIds(db.impl()->h());
        if (ids.empty())
            return;
        for (qint64 id : ids) {
            // Still there after its parts were settled: this database is not among them as listed.
            if (!settled.insert(id).second)
                refuse(db, id, {QStringLiteral("確定も取り消しもできませんでした。"), adminLine()});
            settleOne(db, id);
        }
    }
}

} // namespace platform::db
