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

} // namespace

// The engine writes the row (state limbo, with the description) at the start of a part's prepare and
// marks the part in limbo only at its end: a row saying limbo for a part not in the list is a prepare
// that never completed, which the engine has as dead (rolled back). The owner's commit removes the
// row before it marks the part committed; a rollback, or a settlement, first sets the row to what it
// decided, so that a part still in limbo with such a row tells a decision cut short.
LimboPart limboPart(std::optional<bool> inLimbo, std::optional<int> rowState) {
    if (!inLimbo)
        return LimboPart::Unreachable;
    if (!rowState)
        return *inLimbo ? LimboPart::Prepared : LimboPart::NoRecord;
    switch (*rowState) {
    case kStateLimbo:
        return *inLimbo ? LimboPart::Prepared : LimboPart::RolledBack;
    case kStateCommitted:
        return LimboPart::Committed;
    case kStateRolledBack:
        return LimboPart::RolledBack;
    default:
        return LimboPart::Unreachable;
    }
}

namespace {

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

QByteArray limboDatabaseInfo(isc_db_handle* h, char item, int size) {
    Status st;
    const char items[] = {item, isc_info_end};
    QByteArray buf(size, '\0');
    isc_database_info(st.sv, h, sizeof items, items, static_cast<short>(buf.size()), buf.data());
    engine::check(st, {});
    return buf;
}

// The engine's own list of the transactions in limbo in a database (its transaction inventory, not
// RDB$TRANSACTIONS), in ascending order, whose owners are gone: the engine waits for a live owner
// to finish. complete is false when more were in limbo than the answer could hold.
struct LimboList {
    std::vector<qint64> ids;
    bool complete = true;

    // Whether id is in limbo; nullopt when the list was cut short before it.
    std::optional<bool> holds(qint64 id) const {
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return true;
        if (!complete && (ids.empty() || id > ids.back()))
            return std::nullopt;
        return false;
    }
};

LimboList limboList(isc_db_handle* h) {
    const QByteArray buf = limboDatabaseInfo(h, isc_info_limbo, 32000);
    LimboList list;
    for (qsizetype at = 0;;) {
        if (at + 3 > buf.size() || buf[at] != isc_info_limbo) {
            // isc_info_end, or isc_info_truncated when more than fit
            list.complete = at < buf.size() && buf[at] == isc_info_end;
            break;
        }
        const auto len = static_cast<short>(engine::infoInt(buf.constData() + at + 1, 2));
        if (at + 3 + len > buf.size()) {
            list.complete = false;
            break;
        }
        list.ids.push_back(
            isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buf.constData() + at + 3), len));
        at += 3 + len;
    }
    return list;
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

// Where this program looks for a part: the file of its name in the folder of the database being
// opened, through the same server or embedded engine (the six files of a data folder stay together
// when the folder is moved or copied); the name under which the dead program reached it only when
// that file is not there, or holds another transaction under the part's number. Only a part found in
// that folder is settled from here.
struct PartName {
    QString name;
    bool ownFolder = true;
};

std::vector<PartName> connectionNames(const QString& dbName, const QString& partPath) {
    const auto [server, path] = splitServer(dbName);
    const QString recorded = splitServer(partPath).second;
    const QString own = server + path.left(path.lastIndexOf(QLatin1Char('/')) + 1) +
                        recorded.mid(recorded.lastIndexOf(QLatin1Char('/')) + 1);
    std::vector<PartName> names{{own, true}};
    for (const QString& elsewhere : {server + recorded, partPath})
        if (std::none_of(names.begin(), names.end(), [&](const PartName& n) { return n.name == elsewhere; }))
            names.push_back({elsewhere, false});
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

// A transaction number as isc_reconnect_transaction takes it.
QByteArray numberBytes(qint64 id) {
    QByteArray number;
    const int size = id > 0x7fffffff ? 8 : 4;
    for (int i = 0; i < size; ++i)
        number += static_cast<char>((id >> (8 * i)) & 0xff);
    return number;
}

} // namespace

// One above it no transaction has been started in the database.
qint64 lastTransactionNumber(isc_db_handle* h) {
    const QByteArray buf = limboDatabaseInfo(h, isc_info_next_transaction, 32);
    if (buf.size() < 3 || buf[0] != isc_info_next_transaction)
        throw UsageError(QStringLiteral("no next transaction number in the database's answer"));
    const auto len = static_cast<short>(engine::infoInt(buf.constData() + 1, 2));
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buf.constData() + 3), len);
}

namespace {

// What the transaction inventory of a database says of a number that is not in limbo there.
enum class Inventory { Committed, NotCommitted, Unknown };

// The state the engine names when it refuses to take up a transaction that is not in limbo ("transaction
// N is <state>": the last text argument of isc_tra_state); empty when it names none.
QByteArray refusedState(const Status& st) {
    QByteArray state;
    bool inState = false;
    for (const ISC_STATUS* p = st.sv; p < st.sv + ISC_STATUS_LENGTH && *p != isc_arg_end;) {
        switch (p[0]) {
        case isc_arg_gds:
            inState = p[1] == isc_tra_state;
            p += 2;
            break;
        case isc_arg_string:
        case isc_arg_interpreted:
        case isc_arg_sql_state:
            if (inState)
                state = reinterpret_cast<const char*>(p[1]);
            p += 2;
            break;
        case isc_arg_cstring:
            if (inState)
                state = QByteArray(reinterpret_cast<const char*>(p[2]), static_cast<int>(p[1]));
            p += 3;
            break;
        default:
            p += 2;
            break;
        }
    }
    return state;
}

// The engine tells the state when it refuses to take up a transaction that is not in limbo.
Inventory inventoryState(isc_db_handle* h, qint64 id) {
    const QByteArray number = numberBytes(id);
    Status st;
    isc_tr_handle tr = 0;
    isc_reconnect_transaction(st.sv, h, &tr, static_cast<short>(number.size()), number.constData());
    if (!st.failed()) {
        // In limbo after all (its owner was still at it): let go of it undecided.
        Status ignored;
        fb_disconnect_transaction(ignored.sv, &tr);
        return Inventory::Unknown;
    }
    const QByteArray state = refusedState(st);
    if (state == "committed")
        return Inventory::Committed;
    if (state == "rolled back" || state == "active")
        return Inventory::NotCommitted; // an active one of a dead owner never commits
    return Inventory::Unknown;
}

// What came of settling a part found in limbo.
struct PartSettled {
    // No longer in limbo when it was taken up: another program (a start beside this one, gfix) settled
    // it since it was examined, committed (true) or rolled back.
    std::optional<bool> meanwhile;
    QStringList failure; // left in limbo: the engine's text
};

// Commits or rolls back a part in limbo; on failure it is left in limbo and the engine's text returned.
// A part that is no longer in limbo is told as the engine has it now.
PartSettled settlePart(Database& conn, qint64 id, bool commit) {
    const QByteArray number = numberBytes(id);
    Status st;
    isc_tr_handle tr = 0;
    isc_reconnect_transaction(st.sv, conn.impl()->h(), &tr, static_cast<short>(number.size()),
                              number.constData());
    if (st.failed()) {
        const QByteArray state = refusedState(st);
        if (state == "committed")
            return {true, {}};
        if (state == "rolled back")
            return {false, {}};
    } else if (commit) {
        isc_commit_transaction(st.sv, &tr);
    } else {
        isc_rollback_transaction(st.sv, &tr);
    }
    if (!st.failed())
        return {};
    PartSettled settled;
    try {
        engine::raise(st, {});
    } catch (const DbError& e) {
        settled.failure = e.messages();
    }
    if (tr) {
        // Let go of it undecided: a rollback here could contradict the other parts.
        Status ignored;
        fb_disconnect_transaction(ignored.sv, &tr);
    }
    return settled;
}

// What a file found under a part's name holds under the part's number.
struct Examined {
    LimboPart state = LimboPart::Unreachable;
    bool inLimbo = false; // this transaction's part is in limbo there: one to settle
    bool foreign = false; // it holds another transaction under that number: not this part
    QString note;         // the file and what it showed, for the log and the refusal
    QString notThisPart;  // why the file is not, or may not be, this part, for whoever reads the refusal
};

// A file is this transaction's part only when what it holds under the part's number fits: a row of
// the same description as the part being settled, or none where the owner's commit removed it.
Examined examine(Database& conn, const Part& p, const Record& own) {
    Examined x;
    const QString file = conn.databaseName();
    // First of all: the engine's list of transactions in limbo, and any read, take a number of their
    // own. A file put back from a copy taken before this transaction began never started it, so it
    // did not commit it.
    // The program's own attachment may have found the file so before its start took numbers in it.
    const qint64 foundAtAttach = lastNumberFoundAtAttach(file);
    if (lastTransactionNumber(conn.impl()->h()) < p.id || (foundAtAttach > 0 && foundAtAttach < p.id)) {
        x.state = LimboPart::RolledBack;
        x.note = QStringLiteral("%1 never started transaction %2, so it did not commit it").arg(file).arg(p.id);
        return x;
    }
    // The list before the row: it waits for a live owner, whose commit may still remove the row.
    const std::optional<bool> listed = limboList(conn.impl()->h()).holds(p.id);
    if (!listed) {
        x.note = QStringLiteral("%1: more transactions in limbo than can be listed").arg(file);
        return x;
    }
    x.inLimbo = *listed;
    const Record r = readRecord(&conn, p.id);
    if (r.found && !p.path.isEmpty() && (!r.hasDescription || r.description != own.description)) {
        x.inLimbo = false;
        x.foreign = true;
        x.note = QStringLiteral("%1 holds another transaction under number %2").arg(file).arg(p.id);
        x.notThisPart = QStringLiteral("%1 は、この更新のファイルではありません（同じ番号で別の更新を持っています）。")
                            .arg(file);
        return x;
    }
    x.state = limboPart(listed, r.found ? std::optional<int>(r.state) : std::nullopt);
    x.note = QStringLiteral("%1: RDB$TRANSACTION_STATE %2").arg(file).arg(r.state);
    if (x.state != LimboPart::NoRecord)
        return x;
    switch (inventoryState(conn.impl()->h(), p.id)) {
    case Inventory::Committed:
        x.note = QStringLiteral("%1 committed transaction %2 and keeps no record of it").arg(file).arg(p.id);
        break;
    case Inventory::NotCommitted:
        x.state = LimboPart::RolledBack;
        x.note = QStringLiteral("%1 did not commit transaction %2").arg(file).arg(p.id);
        break;
    case Inventory::Unknown: // left to the order of prepare and commit, as a file without a record
        x.note = QStringLiteral("%1: the state of transaction %2 is not known").arg(file).arg(p.id);
        break;
    }
    return x;
}

// Settles one transaction found in limbo in db, or raises why it cannot.
void settleOne(Database& db, qint64 id) {
    const Record opened = readRecord(&db, id);
    std::vector<Part> parts;
    if (!opened.found || !opened.hasDescription) {
        // Prepared without a description: a transaction of this database alone, so all of it
        // was prepared.
        parts.push_back({QString(), id});
    } else if (const auto listed = parseDescription(opened.description)) {
        parts = *listed;
    } else {
        refuse(db, id, {QStringLiteral("この更新に関わるデータベースの記録を読み取れません。"), adminLine()});
    }
    const auto logged = [&](const QString& what) {
        qWarning().noquote() << QStringLiteral("transaction %1 of %2: %3").arg(id).arg(db.databaseName(), what);
    };

    std::vector<std::unique_ptr<Database>> conns;
    std::vector<Examined> found;
    std::vector<bool> elsewhere; // found only outside the folder opened: read, never settled from here
    bool anyForeign = false;
    for (const Part& p : parts) {
        const std::vector<PartName> names = p.path.isEmpty() ? std::vector<PartName>{{db.databaseName(), true}}
                                                              : connectionNames(db.databaseName(), p.path);
        std::unique_ptr<Database> conn;
        bool own = true;
        Examined x;
        QString problem;
        QString notThisPart;
        for (const PartName& name : names) {
            auto candidate = std::make_unique<Database>();
            candidate->impl()->settlesLimbo = false; // its own limbo waits for its own program
            candidate->setSqlDialect(db.sqlDialect());
            candidate->setDatabaseName(name.name);
            try {
                candidate->connect();
            } catch (const DbError& e) {
                if (problem.isEmpty())
                    problem = QStringLiteral("%1: %2").arg(name.name, e.text());
                // A file of that name in the folder that cannot be opened is this part all the same.
                if (name.ownFolder && connectionProblem(e) != ConnectionProblem::FileMissing)
                    break;
                continue;
            }
            try {
                x = examine(*candidate, p, opened);
            } catch (const DbError& e) {
                x = {};
                x.note = QStringLiteral("%1: %2").arg(name.name, e.text());
            }
            if (x.foreign) {
                // Never settled on this transaction's behalf: looked for further as a missing file is.
                logged(x.note + QStringLiteral(", not a part of it"));
                anyForeign = true;
                problem = x.note;
                notThisPart = x.notThisPart;
                x = {};
                continue;
            }
            conn = std::move(candidate);
            own = name.ownFolder;
            break;
        }
        if (!conn) {
            x.note = problem;
            x.notThisPart = notThisPart;
        } else if (x.state == LimboPart::RolledBack && !x.inLimbo) {
            logged(x.note);
        }
        found.push_back(x);
        elsewhere.push_back(!own);
        conns.push_back(std::move(conn));
    }

    // Prepared parts stand together: the owner prepares in order and commits in order once all are
    // prepared. A file between two prepared parts that committed the part's number and keeps no record
    // of it committed another transaction (a file put back and written since); so may such a file
    // where another part's file holds another transaction of these numbers (files of two folders
    // mixed). Which file belongs there it cannot tell.
    const auto prepared = [](const Examined& e) { return e.state == LimboPart::Prepared; };
    for (auto at = found.begin(); at != found.end(); ++at) {
        if (at->state != LimboPart::NoRecord)
            continue;
        if (!anyForeign &&
            (std::none_of(found.begin(), at, prepared) || std::none_of(at + 1, found.end(), prepared)))
            continue;
        at->state = LimboPart::Unreachable;
        logged(at->note + QStringLiteral(": cannot tell whether it is a part of it"));
        at->notThisPart = QStringLiteral("%1 は、この更新のファイルかどうかを確かめられません（この更新の記録がなく、"
                                         "同じ番号の別の更新が確定しています）。")
                              .arg(conns[static_cast<std::size_t>(at - found.begin())]->databaseName());
    }

    std::vector<LimboPart> states;
    QStringList unreachable;
    QStringList notThisPart;
    for (const Examined& x : found) {
        states.push_back(x.state);
        if (x.state == LimboPart::Unreachable)
            unreachable << x.note;
        if (x.state == LimboPart::Unreachable && !x.notThisPart.isEmpty())
            notThisPart << x.notThisPart;
    }
    const LimboOutcome outcome = limboOutcome(states);
    if (outcome == LimboOutcome::Undecided)
        refuse(db, id,
               QStringList{notThisPart.isEmpty()
                               ? QStringLiteral("確定するか取り消すかを決めるのに必要なデータベースを開けません。")
                               : QStringLiteral("確定するか取り消すかを決めるのに必要なファイルが、"
                                                "この更新のものではないか、確かめられません。"),
                           adminLine()} +
                   notThisPart + unreachable);
    const auto refuseInconsistent = [&] {
        QStringList notes;
        for (const Examined& x : found)
            notes << x.note;
        refuse(
            db, id,
            QStringList{
                QStringLiteral("関わるデータベースの間で、確定されたものと取り消されたものが食い違っています。"),
                adminLine()} +
                notes);
    };
    if (outcome == LimboOutcome::Inconsistent)
        refuseInconsistent();

    bool commit = outcome == LimboOutcome::Commit;
    QStringList failures;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!found[i].inLimbo)
            continue;
        if (elsewhere[i]) {
            // Another folder's file (the one this folder was copied from): its own program settles it.
            qInfo().noquote() << QStringLiteral("transaction %1 stays in limbo in %2, outside the folder of %3")
                                     .arg(parts[i].id)
                                     .arg(conns[i]->databaseName(), db.databaseName());
            continue;
        }
        const PartSettled settled = settlePart(*conns[i], parts[i].id, commit);
        if (!settled.failure.isEmpty()) {
            failures << QStringLiteral("%1:").arg(conns[i]->databaseName()) << settled.failure;
            continue;
        }
        if (!settled.meanwhile) {
            states[i] = commit ? LimboPart::Committed : LimboPart::RolledBack;
            continue;
        }
        // Another program settling the same transaction got there first (it decides from the same
        // files): the part counts as settled the way it was, and the parts left follow it.
        states[i] = *settled.meanwhile ? LimboPart::Committed : LimboPart::RolledBack;
        found[i].note = QStringLiteral("%1: transaction %2 was %3 meanwhile by another program")
                            .arg(conns[i]->databaseName())
                            .arg(parts[i].id)
                            .arg(*settled.meanwhile ? QStringLiteral("committed") : QStringLiteral("rolled back"));
        logged(found[i].note);
        const LimboOutcome now = limboOutcome(states);
        if (now == LimboOutcome::Inconsistent)
            refuseInconsistent(); // it went against a part settled before
        commit = now == LimboOutcome::Commit;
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

std::vector<qint64> limboTransactions(Database& db) {
    return limboList(db.impl()->h()).ids;
}

void settleLimbo(Database& db) {
    std::set<qint64> settled;
    for (;;) {
        const std::vector<qint64> ids = limboList(db.impl()->h()).ids;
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
