// Splitting the SQL scripts into statements.
#include "schema/Schema.h"

#include <gtest/gtest.h>

namespace {

// One split case: a name for the test title, the script text, and the statements expected, in
// order.
struct SplitCase {
    const char* name;
    const char* script;
    QStringList statements;
};

// Prints only the case name, so test output shows no script bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SchemaScript : public ::testing::TestWithParam<SplitCase> {};

// Each case runs splitStatements on its script and compares the whole resulting list.
TEST_P(SchemaScript, SplitsAtTheTerminatorOutsideQuotesAndComments) {
    EXPECT_EQ(schema::splitStatements(QString::fromUtf8(GetParam().script)), GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchemaScript,
    ::testing::Values(
        SplitCase{"plain",
                  "CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);",
                  {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
        SplitCase{"last_without_terminator", "A;\n  B  ", {"A", "B"}},
        SplitCase{"empty_statements", " ; ;\n;", {}},
        SplitCase{"quotes",
                  "INSERT INTO T VALUES (\"a;b\", 'c;d');X",
                  {"INSERT INTO T VALUES (\"a;b\", 'c;d')", "X"}},
        SplitCase{
            "doubled_quotes", "SELECT \"say \"\"hi;\"\"\" FROM T;", {"SELECT \"say \"\"hi;\"\"\" FROM T"}},
        SplitCase{"comments", "/* a; b */ A; -- c; d\nB /* ; */ C;", {"A", "B   C"}},
        SplitCase{"comment_marks_in_quotes",
                  "INSERT INTO T VALUES (\"/* x */\", '-- y');",
                  {"INSERT INTO T VALUES (\"/* x */\", '-- y')"}},
        SplitCase{
            "japanese", "INSERT INTO SEX VALUES (1, \"女性\");", {"INSERT INTO SEX VALUES (1, \"女性\")"}},
        SplitCase{"set_term",
                  "CREATE GENERATOR G;\nSET TERM ^ ;\nCREATE TRIGGER T FOR X BEFORE INSERT AS\nBEGIN\n"
                  "  NEW.A = GEN_ID(G, 1);\nEND^\nSET TERM ; ^\nCREATE TABLE Z (A INTEGER);",
                  {"CREATE GENERATOR G",
                   "CREATE TRIGGER T FOR X BEFORE INSERT AS\nBEGIN\n  NEW.A = GEN_ID(G, 1);\nEND",
                   "CREATE TABLE Z (A INTEGER)"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Every file must have a schema script that splits into statements. Only NAMEDATA and CASEDATA
// have seed rows, and a name that is not one of the files throws SetupError.
TEST(SchemaScriptFiles, EveryFileHasItsScriptAndOnlyKnownNamesAreAccepted) {
    for (const QString& file : schema::databaseFileNames())
        EXPECT_FALSE(schema::splitStatements(schema::schemaScript(file)).isEmpty()) << file.toStdString();
    EXPECT_FALSE(schema::seedScript("NAMEDATA.FDB").isEmpty());
    EXPECT_FALSE(schema::seedScript("CASEDATA.FDB").isEmpty());
    EXPECT_TRUE(schema::seedScript("DELL_LOG.FDB").isEmpty());
    EXPECT_THROW(schema::schemaScript("TOLVEK.FDB"), schema::SetupError);
}

} // namespace
