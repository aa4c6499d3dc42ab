// The six files made by schema/: dialect, tables and columns, keys, CASECT and the seed rows.
#include "db_helpers.h"
#include "expected_tables.h"
#include "platform/db/Error.h"
#include "schema/Schema.h"
#include "tests/support/DataFolder.h"

#include <QRegularExpression>
#include <set>

using namespace schematest;
using schema::Connection;

namespace {

// A column's type in the notation of expected_tables.h, from the system tables.
QString typeText(int type, int subType, int length, int precision, int scale) {
    // Builds the expected_tables.h notation from the system-table type values: the type code picks
    // the letter, and length, subtype, precision and scale fill in the rest. A code not handled
    // here comes back as "type" plus the number, so an unexpected column type shows up in the
    // failure message instead of matching.
    switch (type) {
    case 8:
        // Digits after the point are stored as a negative scale, hence the minus: precision 9 with
        // scale -2 gives "N9.2", while scale 0 gives "I" whatever the precision.
        return scale == 0 ? QStringLiteral("I") : QStringLiteral("N%1.%2").arg(precision).arg(-scale);
    case 37:
        return QStringLiteral("V%1").arg(length);
    case 261:
        // Subtype 1 gives "TB" and 0 gives "BB"; any other subtype n gives "B" followed by n, e.g.
        // "B2".
        return subType == 1   ? QStringLiteral("TB")
               : subType == 0 ? QStringLiteral("BB")
                              : QStringLiteral("B%1").arg(subType);
    case 35:
        return QStringLiteral("TS");
    default:
        return QStringLiteral("type%1").arg(type);
    }
}

// "NAME V20" against the expectation "NAME V20", "NAME V20+", "NAME V*" or "* V*" (any name).
bool columnMatches(const QString& actual, const QString& expected) {
    // The name is everything before the first blank and the type everything after it, so "NAME
    // V20" splits into "NAME" and "V20".
    const QString actualName = actual.section(u' ', 0, 0), actualType = actual.section(u' ', 1);
    const QString name = expected.section(u' ', 0, 0), type = expected.section(u' ', 1);
    if (name != u"*" && name != actualName)
        return false;
    if (type == u"V*")
        return actualType.startsWith(u'V');
    // A trailing "+" makes the length a minimum. "V30" against "V20+" compares 30 with 20 and
    // matches, while "V10" does not. An actual type that is not V never matches.
    if (type.startsWith(u'V') && type.endsWith(u'+'))
        return actualType.startsWith(u'V') && actualType.mid(1).toInt() >= type.mid(1).chopped(1).toInt();
    // Every other expectation, such as "I", "TB" or "N9.2", must equal the actual type exactly.
    return type == actualType;
}

// Maps each user table to its columns, each written as "NAME TYPE", in stored column position;
// these are compared with expectedFiles().
std::map<QString, QStringList> actualTables(Connection& c) {
    std::map<QString, QStringList> tables;
    // RDB$SYSTEM_FLAG = 0 keeps only the tables the schema made. Each column's type details come
    // from the RDB$FIELDS row it names as its source.
    for (const QStringList& row :
         rows(c, "select rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE,"
                 " f.RDB$FIELD_LENGTH, f.RDB$FIELD_PRECISION, f.RDB$FIELD_SCALE"
                 " from RDB$RELATION_FIELDS rf"
                 " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                 " join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"
                 " where r.RDB$SYSTEM_FLAG = 0 order by rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"))
        tables[row[0]] << row[1] + u' ' +
                              typeText(row[2].toInt(), row[3].toInt(), row[4].toInt(), row[5].toInt(),
                                       row[6].toInt());
    return tables;
}

class SchemaFiles : public testsupport::DataFolderTest {};

TEST_F(SchemaFiles, EveryFileIsDialectOneWithItsTablesAndColumnsInStoredOrder) {
    // Pins the file count. expectedFiles().at() below also throws for a file that has no expected
    // entry, rather than passing with an empty expectation.
    ASSERT_EQ(schema::databaseFileNames().size(), 6);
    for (const QString& file : schema::databaseFileNames()) {
        SCOPED_TRACE(file.toStdString());
        Connection c(filePath(file));
        c.db().connect();
        EXPECT_EQ(c.db().actualDialect(), 1);
        // The dialect is checked two ways: as the client reports it after connecting, and as the
        // engine's monitoring table records it.
        EXPECT_EQ(scalar(c, "select MON$SQL_DIALECT from MON$DATABASE"), 1);

        const std::map<QString, QStringList> actual = actualTables(c);
        const std::vector<ExpectedTable>& expected = expectedFiles().at(file);
        std::set<QString> expectedNames;
        for (const ExpectedTable& t : expected) {
            expectedNames.insert(t.name);
            SCOPED_TRACE(t.name.toStdString());
            const auto it = actual.find(t.name);
            // ASSERT returns from the whole test body, so a missing table also skips the remaining
            // tables and files.
            ASSERT_NE(it, actual.end()) << "table missing";
            // Checked before the per-column loop so the index never runs past the actual list; the
            // message lists the actual columns.
            ASSERT_EQ(it->second.size(), t.columns.size()) << it->second.join(", ").toStdString();
            // Compares position by position, so a right column in the wrong place fails; the
            // message numbers columns from 1.
            for (qsizetype i = 0; i < t.columns.size(); ++i)
                EXPECT_TRUE(columnMatches(it->second[i], t.columns[i]))
                    << "column " << i + 1 << ": " << it->second[i].toStdString() << ", expected "
                    << t.columns[i].toStdString();
        }
        // This is the reverse check: a user table that expected_tables.h does not list fails here.
        for (const auto& [name, columns] : actual)
            EXPECT_TRUE(expectedNames.count(name)) << "unexpected table " << name.toStdString();
    }
}

TEST_F(SchemaFiles, TablesTheProgramsAddAtRunTimeAreNotThere) {
    Connection c(filePath("NAMEDATA.FDB"));
    const auto tables = actualTables(c);
    EXPECT_FALSE(tables.count("HOKENDATA"));
    EXPECT_FALSE(tables.count("GENMEN_WARIAI"));
    Connection ini(filePath("TOLVEKINI.FDB"));
    // Must be absent, because the create statement below would fail on a file that already had the
    // table.
    EXPECT_FALSE(actualTables(ini).count("CASE_TEIKEI"));
    // And the programs' own statements that add them work on these files, as the addition of NAME's
    // admission columns does on a file made before the setup made them.
    c.db().executeImmediate(" alter table NAME drop NYUSYO_DAY");
    // The drops come first so that the two add statements run as they would on a file without
    // these columns.
    c.db().executeImmediate(" alter table NAME drop TOKUYO_IN");
    c.db().executeImmediate(" alter table NAME add NYUSYO_DAY VARCHAR(30)");
    c.db().executeImmediate(" alter table NAME add TOKUYO_IN VARCHAR(30)");
    ini.db().executeImmediate(
        " CREATE TABLE CASE_TEIKEI ( TEIKEI_NO INTEGER , TEIKEI_BN BLOB SUB_TYPE TEXT SEGMENT SIZE 80 ) ");
    c.close();
    ini.close();
}

// Collects the PRIMARY KEY and UNIQUE constraints of every user table in every file, then compares
// them with expectedKeys() in both directions.
TEST_F(SchemaFiles, KeysAreTheDocumentedOnes) {
    std::map<QString, std::map<QString, QString>> actual; // file -> table -> key columns
    for (const QString& file : schema::databaseFileNames()) {
        Connection c(filePath(file));
        for (const QStringList& row :
             rows(c, "select rc.RDB$RELATION_NAME, s.RDB$FIELD_NAME from RDB$RELATION_CONSTRAINTS rc"
                     " join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME"
                     " join RDB$RELATIONS r on r.RDB$RELATION_NAME = rc.RDB$RELATION_NAME"
                     " where rc.RDB$CONSTRAINT_TYPE in ('PRIMARY KEY', 'UNIQUE') and r.RDB$SYSTEM_FLAG = 0"
                     " order by rc.RDB$RELATION_NAME, s.RDB$FIELD_POSITION")) {
            // Segments arrive in key order, so a two-column key builds up as "A" and then "A,B",
            // the form expectedKeys() uses.
            QString& columns = actual[file][row[0]];
            columns += (columns.isEmpty() ? "" : ",") + row[1];
        }
    }
    size_t count = 0;
    for (const Key& k : expectedKeys()) {
        // operator[] inserts an empty entry for an expected key the files lack. That fails this
        // comparison, and the entry is also counted in the total below.
        EXPECT_EQ(actual[k.file][k.table].toStdString(), k.columns) << k.file << " " << k.table;
        ++count;
    }
    size_t total = 0;
    for (const auto& [file, tables] : actual)
        total += tables.size();
    // Every expected key now has an entry, so with each table listed once in expectedKeys() the
    // totals differ only when a file holds an unlisted keyed table, e.g. 10 keyed tables against 9
    // expected keys.
    EXPECT_EQ(total, count) << "a table has a key that is not documented";
}

// Only the key columns refuse NULL: every other column may hold NULL, and the Parts store NULL in
// many of them (empty vital values, amounts and remarks, taken-out notes, flags never set).
TEST_F(SchemaFiles, OnlyPrimaryKeyColumnsAreNotNull) {
    // One "FILE TABLE COLUMN" string per key column, in the same form as the catalogue rows
    // gathered below.
    std::set<QString> expected; // "FILE TABLE COLUMN"
    for (const Key& k : expectedKeys()) {
        // The excretion key is a unique key over two plain columns, not a primary key.
        if (QString::fromLatin1(k.table) == u"HAISETU_DATA")
            continue;
        // A key over "A,B" gives two entries, one per column.
        for (const QString& column : QString::fromLatin1(k.columns).split(u','))
            expected.insert(QStringLiteral("%1 %2 %3").arg(k.file, k.table, column));
    }
    std::set<QString> actual;
    for (const QString& file : schema::databaseFileNames()) {
        Connection c(filePath(file));
        // NOT NULL can be set on the column itself or on the field it takes its type from.
        // coalesce turns an unset flag into 0, so the sum is above 0 when either flag is set.
        for (const QStringList& row :
             rows(c, "select rf.RDB$RELATION_NAME, rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf"
                     " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                     " join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"
                     " where r.RDB$SYSTEM_FLAG = 0"
                     " and coalesce(rf.RDB$NULL_FLAG, 0) + coalesce(f.RDB$NULL_FLAG, 0) > 0"))
            actual.insert(QStringLiteral("%1 %2 %3").arg(file, row[0], row[1]));
    }
    // Comparing whole sets reports both kinds of failure: a key column that allows NULL, and a
    // plain column that refuses it.
    EXPECT_EQ(actual, expected);
}

// The pickers read " select * from GROUP_NO" without ordering and take an item's position as the
// group number: groups added and renamed the way the maintenance program does it still come back
// as 0, 1, 2 ... in a later connection.
TEST_F(SchemaFiles, GroupsComeBackInNumberOrderWithoutOrdering) {
    {
        // This block's connection is closed before the reading connection opens, so the order is
        // checked as a fresh connection sees it.
        Connection c(filePath("NAMEDATA.FDB"));
        for (const char* name : {"さくら棟", "ひまわり棟", "すみれ棟", "あおば棟"}) {
            // The next number is one past the highest; the seed row 0 makes the first one 1.
            const int next = scalar(c, " select max(GPNO) from GROUP_NO ") + 1;
            platform::db::Query q(&c.db(), &c.tr());
            q.setSql(
                " insert into GROUP_NO       (GPNO     , GP_NAME     )  values  (:parGPNO , :parGP_NAME ) ");
            q.paramByName("parGPNO").setInteger(next);
            q.paramByName("parGP_NAME").setString(QString::fromUtf8(name));
            q.execSql();
            // commitRetaining commits each row while keeping the transaction open for the next
            // max() query.
            c.commitRetaining();
        }
        // A rename to the longest name a group can have.
        platform::db::Query q(&c.db(), &c.tr());
        q.setSql(" update GROUP_NO  set   GP_NAME = :parGP_NAME  where GPNO = :parGPNO ");
        // Group 2, one of the rows just inserted, takes a 15-character name; its row must still
        // come back in its place.
        q.paramByName("parGPNO").setInteger(2);
        q.paramByName("parGP_NAME").setString(QStringLiteral("特別養護老人ホーム第二棟東側館"));
        q.execSql();
        c.close();
    }
    Connection c(filePath("NAMEDATA.FDB"));
    // The seed row 0 and the four added rows, read without ORDER BY, must come back as 0 to 4.
    EXPECT_EQ(column(c, "select * from GROUP_NO"), QStringList({"0", "1", "2", "3", "4"}));
}

// One keyed table per case: the file it lives in, and an insert that fills the key.
struct DuplicateCase {
    const char* name;
    const char* file;
    const char* insert; // the same row twice is refused
};

// Stable test names: the case's name, not its bytes.
void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class SchemaDuplicates : public testsupport::DataFolderTest,
                         public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(SchemaDuplicates, ASecondRowWithTheSameKeyIsRefused) {
    const DuplicateCase& dc = GetParam();
    Connection c(filePath(dc.file));
    // The first insert must succeed; if it throws, the test fails with that exception before
    // reaching the check.
    c.db().executeImmediate(dc.insert);
    try {
        c.db().executeImmediate(dc.insert);
        FAIL() << "the second row was accepted";
    } catch (const platform::db::DbError& e) {
        // Matched on the engine's message text, so only a key violation counts; any other DbError
        // fails the expectation.
        EXPECT_TRUE(e.text().contains("violation of PRIMARY or UNIQUE KEY constraint")) << e.what();
    }
}

// String values are double-quoted, which the engine reads as string literals in the dialect-1
// files checked above. Each test is titled by the case name rather than its SQL text.
INSTANTIATE_TEST_SUITE_P(
    KeyedTables, SchemaDuplicates,
    ::testing::Values(
        DuplicateCase{"NAME", "NAMEDATA.FDB",
                      "insert into NAME (NAME_CODE, NAME) values (7, \"試験　太郎\")"},
        DuplicateCase{"PHOTO", "NAMEDATA.FDB", "insert into PHOTO (PHOTO_CODE) values (7)"},
        DuplicateCase{"ME", "NAMEDATA.FDB", "insert into ME (ME_CODE, MIERU) values (5, \"弱視\")"},
        DuplicateCase{"GROUP_NO", "NAMEDATA.FDB",
                      "insert into GROUP_NO (GPNO, GP_NAME) values (4, \"別棟\")"},
        DuplicateCase{"KANGODATA", "CASEDATA.FDB", "insert into KANGODATA (KANGONO, NAMECODE) values (3, 1)"},
        DuplicateCase{"HAISETU_DATA", "CASEDATA.FDB",
                      "insert into HAISETU_DATA (NAME_CODE, DATE_ST) values (4, \"2024/05/01\")"},
        DuplicateCase{"SYOKUIN", "STAFNAME.FDB",
                      "insert into SYOKUIN (SYOKUIN_CODE, SYOKUINNAME, SYOKUINYN) values (2, \"職員\", 1)"},
        DuplicateCase{"QZ_KOUKUU", "TOLVEKINI.FDB", "insert into QZ_KOUKUU values (1, \"歯磨き自立\")"}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

// HAISETU_DATA's unique key is over NAME_CODE and DATE_ST. The same pair twice is refused, but
// changing either value gives a separate row.
TEST_F(SchemaFiles, OneExcretionRowPerResidentAndDay) {
    Connection c(filePath("CASEDATA.FDB"));
    c.db().executeImmediate("insert into HAISETU_DATA (NAME_CODE, DATE_ST) values (1, \"2024/05/01\")");
    // Another day and another resident are separate rows.
    c.db().executeImmediate("insert into HAISETU_DATA (NAME_CODE, DATE_ST) values (1, \"2024/05/02\")");
    c.db().executeImmediate("insert into HAISETU_DATA (NAME_CODE, DATE_ST) values (2, \"2024/05/01\")");
    EXPECT_THROW(
        c.db().executeImmediate("insert into HAISETU_DATA (NAME_CODE, DATE_ST) values (1, \"2024/05/01\")"),
        platform::db::DbError);
    // Three, not four: the refused insert left no row behind.
    EXPECT_EQ(scalar(c, "select count(*) from HAISETU_DATA"), 3);
}

// Four records go in the way the input form writes them, one more goes in with an explicit CASECT,
// and a sixth comes from a new connection. All six numbers must then step by one.
TEST_F(SchemaFiles, CareRecordNumbersAreGivenOnInsertUniqueGrowingAndConsecutive) {
    std::vector<int> numbers;
    {
        Connection c(filePath("CASEDATA.FDB"));
        platform::db::Query q(&c.db(), &c.tr());
        // As the input form writes it: no CASECT in the statement.
        q.setSql(
            "insert into CASEDATA (NAMECODE, CASEKIROKU, DAY_STRING) values (:parCODE, :parTEXT, :parDAY)");
        // NAMECODE runs from 1 to 4 here and 5 and 6 below, so ordering by NAMECODE gives
        // insertion order.
        for (int i = 1; i <= 4; ++i) {
            q.paramByName("parCODE").setInteger(i);
            q.paramByName("parTEXT").setBlobText(QStringLiteral("記録%1").arg(i));
            q.paramByName("parDAY").setString("2024/05/01");
            q.execSql();
        }
        // A CASECT given by a statement is replaced all the same.
        c.db().executeImmediate("insert into CASEDATA (CASECT, NAMECODE) values (500, 5)");
        c.close();
    }
    {
        // A later connection goes on from where the last one stopped.
        Connection c(filePath("CASEDATA.FDB"));
        c.db().executeImmediate("insert into CASEDATA (NAMECODE) values (6)");
        for (const QStringList& row : rows(c, "select CASECT, NAMECODE from CASEDATA order by NAMECODE"))
            numbers.push_back(row[0].toInt());
        c.close();
    }
    // Six rows: the four form inserts, the one written with CASECT 500, and the one from the
    // second connection.
    ASSERT_EQ(numbers.size(), 6u);
    // Each number must equal the first plus its index, e.g. 1 to 6. A kept 500, or numbering that
    // restarts in the new connection, breaks the run.
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], numbers[0] + int(i)) << "record " << i + 1;
}

TEST_F(SchemaFiles, SeedRowsExist) {
    Connection names(filePath("NAMEDATA.FDB"));
    const auto pass =
        rows(names, "select PASSCT, PASS1, PASS2, PASS3, READER1, READER9, READER10 from PASSTABLE");
    // PASSTABLE holds exactly one row, and its PASSCT is 1.
    ASSERT_EQ(pass.size(), 1u);
    EXPECT_EQ(pass[0][0], "1");
    // No password is set: nothing typed is accepted until the maintenance program sets one.
    EXPECT_EQ(pass[0].mid(1, 3), QStringList({"<null>", "<null>", "<null>"}));
    // mid(4) is READER1, READER9 and READER10. Each needs a title that is neither empty nor NULL,
    // which the helper shows as "<null>".
    for (const QString& title : pass[0].mid(4))
        EXPECT_FALSE(title.isEmpty() || title == "<null>");

    // GROUP_NO starts with group 0 alone.
    EXPECT_EQ(rows(names, "select GPNO from GROUP_NO"), std::vector<QStringList>{{"0"}});
    // column() gives only the first column, here the codes; rows() below checks each code together
    // with its name.
    EXPECT_EQ(column(names, "select * from SEX order by SEX_CODE"), QStringList({"0", "1"}));
    EXPECT_EQ(rows(names, "select * from SEX order by SEX_CODE"),
              (std::vector<QStringList>{{"0", "男性"}, {"1", "女性"}}));
    // Stored as Shift-JIS: two bytes a character.
    EXPECT_EQ(scalar(names, "select octet_length(KAIGODO) from YOUKAIGO where KAIGODO_CODE = 0"), 8);
    const QStringList levels = {"要介護５", "要介護４", "要介護３", "要介護２", "要介護１", "要支援"};
    const auto youkaigo = rows(names, "select KAIGODO_CODE, KAIGODO from YOUKAIGO order by KAIGODO_CODE");
    // There are seven codes, 0 to 6. levels names only the first six, so the text for code 6 is
    // not checked.
    ASSERT_EQ(youkaigo.size(), 7u);
    for (int code = 0; code < 7; ++code) {
        EXPECT_EQ(youkaigo[size_t(code)][0].toInt(), code);
        if (code < levels.size()) {
            EXPECT_EQ(youkaigo[size_t(code)][1], levels[code]);
        }
    }
    // Every lookup master must start at 0 with no gaps: codes 0, 1, 3 fail at index 2.
    for (const Master& m : lookupMasters()) {
        SCOPED_TRACE(m.table);
        // Codes 0 .. n-1 without gaps, row 0 from the start.
        const QStringList codes =
            column(names, QStringLiteral("select %1 from %2 order by %1").arg(m.code, m.table));
        // ASSERT ends the whole test when a master is empty.
        ASSERT_FALSE(codes.isEmpty());
        for (qsizetype i = 0; i < codes.size(); ++i)
            EXPECT_EQ(codes[i].toInt(), i);
    }

    Connection cases(filePath("CASEDATA.FDB"));
    EXPECT_EQ(rows(cases, "select CASE_RISK_ID, CASE_RISK from CASE_RISK order by CASE_RISK_ID"),
              (std::vector<QStringList>{{"0", "ケース"}, {"1", "リスク"}}));
    // Items of both kinds, one code sequence, and the code 0 that a typed item or no place gets.
    EXPECT_GT(scalar(cases, "select count(*) from CASEBETU where CASE_RISK = 1"), 0);
    EXPECT_GT(scalar(cases, "select count(*) from CASEBETU where CASE_RISK = 0"), 0);
    // A count equal to max + 1 means no gaps, provided the codes are distinct and not negative.
    // For example, 0, 1, 2 gives 3 and 3, while 0, 1, 3 gives 3 and 4.
    EXPECT_EQ(scalar(cases, "select count(*) from CASEBETU"),
              scalar(cases, "select max(CASENAIYOUID) + 1 from CASEBETU"));
    // Exactly one row carries code 0, and the same holds for RISKPLACE below.
    EXPECT_EQ(scalar(cases, "select count(*) from CASEBETU where CASENAIYOUID = 0"), 1);
    EXPECT_EQ(scalar(cases, "select count(*) from RISKPLACE where RISKPLACEID = 0"), 1);
    EXPECT_EQ(scalar(cases, "select count(*) from RISKPLACE"),
              scalar(cases, "select max(RISKPLACEID) + 1 from RISKPLACE"));

    // The other four files get no seed rows, so every user table in them must be empty.
    for (const char* file : {"STAFNAME.FDB", "TOLVEKINI.FDB", "KIHON_LOG.FDB", "DELL_LOG.FDB"}) {
        Connection c(filePath(file));
        for (const QString& table :
             column(c, "select RDB$RELATION_NAME from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0"))
            EXPECT_EQ(scalar(c, "select count(*) from " + table), 0) << file << " " << table.toStdString();
    }
}

} // namespace
