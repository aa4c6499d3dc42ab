// The big lists of Tolvek against their own statements through the bare C API, in one run.
//
// A data folder gets 300 residents with 30 days of records each: ten vital rows and five care
// records (a text blob of about 100 characters, an instruction on every tenth) a day. Then, on the
// offscreen platform, each screen is opened as the staff open it and the time until its list is
// filled and painted is set against the same statements (the texts and parameters the screen ran,
// taken from its queries) prepared, run and read whole through the C API, every row kept as
// fetched. The screen decodes the texts it shows and measures, and reads the blobs of the rows
// in view; the bare side decodes nothing.
//   vital list, all residents: the form's opening (two days) and its "４日間" (four days);
//   handover: the form's opening (two days) and its "１週間" (eight days).
// Each round starts a new session (new connections, as a program start) for both sides; the first
// round is shown apart (the process's first fill also pays for fonts and fresh memory), then the
// best of the rounds. Goal: a screen within 1.5 times its statements + 50 ms.
// Usage: bench_lists [residents [days [rounds]]]
#include "bench/Bare.h"
#include "bench/Support.h"
#include "care_record/Globals.h"
#include "care_record/TDataM.h"
#include "care_record/THikitugiF.h"
#include "care_record/TVaitalF.h"
#include "platform/calendar/Clock.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Messages.h"
#include "schema/Schema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>

using namespace bench;
using platform::db::Query;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kVitalsPerDay = 10;
constexpr int kRecordsPerDay = 5;

// --- data ---------------------------------------------------------------------------------------

void fill(const QString& dir, int residents, int days) {
    const QDate today = platform::calendar::today();
    {
        LayerConnection names(dir + "/NAMEDATA.FDB");
        Query q(&names.db);
        q.setSql("insert into NAME (NAME_CODE, NAME, FURIGANA, INTOKUYO, INSHORT, INDAYS, OUTKAIGO, OUTKANGO, "
                 "NAMEYN, GROUP_NO) values (:c, :n, :f, 1, 0, 0, 0, 0, 1, :g)");
        for (int r = 1; r <= residents; ++r) {
            q.paramByName("c").setInteger(r);
            q.paramByName("n").setString(QString("利用者　%1").arg(r));
            q.paramByName("f").setString(QString("ﾘﾖｳｼｬ%1").arg(r));
            q.paramByName("g").setInteger(r % 4);
            q.execSql();
        }
        names.tr.commit();
    }
    LayerConnection cases(dir + "/CASEDATA.FDB");
    CareRecords records(cases.db);
    Query vit(&cases.db);
    vit.setSql("insert into KANGODATA (KANGONO, NAMECODE, STAFF_NAME, DAY_STRING, TIME_STRING, TAION, KETUATU, "
               "KETUATU_L, MYAKUHAKU, KANGODATA, CHECK_1, CHECK_2, V_KANREN) values (:no, :code, :staff, :day, "
               ":time, :taion, :up, :low, :pulse, :note, :c1, \"n\", :link)");
    int kanren = 0;
    int kango = 0;
    for (int d = days - 1; d >= 0; --d) {
        const QString day = today.addDays(-d).toString("yyyy/MM/dd");
        for (int r = 1; r <= residents; ++r) {
            for (int k = 0; k < kRecordsPerDay; ++k) {
                ++kanren;
                records.insert(r, day,
                               QString("%1:%2").arg(7 + 3 * k, 2, 10, QChar('0')).arg(r % 60, 2, 10, QChar('0')),
                               kanren);
            }
            for (int k = 0; k < kVitalsPerDay; ++k) {
                ++kango;
                vit.paramByName("no").setInteger(kango);
                vit.paramByName("code").setInteger(r);
                vit.paramByName("staff").setString(QString("看護師%1").arg(kango % 12));
                vit.paramByName("day").setString(day);
                vit.paramByName("time").setString(QString("%1:%2").arg(6 + k, 2, 10, QChar('0')).arg(kango % 60, 2, 10, QChar('0')));
                vit.paramByName("taion").setDouble(35.8 + (kango % 14) / 10.0);
                vit.paramByName("up").setInteger(110 + kango % 40);
                vit.paramByName("low").setInteger(60 + kango % 30);
                vit.paramByName("pulse").setInteger(60 + kango % 35);
                vit.paramByName("note").setString(kango % 6 ? QString() : QString("様子観察"));
                vit.paramByName("c1").setString(kango % 17 ? "n" : "y");
                vit.paramByName("link").setInteger(k == 0 ? kanren : 0);
                vit.execSql();
            }
        }
        cases.tr.commitRetaining();
    }
    cases.tr.commit();
}

// --- the statements of a screen through the C API ----------------------------------------------

// A statement as a screen ran it: its text with ":name" parameters and their values.
struct Statement {
    QByteArray sql; // "?" in place of each parameter
    std::vector<platform::db::Param> params;
    bool names = false; // CASEDATA.FDB unless the resident database
};

// The statement a query of a screen last ran, for the bare side.
Statement taken(Query& q, bool names) {
    Statement s;
    s.names = names;
    static const QRegularExpression param(":([A-Za-z_][A-Za-z0-9_$]*)");
    QString text = q.sql();
    for (auto it = param.globalMatch(text); it.hasNext();)
        s.params.push_back(q.paramByName(it.next().captured(1)));
    s.sql = text.replace(param, "?").toLatin1();
    return s;
}

Statement plain(const char* sql, bool names, std::vector<platform::db::Param> params = {}) {
    return {QByteArray(sql), std::move(params), names};
}

// Prepares, runs and reads every statement whole, in one transaction per database as the screens',
// into kept (its memory reused from list to list, as the layer reuses its buffers).
void runBare(BareDb& names, BareDb& cases, const std::vector<Statement>& statements, std::vector<char>& kept) {
    kept.clear();
    BareTr namesTr({&names});
    BareTr casesTr({&cases});
    for (const Statement& s : statements) {
        if (s.sql.isEmpty())
            continue; // a query the screen did not run this time
        BareStmt st(s.names ? names : cases, s.names ? namesTr : casesTr, s.sql.constData());
        for (int k = 0; k < static_cast<int>(s.params.size()); ++k) {
            const platform::db::Param& p = s.params[k];
            if (p.kind == platform::db::Param::Kind::Int)
                st.setInteger(k, static_cast<ISC_LONG>(p.i));
            else if (p.kind == platform::db::Param::Kind::Null)
                st.setNull(k);
            else
                st.setText(k, {p.bytes.constData(), static_cast<size_t>(p.bytes.size())});
        }
        st.fetchAll(kept);
    }
    namesTr.commit();
    casesTr.commit();
}

// --- the screens --------------------------------------------------------------------------------

void settle() {
    QApplication::processEvents();
    QApplication::processEvents();
}

double timed(const std::function<void()>& step) {
    const auto start = Clock::now();
    step();
    settle();
    return seconds(start);
}

struct Case {
    const char* name;
    int rows = 0;
    Times times;
};

struct Round {
    double screen[4];
    std::vector<Statement> statements[4];
    int rows[4];
};

Round screens() {
    Round round{};
    tolvek::ResetProgramVariables();
    tolvek::RunMode = "KW";
    auto dm = std::make_unique<tolvek::TDataM>();
    if (const store::StartProblem problem = dm->OpenAtStart(); !problem.isEmpty())
        throw platform::db::UsageError(problem.text + "\n" + problem.details);

    // The vital list of every resident: opened on two days, then four.
    tolvek::VitalAllResidents = 1;
    auto vital = std::make_unique<tolvek::TVaitalF>(*dm);
    round.screen[0] = timed([&] { vital->show(); });
    round.rows[0] = vital->DBGrid1->rowCount();
    round.statements[0] = {taken(vital->IBSQL_Name, true),
                           plain(" select count(*) from KANGODATA  where NAMECODE = ?  ", false,
                                 {[] {
                                     platform::db::Param p;
                                     p.setInteger(tolvek::CurrentNameCode);
                                     return p;
                                 }()}),
                           taken(vital->IBSQL_V, false)};
    round.screen[1] = timed([&] { vital->RadioGroup2Items->button(2)->click(); });
    round.rows[1] = vital->DBGrid1->rowCount();
    round.statements[1] = {taken(vital->IBSQL_V, false)};
    vital.reset();

    // The handover: opened on two days, then a week.
    auto handover = std::make_unique<tolvek::THikitugiF>(*dm);
    round.screen[2] = timed([&] { handover->show(); });
    round.rows[2] = handover->DBGrid1->rowCount();
    round.statements[2] = {taken(handover->IBSQL_NAME, true),
                           taken(handover->IBSQL_C, false),
                           taken(handover->IBSQL_V, false),
                           taken(handover->IBSQL_V2C, false),
                           taken(handover->IBSQL_G, true),
                           plain("select *  from PASSTABLE", true)};
    round.screen[3] = timed([&] { handover->RBton4->click(); });
    round.rows[3] = handover->DBGrid1->rowCount();
    round.statements[3] = {taken(handover->IBSQL_C, false), taken(handover->IBSQL_V, false),
                           taken(handover->IBSQL_V2C, false)};
    handover->close();
    handover.reset();
    dm.reset();
    return round;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int residents = argc > 1 ? std::atoi(argv[1]) : 300;
    const int days = argc > 2 ? std::atoi(argv[2]) : 30;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    platform::ui::ScopedMessageRecorder messages;
    return runBench([&] {
        int rc = 0;
        QTemporaryDir dir;
        schema::createDataFolder(dir.path(), false, schema::WriteMode::Buffered);
        QDir::setCurrent(dir.path());
        auto start = Clock::now();
        fill(dir.path(), residents, days);
        std::printf("%d residents x %d days: %d vital rows, %d care records (filled in %.1f s)\n", residents,
                    days, residents * days * kVitalsPerDay, residents * days * kRecordsPerDay, seconds(start));

        Case cases[4] = {{"vital list, all residents: open (2 days)", 0, {}},
                         {"vital list, all residents: 4 days", 0, {}},
                         {"handover: open (2 days)", 0, {}},
                         {"handover: 1 week", 0, {}}};
        // The same statements in a new session, one list after the other as on the screens.
        std::vector<char> kept;
        const auto bare = [&](const Round& round, double (&times)[4]) {
            BareDb names(dir.path() + "/NAMEDATA.FDB");
            BareDb casedata(dir.path() + "/CASEDATA.FDB");
            for (int i = 0; i < 4; ++i) {
                const auto begin = Clock::now();
                runBare(names, casedata, round.statements[i], kept);
                times[i] = seconds(begin);
            }
        };
        // The first round opens the screens first, as a program start; then the sides take turns
        // in going first (the bare side runs what the screens ran in the round before).
        Round round;
        for (int run = 0; run < rounds; ++run) {
            double bareTimes[4];
            const bool bareFirst = run % 2 == 1;
            if (bareFirst)
                bare(round, bareTimes);
            round = screens();
            if (messages.count())
                throw platform::db::UsageError(messages.lastText());
            if (!bareFirst)
                bare(round, bareTimes);
            for (int i = 0; i < 4; ++i) {
                cases[i].times.add(run, round.screen[i], bareTimes[i]);
                cases[i].rows = round.rows[i];
            }
        }
        for (const Case& c : cases)
            if (!printCase(c.name, c.rows, c.times))
                rc = 2;
        return rc;
    });
}
