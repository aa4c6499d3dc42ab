// Queries on a real embedded database: parameters, values, blobs, navigation, errors.
#include "DbFixture.h"

#include "platform/db/Text.h"

#include <QSignalSpy>

namespace dbtest {
namespace {

// Each test starts from one table holding integer, text, CHAR, NUMERIC(9,1), date and both blob
// sub-types.
class QueryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        ddl("CREATE TABLE T (ID INTEGER, NAME VARCHAR(40), NOTE VARCHAR(40), CODE CHAR(5), TAION "
            "NUMERIC(9,1), "
            "INPUT_DAY DATE, MEMO BLOB SUB_TYPE 1, PHOTO BLOB SUB_TYPE 0)");
    }

    // Inserts IDs 1 to n through one prepared statement, each row's name being a fixed prefix
    // followed by its ID.
    void insertIds(int n) {
        Query q(&db);
        q.setSql("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
        for (int i = 1; i <= n; ++i) {
            q.paramByName("ID").setInteger(i);
            q.paramByName("NAME").setString(QStringLiteral("名前%1").arg(i));
            q.execSql();
        }
    }
};

TEST_F(QueryTest, ParameterNeverSetIsNullAndNamesInLiteralsAndCommentsStayText) {
    Query ins(&db);
    // Names inside block and line comments and inside double-quoted text, a string literal in
    // dialect 1, must not be taken as parameters, so only parId and parNote are found.
    ins.addSql("INSERT INTO T (ID, NAME, NOTE) /* :notAParam */");
    ins.addSql("VALUES (:parId, \":parName\", :parNote) -- :neither");
    EXPECT_EQ(ins.paramNames(), QStringList({"parId", "parNote"}));
    ins.paramByName("PARID").setInteger(7); // names are case-insensitive
    // parNote is never set and goes in as NULL, while NAME receives the literal text ":parName".
    ins.execSql();

    Query sel(&db);
    sel.setSql("SELECT NAME, NOTE, ':x' AS S FROM T WHERE ID = :ID");
    sel.paramByName("id").setInteger(7);
    sel.open();
    EXPECT_EQ(sel.fieldByName("name").asString(), ":parName");
    // A NULL reads as an empty string and as an invalid QVariant; only isNull tells it apart from
    // stored empty text.
    EXPECT_TRUE(sel.fieldByName("NOTE").isNull());
    EXPECT_EQ(sel.fieldByName("NOTE").asString(), "");
    EXPECT_FALSE(sel.fieldByName("NOTE").value().isValid());
    EXPECT_EQ(sel.fieldByName("S").asString(), ":x");
    // Unknown parameter or field names throw UsageError rather than returning an empty object.
    EXPECT_THROW(sel.paramByName("nope"), UsageError);
    EXPECT_THROW(sel.fieldByName("nope"), UsageError);
}

TEST_F(QueryTest, SameParameterTwiceBindsBothPlaces) {
    insertIds(5);
    Query q(&db);
    // :v and :V are one parameter since names ignore case; with v = 2, IDs 2 and 2 + 2 = 4 match,
    // so the count is 2.
    q.setSql("SELECT COUNT(*) FROM T WHERE ID = :v OR ID = :V + 2");
    EXPECT_EQ(q.paramCount(), 1);
    q.paramByName("v").setInteger(2);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
}

// The program asks for dialect 3 on a dialect-1 file: sqlDialect keeps the request, actualDialect
// reports the file's 1, and double-quoted text still reads as a literal.
TEST_F(QueryTest, DoubleQuotedLiteralsWorkWhenTheProgramRequestsDialect3) {
    Database other;
    other.setSqlDialect(3);
    other.setDatabaseName(file());
    Query q(&other);
    q.setSql("SELECT \"abc\" AS L FROM RDB$DATABASE WHERE \"x\" = :p");
    q.paramByName("p").setString("x");
    q.open();
    EXPECT_EQ(other.sqlDialect(), 3);
    EXPECT_EQ(other.actualDialect(), 1);
    EXPECT_EQ(q.field(0).asString(), "abc");
}

TEST_F(QueryTest, ValuesConvertBetweenParameterAndColumnTypes) {
    Query ins(&db);
    ins.setSql("INSERT INTO T (ID, NAME, CODE, TAION) VALUES (:ID, :NAME, :CODE, :TAION)");
    ins.paramByName("ID").setString(" 12 "); // text to an integer column
    ins.paramByName("NAME").setInteger(345); // integer to a text column
    ins.paramByName("CODE").setString("ab"); // CHAR keeps its blanks
    ins.paramByName("TAION").setString("36.5");
    ins.execSql();

    Query q(&db);
    q.setSql("SELECT ID, NAME, CODE, TAION FROM T");
    q.open();
    EXPECT_EQ(q.field(0).type(), FieldType::Integer);
    EXPECT_EQ(q.field(0).asInteger(), 12);
    EXPECT_EQ(q.field(0).asString(), "12");
    EXPECT_EQ(q.field(1).asString(), "345");
    EXPECT_EQ(q.field(1).asInteger(), 345);
    // CHAR(5) pads "ab" with three blanks when read back.
    EXPECT_EQ(q.field(2).asString(), "ab   ");
    EXPECT_EQ(q.field(3).type(), FieldType::Numeric);
    // NUMERIC(9,1) reports scale 1, one decimal digit.
    EXPECT_EQ(q.field(3).scale(), 1);
    EXPECT_DOUBLE_EQ(q.field(3).asDouble(), 36.5);

    // A failed conversion throws DbError carrying the engine's message, and statement() returns
    // the query's SQL text.
    ins.paramByName("ID").setString("abc");
    try {
        ins.execSql();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("conversion error from string \"abc\"")) << e.what();
        EXPECT_EQ(e.statement(), ins.sql());
    }
}

struct NumericCase {
    const char* label;
    QVariant in;
    const char* text;
    double value;
    int integer;
};

// Gives gtest the case's label for test names and failure output in place of a byte dump.
void PrintTo(const NumericCase& c, std::ostream* os) {
    *os << c.label;
}

class NumericTest : public QueryTest, public ::testing::WithParamInterface<NumericCase> {};

TEST_P(NumericTest, Numeric91ReadsAsShortestDecimalText) {
    Query ins(&db);
    ins.setSql("INSERT INTO T (ID, TAION) VALUES (1, :TAION)");
    ins.paramByName("TAION").setValue(GetParam().in);
    ins.execSql();
    Query q(&db);
    q.setSql("SELECT TAION FROM T");
    q.open();
    EXPECT_EQ(q.field(0).asString(), GetParam().text);
    EXPECT_DOUBLE_EQ(q.field(0).asDouble(), GetParam().value);
    EXPECT_EQ(q.field(0).asInteger(), GetParam().integer);
}

// The "rounded" case stores 36.54 at scale 1 as 36.5; asInteger rounds to the nearest whole
// number, 35.8 giving 36 and -0.5 giving 0; NULL reads as empty text and zero.
INSTANTIATE_TEST_SUITE_P(Values, NumericTest,
                         ::testing::Values(NumericCase{"fraction", 36.5, "36.5", 36.5, 36},
                                           NumericCase{"whole", 37, "37", 37, 37},
                                           NumericCase{"text", QString("35.8"), "35.8", 35.8, 36},
                                           NumericCase{"negative", -0.5, "-0.5", -0.5, 0},
                                           NumericCase{"rounded", 36.54, "36.5", 36.5, 36},
                                           NumericCase{"null", QVariant(), "", 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(QueryTest, DatesReadAsTimestampsOfDialect1) {
    Query ins(&db);
    ins.setSql("INSERT INTO T (ID, INPUT_DAY) VALUES (:ID, :INPUT_DAY)");
    ins.paramByName("ID").setInteger(1);
    // A dialect-1 DATE keeps the time of day, so the column reads back as a Timestamp with
    // 10:30:05.
    ins.paramByName("INPUT_DAY").setDateTime(QDateTime(QDate(2009, 2, 15), QTime(10, 30, 5)));
    ins.execSql();
    ins.paramByName("ID").setInteger(2);
    // Text in year/month/day form is accepted; with no time given it reads back at midnight, in
    // the same slashed form with seconds.
    ins.paramByName("INPUT_DAY").setString("2019/05/01");
    ins.execSql();

    Query q(&db);
    q.setSql("SELECT INPUT_DAY FROM T ORDER BY ID");
    q.open();
    EXPECT_EQ(q.field(0).type(), FieldType::Timestamp);
    EXPECT_EQ(q.field(0).asDateTime(), QDateTime(QDate(2009, 2, 15), QTime(10, 30, 5)));
    EXPECT_EQ(q.field(0).asString(), "2009/02/15 10:30:05");
    q.next();
    EXPECT_EQ(q.field(0).asString(), "2019/05/01 00:00:00");
    EXPECT_EQ(q.field(0).value().toDateTime().date(), QDate(2019, 5, 1));
}

TEST_F(QueryTest, Cp932TextRoundTripsThroughColumnsAndTextBlobs) {
    const QString text = QString::fromUtf8("①㈱髙﨑ｶﾀｶﾅ～あいう\\abc");
    Query ins(&db);
    ins.setSql("INSERT INTO T (ID, NAME, MEMO) VALUES (1, :NAME, :MEMO)");
    ins.paramByName("NAME").setString(text);
    ins.paramByName("MEMO").setBlobText(text);
    ins.execSql();

    Query q(&db);
    // Finding the row by the same text as a parameter shows that parameters are encoded the same
    // way as stored values.
    q.setSql("SELECT NAME, MEMO FROM T WHERE NAME = :NAME");
    q.paramByName("NAME").setString(text);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asString(), text);
    EXPECT_EQ(q.field(0).asBytes(), toCp932(text)); // stored as Shift-JIS bytes
    EXPECT_EQ(q.field(1).type(), FieldType::TextBlob);
    EXPECT_EQ(q.field(1).asString(), text);
    EXPECT_EQ(q.field(1).asBytes(), toCp932(text));
    EXPECT_EQ(q.valueAt(0, 1).toString(), text);
}

TEST_F(QueryTest, UnrepresentableCharacterRaisesAndWritesNothing) {
    Query ins(&db);
    ins.setSql("INSERT INTO T (ID, NAME) VALUES (1, :NAME)");
    ins.paramByName("NAME").setString("ok");
    // A character with no CP932 form makes setString throw at once, before anything runs, and the
    // parameter keeps its earlier bytes.
    EXPECT_THROW(ins.paramByName("NAME").setString(QString::fromUtf8("한글")), DbError);
    EXPECT_EQ(ins.paramByName("NAME").bytes, QByteArray("ok")); // the old value stays

    Query lit(&db);
    // A literal with no CP932 form fails when the statement runs; the error quotes the character
    // in 「」 brackets and ends with the statement.
    lit.setSql(QString::fromUtf8("INSERT INTO T (ID, NAME) VALUES (2, \"😀\")"));
    try {
        lit.execSql();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QString::fromUtf8("「😀」"))) << e.what();
        EXPECT_TRUE(e.text().endsWith(lit.sql()));
    }
    // Neither statement wrote a row: the first was never run, and the second failed.
    EXPECT_EQ(count("T"), 0);
}

TEST_F(QueryTest, BlobsLargerThanOneSegmentRoundTrip) {
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QString::fromUtf8(i % 2 ? "介護" : "記録a");
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    // The text's CP932 form is over 65536 bytes and the byte blob is 300000 bytes, so both need
    // more than one segment.
    ASSERT_GT(toCp932(text).size(), 65536);

    Query ins(&db);
    ins.setSql("INSERT INTO T (ID, MEMO, PHOTO) VALUES (1, :MEMO, :PHOTO)");
    ins.paramByName("MEMO").setBlobText(text);
    ins.paramByName("PHOTO").setBytes(bytes);
    ins.execSql();

    Query q(&db);
    q.setSql("SELECT MEMO, PHOTO FROM T");
    q.open();
    EXPECT_EQ(q.field(0).asString(), text);
    EXPECT_EQ(q.field(1).type(), FieldType::ByteBlob);
    EXPECT_EQ(q.field(1).asBytes(), bytes);
    EXPECT_EQ(q.field(1).value().toByteArray(), bytes);
}

// rowsAffected follows each statement: IDs 3 and 4 exceed 2, none exceed 9, 3 rows differ from 1,
// and the insert adds 1.
TEST_F(QueryTest, RowsAffectedCountsTheChangedRows) {
    insertIds(4);
    const struct {
        const char* sql;
        int rows;
    } cases[] = {{"UPDATE T SET NOTE = \"x\" WHERE ID > 2", 2},
                 {"UPDATE T SET NOTE = \"y\" WHERE ID > 9", 0},
                 {"DELETE FROM T WHERE ID <> 1", 3},
                 {"INSERT INTO T (ID) VALUES (9)", 1}};
    Query q(&db);
    for (const auto& c : cases) {
        q.setSql(c.sql);
        q.execSql();
        EXPECT_EQ(q.rowsAffected(), c.rows) << c.sql;
    }
}

// A statement run once per row is prepared once: running it again takes the parameters' new values
// (a value set for one row stays until it is set or cleared); a new text is prepared again.
TEST_F(QueryTest, RunningAgainWithNewParametersKeepsThePreparedStatement) {
    // statementsPrepared is a counter shared by all queries, so the test measures differences from
    // its starting value.
    const quint64 before = Query::statementsPrepared();
    insertIds(5);
    // insertIds runs five inserts but prepares only once.
    EXPECT_EQ(Query::statementsPrepared() - before, 1u);

    Query q(&db);
    q.setSql("UPDATE T SET NOTE = :NOTE WHERE ID = :ID");
    q.paramByName("NOTE").setString("a");
    for (int id : {1, 2}) {
        q.paramByName("ID").setInteger(id);
        q.execSql();
    }
    // clear() makes NOTE NULL for the following runs; the SQL is unchanged, so the count of 2 is
    // insertIds' prepare plus this update's.
    q.paramByName("NOTE").clear();
    q.paramByName("ID").setInteger(3);
    q.execSql();
    EXPECT_EQ(Query::statementsPrepared() - before, 2u);
    // setSql, even with identical text, prepares again (the count reaches 3) and starts the
    // parameters over.
    q.setSql("UPDATE T SET NOTE = :NOTE WHERE ID = :ID");
    q.paramByName("ID").setInteger(4); // NOTE is NULL again with the new text
    q.execSql();
    EXPECT_EQ(Query::statementsPrepared() - before, 3u);

    Query sel(&db);
    sel.setSql("SELECT NOTE FROM T ORDER BY ID");
    sel.open();
    QStringList notes;
    for (; !sel.eof(); sel.next())
        notes << (sel.field(0).isNull() ? "NULL" : sel.field(0).asString());
    // IDs 1 and 2 got "a", ID 3 the cleared NULL, ID 4 the NULL of the fresh text, and ID 5 was
    // never updated.
    EXPECT_EQ(notes, QStringList({"a", "a", "NULL", "NULL", "NULL"}));
}

TEST_F(QueryTest, NavigationOverTheBufferedRowsAndBookmarks) {
    insertIds(5);
    Query q(&db);
    // Opening emits afterOpen once and afterScroll once for landing on row 1; each next that moves
    // emits afterScroll again.
    QSignalSpy scrolled(&q, &Query::afterScroll);
    QSignalSpy opened(&q, &Query::afterOpen);
    q.setSql("SELECT ID, NAME FROM T ORDER BY ID");
    q.open();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.recordCount(), 1); // fetched as needed

    int seen = 0;
    while (!q.eof()) {
        EXPECT_EQ(q.fieldByName("ID").asInteger(), ++seen);
        q.next();
    }
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(q.recNo(), 5); // eof stays on the last row
    // That is 1 on open plus 4 moves from row 1 to row 5; the fifth next only sets eof and emits
    // nothing.
    EXPECT_EQ(scrolled.count(), 5);

    q.moveTo(3);
    const Bookmark third = q.bookmark();
    q.prior();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    EXPECT_FALSE(q.eof());
    // valueAt takes a 0-based row, so row 4 is the fifth row, while recNo and moveTo count from 1.
    EXPECT_EQ(q.valueAt(4, 1).toString(), QString::fromUtf8("名前5")); // without moving
    EXPECT_EQ(q.recNo(), 2);
    q.gotoBookmark(third);
    EXPECT_EQ(q.field(0).asInteger(), 3);
    q.first();
    EXPECT_TRUE(q.bof());
    // prior on the first row stays there.
    q.prior();
    EXPECT_EQ(q.recNo(), 1);
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 5);
    // last fetches the remaining rows, so recordCount is now complete.
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_THROW(q.gotoBookmark(5), UsageError);
    EXPECT_THROW(q.valueAt(5, 0), UsageError);

    // After close, fields and bookmarks taken from the earlier result are refused with UsageError.
    q.close();
    EXPECT_THROW(q.field(0).asInteger(), UsageError);
    EXPECT_THROW(q.gotoBookmark(third), UsageError);
}

TEST_F(QueryTest, LargeResultsKeepEveryRowAcrossReopening) {
    // 2500 rows: the buffer grows in steps of 1024 rows, and a closed result's memory is reused.
    Query fill(&db);
    // The recursive CTE yields N = 0 to 49; joining R with itself gives 50 × 50 = 2500 rows with
    // IDs A.N × 50 + B.N + 1, from 1 to 2500, each named with a prefix and its ID.
    fill.setSql("INSERT INTO T (ID, NAME) WITH RECURSIVE R (N) AS (SELECT 0 FROM RDB$DATABASE UNION ALL "
                "SELECT N + 1 FROM R WHERE N < 49) SELECT A.N * 50 + B.N + 1, "
                "\"名\" || CAST(A.N * 50 + B.N + 1 AS INTEGER) FROM R A, R B");
    fill.execSql();
    EXPECT_EQ(fill.rowsAffected(), 2500);

    Query q(&db);
    q.setSql("SELECT ID, NAME FROM T ORDER BY ID");
    for (int pass = 0; pass < 2; ++pass) {
        q.open();
        q.last();
        ASSERT_EQ(q.recordCount(), 2500);
        // Rows 1023/1024 and 2047/2048 lie on each side of the 1024-row growth steps, and 2499 is
        // the last row.
        for (int row : {0, 1023, 1024, 2047, 2048, 2499}) {
            EXPECT_EQ(q.valueAt(row, 0).toInt(), row + 1);
            EXPECT_EQ(q.valueAt(row, 1).toString(), QString::fromUtf8("名%1").arg(row + 1));
        }
        // Record 1025 is 0-based row 1024, whose ID is 1025.
        q.moveTo(1025);
        EXPECT_EQ(q.fieldByName("NAME").asString(), QString::fromUtf8("名1025"));
        // The second pass reopens after close, checking that the reused memory holds the new
        // fetch.
        q.close();
    }
}

TEST_F(QueryTest, EmptyResultReadsAsNullAndExecSqlFetchesAll) {
    insertIds(3);
    Query q(&db);
    q.setSql("SELECT ID FROM T WHERE ID < 0");
    q.open();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.bof());
    // An empty result is both bof and eof with recNo 0; field(0) still answers, as NULL and 0.
    EXPECT_TRUE(q.isEmpty());
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(q.field(0).asInteger(), 0);
    EXPECT_TRUE(q.field(0).isNull());

    q.setSql("SELECT ID FROM T");
    EXPECT_FALSE(q.isOpen()); // a new text closes the query
    // execSql on a SELECT opens the result and fetches every row, so recordCount is 3 without a
    // call to last().
    q.execSql();
    EXPECT_TRUE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(QueryTest, EngineErrorCarriesItsMessagesAndTheStatement) {
    Query q(&db);
    // Each addSql adds one line; the statement is those lines joined with "\n".
    q.addSql("SELEC ID");
    q.addSql("FROM T");
    try {
        q.open();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlCode(), -104);
        EXPECT_NE(e.engineCode(), 0);
        ASSERT_GE(e.messages().size(), 3);
        EXPECT_EQ(e.messages().first(), "Dynamic SQL Error");
        EXPECT_TRUE(e.messages().join("\n").contains("Token unknown"));
        EXPECT_EQ(e.statement(), "SELEC ID\nFROM T");
        // text() is the engine's messages, one per line, followed by the statement.
        EXPECT_EQ(e.text(), e.messages().join("\n") + "\n" + "SELEC ID\nFROM T");
    }
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // qgetenv gives a null array for an unset variable, which the destructor uses to unset it
    // again rather than set it empty.
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (old_.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, old_);
    }

private:
    const char* name_;
    QByteArray old_;
};

TEST(Connection, UnreachableDatabaseGivesTheEngineTextWithoutUserOrPassword) {
    QTemporaryDir dir;
    const ScopedEnv user("TOLVEK_DB_USER", "UserQx81");
    const ScopedEnv password("TOLVEK_DB_PASSWORD", "Secret4711");
    // Two cases: a path in an empty folder, and an empty name, for which the expected text quotes
    // an empty file name.
    for (const QString& name : {dir.filePath("missing.fdb"), QString()}) {
        Database db;
        db.setDatabaseName(name);
        Query q(&db);
        q.setSql("SELECT 1 FROM RDB$DATABASE");
        for (int attempt = 0; attempt < 2; ++attempt) { // and again: the same error, no crash
            try {
                q.open();
                FAIL() << "no error";
            } catch (const DbError& e) {
                EXPECT_TRUE(
                    e.text().contains("I/O error during \"open\" operation for file \"" + name + "\""))
                    << e.what();
                // The values placed in the two environment variables must not show up in the error
                // text.
                EXPECT_FALSE(e.text().contains("Secret4711"));
                EXPECT_FALSE(e.text().contains("UserQx81"));
            }
            EXPECT_FALSE(db.connected());
        }
    }
}

TEST(Connection, CreateDatabaseAcceptsAQuoteInThePath) {
    QTemporaryDir dir;
    Database db;
    // An apostrophe in the path must get through createDatabase, which leaves the connection
    // attached, in dialect 1.
    Database::createDatabase(dir.filePath("it's.fdb"), db);
    EXPECT_TRUE(db.connected());
    EXPECT_EQ(db.actualDialect(), 1);
    EXPECT_EQ(db.databaseName(), dir.filePath("it's.fdb"));
    // Renaming a connected database throws UsageError; after a disconnect, connect() reattaches to
    // the same name.
    EXPECT_THROW(db.setDatabaseName("other.fdb"), UsageError);
    db.disconnect();
    EXPECT_FALSE(db.connected());
    db.connect();
    EXPECT_TRUE(db.connected());
}

} // namespace
} // namespace dbtest

namespace dbtest {

// Repeated column names get a number per repeat, in order: the second CASE_RISK becomes
// CASE_RISK1, the third CASE_RISK2, and A2's T becomes T1.
TEST_F(QueryTest, SameNamedColumnsOfAJoinGetNumberedNames) {
    ddl("CREATE TABLE A (CASE_RISK INTEGER, T VARCHAR(10))");
    ddl("CREATE TABLE B (CASE_RISK INTEGER, X INTEGER)");
    // These rows are not committed; the query reads them through the same connection's
    // transaction.
    db.executeImmediate("INSERT INTO A VALUES (1, \"a\")");
    db.executeImmediate("INSERT INTO B VALUES (1, 7)");
    Query q(&db);
    q.setSql("select * from A inner join B on A.CASE_RISK = B.CASE_RISK inner join A A2 on A2.CASE_RISK = 1");
    q.open();
    EXPECT_EQ(q.fieldNames(), QStringList({"CASE_RISK", "T", "CASE_RISK1", "X", "CASE_RISK2", "T1"}));
    EXPECT_EQ(q.fieldByName("x").asInteger(), 7);
    EXPECT_EQ(q.fieldByName("case_risk2").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("T1").asString(), "a");
}

} // namespace dbtest
