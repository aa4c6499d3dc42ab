#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Internal.h"
#include "platform/db/Text.h"

#include <QDebug>
#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

namespace platform::db {

using engine::Status;

namespace {

constexpr quint8 kNull = 1;

struct Column {
    QString name;
    QString relation;  // the table (or view) it is read from; empty for an expression
    QString origin;    // its name in that table
    short sqltype = 0; // without the nullable bit
    short scale = 0;
    short subtype = 0;
    short length = 0;
    FieldType type = FieldType::Other;
    int offset = 0;    // of the data in the fetch buffer
    int indOffset = 0; // of the null indicator
};

FieldType fieldType(short sqltype, short scale, short subtype) {
    switch (sqltype) {
    case SQL_SHORT:
    case SQL_LONG:
        return scale < 0 ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64:
        return scale < 0 ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return scale < 0 ? FieldType::Numeric : FieldType::Double;
    case SQL_TEXT:
    case SQL_VARYING:
        return FieldType::String;
    case SQL_TIMESTAMP:
        return FieldType::Timestamp;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_BLOB:
        return subtype == 1 ? FieldType::TextBlob : FieldType::ByteBlob;
    default:
        return FieldType::Other;
    }
}

bool isFloating(short sqltype) {
    return sqltype == SQL_FLOAT || sqltype == SQL_DOUBLE || sqltype == SQL_D_FLOAT;
}

// The fetched rows, kept lean: per chunk of rows one 8-byte cell per column and row, one flag
// byte each and one byte arena for the text of CHAR and VARCHAR columns (a text cell holds
// offset << 16 | length). Chunks never move their contents, so a growing result is not copied.
// A blob cell holds the blob's id; its contents are read when asked for.
struct Chunk {
    std::vector<quint64> cells;
    std::vector<quint8> flags;
    std::string bytes;
    size_t footprint() const {
        return cells.capacity() * sizeof(quint64) + flags.capacity() + bytes.capacity();
    }
};

// Chunks of closed results, kept for the next result: memory already touched is much cheaper to
// fill than fresh memory, and forms open the same queries again and again. Bounded. Constant-
// initialised, so it outlives every query, static ones included.
class ChunkPool {
public:
    constexpr ChunkPool() = default;
    Chunk take() {
        const std::lock_guard lock(mutex_);
        if (chunks_.empty())
            return {};
        Chunk c = std::move(chunks_.back());
        chunks_.pop_back();
        bytes_ -= c.footprint();
        return c;
    }
    void give(Chunk&& c) {
        c.cells.clear();
        c.flags.clear();
        c.bytes.clear();
        const std::lock_guard lock(mutex_);
        if (bytes_ + c.footprint() > kMaxBytes)
            return;
        bytes_ += c.footprint();
        chunks_.push_back(std::move(c));
    }

private:
    static constexpr size_t kMaxBytes = size_t(32) << 20;
    std::mutex mutex_;
    std::vector<Chunk> chunks_;
    size_t bytes_ = 0;
};

constinit ChunkPool chunkPool;

struct RowStore {
    static constexpr int kChunkShift = 10; // 1024 rows
    static constexpr int kChunkRows = 1 << kChunkShift;

    int columns = 0;
    int rows = 0;
    std::vector<Chunk> chunks;

    int count() const { return rows; }
    void clear() {
        rows = 0;
        for (Chunk& c : chunks)
            chunkPool.give(std::move(c));
        chunks.clear();
    }
    ~RowStore() { clear(); }
    const Chunk& chunk(int row) const { return chunks[static_cast<size_t>(row) >> kChunkShift]; }
    size_t at(int row, int col) const { return static_cast<size_t>(row & (kChunkRows - 1)) * columns + col; }
    quint64 cell(int row, int col) const { return chunk(row).cells[at(row, col)]; }
    quint8 flag(int row, int col) const { return chunk(row).flags[at(row, col)]; }
    const char* text(int row, int col) const { return chunk(row).bytes.data() + (cell(row, col) >> 16); }

    void append(const std::vector<Column>& cols, const char* buf) {
        if ((rows & (kChunkRows - 1)) == 0) {
            chunks.push_back(chunkPool.take());
            chunks.back().cells.reserve(static_cast<size_t>(kChunkRows) * cols.size());
            chunks.back().flags.reserve(static_cast<size_t>(kChunkRows) * cols.size());
        }
        Chunk& ch = chunks.back();
        std::string& bytes = ch.bytes;
        const size_t base = ch.cells.size();
        ch.cells.resize(base + cols.size());
        ch.flags.resize(base + cols.size());
        quint64* cell = ch.cells.data() + base;
        quint8* flag = ch.flags.data() + base;
        ++rows;
        for (const Column& c : cols) {
            short ind;
            std::memcpy(&ind, buf + c.indOffset, sizeof ind);
            const char* data = buf + c.offset;
            quint64 v = 0;
            if (ind < 0) {
                *flag = kNull;
            } else {
                *flag = 0;
                switch (c.sqltype) {
                case SQL_SHORT: {
                    qint16 x;
                    std::memcpy(&x, data, 2);
                    v = static_cast<quint64>(static_cast<qint64>(x));
                    break;
                }
                case SQL_LONG:
                case SQL_TYPE_DATE: {
                    qint32 x;
                    std::memcpy(&x, data, 4);
                    v = static_cast<quint64>(static_cast<qint64>(x));
                    break;
                }
                case SQL_TYPE_TIME: {
                    quint32 x;
                    std::memcpy(&x, data, 4);
                    v = x;
                    break;
                }
                case SQL_FLOAT: {
                    float f;
                    std::memcpy(&f, data, 4);
                    const double dbl = f;
                    std::memcpy(&v, &dbl, 8);
                    break;
                }
                case SQL_TEXT:
                    v = static_cast<quint64>(bytes.size()) << 16 | static_cast<quint16>(c.length);
                    bytes.append(data, static_cast<size_t>(c.length));
                    break;
                case SQL_VARYING: {
                    quint16 len;
                    std::memcpy(&len, data, 2);
                    v = static_cast<quint64>(bytes.size()) << 16 | len;
                    bytes.append(data + 2, len);
                    break;
                }
                case SQL_BOOLEAN:
                    v = static_cast<unsigned char>(*data) ? 1 : 0;
                    break;
                default: // INT64, DOUBLE, D_FLOAT, TIMESTAMP, BLOB, ARRAY, QUAD: 8 bytes as they are
                    std::memcpy(&v, data, 8);
                    break;
                }
            }
            *cell++ = v;
            ++flag;
        }
    }
};

// Per input position: the values the descriptor points at during one execution.
struct InSlot {
    short type = 0, scale = 0, subtype = 0, length = 0; // as the engine described it
    short ind = 0;
    qint64 num = 0;
    double dbl = 0;
    ISC_TIMESTAMP ts{};
    ISC_QUAD quad{};
    QByteArray text;
};

qint64 pow10(int n) {
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// 365 with scale -1 is "36.5", 370 is "37": the shortest decimal text.
QString formatScaled(qint64 v, int scale) {
    if (scale >= 0)
        return QString::number(v * pow10(scale));
    const quint64 p = static_cast<quint64>(pow10(-scale));
    const quint64 a = v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v);
    QString s = v < 0 ? QStringLiteral("-") : QString();
    s += QString::number(a / p);
    quint64 frac = a % p;
    if (frac) {
        int digits = -scale;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        s += QLatin1Char('.') + QString::number(frac).rightJustified(digits, QLatin1Char('0'));
    }
    return s;
}

QString formatDouble(double d) {
    return QString::number(d, 'g', 15);
}

QDate engineDate(qint64 days) {
    return QDate::fromJulianDay(days + engine::kJulianOfEngineDay0);
}
QTime engineTime(quint64 tenThousandths) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(tenThousandths / 10));
}

ISC_TIMESTAMP toEngine(const QDateTime& dt) {
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>(dt.date().toJulianDay() - engine::kJulianOfEngineDay0);
    ts.timestamp_time = static_cast<ISC_TIME>(dt.time().msecsSinceStartOfDay()) * 10;
    return ts;
}

QString dateTimeText(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

// Named parameters to positions: ":name" outside quotes and comments becomes "?".
void parseSql(const QString& sql, QString& out, std::vector<Param>& params, std::vector<int>& positions) {
    out.clear();
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    auto isNameChar = [](QChar c) {
        return c == QLatin1Char('_') || c == QLatin1Char('$') || c.isLetterOrNumber();
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside closes and reopens: the same text comes out.
            end = sql.indexOf(c, i + 1);
            end = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char(':') && !next.isNull() && isNameChar(next)) {
            end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            const QString name = sql.mid(i + 1, end - i - 1);
            int index = -1;
            for (size_t k = 0; k < params.size(); ++k)
                if (params[k].paramName.compare(name, Qt::CaseInsensitive) == 0)
                    index = static_cast<int>(k);
            if (index < 0) {
                params.emplace_back();
                params.back().paramName = name;
                index = static_cast<int>(params.size() - 1);
            }
            positions.push_back(index);
            out += QLatin1Char('?');
            i = end;
            continue;
        }
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
}

} // namespace

// WITH starts a select with common table expressions.
bool isReadStatement(const QString& sql) {
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && sql.at(end).isLetter())
        ++end;
    const QStringView word = QStringView(sql).mid(i, end - i);
    return word.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0 ||
           word.compare(QLatin1String("with"), Qt::CaseInsensitive) == 0;
}

struct Query::Impl {
    Query* self = nullptr;
    QPointer<Database> db;
    QPointer<Transaction> tr;
    QStringList lines;
    QString text; // the lines joined, kept for every error message

    bool parsed = false;
    QString engineSql;
    std::vector<Param> params;
    std::vector<int> positions;

    engine::StmtHandle stmt;
    Database* preparedOn = nullptr;
    int stmtType = 0;
    engine::Sqlda in{1}, out{1};
    std::vector<Column> cols;
    QHash<QString, int> colIndex;
    std::vector<qint64> fetchBuf;
    std::vector<InSlot> inSlots;
    std::vector<qint64> nullBuf;

    bool open = false;
    bool cursor = false;
    bool allFetched = true;
    Transaction* openTr = nullptr;
    mutable RowStore rows;
    // The blob read last: a field is often read twice in a row (isNull, then its text). Kept
    // alone, so a large result does not hold every blob; its buffer is reused.
    mutable struct {
        int row = -1, col = -1;
        QByteArray bytes;
    } lastBlob;
    int cur = -1;
    bool eof = true, bof = true;
    int affected = 0;
    // Closed by a lost connection: read again, standing on this record, when its transaction starts anew.
    bool reopenPending = false;
    RecordMark reopenMark;

    const QString& sql() const { return text; }
    Transaction* transaction() const {
        if (tr)
            return tr;
        return db ? db->impl()->transaction() : nullptr;
    }
    bool isSelect() const {
        return stmtType == isc_info_sql_stmt_select || stmtType == isc_info_sql_stmt_select_for_upd;
    }

    void ensureParsed() {
        if (parsed)
            return;
        params.clear();
        positions.clear();
        parseSql(sql(), engineSql, params, positions);
        parsed = true;
    }
    void sqlChanged() {
        release(true);
        reopenPending = false;
        parsed = false;
    }

    // The statement only reads (a select, by its text: it may not be prepared yet).
    bool readsOnly() {
        ensureParsed();
        return isReadStatement(engineSql);
    }

    void prepare();
    void describeColumns();
    void bindParams(Transaction* t);
    void execute(bool fetchWhole, bool announce = true);
    void run(bool fetchWhole, bool announce = true);
    std::vector<int> keyColumns();
    int findRecord(const RecordMark& mark, bool byKey);
    bool readAgainOn(const RecordMark& mark);
    bool recover(const DbError& e);
    void readRowsAffected();
    bool fetchRow();
    bool fetchMore();
    void closeCursor();
    void close(bool signal);
    void release(bool signal);

    void requireOpen() const {
        if (!open)
            throw UsageError(QStringLiteral("the query is not open: %1").arg(sql()));
    }
    void requireColumn(int c) const {
        if (c < 0 || c >= static_cast<int>(cols.size()))
            throw UsageError(QStringLiteral("no column %1 in the query: %2").arg(c).arg(sql()));
    }
    void setCurrent(int row, bool signal) {
        const bool changed = row != cur;
        cur = row;
        if (signal || changed)
            emit self->afterScroll();
    }

    // Values of one buffered cell.
    bool isNull(int row, int c) const { return row < 0 || (rows.flag(row, c) & kNull); }
    quint64 raw(int row, int c) const { return rows.cell(row, c); }
    double rawDouble(int row, int c) const {
        double d;
        const quint64 r = raw(row, c);
        std::memcpy(&d, &r, 8);
        return d;
    }
    const QByteArray& blobAt(int row, int c) const;
    QString stringAt(int row, int c) const;
    QByteArray bytesAt(int row, int c) const;
    qint64 int64At(int row, int c) const;
    double doubleAt(int row, int c) const;
    QDateTime dateTimeAt(int row, int c) const;
    QVariant variantAt(int row, int c) const;
    // A number read from a text column, or a DbError naming the column and the text.
    template <typename Parse> auto numberFromText(int row, int c, Parse parse, const QString& kind) const {
        const QString text = stringAt(row, c);
        bool ok = false;
        const auto v = parse(text.trimmed(), &ok);
        if (!ok)
            conversionError(c, text, kind);
        return v;
    }
    [[noreturn]] void conversionError(int c, const QString& value, const QString& target) const {
        throw DbError({QStringLiteral("%1: 「%2」は%3に変換できません").arg(cols[c].name, value, target)}, 0,
                      0, {});
    }
};

// --- preparing and running ----------------------------------------------------------------------

namespace {
std::atomic<quint64> preparedCount{0};
} // namespace

void Query::Impl::prepare() {
    ensureParsed();
    if (!db)
        throw UsageError(QStringLiteral("the query has no database: %1").arg(sql()));
    if (stmt && preparedOn == db)
        return;
    release(true);
    Transaction* t = transaction();
    t->impl()->ensureStarted(db);
    const QString shown = sql();
    const QByteArray bytes = engine::statementBytes(engineSql, shown);

    Database::Impl* dbi = db->impl();
    Status st;
    engine::StmtHandle s;
    isc_dsql_allocate_statement(st.sv, dbi->h(), s.ptr());
    engine::check(st, shown);
    out.resize(32);
    isc_dsql_prepare(st.sv, t->impl()->h(), s.ptr(), static_cast<unsigned short>(bytes.size()),
                     bytes.constData(), static_cast<unsigned short>(dbi->actualDialect), out.get());
    ++preparedCount;
    engine::check(st, shown);
    if (out.count() > out.capacity()) {
        out.resize(out.count());
        isc_dsql_describe(st.sv, s.ptr(), SQLDA_VERSION1, out.get());
        engine::check(st, shown);
    }
    in.resize(static_cast<int>(positions.size()));
    isc_dsql_describe_bind(st.sv, s.ptr(), SQLDA_VERSION1, in.get());
    engine::check(st, shown);
    if (in.count() != static_cast<int>(positions.size()))
        throw UsageError(QStringLiteral("the statement has %1 parameters, %2 of them named: %3")
                             .arg(in.count())
                             .arg(positions.size())
                             .arg(shown));

    const char items[] = {isc_info_sql_stmt_type};
    char buf[16] = {};
    isc_dsql_sql_info(st.sv, s.ptr(), sizeof items, items, sizeof buf, buf);
    engine::check(st, shown);
    stmtType = static_cast<int>(engine::infoItem(buf, isc_info_sql_stmt_type, 0));

    stmt = std::move(s);
    preparedOn = db;
    dbi->prepared.push_back(self);
    describeColumns();

    inSlots.assign(in.count(), {});
    short longest = 8;
    for (int k = 0; k < in.count(); ++k) {
        const XSQLVAR& v = in[k];
        inSlots[k].type = static_cast<short>(v.sqltype & ~1);
        inSlots[k].scale = v.sqlscale;
        inSlots[k].subtype = v.sqlsubtype;
        inSlots[k].length = v.sqllen;
        longest = std::max(longest, v.sqllen);
    }
    nullBuf.assign(longest / 8 + 2, 0);
}

void Query::Impl::describeColumns() {
    cols.clear();
    colIndex.clear();
    const int n = out.count();
    cols.reserve(n);
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        const XSQLVAR& v = out[i];
        Column c;
        c.name = fromCp932(v.aliasname, v.aliasname_length);
        c.relation = fromCp932(v.relname, v.relname_length);
        c.origin = fromCp932(v.sqlname, v.sqlname_length);
        c.sqltype = static_cast<short>(v.sqltype & ~1);
        c.scale = v.sqlscale;
        c.subtype = v.sqlsubtype;
        c.length = v.sqllen;
        c.type = fieldType(c.sqltype, c.scale, c.subtype);
        c.offset = offset;
        offset += ((c.sqltype == SQL_VARYING ? v.sqllen + 2 : std::max<int>(v.sqllen, 8)) + 7) & ~7;
        cols.push_back(c);
    }
    // Same-named columns of a join: the first keeps its name, the later ones get the first free
    // number as a suffix (CASE_RISK, CASE_RISK1, CASE_RISK2), as the forms address them.
    for (int i = 0; i < n; ++i) {
        const QString base = cols[i].name;
        QString unique = base;
        for (int k = 1; colIndex.contains(unique.toUpper()); ++k)
            unique = base + QString::number(k);
        cols[i].name = unique;
        colIndex.insert(unique.toUpper(), i);
    }
    for (Column& c : cols) {
        c.indOffset = offset;
        offset += 8;
    }
    fetchBuf.assign(offset / 8 + 1, 0);
    char* base = reinterpret_cast<char*>(fetchBuf.data());
    for (int i = 0; i < n; ++i) {
        out[i].sqldata = base + cols[i].offset;
        out[i].sqlind = reinterpret_cast<ISC_SHORT*>(base + cols[i].indOffset);
    }
    rows.columns = n;
}

void Query::Impl::bindParams(Transaction* t) {
    const QString shown = sql();
    for (int k = 0; k < in.count(); ++k) {
        XSQLVAR& v = in[k];
        InSlot& s = inSlots[k];
        const Param& p = params[positions[k]];
        auto point = [&v](short type, qsizetype length, void* data) {
            v.sqltype = static_cast<short>(type | 1);
            v.sqllen = static_cast<short>(length);
            v.sqldata = static_cast<char*>(data);
        };
        v.sqlind = &s.ind;
        v.sqlscale = 0;
        v.sqlsubtype = s.subtype;
        if (p.kind == Param::Kind::Null || (p.kind == Param::Kind::DateTime && !p.dt.isValid())) {
            s.ind = -1;
            v.sqlscale = s.scale;
            point(s.type, s.length, nullBuf.data());
            continue;
        }
        s.ind = 0;
        const bool textTarget = s.type == SQL_TEXT || s.type == SQL_VARYING || s.type == SQL_BLOB;
        if (!textTarget) {
            // Other targets get the value in its own type; the engine converts (and reports what
            // it cannot convert in its own words).
            v.sqlsubtype = 0;
            switch (p.kind) {
            case Param::Kind::Int:
                s.num = p.i;
                point(SQL_INT64, 8, &s.num);
                continue;
            case Param::Kind::Double:
                s.dbl = p.dbl;
                point(SQL_DOUBLE, 8, &s.dbl);
                continue;
            case Param::Kind::DateTime:
                s.ts = toEngine(p.dt);
                point(SQL_TIMESTAMP, 8, &s.ts);
                continue;
            default:
                break;
            }
        }
        // Text and blob columns take numbers and dates as their text.
        switch (p.kind) {
        case Param::Kind::Int:
            s.text = QByteArray::number(p.i);
            break;
        case Param::Kind::Double:
            s.text = formatDouble(p.dbl).toLatin1();
            break;
        case Param::Kind::DateTime:
            s.text = dateTimeText(p.dt).toLatin1();
            break;
        default:
            s.text = p.bytes;
            break;
        }
        if (s.type == SQL_BLOB) {
            s.quad = engine::writeBlob(preparedOn->impl()->h(), t->impl()->h(), s.text, shown);
            point(SQL_BLOB, sizeof(ISC_QUAD), &s.quad);
            continue;
        }
        if (s.text.size() > 32767)
            throw DbError({QStringLiteral("パラメータ %1 の文字列が長すぎます (%2 バイト)")
                               .arg(p.paramName)
                               .arg(s.text.size())},
                          0, 0, shown);
        point(SQL_TEXT, s.text.size(), s.text.data()); // data() is never null: there is room for '\0'
    }
}

// announce: afterOpen and afterScroll; a re-run in the middle of a fetch is the same open dataset.
void Query::Impl::execute(bool fetchWhole, bool announce) {
    reopenPending = false; // read now: the start of its transaction must not read it again
    freeStrandedAttachments(); // a part this program could not let go makes others wait: now it may go
    prepare();
    Transaction* t = transaction();
    t->impl()->ensureStarted(preparedOn);
    bindParams(t);
    const QString shown = sql();
    XSQLDA* inDa = in.count() ? in.get() : nullptr;
    Status st;
    if (isSelect()) {
        isc_dsql_execute(st.sv, t->impl()->h(), stmt.ptr(), SQLDA_VERSION1, inDa);
        engine::check(st, shown);
        cursor = true;
        allFetched = false;
        if (stmtType == isc_info_sql_stmt_select_for_upd)
            t->impl()->written = true; // its locks go with a lost link as a write would
    } else if (out.count() > 0) { // a procedure that returns one row
        isc_dsql_execute2(st.sv, t->impl()->h(), stmt.ptr(), SQLDA_VERSION1, inDa, out.get());
        engine::check(st, shown);
        t->impl()->written = true;
        allFetched = true;
    } else {
        isc_dsql_execute(st.sv, t->impl()->h(), stmt.ptr(), SQLDA_VERSION1, inDa);
        engine::check(st, shown);
        t->impl()->written = true;
        readRowsAffected();
        t->impl()->touch();
        return;
    }
    t->impl()->touch();
    open = true;
    openTr = t;
    t->impl()->openQueries.push_back(self);
    rows.clear();
    rows.columns = static_cast<int>(cols.size());
    if (!isSelect())
        rows.append(cols, reinterpret_cast<const char*>(fetchBuf.data()));
    else if (fetchWhole)
        while (fetchRow()) {
        }
    else
        fetchRow();
    affected = 0;
    cur = rows.count() ? 0 : -1;
    bof = true;
    eof = rows.count() == 0;
    if (!announce)
        return;
    emit self->afterOpen();
    emit self->afterScroll();
}

// After an engine error of this query's statement: a dead link is let go, so that the next statement
// attaches again; a record of a transaction left in limbo is settled as at attach (or the reason why it
// cannot be is raised). True when it was settled: the statement may run once more.
bool Query::Impl::recover(const DbError& e) {
    noteLost(e, db.data());
    // The engine's own report, on a live connection: a settlement that failed (at attach, too) is not
    // tried again at once.
    if (!isInLimbo(e) || e.engineCode() == 0 || !db || !db->connected())
        return false;
    settleLimbo(*db);
    return true;
}

// A failed statement changed nothing, so running it again after the settlement is safe. So is a read
// whose link had died before it began (a server restarted while the program sat idle): it attaches again
// and reads once more, unless a write of a transaction over those databases went with the link (the
// write must meet that loss). Once: a server still away is told by the attach's own error.
void Query::Impl::run(bool fetchWhole, bool announce) {
    bool mayAttachAgain = false;
    if (db && db->connected() && readsOnly()) {
        std::vector<Database*> over{db.data()};
        if (const Transaction* t = transaction())
            over.insert(over.end(), t->databases().begin(), t->databases().end());
        mayAttachAgain = !writesPendingOver(over);
    }
    try {
        execute(fetchWhole, announce);
    } catch (const DbError& e) {
        if (!recover(e) && !(mayAttachAgain && isConnectionLost(e)))
            throw;
        close(false);
        noticingLoss({db.data()}, [&] { execute(fetchWhole, announce); });
    }
}

// The columns that identify a row: the first of the primary and unique keys (read from the engine's
// catalogue) whose every column the list holds, of the first table among its columns that has one (the
// table the list is of; the later ones are joined to it). Empty when none has.
std::vector<int> Query::Impl::keyColumns() {
    QStringList relations;
    for (const Column& c : cols)
        if (!c.relation.isEmpty() && !relations.contains(c.relation))
            relations << c.relation;
    std::vector<int> key;
    if (relations.isEmpty())
        return key;
    struct Key {
        QString relation, index;
        bool primary = false;
        QStringList columns;
    };
    std::vector<Key> keys;
    Query catalogue(db, transaction());
    catalogue.setSql(QStringLiteral(
        "select i.RDB$RELATION_NAME, i.RDB$INDEX_NAME, s.RDB$FIELD_NAME, c.RDB$CONSTRAINT_TYPE "
        "from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where i.RDB$UNIQUE_FLAG = 1 and coalesce(i.RDB$INDEX_INACTIVE, 0) = 0 "
        "order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    for (catalogue.open(); !catalogue.eof(); catalogue.next()) {
        const QString relation = catalogue.field(0).asString().trimmed();
        const QString index = catalogue.field(1).asString().trimmed();
        if (!relations.contains(relation))
            continue;
        if (keys.empty() || keys.back().index != index)
            keys.push_back({relation,
                            index,
                            catalogue.field(3).asString().trimmed() == QLatin1String("PRIMARY KEY"),
                            {}});
        keys.back().columns << catalogue.field(2).asString().trimmed();
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.primary && !b.primary; });
    for (const QString& relation : relations) {
        for (const Key& k : keys) {
            if (k.relation != relation)
                continue;
            for (const QString& name : k.columns) {
                const auto it = std::find_if(cols.begin(), cols.end(), [&](const Column& c) {
                    return c.relation == relation && c.origin == name;
                });
                if (it == cols.end())
                    break;
                key.push_back(static_cast<int>(it - cols.begin()));
            }
            if (key.size() == static_cast<size_t>(k.columns.size()))
                return key;
            key.clear();
        }
    }
    return key;
}

// The row of the open result that mark names, fetching as far as needed; -1 when none. A row holding
// every value of the mark is it; else, byKey, the one row with the mark's key is the same record, edited
// meanwhile (several such rows, a table joined to many, name none for sure).
int Query::Impl::findRecord(const RecordMark& mark, bool byKey) {
    std::vector<std::pair<int, QVariant>> all;
    for (const auto& [name, value] : mark.values_)
        if (const auto it = colIndex.constFind(name.toUpper()); it != colIndex.constEnd())
            all.emplace_back(*it, value);
    if (all.empty())
        return -1;
    const auto matches = [this](int row, const std::vector<std::pair<int, QVariant>>& values) {
        return std::all_of(values.begin(), values.end(),
                           [&](const auto& v) { return variantAt(row, v.first) == v.second; });
    };
    for (int row = 0; row < rows.count() || fetchMore(); ++row)
        if (matches(row, all))
            return row;
    if (!byKey)
        return -1;
    // Not there as it was: by its key, when the mark holds the whole key.
    std::vector<std::pair<int, QVariant>> key;
    for (int c : keyColumns()) {
        const auto it = std::find_if(all.begin(), all.end(), [c](const auto& v) { return v.first == c; });
        if (it == all.end())
            return -1;
        key.push_back(*it);
    }
    int found = -1;
    for (int row = 0; !key.empty() && row < rows.count(); ++row) {
        if (!matches(row, key))
            continue;
        if (found >= 0)
            return -1;
        found = row;
    }
    return found;
}

// Read again after a lost link and announced once it stands on mark's record; false when that record is
// gone (it stands on the first row). Its key alone does not find it: unseen by this program, the row under
// that key may be another record (a code given again), and an action must not take it for the one chosen.
bool Query::Impl::readAgainOn(const RecordMark& mark) {
    run(false, false);
    const auto announce = [this] {
        if (!open)
            return;
        emit self->afterOpen();
        emit self->afterScroll();
    };
    int row = -1;
    try {
        row = mark.isNull() ? -1 : findRecord(mark, false);
    } catch (...) {
        announce();
        throw;
    }
    if (row >= 0) {
        cur = row;
        bof = eof = false;
    }
    announce();
    // An empty list stands on nothing another action could be taken on by mistake.
    return mark.isNull() || row >= 0 || rows.count() == 0;
}

bool Query::Impl::fetchMore() {
    try {
        return fetchRow();
    } catch (const DbError& e) {
        if (!recover(e))
            throw;
        // The rows before the stuck one read the same: read up to there again and go on. Quietly:
        // for whoever reads it (a grid in the middle of its own opening) it is the same open
        // dataset, and a second opening would show its rows twice.
        const int had = rows.count();
        const int at = cur;
        const bool wasBof = bof, wasEof = eof;
        try {
            close(false);
            execute(false, false);
            while (rows.count() < had && fetchRow()) {
            }
        } catch (const std::exception& failed) {
            close(false);
            if (const auto* engineError = dynamic_cast<const DbError*>(&failed))
                noteLost(*engineError, db.data());
            emit self->afterClose(); // its readers drop the rows they showed
            throw;
        }
        bof = wasBof;
        eof = wasEof;
        if (at >= rows.count()) // fewer rows than before: the last one
            setCurrent(rows.count() - 1, true);
        else if (at >= 0)
            cur = at;
        return rows.count() > had || fetchRow();
    }
}

void Query::Impl::readRowsAffected() {
    Status st;
    const char items[] = {isc_info_sql_records};
    char buf[64] = {};
    isc_dsql_sql_info(st.sv, stmt.ptr(), sizeof items, items, sizeof buf, buf);
    engine::check(st, sql());
    affected = 0;
    if (buf[0] != isc_info_sql_records)
        return;
    const char* p = buf + 3;
    const char* const end = buf + sizeof buf;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const auto len = static_cast<short>(engine::infoInt(p, 2));
        p += 2;
        const long value = engine::infoInt(p, len);
        p += len;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
            item == isc_info_req_delete_count)
            affected += static_cast<int>(value);
    }
}

bool Query::Impl::fetchRow() {
    if (allFetched)
        return false;
    Status st;
    const ISC_STATUS r = isc_dsql_fetch(st.sv, stmt.ptr(), SQLDA_VERSION1, out.get());
    if (r == 100) {
        allFetched = true;
        closeCursor();
        return false;
    }
    if (r != 0)
        engine::raise(st, sql());
    rows.append(cols, reinterpret_cast<const char*>(fetchBuf.data()));
    return true;
}

void Query::Impl::closeCursor() {
    if (!cursor)
        return;
    cursor = false;
    Status st;
    isc_dsql_free_statement(st.sv, stmt.ptr(), DSQL_close);
}

void Query::Impl::close(bool signal) {
    if (!open)
        return;
    closeCursor();
    open = false;
    allFetched = true;
    rows.clear();
    lastBlob.row = -1;
    lastBlob.bytes = {};
    cur = -1;
    eof = bof = true;
    if (openTr)
        eraseOne(openTr->impl()->openQueries, self);
    openTr = nullptr;
    if (signal)
        emit self->afterClose();
}

void Query::Impl::release(bool signal) {
    close(signal);
    if (preparedOn)
        eraseOne(preparedOn->impl()->prepared, self);
    preparedOn = nullptr;
    stmt.reset();
    cols.clear();
    colIndex.clear();
}

namespace {
// The queries a lost connection closed, until they are read again.
std::vector<QPointer<Query>>& lostQueries() {
    static std::vector<QPointer<Query>> queries;
    return queries;
}

ListMovedHandler& listMovedHandler() {
    static ListMovedHandler handler;
    return handler;
}
} // namespace

ListMovedHandler setListMovedHandler(ListMovedHandler handler) {
    return std::exchange(listMovedHandler(), std::move(handler));
}

namespace detail {
void closeQuery(Query* q) {
    q->impl()->close(true);
}
void releaseStatement(Query* q) {
    q->impl()->release(true);
}

bool dropLost(Query* q) {
    Query::Impl* d = q->impl();
    const bool wasOpen = d->open;
    if (wasOpen) {
        d->reopenPending = true;
        d->reopenMark = q->recordMark(); // from the buffered row: the link is gone
        lostQueries().emplace_back(q);
    }
    d->cursor = false; // its release below frees the cursor with the statement
    d->release(false);
    return wasOpen;
}

void signalClosed(Query* q) {
    emit q->afterClose();
}

namespace {
// q is read through a link that t has just made again: its own transaction's, or another of the same
// database or server (the look-up list of a program-long transaction beside the list it names).
bool reachedAgainBy(const Query* q, Transaction* t) {
    if (q->transaction() == t)
        return true;
    const Database* own = q->database();
    if (!own)
        return false;
    const QString server = splitServer(own->databaseName()).first;
    return std::any_of(t->impl()->dbs.begin(), t->impl()->dbs.end(), [&](const Database* db) {
        return db == own || (!server.isEmpty() && splitServer(db->databaseName()).first == server);
    });
}
} // namespace

void reopenLost(Transaction* t) {
    auto& all = lostQueries();
    std::erase_if(all, [](const QPointer<Query>& q) { return !q || !q->impl()->reopenPending; });
    QPointer<Query> moved;
    for (const QPointer<Query>& q : std::vector<QPointer<Query>>(all)) {
        if (!q || !q->impl()->reopenPending || !reachedAgainBy(q, t))
            continue;
        Query::Impl* d = q->impl();
        d->reopenPending = false;
        const RecordMark mark = std::exchange(d->reopenMark, RecordMark());
        try {
            if (!d->readAgainOn(mark) && !moved)
                moved = q;
        } catch (const DbError& e) {
            if (d->reopenPending) // lost again while reading: the record to look for is still this one
                d->reopenMark = mark;
            if (isConnectionLost(e))
                throw;
            // The form reads it again itself at its next action; nothing to tell from here.
            qWarning().noquote() << "reading again after a lost connection failed:" << e.text();
        }
    }
    // Told once every list is read again: the handler may stop the action that is running.
    if (moved)
        if (const ListMovedHandler& told = listMovedHandler())
            told(*moved);
}
} // namespace detail

// --- values -------------------------------------------------------------------------------------

namespace {
std::atomic<quint64> blobReadCount{0};
} // namespace

quint64 Query::blobReads() {
    return blobReadCount.load();
}

quint64 Query::statementsPrepared() {
    return preparedCount.load();
}

const QByteArray& Query::Impl::blobAt(int row, int c) const {
    if (lastBlob.row == row && lastBlob.col == c)
        return lastBlob.bytes;
    ISC_QUAD id;
    const quint64 r = raw(row, c);
    std::memcpy(&id, &r, sizeof id);
    lastBlob.row = -1;
    ++blobReadCount;
    noticingLoss({db.data()}, [&] {
        engine::readBlob(preparedOn->impl()->h(), openTr->impl()->h(), id, sql(), lastBlob.bytes);
    });
    lastBlob.row = row;
    lastBlob.col = c;
    return lastBlob.bytes;
}

QString Query::Impl::stringAt(int row, int c) const {
    if (isNull(row, c))
        return {};
    const Column& col = cols[c];
    const quint64 r = raw(row, c);
    switch (col.type) {
    case FieldType::String:
        return fromCp932(rows.text(row, c), static_cast<qsizetype>(r & 0xffff));
    case FieldType::Integer:
    case FieldType::BigInt:
        return QString::number(static_cast<qint64>(r));
    case FieldType::Numeric:
        return isFloating(col.sqltype) ? formatDouble(rawDouble(row, c))
                                       : formatScaled(static_cast<qint64>(r), col.scale);
    case FieldType::Double:
        return formatDouble(rawDouble(row, c));
    case FieldType::TextBlob:
    case FieldType::ByteBlob:
        return fromCp932(blobAt(row, c));
    case FieldType::Timestamp:
        return dateTimeText(dateTimeAt(row, c));
    case FieldType::Date:
        return dateTimeAt(row, c).date().toString(QStringLiteral("yyyy/MM/dd"));
    case FieldType::Time:
        return dateTimeAt(row, c).time().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Other:
        break;
    }
    return col.sqltype == SQL_BOOLEAN ? QString::number(r) : QString();
}

QByteArray Query::Impl::bytesAt(int row, int c) const {
    if (isNull(row, c))
        return {};
    const quint64 r = raw(row, c);
    switch (cols[c].type) {
    case FieldType::String:
        return QByteArray(rows.text(row, c), static_cast<qsizetype>(r & 0xffff));
    case FieldType::TextBlob:
    case FieldType::ByteBlob:
        return blobAt(row, c);
    default:
        return toCp932(stringAt(row, c));
    }
}

qint64 Query::Impl::int64At(int row, int c) const {
    if (isNull(row, c))
        return 0;
    const Column& col = cols[c];
    switch (col.type) {
    case FieldType::Integer:
    case FieldType::BigInt:
        return static_cast<qint64>(raw(row, c));
    case FieldType::Numeric:
    case FieldType::Double:
        return static_cast<qint64>(std::nearbyint(doubleAt(row, c)));
    case FieldType::String:
    case FieldType::TextBlob:
    case FieldType::ByteBlob:
        return numberFromText(
            row, c, [](const QString& t, bool* ok) { return t.toLongLong(ok); }, QStringLiteral("整数"));
    default:
        if (col.sqltype == SQL_BOOLEAN)
            return static_cast<qint64>(raw(row, c));
        conversionError(c, stringAt(row, c), QStringLiteral("整数"));
    }
}

double Query::Impl::doubleAt(int row, int c) const {
    if (isNull(row, c))
        return 0;
    const Column& col = cols[c];
    switch (col.type) {
    case FieldType::Integer:
    case FieldType::BigInt:
        return static_cast<double>(static_cast<qint64>(raw(row, c)));
    case FieldType::Numeric:
        if (isFloating(col.sqltype))
            return rawDouble(row, c);
        return static_cast<double>(static_cast<qint64>(raw(row, c))) / static_cast<double>(pow10(-col.scale));
    case FieldType::Double:
        return rawDouble(row, c);
    case FieldType::String:
    case FieldType::TextBlob:
    case FieldType::ByteBlob:
        return numberFromText(
            row, c, [](const QString& t, bool* ok) { return t.toDouble(ok); }, QStringLiteral("数値"));
    case FieldType::Timestamp:
    case FieldType::Date:
    case FieldType::Time: {
        // Days since 1899-12-30 with the time as a fraction, as the old programs counted.
        const QDateTime dt = dateTimeAt(row, c);
        return static_cast<double>(QDate(1899, 12, 30).daysTo(dt.date())) +
               dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    case FieldType::Other:
        break;
    }
    return static_cast<double>(raw(row, c));
}

QDateTime Query::Impl::dateTimeAt(int row, int c) const {
    if (isNull(row, c))
        return {};
    const quint64 r = raw(row, c);
    switch (cols[c].type) {
    case FieldType::Timestamp: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, &r, sizeof ts);
        return QDateTime(engineDate(ts.timestamp_date), engineTime(ts.timestamp_time));
    }
    case FieldType::Date:
        return QDateTime(engineDate(static_cast<qint64>(r)), QTime(0, 0));
    case FieldType::Time:
        return QDateTime(QDate(1899, 12, 30), engineTime(r));
    case FieldType::String:
    case FieldType::TextBlob:
    case FieldType::ByteBlob: {
        const QString text = stringAt(row, c).trimmed();
        for (const char* format :
             {"yyyy/M/d H:m:s", "yyyy/M/d H:m", "yyyy/M/d", "yyyy-M-d H:m:s", "yyyy-M-d"}) {
            const QDateTime dt = QDateTime::fromString(text, QLatin1String(format));
            if (dt.isValid())
                return dt;
        }
        conversionError(c, text, QStringLiteral("日付"));
    }
    default:
        conversionError(c, stringAt(row, c), QStringLiteral("日付"));
    }
}

QVariant Query::Impl::variantAt(int row, int c) const {
    if (isNull(row, c))
        return {};
    switch (cols[c].type) {
    case FieldType::Integer:
        return static_cast<int>(raw(row, c));
    case FieldType::BigInt:
        return static_cast<qlonglong>(raw(row, c));
    case FieldType::Numeric:
    case FieldType::Double:
        return doubleAt(row, c);
    case FieldType::String:
    case FieldType::TextBlob:
        return stringAt(row, c);
    case FieldType::ByteBlob:
        return blobAt(row, c);
    case FieldType::Timestamp:
        return dateTimeAt(row, c);
    case FieldType::Date:
        return dateTimeAt(row, c).date();
    case FieldType::Time:
        return dateTimeAt(row, c).time();
    case FieldType::Other:
        break;
    }
    return cols[c].sqltype == SQL_BOOLEAN ? QVariant(raw(row, c) != 0) : QVariant();
}

// --- Field --------------------------------------------------------------------------------------

namespace {
// The current row of q for a field read, after the checks; -1 on an empty result (reads as NULL).
int currentRow(const Query* q, int index) {
    Query::Impl* d = q->impl();
    d->requireOpen();
    d->requireColumn(index);
    return d->cur;
}
} // namespace

QString Field::name() const {
    q_->impl()->requireColumn(index_);
    return q_->impl()->cols[index_].name;
}
FieldType Field::type() const {
    q_->impl()->requireColumn(index_);
    return q_->impl()->cols[index_].type;
}
int Field::scale() const {
    q_->impl()->requireColumn(index_);
    return -q_->impl()->cols[index_].scale;
}
bool Field::isNull() const {
    return q_->impl()->isNull(currentRow(q_, index_), index_);
}
int Field::asInteger() const {
    return static_cast<int>(asInt64());
}
qint64 Field::asInt64() const {
    return q_->impl()->int64At(currentRow(q_, index_), index_);
}
double Field::asDouble() const {
    return q_->impl()->doubleAt(currentRow(q_, index_), index_);
}
QString Field::asString() const {
    return q_->impl()->stringAt(currentRow(q_, index_), index_);
}
QByteArray Field::asBytes() const {
    return q_->impl()->bytesAt(currentRow(q_, index_), index_);
}
QDateTime Field::asDateTime() const {
    return q_->impl()->dateTimeAt(currentRow(q_, index_), index_);
}
QVariant Field::value() const {
    return q_->impl()->variantAt(currentRow(q_, index_), index_);
}

// --- Param --------------------------------------------------------------------------------------

void Param::clear() {
    kind = Kind::Null;
    bytes.clear();
    dt = {};
}

void Param::setInteger(qint64 v) {
    clear();
    kind = Kind::Int;
    i = v;
}

void Param::setDouble(double v) {
    clear();
    kind = Kind::Double;
    dbl = v;
}

void Param::setString(const QString& v) {
    QByteArray converted = toCp932(v); // throws before anything changes
    clear();
    kind = Kind::String;
    bytes = std::move(converted);
}

void Param::setDateTime(const QDateTime& v) {
    clear();
    if (!v.isValid())
        return;
    kind = Kind::DateTime;
    dt = v;
}

void Param::setBytes(const QByteArray& v) {
    clear();
    kind = Kind::Bytes;
    bytes = v;
}

void Param::setBlobText(const QString& v) {
    setString(v);
}

void Param::setValue(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        clear();
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        setInteger(v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        setDouble(v.toDouble());
        break;
    case QMetaType::QDateTime:
        setDateTime(v.toDateTime());
        break;
    case QMetaType::QDate:
        setDateTime(QDateTime(v.toDate(), QTime(0, 0)));
        break;
    case QMetaType::QByteArray:
        setBytes(v.toByteArray());
        break;
    default:
        setString(v.toString());
        break;
    }
}

// --- Query --------------------------------------------------------------------------------------

Query::Query(Database* db, Transaction* tr, QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {
    d->self = this;
    d->db = db;
    d->tr = tr;
}

Query::~Query() {
    d->close(false);
    if (d->preparedOn)
        eraseOne(d->preparedOn->impl()->prepared, this);
    d->preparedOn = nullptr;
}

Database* Query::database() const {
    return d->db;
}
Transaction* Query::transaction() const {
    return d->transaction();
}

void Query::setDatabase(Database* db) {
    if (db == d->db)
        return;
    d->reopenPending = false;
    d->release(true);
    d->db = db;
}

void Query::setTransaction(Transaction* tr) {
    if (tr == d->tr)
        return;
    d->reopenPending = false;
    d->close(true);
    d->tr = tr;
}

void Query::clearSql() {
    d->sqlChanged();
    d->lines.clear();
    d->text.clear();
}

void Query::addSql(const QString& line) {
    d->sqlChanged();
    d->lines << line;
    d->text = d->lines.join(QLatin1Char('\n'));
}

void Query::setSql(const QString& text) {
    d->sqlChanged();
    d->lines = text.split(QLatin1Char('\n'));
    d->text = text;
}

QString Query::sql() const {
    return d->text;
}

Param& Query::paramByName(const QString& name) {
    d->ensureParsed();
    for (Param& p : d->params)
        if (p.paramName.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw UsageError(QStringLiteral("no parameter %1 in: %2").arg(name, d->sql()));
}

QStringList Query::paramNames() const {
    d->ensureParsed();
    QStringList names;
    for (const Param& p : d->params)
        names << p.paramName;
    return names;
}

int Query::paramCount() const {
    d->ensureParsed();
    return static_cast<int>(d->params.size());
}

void Query::open() {
    if (d->open)
        return;
    d->run(false);
}

void Query::execSql() {
    d->close(true);
    d->run(true);
}

void Query::close() {
    d->reopenPending = false;
    d->close(true);
}
bool Query::isOpen() const {
    return d->open;
}
int Query::rowsAffected() const {
    return d->affected;
}

bool Query::eof() const {
    return d->eof;
}
bool Query::bof() const {
    return d->bof;
}

void Query::first() {
    d->requireOpen();
    d->bof = true;
    d->eof = d->rows.count() == 0;
    d->setCurrent(d->rows.count() ? 0 : -1, true);
}

void Query::next() {
    d->requireOpen();
    if (d->cur + 1 < d->rows.count() || d->fetchMore()) {
        d->bof = false;
        d->setCurrent(d->cur + 1, false);
    } else {
        d->eof = true;
    }
}

void Query::prior() {
    d->requireOpen();
    if (d->cur > 0) {
        d->eof = false;
        d->setCurrent(d->cur - 1, false);
    } else {
        d->bof = true;
    }
}

void Query::last() {
    d->requireOpen();
    fetchAll();
    d->eof = true;
    d->bof = d->rows.count() == 0;
    d->setCurrent(d->rows.count() - 1, true);
}

int Query::recNo() const {
    return d->open ? d->cur + 1 : 0;
}

void Query::moveTo(int recNo) {
    d->requireOpen();
    while (d->rows.count() < recNo && d->fetchMore()) {
    }
    if (d->rows.count() == 0) {
        d->setCurrent(-1, true);
        return;
    }
    const int row = std::clamp(recNo, 1, d->rows.count()) - 1;
    d->bof = recNo < 1;
    d->eof = recNo > d->rows.count();
    d->setCurrent(row, true);
}

void Query::fetchAll() {
    d->requireOpen();
    while (d->fetchMore()) {
    }
}

int Query::recordCount() const {
    return d->open ? d->rows.count() : 0;
}
bool Query::isEmpty() const {
    return !d->open || d->rows.count() == 0;
}
Bookmark Query::bookmark() const {
    return d->open ? d->cur : -1;
}

void Query::gotoBookmark(Bookmark b) {
    d->requireOpen();
    if (b < 0 || b >= d->rows.count())
        throw UsageError(QStringLiteral("bookmark %1 does not name a row of: %2").arg(b).arg(d->sql()));
    d->bof = d->eof = false;
    d->setCurrent(b, true);
}

RecordMark Query::recordMark() const {
    RecordMark mark;
    if (!d->open || d->cur < 0)
        return mark;
    mark.row_ = d->cur;
    for (int c = 0; c < static_cast<int>(d->cols.size()); ++c)
        if (d->cols[c].type != FieldType::TextBlob && d->cols[c].type != FieldType::ByteBlob)
            mark.values_.emplace_back(d->cols[c].name, d->variantAt(d->cur, c));
    return mark;
}

bool Query::moveToRecord(const RecordMark& mark) {
    d->requireOpen();
    if (mark.isNull())
        return false;
    const int had = d->rows.count();
    const int row = d->findRecord(mark, true);
    if (row < 0) {
        if (d->rows.count() > had) // the rows it fetched join its readers' lists
            emit afterScroll();
        return false;
    }
    d->bof = d->eof = false;
    d->setCurrent(row, true);
    return true;
}

void Query::returnTo(const RecordMark& mark) {
    if (mark.isNull() || isEmpty() || moveToRecord(mark))
        return;
    fetchAll();
    moveTo(std::min(mark.row() + 1, recordCount()));
}

int Query::fieldCount() const {
    return static_cast<int>(d->cols.size());
}

Field Query::field(int index) const {
    d->requireColumn(index);
    return Field(this, index);
}

Field Query::fieldByName(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("no field %1 in: %2").arg(name, d->sql()));
    return Field(this, i);
}

int Query::fieldIndex(const QString& name) const {
    auto it = d->colIndex.constFind(name);
    if (it == d->colIndex.constEnd())
        it = d->colIndex.constFind(name.toUpper());
    return it == d->colIndex.constEnd() ? -1 : *it;
}

QStringList Query::fieldNames() const {
    QStringList names;
    for (const Column& c : d->cols)
        names << c.name;
    return names;
}

QVariant Query::valueAt(int row0, int column) const {
    d->requireOpen();
    d->requireColumn(column);
    if (row0 < 0 || row0 >= d->rows.count())
        throw UsageError(QStringLiteral("row %1 is not buffered in: %2").arg(row0).arg(d->sql()));
    return d->variantAt(row0, column);
}

} // namespace platform::db
