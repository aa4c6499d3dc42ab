// A deletion left in limbo by a crash, then one of its files replaced before the next start: by the
// folder's own copy from before the deletion, by another folder's file with a deletion in limbo under
// the same transaction numbers, or by a copy that a program has written to since. The start settles
// the files only on what each file shows of this transaction: it never takes a file that does not
// hold it for one of its parts, and it leaves the parts in limbo, naming the file, where it cannot tell.
#include "BareAttach.h"
#include "DravolFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ibase.h>
#include <vector>

namespace {

constexpr int DeletedCode = 5; // the resident the crashing deletion removes
constexpr int KeptCode = 6;    // a resident who stays

// The four files of the deletion, in the order it prepares them, with what each holds of the deleted
// resident: his rows in the tables it empties (or, for the archive, fills), and a write that changes nothing.
struct DeletedFile {
    const char* name;
    std::vector<const char*> counts;
    const char* write;
};
const DeletedFile DeletionFiles[] = {
    {"NAMEDATA.FDB",
     {"select count(*) from NAME where NAME_CODE = 5", "select count(*) from JYOHOU where NAME_CODE = 5",
      "select count(*) from JYOHOU2 where NAME_CODE = 5",
      "select count(*) from RYUIJIKOU where NAME_CODE = 5"},
     "update NAME set NAME = NAME where NAME_CODE = 6"},
    {"KIHON_LOG.FDB",
     {"select count(*) from LOG_DATA where NAME_CODE = 5"},
     "update LOG_DATA set NEW_DATA = NEW_DATA where NAME_CODE = 6"},
    {"CASEDATA.FDB",
     {"select count(*) from CASEDATA where NAMECODE = 5"},
     "update CASEDATA set CASEKIROKU = CASEKIROKU where NAMECODE = 6"},
    {"DELL_LOG.FDB",
     {"select count(*) from DELL_NAME where NAME_CODE = 5",
      "select count(*) from DELL_LOG_DATA where NAME_CODE = 5",
      "select count(*) from DELL_CASEDATA where NAME_CODE = 5",
      "select count(*) from DELL_JYOHOU where NAME_CODE = 5"},
     nullptr},
};

// The client library's attachment to a file, bare: unlike the programs' it settles nothing.
class BareFile {
public:
    explicit BareFile(const QString& file) : db_(attachBare(file)) {}
    ~BareFile() {
        if (db_)
            isc_detach_database(status_, &db_);
    }
    BareFile(const BareFile&) = delete;
    BareFile& operator=(const BareFile&) = delete;

    bool ok() const { return db_ != 0 && status_[1] == 0; }

    // The transactions the engine lists in limbo there, as `gfix -list` shows them; ok() false when
    // it could not be read.
    std::vector<long> limbo() {
        const char items[] = {isc_info_limbo, isc_info_end};
        char buf[1024] = {};
        isc_database_info(status_, &db_, sizeof items, items, sizeof buf, buf);
        std::vector<long> ids;
        for (int at = 0; ok() && at + 3 <= int(sizeof buf) && buf[at] == isc_info_limbo;) {
            const short len = static_cast<short>(isc_vax_integer(buf + at + 1, 2));
            ids.push_back(isc_vax_integer(buf + at + 3, len));
            at += 3 + len;
        }
        return ids;
    }

    // Runs sql in transactions of its own, each committed, until one gets the number `number`; that
    // one is committed too, or rolled back with its change left dead in the file. False when the
    // numbers had passed it already.
    bool writeThrough(long number, bool commitLast, const char* sql) {
        if (!ok())
            return false;
        for (;;) {
            const char undo[] = {isc_tpb_version3, isc_tpb_no_auto_undo};
            isc_tr_handle tr = 0;
            isc_start_transaction(status_, &tr, 1, &db_, sizeof undo, undo);
            const char items[] = {isc_info_tra_id, isc_info_end};
            char buf[32] = {};
            isc_transaction_info(status_, &tr, sizeof items, items, sizeof buf, buf);
            const long id = isc_vax_integer(buf + 3, static_cast<short>(isc_vax_integer(buf + 1, 2)));
            isc_dsql_execute_immediate(status_, &db_, &tr, 0, sql, 1, nullptr);
            if (id == number && !commitLast)
                isc_rollback_transaction(status_, &tr);
            else
                isc_commit_transaction(status_, &tr);
            if (!ok() || id > number)
                return false;
            if (id == number)
                return true;
        }
    }

private:
    ISC_STATUS_ARRAY status_{};
    isc_db_handle db_ = 0;
};

// What is put in place of one of the four files before the start.
enum class Origin {
    EarlierCopy, // the folder's own file, copied before the deletion began
    OtherFolder, // another folder's file, whose own deletion died the same way under the same numbers
};
// What a program did to the file after it was put back, through the part's transaction number.
// BelowThePart: up to the number just below it, so that the program's own start takes that number.
enum class Since { Nothing, Committed, RolledBack, BelowThePart };

constexpr int InLimbo = -1;

struct Replacement {
    const char* name;
    const char* cut; // how the deletion died in the folder
    int file;        // the index in DeletionFiles of the file replaced
    Origin origin;
    Since since;
    const char* refusal; // the file the refused start names; nullptr: the start goes through
    int rows[4];         // the deleted resident's rows in each file afterwards, or InLimbo
};

const Replacement Cases[] = {
    // A file that never started the transaction did not commit it: nobody did.
    {"earlier_NAMEDATA", "prepared", 0, Origin::EarlierCopy, Since::Nothing, nullptr, {4, 1, 1, 0}},
    {"earlier_DELL_LOG", "prepared", 3, Origin::EarlierCopy, Since::Nothing, nullptr, {4, 1, 1, 0}},
    {"earlier_NAMEDATA_written_up_to_the_part",
     "prepared",
     0,
     Origin::EarlierCopy,
     Since::BelowThePart,
     nullptr,
     {4, 1, 1, 0}},
    // Its number rolled back by a program since: it did not commit it either.
    {"earlier_NAMEDATA_rolled_back_since",
     "prepared",
     0,
     Origin::EarlierCopy,
     Since::RolledBack,
     nullptr,
     {4, 1, 1, 0}},
    // The owner had committed two files: the one put back disagrees with them.
    {"earlier_NAMEDATA_after_commit",
     "commit-cut",
     0,
     Origin::EarlierCopy,
     Since::Nothing,
     "NAMEDATA.FDB",
     {4, 0, InLimbo, InLimbo}},
    // Committed since, between files still prepared: it cannot be told whether it is the part.
    {"earlier_CASEDATA_committed_since",
     "prepared",
     2,
     Origin::EarlierCopy,
     Since::Committed,
     "CASEDATA.FDB",
     {InLimbo, InLimbo, 1, InLimbo}},
    // Another folder's file decides nothing and is settled on nobody's behalf: as if it were missing.
    {"other_CASEDATA",
     "prepared",
     2,
     Origin::OtherFolder,
     Since::Nothing,
     "CASEDATA.FDB",
     {InLimbo, InLimbo, InLimbo, InLimbo}},
    {"other_CASEDATA_prepare_refused",
     "prepare-refused",
     2,
     Origin::OtherFolder,
     Since::Nothing,
     "CASEDATA.FDB",
     {4, 1, InLimbo, 0}},
    {"other_CASEDATA_after_commit",
     "commit-cut",
     2,
     Origin::OtherFolder,
     Since::Nothing,
     "CASEDATA.FDB",
     {0, 0, InLimbo, InLimbo}},
};

class SettleStranger : public DravolTest, public ::testing::WithParamInterface<Replacement> {
protected:
    void SetUp() override {
        DravolTest::SetUp();
        insertDeletableResident(DeletedCode, "山本花子");
        insertDeletableResident(KeptCode, "川上一郎");
        // The files are closed before another program opens them with the embedded engine.
        dm.reset();
    }

    // A copy of the data folder as it is now, pointing at itself.
    void copyFolder(const QString& to) {
        for (const QString& file : QDir(dir()).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(filePath(file), to + "/" + file)) << file.toStdString();
        QFile ini(to + "/Tolvek.INI");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write((to + "/Tolvek.FDB").toLocal8Bit() + "\r\n");
    }

    // Runs the crashing deletion of the resident in folder until it dies at the cut.
    void crash(const QString& folder, const char* cut) {
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start(CRASHING_DELETION, {QString::number(DeletedCode), cut});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), QString(cut) == "prepared"     ? 10
                                : QString(cut) == "commit-cut" ? 12
                                                               : 11)
            << p.readAllStandardError().toStdString();
    }
};

// The transactions in limbo in a file, which must be readable.
std::vector<long> limboIn(const QString& file) {
    BareFile f(file);
    std::vector<long> ids = f.limbo();
    EXPECT_TRUE(f.ok()) << file.toStdString();
    return ids;
}

TEST_P(SettleStranger, TheStartTrustsOnlyAFileThatHoldsTheTransaction) {
    const Replacement& c = GetParam();
    const QString replaced = filePath(DeletionFiles[c.file].name);
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    copyFolder(other.path()); // taken before the deletion began
    crash(dir(), c.cut);
    if (c.origin == Origin::OtherFolder) {
        crash(other.path(), "prepared");
        // The same numbers in both folders: only the description tells the transactions apart.
        ASSERT_EQ(limboIn(other.filePath(DeletionFiles[c.file].name)), limboIn(replaced));
    }
    // The number the deletion's transaction took in the file replaced (each file counts its own).
    const std::vector<long> part = limboIn(replaced);
    ASSERT_TRUE(QFile::remove(replaced));
    ASSERT_TRUE(QFile::copy(other.filePath(DeletionFiles[c.file].name), replaced));
    other.remove();
    if (c.since != Since::Nothing) {
        ASSERT_EQ(part.size(), 1u);
        BareFile written(replaced);
        if (c.since == Since::BelowThePart)
            ASSERT_TRUE(written.writeThrough(part[0] - 1, true, DeletionFiles[c.file].write));
        else
            ASSERT_TRUE(written.writeThrough(part[0], c.since == Since::Committed, DeletionFiles[c.file].write));
    }

    dm = std::make_unique<dravol::TDM1>();
    const store::StartProblem problem = dm->OpenAtStart();
    if (c.refusal) {
        EXPECT_TRUE(problem.text.startsWith("データベースを開けませんでした。途中で止まった更新") &&
                    problem.text.endsWith("このプログラムを終了します。管理者に連絡してください。"))
            << problem.text.toStdString();
        EXPECT_TRUE(problem.details.contains(filePath(c.refusal))) << problem.details.toStdString();
    } else {
        EXPECT_TRUE(problem.isEmpty()) << problem.text.toStdString() << problem.details.toStdString();
    }
    dm = std::make_unique<dravol::TDM1>();
    platform::db::Database* const dbs[] = {&dm->IBDB1_Name, &dm->IBDB_Log, &dm->IBDB3_Case, &dm->IBDB_BAK};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(DeletionFiles[i].name);
        EXPECT_EQ(limboIn(filePath(DeletionFiles[i].name)).size(), c.rows[i] == InLimbo ? 1u : 0u);
        if (c.rows[i] == InLimbo)
            continue;
        int rows = 0;
        for (const char* sql : DeletionFiles[i].counts)
            rows += count(*dbs[i], sql);
        EXPECT_EQ(rows, c.rows[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Replaced, SettleStranger, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
