/*
 * Maps the six database file names to their embedded schema and seed scripts and builds each file
 * from them. It also assembles a whole data folder: the six files, a default photo, optional demo
 * data, forced writes and finally Tolvek.INI. Every file is first built with buffered writes, and
 * forced writes are set afterwards, once the file has no open connection. When a step throws,
 * createDatabaseFile removes its one file and createDataFolder removes every path it recorded in
 * made.
 */
#include "schema/Schema.h"

#include "platform/db/Error.h"
#include "schema/Connection.h"
#include "schema/Photo.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The scripts live in this static library's resources, which the linker keeps only when asked.
static void initSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace schema {

namespace {

QString readResource(const QString& path, bool required) {
    // A function-local static is initialised once, so the resources are registered before the
    // first lookup and never again.
    static const bool once = (initSchemaResources(), true);
    Q_UNUSED(once);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (required)
            throw SetupError(QStringLiteral("the script %1 is missing from the build").arg(path));
        // Seed scripts are optional: a missing one yields an empty string, which splits into no
        // statements.
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QString baseName(const QString& fileName) {
    if (!databaseFileNames().contains(fileName))
        throw SetupError(QStringLiteral("%1 is not one of the database files (%2)")
                             .arg(fileName, databaseFileNames().join(QStringLiteral(", "))));
    // The membership check guarantees the ".FDB" suffix, so "NAMEDATA.FDB" becomes "NAMEDATA" and
    // the script path becomes ":/schema/sql/NAMEDATA.sql".
    return fileName.left(fileName.size() - 4); // without ".FDB"
}

// Sets the mode in the header of a file that no one else has open.
void setForcedWrites(const QString& path, bool on) {
    platform::db::Database db;
    db.setDatabaseName(path);
    db.setForcedWrites(on);
    db.connect();
    db.disconnect();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A short write or a failed flush is reported the same way as a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush())
        throw SetupError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

SetupError::SetupError(const QString& text) : std::runtime_error(text.toStdString()) {}

const QStringList& databaseFileNames() {
    static const QStringList names{QStringLiteral("NAMEDATA.FDB"),  QStringLiteral("CASEDATA.FDB"),
                                   QStringLiteral("STAFNAME.FDB"),  QStringLiteral("TOLVEKINI.FDB"),
                                   QStringLiteral("KIHON_LOG.FDB"), QStringLiteral("DELL_LOG.FDB")};
    return names;
}

QString schemaScript(const QString& fileName) {
    return readResource(QStringLiteral(":/schema/sql/%1.sql").arg(baseName(fileName)), true);
}

QString seedScript(const QString& fileName) {
    return readResource(QStringLiteral(":/schema/sql/seed_%1.sql").arg(baseName(fileName)), false);
}

void createDatabaseFile(const QString& dir, const QString& fileName, WriteMode mode) {
    const QString schemaSql = schemaScript(fileName);
    const QString seedSql = seedScript(fileName);
    const QString path = QDir(dir).absoluteFilePath(fileName);
    // This check runs before anything is created, so the removals in the catch blocks only ever
    // delete a file that this call made.
    if (QFileInfo::exists(path))
        throw SetupError(QStringLiteral("%1 already exists; it is not overwritten").arg(path));
    try {
        Connection c(path);
        // Built with buffered writes: with every page forced to the disk this takes many seconds.
        c.db().setForcedWrites(false);
        platform::db::Database::createDatabase(path, c.db());
        runScript(c.db(), schemaSql);
        runScript(c.db(), seedSql);
        // The connection is closed first because setting forced writes needs the file with no
        // other attachment open.
        c.close();
        if (mode == WriteMode::Forced)
            setForcedWrites(path, true);
    } catch (const platform::db::DbError& e) {
        QFile::remove(path); // made by this call, and unusable
        // A DbError becomes a SetupError prefixed with the path; any other exception is rethrown
        // unchanged after the removal.
        throw SetupError(QStringLiteral("%1: %2").arg(path, e.text()));
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void writeIniFile(const QString& dir) {
    const QString line = QDir(dir).absolutePath() + u'/' + QLatin1String(kTemplateDatabaseName);
    // The single line, for example "/srv/data/TOLVEK.FDB", is encoded for the local file system
    // and ends with a newline.
    writeFile(QDir(dir).filePath(QLatin1String(kIniFileName)), QFile::encodeName(line) + '\n');
}

QByteArray defaultPhotoJpeg() {
    return silhouetteJpeg(QColor(230, 230, 230), QColor(150, 150, 150));
}

QStringList createDataFolder(const QString& dir, bool demo, WriteMode mode) {
    QDir folder(dir);
    // All six names are checked before the folder is created, so a refusal leaves nothing behind.
    for (const QString& name : databaseFileNames()) {
        if (QFileInfo::exists(folder.absoluteFilePath(name)))
            throw SetupError(QStringLiteral("%1 already exists; nothing was made or overwritten")
                                 .arg(folder.absoluteFilePath(name)));
    }
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        throw SetupError(QStringLiteral("cannot create the folder %1").arg(folder.absolutePath()));

    QStringList made;
    try {
        for (const QString& name : databaseFileNames()) {
            // The files are built Buffered whatever mode is, so the demo data is also written
            // without per-page forcing; forced writes are applied to all six files at the end.
            createDatabaseFile(dir, name, WriteMode::Buffered);
            made << folder.absoluteFilePath(name);
        }
        const QString photo = folder.absoluteFilePath(QLatin1String(kDefaultPhotoFileName));
        // A photo that already exists is kept and never added to made, so a rollback cannot delete
        // it.
        if (!QFileInfo::exists(photo)) {
            writeFile(photo, defaultPhotoJpeg());
            made << photo;
        }
        if (demo)
            addDemoData(dir);
        if (mode == WriteMode::Forced) {
            for (const QString& name : databaseFileNames())
                setForcedWrites(folder.absoluteFilePath(name), true);
        }
        // Last, so that a failure never touches a "Tolvek.INI" that was there before.
        writeIniFile(dir);
        made << folder.absoluteFilePath(QLatin1String(kIniFileName));
    } catch (...) {
        // Leave the folder as it was found: remove what this call made, then report the error.
        for (const QString& path : made)
            QFile::remove(path);
        throw;
    }
    // The paths come in order: the six files, then the photo when it was written, then the INI
    // file.
    return made;
}

} // namespace schema
