// The six database files of the system: their SQL (embedded), the seed rows, a data folder with
// "Tolvek.INI" and "photo00.jpg", and the demo data that the setup tool adds on request.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace platform::db {
class Database;
}

namespace schema {

// NAMEDATA.FDB, CASEDATA.FDB, STAFNAME.FDB, TOLVEKINI.FDB, KIHON_LOG.FDB, DELL_LOG.FDB.
const QStringList& databaseFileNames();
inline constexpr char kIniFileName[] = "Tolvek.INI";
inline constexpr char kDefaultPhotoFileName[] = "photo00.jpg";
// The template name that the database-path rule replaces in the first line of "Tolvek.INI".
inline constexpr char kTemplateDatabaseName[] = "TOLVEK.FDB";

// Passwords of the demo data's PASSTABLE row (the plain setup leaves them NULL, so no password
// is accepted until the maintenance program sets one).
inline constexpr int kDemoPass1 = 1111; // sign-off CHECK_1, titled READER9 "責任者"
inline constexpr int kDemoPass2 = 2222; // sign-off CHECK_2, titled READER10 "施設長"
inline constexpr int kDemoPass3 = 3333; // Tolvek's menu for managers ("責任者用")

// A refused or failed setup step; what() names the file concerned.
class SetupError : public std::runtime_error {
public:
    explicit SetupError(const QString& text);
    QString text() const { return QString::fromUtf8(what()); }
};

// The embedded SQL of one file: its tables, then its seed rows (empty when it has none).
QString schemaScript(const QString& fileName);
QString seedScript(const QString& fileName);

// Splits a script into statements at the terminator (";" unless "SET TERM" changed it), outside
// quotes and comments; comments are dropped and "SET TERM" lines are consumed.
QStringList splitStatements(const QString& script);
// Runs every statement of the script on a connected database with a default transaction,
// committing (retaining) after each one so that later statements see the tables made before.
void runScript(platform::db::Database& db, const QString& script);

// How a finished file writes its pages: Forced (through to the disk at every write, what a data
// folder in use wants) or Buffered (by the operating system, for throw-away test copies).
enum class WriteMode { Forced, Buffered };

// Creates dir/fileName from its SQL with its seed rows; SetupError when the file exists or the
// name is not one of the six. Every connection is closed on return.
void createDatabaseFile(const QString& dir, const QString& fileName, WriteMode mode = WriteMode::Forced);

// Creates dir when missing, the six files, "photo00.jpg" (an existing one is kept), with demo
// the demo data, and last "Tolvek.INI" pointing at the files. Refuses, before making anything,
// when one of the six files exists; on a failure it removes the files it made. Returns the
// paths it wrote.
QStringList createDataFolder(const QString& dir, bool demo, WriteMode mode = WriteMode::Forced);

// Writes dir/Tolvek.INI: one line, dir's absolute path + "/TOLVEK.FDB".
void writeIniFile(const QString& dir);
// The bytes of the default resident photo ("photo00.jpg"), a real JPEG.
QByteArray defaultPhotoJpeg();

// Adds the demo residents, staff, records and settings to the six files in dir, dated relative
// to platform::calendar::today(). SetupError when NAME already holds residents.
void addDemoData(const QString& dir);

} // namespace schema
