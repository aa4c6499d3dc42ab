// The demo data: enough residents, records and settings, consistent with what the programs read.
#include "db_helpers.h"
#include "jpeg_check.h"
#include "platform/calendar/Clock.h"
#include "schema/Schema.h"
#include "tests/support/DataFolder.h"

#include <QRegularExpression>

using namespace schematest;
using schema::Connection;

namespace {

// The fixture adds nothing to DemoDataFolderTest; every test gets its database paths from the
// inherited filePath.
class SchemaDemo : public testsupport::DemoDataFolderTest {};

// Checks the size of the resident table, and that each per-resident table has exactly one matching
// row per resident.
TEST_F(SchemaDemo, AboutFortyResidentsWithAllTheirRows) {
    Connection c(filePath("NAMEDATA.FDB"));
    const int residents = scalar(c, "select count(*) from NAME");
    // The resident count must lie in 35..45, both ends included.
    EXPECT_GE(residents, 35);
    EXPECT_LE(residents, 45);
    // Together with the count, a minimum of 1 and a maximum equal to the count mean that distinct
    // codes run from 1 to N with no gap; with 40 residents, the codes are exactly 1 to 40.
    EXPECT_EQ(scalar(c, "select min(NAME_CODE) from NAME"), 1);
    EXPECT_EQ(scalar(c, "select max(NAME_CODE) from NAME"), residents);
    // Each join must give one row per resident. The extra conditions also require JYOHOU's
    // F_ZIP_CODE and the PHOTO code to equal the resident's NAME_CODE, so resident 7 has family
    // row 7 and photo 7. The SQL is streamed on failure to show which join fell short.
    for (const char* sql : {"select count(*) from JYOHOU j join NAME n on n.NAME_CODE = j.NAME_CODE and "
                            "j.F_ZIP_CODE = n.NAME_CODE",
                            "select count(*) from JYOHOU2 j join NAME n on n.NAME_CODE = j.NAME_CODE",
                            "select count(*) from FZIP f join NAME n on n.NAME_CODE = f.F_ZIP_CODE",
                            "select count(*) from PHOTO p join NAME n on n.PHOTO_CODE = p.PHOTO_CODE and "
                            "n.NAME_CODE = p.PHOTO_CODE"})
        EXPECT_EQ(scalar(c, sql), residents) << sql;

    // The joins of the basic-information screens find a master row for every code.
    EXPECT_EQ(scalar(c, "select count(*) from JYOHOU"
                        " inner join YOUKAIGO on JYOHOU.KAOGODO_CODE = YOUKAIGO.KAIGODO_CODE"
                        " inner join CHIHOU on JYOHOU.BOKE_CODE = CHIHOU.CHIHOU_CODE inner join ME on "
                        "JYOHOU.ME_CODE = ME.ME_CODE"
                        " inner join MIMI on JYOHOU.MIMI_CODE = MIMI.MIMI_CODE inner join KOTOBA on "
                        "JYOHOU.KOTOBA_CODE = KOTOBA.KOTOBA_CODE"
                        " inner join HAISETU on JYOHOU.HAI_CODE = HAISETU.HAI_CODE inner join IDO on "
                        "JYOHOU.IDI_CODE = IDO.IDO_CODE"
                        " inner join IJYO on JYOHOU.IJYO_CODE = IJYO.IJYO_CODE inner join MESHI on "
                        "JYOHOU.MESHI_CODE = MESHI.MESHI_CODE"
                        " inner join KOME on JYOHOU.KOME_CODE = KOME.KOME_CODE inner join OKAZU on "
                        "JYOHOU.OKAZU_CODE = OKAZU.OKAZU_CODE"
                        " inner join FURO on JYOHOU.FURO_CODE = FURO.FURO_CODE inner join KANSEN on "
                        "JYOHOU.KANSEN_CODE = KANSEN.KANSEN_CODE"
                        " inner join MAHI on JYOHOU.MAHI_CODE = MAHI.MAHI_CODE inner join NENKIN on "
                        "JYOHOU.NENKIN = NENKIN.NENKIN"
                        " inner join HOKEN on JYOHOU.HOKEN = HOKEN.HOKEN"
                        " inner join DOCTOR on JYOHOU.DC_CODE = DOCTOR.DC_CODE and DOCTOR.DCYN = 1"
                        " inner join KEAMANE on JYOHOU.KMAN_CODE = KEAMANE.KMAN_CODE and KEAMANE.KMANYN = 1"),
              residents);
    // An inner join drops a row whose code has no master row, so any missing master for a JYOHOU2
    // code shows as a count below the resident total.
    EXPECT_EQ(scalar(c, "select count(*) from JYOHOU2"
                        " inner join ARERUGI on JYOHOU2.ARERUGI_CODE = ARERUGI.ARERUGI_CODE"
                        " inner join BENPI on JYOHOU2.BENPI_CODE = BENPI.BENPI_CODE inner join ENGE on "
                        "JYOHOU2.ENGE_CODE = ENGE.ENGE_CODE"
                        " inner join HIFU on JYOHOU2.HIFU_CODE = HIFU.HIFU_CODE inner join IREBA on "
                        "JYOHOU2.IREBA_CODE = IREBA.IREBA_CODE"
                        " inner join JYOKUSOU on JYOHOU2.JYOKUSOU_CODE = JYOKUSOU.JYOKUSOU_CODE"
                        " inner join KUCH on JYOHOU2.KUCH_CODE = KUCH.KUCH_CODE"
                        " inner join SEISHINN on JYOHOU2.SEISHINN_CODE = SEISHINN.SEISHINN_CODE"
                        " inner join SUIMIN on JYOHOU2.SUIMIN_CODE = SUIMIN.SUIMIN_CODE"),
              residents);

    // Texts as the programs write them.
    for (const QStringList& row :
         rows(c, "select SEX_ST, BATDATE, NAMEYN, DATESTRING, WEL_END_DATE from NAME")) {
        // Only the two literal sex texts pass; the value read is printed on failure.
        EXPECT_TRUE(row[0] == "男性" || row[0] == "女性") << row[0].toStdString();
        // rows() gives the flag as text, so it is compared with "1". Shown residents carry the
        // dashed placeholder, and every other resident carries a yyyy/MM/dd day followed by one of
        // two suffixes.
        if (row[2] == "1")
            EXPECT_EQ(row[1], "--/--/--");
        else
            EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d(退所|削除)$").match(row[1]).hasMatch())
                << row[1].toStdString();
        // The birth date takes one of two era prefixes and allows one- or two-digit year, month
        // and day.
        EXPECT_TRUE(
            QRegularExpression("^(大正|昭和)\\d{1,2}年\\d{1,2}月\\d{1,2}日$").match(row[3]).hasMatch())
            << row[3].toStdString();
        // Unlike the birth date, WEL_END_DATE needs exactly two digits for each of year, month and
        // day after its prefix.
        EXPECT_TRUE(QRegularExpression("^令和\\d\\d年\\d\\d月\\d\\d日$").match(row[4]).hasMatch())
            << row[4].toStdString();
    }
    // Photos are read with a Query directly, because rows() turns every field into text. asBytes
    // keeps each blob as raw bytes, and decodeJpeg must report ok for every one of them.
    platform::db::Query photos(&c.db(), &c.tr());
    photos.setSql("select PHOTO from PHOTO");
    photos.open();
    for (; !photos.eof(); photos.next())
        EXPECT_TRUE(decodeJpeg(photos.field(0).asBytes()).ok);
}

// The picker's kana rows (inclusive one-letter bounds) and service flags.
TEST_F(SchemaDemo, EveryKanaRowAndEveryServiceHasShownResidents) {
    // Counts shown residents per picker row and per service flag, then checks the hidden residents
    // and the group numbering.
    Connection c(filePath("NAMEDATA.FDB"));
    // Eleven one-letter bounds give ten adjacent pairs, and each pair is one picker row with both
    // ends included.
    const QStringList bounds = {"ｱ", "ｶ", "ｻ", "ﾀ", "ﾅ", "ﾊ", "ﾏ", "ﾔ", "ﾗ", "ﾜ", "ﾝ"};
    platform::db::Query q(&c.db(), &c.tr());
    // One query is reused, and only its two parameters change between rows.
    q.setSql("select count(*) from NAME where NAMEYN = 1 and FURIGANA >= :parF_1 and FURIGANA <= :parF_2");
    // Stopping at i + 1 < size keeps bounds[i + 1] in range; the last bound only ever serves as an
    // upper end.
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        q.paramByName("parF_1").setString(bounds[i]);
        q.paramByName("parF_2").setString(bounds[i + 1]);
        q.open();
        EXPECT_GT(q.field(0).asInteger(), 0) << "kana row " << bounds[i].toStdString();
        // The result is closed before the next open with new parameter values.
        q.close();
    }
    // Each of the five service flags must be set for at least one shown resident; the flag's
    // column name is pasted into the SQL with arg.
    for (const char* flag : {"INTOKUYO", "INSHORT", "INDAYS", "OUTKAIGO", "OUTKANGO"})
        EXPECT_GT(
            scalar(c, QStringLiteral("select count(*) from NAME where NAMEYN = 1 and %1 = 1").arg(flag)), 0)
            << flag;
    // A sum of zero would be a resident with no service at all, and none may exist, shown or
    // hidden.
    EXPECT_EQ(
        scalar(c, "select count(*) from NAME where INTOKUYO + INSHORT + INDAYS + OUTKAIGO + OUTKANGO = 0"),
        0);
    // Two or three residents must be hidden (NAMEYN 0).
    const int hidden = scalar(c, "select count(*) from NAME where NAMEYN = 0");
    EXPECT_GE(hidden, 2);
    EXPECT_LE(hidden, 3);

    // Groups 0, 1, 2 ... without gaps, and residents in several of them.
    const QStringList groups = column(c, "select GPNO from GROUP_NO order by GPNO");
    // ASSERT ends the test here if fewer than three groups exist, since the checks after it assume
    // groups 0, 1 and 2.
    ASSERT_GE(groups.size(), 3);
    // Sorted group numbers must equal their index, so "0","1","2","3" passes and "0","2" fails at
    // index 1.
    for (qsizetype i = 0; i < groups.size(); ++i)
        EXPECT_EQ(groups[i].toInt(), i);
    // Group 0 is excluded, so at least two non-zero groups must hold residents.
    EXPECT_GE(scalar(c, "select count(distinct GROUP_NO) from NAME where GROUP_NO > 0"), 2);
    // No resident may name a group past the last one; with four groups, a GROUP_NO of 4 or more
    // fails.
    EXPECT_EQ(scalar(c, QStringLiteral("select count(*) from NAME where GROUP_NO >= %1").arg(groups.size())),
              0);
}

TEST_F(SchemaDemo, StaffDoctorsCareManagersPasswordsAndNotes) {
    Connection staff(filePath("STAFNAME.FDB"));
    // Grouped counts come back as trimmed text pairs: one staff row with SYOKUINYN 0, eight with 1
    // and two with 2, and no other value.
    EXPECT_EQ(rows(staff, "select SYOKUINYN, count(*) from SYOKUIN group by SYOKUINYN order by SYOKUINYN"),
              (std::vector<QStringList>{{"0", "1"}, {"1", "8"}, {"2", "2"}}));

    Connection c(filePath("NAMEDATA.FDB"));
    EXPECT_GT(scalar(c, "select count(*) from DOCTOR where DCYN = 1"), 0);
    EXPECT_GT(scalar(c, "select count(*) from KEAMANE where KMANYN = 1"), 0);
    // Exactly one PASSTABLE row with PASSCT 1 may exist, holding the three demo constants from
    // schema, compared as decimal text.
    EXPECT_EQ(
        rows(c, "select PASS1, PASS2, PASS3 from PASSTABLE where PASSCT = 1"),
        (std::vector<QStringList>{{QString::number(schema::kDemoPass1), QString::number(schema::kDemoPass2),
                                   QString::number(schema::kDemoPass3)}}));
    // At least one note must be in its older state.
    EXPECT_GT(scalar(c, "select count(*) from RYUIJIKOU where YES_NO = '履歴'"), 0);
    // A resident with two notes in the latest state would appear in the inner select, so that
    // select must return no rows.
    EXPECT_EQ(scalar(c, "select count(*) from (select NAME_CODE from RYUIJIKOU where YES_NO = '最新'"
                        " group by NAME_CODE having count(*) > 1)"),
              0);

    // The settings and log files only need to be non-empty here.
    Connection ini(filePath("TOLVEKINI.FDB"));
    EXPECT_GT(scalar(ini, "select count(*) from QZ_HOKENSYA"), 0);
    Connection log(filePath("KIHON_LOG.FDB"));
    EXPECT_GT(scalar(log, "select count(*) from LOG_DATA"), 0);
}

TEST_F(SchemaDemo, CareRecordsOfTheLastThreeWeeksThatTheListsShow) {
    Connection c(filePath("CASEDATA.FDB"));
    const int records = scalar(c, "select count(*) from CASEDATA");
    // The demo must hold at least 200 care records.
    EXPECT_GE(records, 200);
    // Every record joins its item, place and kind, the item being of the record's kind.
    EXPECT_EQ(scalar(c, "select count(*) from CASEDATA"
                        " inner join CASEBETU on CASEDATA.CASENAIYOIID = CASEBETU.CASENAIYOUID"
                        " inner join RISKPLACE on CASEDATA.PLACE_CODE = RISKPLACE.RISKPLACEID"
                        " inner join CASE_RISK on CASEDATA.CASE_RISK = CASE_RISK.CASE_RISK_ID"
                        " where CASEBETU.CASE_RISK = 1 - CASEDATA.CASE_RISK"),
              records);
    // The kind check above pairs a record whose CASE_RISK is 1 with an item whose CASE_RISK is 0;
    // at least one such record must exist.
    EXPECT_GT(scalar(c, "select count(*) from CASEDATA where CASE_RISK = 1"), 0);

    const QDate today = platform::calendar::today();
    // DAY_STRING is yyyy/MM/dd text, so min and max order like days, and comparing with today in
    // the same format compares days.
    const auto span = rows(c, "select min(DAY_STRING), max(DAY_STRING) from CASEDATA");
    // Up to today, and nothing later than now (before six in the morning, today has none yet).
    EXPECT_LE(span[0][1], today.toString("yyyy/MM/dd"));
    // The latest record day must be today or yesterday.
    EXPECT_GE(span[0][1], today.addDays(-1).toString("yyyy/MM/dd"));
    const QString now = platform::calendar::now().toString("yyyy/MM/dd hh:mm");
    // DAY_STRING, a space and TIME_STRING give the same shape as now, so comparing the strings
    // compares minutes. A '--:--' time sorts below any digit.
    for (const char* sql : {"select max(DAY_STRING || ' ' || TIME_STRING) from CASEDATA",
                            "select max(DAY_STRING || ' ' || TIME_STRING) from KANGODATA"})
        EXPECT_LE(rows(c, sql)[0][0], now) << sql;
    // The earliest record day must fall between 22 and 14 days back, both ends included.
    EXPECT_GE(span[0][0], today.addDays(-22).toString("yyyy/MM/dd"));
    EXPECT_LE(span[0][0], today.addDays(-14).toString("yyyy/MM/dd"));

    // Flag values as the programs write them; KANREN follows the insertion order like CASECT.
    EXPECT_EQ(scalar(c, "select count(*) from CASEDATA where CHECK_1 in ('', 'OK') and CHECK_2 in ('', 'OK')"
                        " and CHECK_10 in ('n', 'y') and CHECK_60 in ('n', 'y') and CASEJYUUYOU in ('n', 'y')"
                        " and YNCSHIJI = 'n' and MNEGER_NAME = '' and KANREN = CASECT"),
              records);
    // The '__:__' pattern matches any five characters with a colon in the middle, so every time is
    // either that shape or the placeholder.
    EXPECT_EQ(
        scalar(c,
               "select count(*) from CASEDATA where TIME_STRING <> '--:--' and TIME_STRING not like '__:__'"),
        0);
    // Both states of CHECK_1 must occur in the data.
    EXPECT_GT(scalar(c, "select count(*) from CASEDATA where CHECK_1 = 'OK'"), 0);
    EXPECT_GT(scalar(c, "select count(*) from CASEDATA where CHECK_1 = ''"), 0);

    // Vital signs, some written with a record: V_KANREN names that record of the same resident and day.
    EXPECT_GT(scalar(c, "select count(*) from KANGODATA where V_KANREN = 0"), 0);
    const int linked = scalar(c, "select count(*) from KANGODATA where V_KANREN <> 0");
    EXPECT_GT(linked, 0);
    // The join must give exactly the linked count. A V_KANREN with no record of the same resident
    // and day lowers the count, and KANREN equals CASECT, so it cannot match twice.
    EXPECT_EQ(scalar(c, "select count(*) from KANGODATA k join CASEDATA r on r.KANREN = k.V_KANREN"
                        " and r.NAMECODE = k.NAMECODE and r.DAY_STRING = k.DAY_STRING"),
              linked);
    EXPECT_GT(scalar(c, "select count(*) from HAISETU_DATA"), 0);
}

// One parameter row: the database file, a select, and a pattern that every joined row must fully
// match.
struct TextCase {
    const char* name;
    const char* file;
    const char* sql;     // its columns are joined with "|", NULL read as "<null>", nothing trimmed
    const char* pattern; // every row must match
};

// Googletest calls this to print a parameter, so failures show the case name instead of raw
// pointers.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the demo data folder with the TextCase parameters.
class SchemaDemoTexts : public testsupport::DemoDataFolderTest,
                        public ::testing::WithParamInterface<TextCase> {};

// Day and time texts, patterns, flags and NULLs as the programs write them and read them back.
TEST_P(SchemaDemoTexts, EveryRowHasTheFormOfTheProgramsTexts) {
    const TextCase& tc = GetParam();
    Connection c(filePath(tc.file));
    platform::db::Query q(&c.db(), &c.tr());
    q.setSql(tc.sql);
    q.open();
    // Patterns are read as UTF-8 because some of them hold Japanese literals.
    const QRegularExpression pattern(QString::fromUtf8(tc.pattern));
    int count = 0;
    // count grows in the loop's increment step, once per row read.
    for (; !q.eof(); q.next(), ++count) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i)
            values << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
        // Joining with '|' lets one regex check a whole row, so the patterns escape it as \|.
        const QString row = values.join(u'|');
        EXPECT_TRUE(pattern.match(row).hasMatch()) << "\"" << row.toStdString() << "\"";
    }
    // A select with no rows would pass the loop without a check, so at least one row is required.
    EXPECT_GT(count, 0);
}

// Months 01–12 and days 01–31; the month's length is not checked.
#define DAY_TEXT "\\d{4}/(0[1-9]|1[0-2])/(0[1-9]|[12]\\d|3[01])"
// 00:00 to 23:59, or the dashed placeholder.
#define TIME_TEXT "(([01]\\d|2[0-3]):[0-5]\\d|--:--)"

// The lambda names each test after TextCase::name, so every name must use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Demo, SchemaDemoTexts,
    ::testing::Values(
        TextCase{"care_record_day_and_time", "CASEDATA.FDB", "select DAY_STRING, TIME_STRING from CASEDATA",
                 "^" DAY_TEXT "\\|" TIME_TEXT "$"},
        TextCase{"vital_day_time_and_marks", "CASEDATA.FDB",
                 "select DAY_STRING, TIME_STRING, CHECK_1, CHECK_2 from KANGODATA",
                 "^" DAY_TEXT "\\|" TIME_TEXT "\\|[yn]\\|n$"},
        TextCase{"excretion_day_and_patterns", "CASEDATA.FDB",
                 "select DATE_ST, NYO_OUT, BEN_OUT from HAISETU_DATA",
                 "^" DAY_TEXT "\\|[O ]{24}\\|[1-5 ]{24}$"},
        TextCase{"excretion_without_bowel_movement_has_no_amount", "CASEDATA.FDB",
                 "select BEN_RYOU from HAISETU_DATA where BEN_OUT = ''", "^<null>$"},
        TextCase{"excretion_remark_is_null_or_memo_lines", "CASEDATA.FDB", "select OTHER from HAISETU_DATA",
                 "^(<null>|[^\\r\\n]+\\r\\n)$"},
        TextCase{"note_day_and_state", "NAMEDATA.FDB", "select INPUT_DAY, YES_NO from RYUIJIKOU",
                 "^" DAY_TEXT "\\|(最新|履歴)$"},
        TextCase{"renewal_day", "NAMEDATA.FDB", "select KOUSHIN_DAY from JYOHOU", "^" DAY_TEXT "$"},
        TextCase{"details_the_form_writes_null", "NAMEDATA.FDB",
                 "select KEAOTHER, DCOTHER, KAIGOOTHER, STARTDAY, TAIKIDAY from JYOHOU",
                 "^<null>\\|<null>\\|<null>\\|<null>\\|<null>$"},
        TextCase{"excretion_management_flag", "NAMEDATA.FDB", "select HAISET_YN from NAME",
                 "^(Y|N|<null>)$"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

#undef DAY_TEXT
#undef TIME_TEXT

} // namespace

namespace {

// The template sentences, in the table the maintenance program makes (the plain setup has none).
TEST_F(SchemaDemo, TemplateSentencesForTheCareRecordInput) {
    // Twelve sentences numbered 1..12; with distinct numbers, the minimum and maximum leave no
    // gap.
    Connection c(filePath("TOLVEKINI.FDB"));
    EXPECT_EQ(scalar(c, "select count(*) from CASE_TEIKEI"), 12);
    EXPECT_EQ(scalar(c, "select min(TEIKEI_NO) from CASE_TEIKEI"), 1);
    EXPECT_EQ(scalar(c, "select max(TEIKEI_NO) from CASE_TEIKEI"), 12);
    platform::db::Query q(&c.db(), &c.tr());
    q.setSql("select TEIKEI_BN from CASE_TEIKEI order by TEIKEI_NO");
    q.open();
    // After open, the query stands on the row with the lowest TEIKEI_NO, so the first sentence is
    // checked before the loop walks all rows.
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("食事は全量摂取されました。\r\n"));
    for (; !q.eof(); q.next()) {
        const QString text = q.field(0).asString();
        EXPECT_TRUE(text.endsWith("\r\n")) << text.toStdString();
        // A newline after any character other than a carriage return fails, so every line break
        // inside a sentence must be CRLF.
        EXPECT_FALSE(text.contains(QRegularExpression("[^\r]\n"))) << text.toStdString();
    }
}

} // namespace
