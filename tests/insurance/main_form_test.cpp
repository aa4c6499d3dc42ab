// The main form: its state after construction, the check that makes HOKENDATA and GENMEN_WARIAI
// from each starting state of the resident database, the start with a database that cannot be
// opened, and the program's end on SIGTERM.
#include "QuenbarFixture.h"
#include "tests/support/ProcessFiles.h"

#include "insurance/TInputF.h"
#include "insurance/TMainF.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <csignal>
#include <functional>

using platform::ui::as;
using quenbar::TMainF;

namespace {

const QString Created = QStringLiteral("テーブルはありませんので作成しました");

QStringList columnsOf(quenbar::TDM1& dm, const QString& table) {
    platform::db::Query q(&dm.IBDB1_Name);
    q.setSql("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :t "
             "order by RDB$FIELD_POSITION");
    q.paramByName("t").setString(table);
    QStringList names;
    for (q.open(); !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}

// Records every box and, at each one, whether another connection already sees HOKENDATA: the
// message says the table was made, so it must be there (committed) when it is said.
class CommittedCheck : public platform::ui::MessageBackend {
public:
    explicit CommittedCheck(QString nameFile) : file_(std::move(nameFile)) { previous_ = platform::ui::setMessageBackend(this); }
    ~CommittedCheck() override { platform::ui::setMessageBackend(previous_); }
    platform::ui::Answer show(platform::ui::MessageKind, const QString& text) override {
        platform::db::Database other;
        other.setDatabaseName(file_);
        platform::db::Query q(&other);
        q.setSql("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'HOKENDATA'");
        q.open();
        seen << QString("%1:%2").arg(text).arg(q.field(0).asInteger());
        return platform::ui::Answer::Ok;
    }
    QStringList seen;

private:
    QString file_;
    platform::ui::MessageBackend* previous_;
};

class MainFormTest : public QuenbarTest {};

TEST_F(MainFormTest, StateAfterConstruction) {
    makeTables();
    TMainF f(*dm);
    EXPECT_EQ(f.windowTitle(), "各種保険管理");
    EXPECT_EQ(f.minimumSize(), QSize(480, 480));
    EXPECT_EQ(f.maximumSize(), QSize(480, 480));
    struct Button {
        const char* name;
        const char* caption;
    };
    const Button buttons[] = {
        {"Btn_Close", "閉じる"},
        {"Btn_Input", "表示/入力/訂正"},
        {"Btn_W_Show", "全件表示"},
        {"Btn_kaigo", "介護保険有効期限"},
        {"Btn_Hoken_Etc", "その他保険関連"},
        {"Btn_Heikin", "平均介護度など"},
        {"Button1", "未登録の入所利用者"},
        {"Btn_Hoken_Sya", "保険者の訂正"},
        {"Btn_K_Yuukou_Old", "介護保険有効期限（旧）"},
        {"Btn_In_Day", "特養入所日の入力"},
    };
    for (const Button& b : buttons) {
        auto* w = f.findChild<QPushButton*>(b.name);
        ASSERT_NE(w, nullptr) << b.name;
        EXPECT_EQ(w->text(), QString::fromUtf8(b.caption)) << b.name;
        EXPECT_TRUE(w->isEnabled()) << b.name;
    }
    EXPECT_EQ(f.Memo1->toPlainText().split('\n'),
              QStringList({"このプログラムは特養入所", "利用者の各種保険を", "表示・管理するものです。",
                           "利用者基本情報の訂正は", "「Dravol.exe」にて", "行ってください。"}));
    EXPECT_TRUE(f.Memo1->isReadOnly());
    EXPECT_EQ(f.Label2->text(), "２００９年２月１５日　版");
    EXPECT_EQ(f.Label3->text(), "サンプルユーティリティ");
    EXPECT_EQ(f.Label_Ver->text(), "Label_Ver");
    f.show();
    EXPECT_EQ(f.Label_Ver->text(), "Ver " + QString(CARE_PROJECT_VERSION));

    // Tab order as laid out.
    EXPECT_EQ(tabOrder(&f), QStringList({"Btn_Close", "Btn_W_Show", "Btn_Input", "Btn_Heikin", "Btn_K_Yuukou_Old",
                                         "Btn_kaigo", "Btn_Hoken_Sya", "Memo1", "Btn_In_Day", "Btn_Hoken_Etc",
                                         "Button1"}));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// ---- the check, from each starting state ------------------------------------------------------

struct StartState {
    const char* name;
    std::function<void(QuenbarTest&)> arrange;
    int createdMessages;
    QList<QVariant> zYn;      // Z_YN of the rows afterwards, by X_NAME_CODE
    QStringList stages;       // GENMEN_WARIAI afterwards, "code:name" by code
};

void PrintTo(const StartState& s, std::ostream* os) {
    *os << s.name;
}

class SchemaCheckTest : public MainFormTest, public ::testing::WithParamInterface<StartState> {
public:
    using QuenbarTest::execName;
};

const QStringList FourStages = {"0:第四段階", "1:第三段階", "2:第二段階", "3:第一段階"};

TEST_P(SchemaCheckTest, MakesWhatIsMissingAndSaysSoOnce) {
    const StartState& s = GetParam();
    s.arrange(*this);
    {
        TMainF f(*dm);
        f.show(); // the check runs again at the first showing
    }
    EXPECT_EQ(messages.texts().count(Created), s.createdMessages) << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.count(), s.createdMessages) << messages.texts().join("|").toStdString();

    QStringList expected;
    for (const auto& c : {"X_NAME_CODE", "X_NAME_DATA", "X_NAME_FURI", "X_KAIGO_NO", "X_KAIGO_END", "X_KAIGODO",
                          "X_K_GENDO", "X_K_D_S_DAY", "X_K_D_E_DAY", "X_K_DANKAI", "X_K_GENMEN", "X_K_G_WARIAI",
                          "X_K_G_S_DAY", "X_K_G_E_DAY", "X_K_F_GENMEN", "X_K_F_NO", "X_K_F_WARIAI", "X_K_F_S_DAY",
                          "X_K_F_E_DAY", "X_HOGO", "X_IRYOU_NO", "X_IRYOU_E_DAY", "X_I_GENMEN", "X_I_G_E_DAY",
                          "X_SYOUGAI", "X_S_E_DAY", "X_HOKAN", "X_HENKYAKU", "X_TANTOU", "X_TANTO_NAME",
                          "X_MEMODATA", "Z_YN"})
        expected << c;
    EXPECT_EQ(columnsOf(*dm, "HOKENDATA"), expected);

    QList<QVariant> zYn;
    platform::db::Query rows(&dm->IBDB1_Name);
    rows.setSql("select Z_YN from HOKENDATA order by X_NAME_CODE");
    for (rows.open(); !rows.eof(); rows.next())
        zYn << rows.field(0).value();
    EXPECT_EQ(zYn, s.zYn);

    QStringList stages;
    platform::db::Query g(&dm->IBDB1_Name);
    g.setSql("select G_CODE, GENMEN from GENMEN_WARIAI order by G_CODE");
    for (g.open(); !g.eof(); g.next())
        stages << g.field(0).asString() + ":" + g.field(1).asString();
    EXPECT_EQ(stages, s.stages);

    // A later start finds everything and says nothing.
    messages.clear();
    TMainF again(*dm);
    again.show();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

void oldCertificateTable(QuenbarTest& t, std::initializer_list<int> codes) {
    auto& s = static_cast<SchemaCheckTest&>(t);
    s.execName(store::CertificateTableSql());
    for (int code : codes)
        s.execName("insert into HOKENDATA (X_NAME_CODE, X_K_GENDO) values (:c, 0)", {{"c", code}});
}

INSTANTIATE_TEST_SUITE_P(
    States, SchemaCheckTest,
    ::testing::Values(
        StartState{"new_file", [](QuenbarTest&) {}, 1, {}, FourStages},
        // Rows stored before Z_YN existed stay in the lists: registered.
        StartState{"certificates_without_z_yn", [](QuenbarTest& t) { oldCertificateTable(t, {3, 5}); }, 0,
                   {1, 1}, FourStages},
        StartState{"stages_present_with_other_rows",
                   [](QuenbarTest& t) {
                       auto& s = static_cast<SchemaCheckTest&>(t);
                       s.execName(" CREATE TABLE GENMEN_WARIAI ( G_CODE\tINTEGER , GENMEN\tVARCHAR(12))");
                       s.execName("insert into GENMEN_WARIAI values (7, \"独自\")");
                   },
                   1, {}, QStringList({"7:独自"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFormTest, CreatedMessageComesOnceTheTableIsCommitted) {
    CommittedCheck check(filePath("NAMEDATA.FDB"));
    TMainF f(*dm);
    EXPECT_EQ(check.seen, QStringList({Created + ":1"}));
}

TEST_F(MainFormTest, NewTableHoldsOneRowPerResident) {
    makeTables();
    execName("insert into HOKENDATA (X_NAME_CODE) values (4)");
    EXPECT_THROW(execName("insert into HOKENDATA (X_NAME_CODE) values (4)"), platform::db::DbError);
    dm->IBTr1.rollbackRetaining();
    EXPECT_EQ(count("select count(*) from HOKENDATA"), 1);
}

TEST_F(MainFormTest, CreationTextAsTheProgramWritesIt) {
    const QString sql = store::CertificateTableSql();
    EXPECT_TRUE(sql.startsWith(" CREATE TABLE HOKENDATA   (" + QString(24, ' ') + "X_NAME_CODE\tINTEGER," +
                               QString(28, ' ') + "X_NAME_DATA\tVARCHAR(40),"))
        << sql.left(120).toStdString();
    EXPECT_TRUE(sql.contains(QString(30, ' ') + "X_K_GENDO\tINTEGER default \"0\","));
    EXPECT_TRUE(sql.endsWith(QString(24, ' ') + "X_MEMODATA\tBLOB SUB_TYPE TEXT SEGMENT SIZE 80 )"));
    EXPECT_EQ(sql.count('\t'), 31);
}

TEST_F(MainFormTest, CancellingThePickerOpensNothing) {
    makeTables();
    insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
    makeRunForms();
    TMainF f(*dm);
    modal.then([](QWidget* w) { static_cast<forms::TName_GF*>(w)->Btn_Cansel->click(); });
    click(f.Btn_Input);
    EXPECT_EQ(quenbar::CurrentNameCode, 0);
    EXPECT_EQ(modal.shown(), QStringList({"forms::TName_GF"}));
}

TEST_F(MainFormTest, PickingAResidentOpensTheCertificateForm) {
    makeTables();
    insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
    makeRunForms();
    TMainF f(*dm);
    modal.then([](QWidget* w) { static_cast<forms::TName_GF*>(w)->Btn_Select->click(); });
    QString shownName;
    modal.then(as<quenbar::TInputF>([&](quenbar::TInputF* in) { shownName = in->Edit_Name->text(); }));
    click(f.Btn_Input);
    EXPECT_EQ(quenbar::CurrentNameCode, 1);
    EXPECT_EQ(shownName, "青木　花子");
}

// Every button opens its screen: the ones of a resident after the picker, the list of unregistered
// residents made at start, the others made for one showing.
TEST_F(MainFormTest, EveryButtonOpensItsScreen) {
    makeTables();
    insertResident(1, "青木　花子", "ｱｵｷ ﾊﾅｺ");
    makeRunForms();
    TMainF f(*dm);
    const std::pair<QPushButton*, QStringList> cases[] = {
        {f.Btn_W_Show, {"quenbar::TShowF"}},
        {f.Btn_kaigo, {"quenbar::TKaigoF"}},
        {f.Btn_Hoken_Etc, {"quenbar::THoken_etcF"}},
        {f.Btn_Heikin, {"quenbar::THeikinF"}},
        {f.Button1, {"quenbar::TNonListF"}},
        {f.Btn_Hoken_Sya, {"forms::TName_GF", "quenbar::THokensyaF"}},
        {f.Btn_K_Yuukou_Old, {"quenbar::TY_KigenF"}},
        {f.Btn_In_Day, {"quenbar::TTokuyo_InF"}},
    };
    for (const auto& [button, screens] : cases) {
        platform::ui::ScopedModalDriver driver;
        if (button == f.Btn_Hoken_Sya)
            driver.then([](QWidget* w) { static_cast<forms::TName_GF*>(w)->Btn_Select->click(); });
        click(button);
        EXPECT_EQ(driver.shown(), screens) << button->objectName().toStdString();
    }
    // The list of unregistered residents is the one made at start, not freed.
    platform::ui::ScopedModalDriver again;
    click(f.Button1);
    EXPECT_EQ(again.shown(), QStringList({"quenbar::TNonListF"}));
    EXPECT_NE(quenbar::NonListF, nullptr);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join("|").toStdString();
}

// ---- start and end --------------------------------------------------------------------------

TEST_F(MainFormTest, UnopenableDatabaseIsReportedWithWhatToDo) {
    dm.reset();
    QFile::remove(filePath("NAMEDATA.FDB"));
    dm = std::make_unique<quenbar::TDM1>();
    const store::StartProblem problem = dm->OpenAtStart();
    EXPECT_TRUE(problem.text.startsWith("データベースファイルが見つかりません")) << problem.text.toStdString();
    EXPECT_TRUE(problem.details.contains("NAMEDATA.FDB")) << problem.details.toStdString();
    // Nothing was tried, so nothing claims a table was made.
    EXPECT_EQ(messages.count(), 0);
}

// A data folder that may not be written (its files and the folder read-only): the start says that the
// program lacks the permission to write, naming the file, not that Tolvek.INI is wrong. Root writes
// whatever the permissions say and cannot make such a folder without a read-only mount: then the case
// is skipped, and ConnectionAdvice's test in the store's tests covers the engine's error.
TEST_F(MainFormTest, ReadOnlyDataFolderIsToldAsAMissingPermissionToWrite) {
    dm.reset();
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QStringList files = QDir(dir()).entryList({"*.FDB"}, QDir::Files);
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(dir(), readOnly | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                         QFileDevice::ExeOther);
        for (const QString& f : files)
            QFile::setPermissions(filePath(f), readOnly | QFileDevice::WriteOwner);
    });
    for (const QString& f : files)
        ASSERT_TRUE(QFile::setPermissions(filePath(f), readOnly));
    ASSERT_TRUE(QFile::setPermissions(dir(), readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                 QFileDevice::ExeOther));
    if (QFile probe(filePath("NAMEDATA.FDB")); probe.open(QIODevice::ReadWrite))
        GTEST_SKIP() << "running as root: permissions do not stop writing";
    dm = std::make_unique<quenbar::TDM1>();
    const store::StartProblem problem = dm->OpenAtStart();
    EXPECT_EQ(problem.text, QString("このプログラムには、データベースファイル %1 に書き込む権限がありません（読み取り専用です）。"
                                    "データのフォルダー %2 とその中のファイルに書き込めるよう、管理者に権限を直してもらって"
                                    "ください。")
                                .arg(filePath("NAMEDATA.FDB"), dir()));
    EXPECT_TRUE(problem.details.contains("read-write")) << problem.details.toStdString();
}

// SIGTERM ends a running Quenbar like closing its main form: exit code 0, its tables made and the
// files fine afterwards; also while the start-up message box is still open.
class SigtermTest : public MainFormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SigtermTest, EndsLikeANormalClose) {
    const bool tablesMade = GetParam();
    if (tablesMade)
        makeTables();
    dm.reset();
    const QString program = QCoreApplication::applicationDirPath() + "/quenbar";
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    QProcess run;
    run.setWorkingDirectory(dir());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(program, {});
    ASSERT_TRUE(run.waitForStarted(10000));
    // Up: its databases attached, so its signal handlers are in place.
    ASSERT_TRUE(testsupport::waitUntilFileOpen(run.processId(), filePath("NAMEDATA.FDB")))
        << run.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(run.processId()), SIGTERM);
    ASSERT_TRUE(run.waitForFinished(60000)) << "still running after SIGTERM";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    dm = std::make_unique<quenbar::TDM1>();
    EXPECT_TRUE(dm->OpenAtStart().isEmpty());
    EXPECT_EQ(count("select count(*) from GENMEN_WARIAI"), 4);
}

INSTANTIATE_TEST_SUITE_P(Start, SigtermTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "tables_there" : "message_box_open"; });

} // namespace
