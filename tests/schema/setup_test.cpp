// Making a data folder: the six files, "Tolvek.INI", "photo00.jpg", and refusing to overwrite.
#include "jpeg_check.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns empty when the file cannot be opened, so a missing file compares as having no content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the text up to the first newline, or the whole file when there is none; "\r" is removed
// so CRLF endings compare the same.
QString firstLine(const QString& path) {
    const QByteArray bytes = readFile(path);
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end)).remove(u'\r');
}

// A photo00.jpg ending in "mine" is written before setup. The setup must then make all six files
// and the INI, return their absolute paths in that order, and leave the photo untouched.
TEST(SchemaSetup, MakesTheSixFilesAndTheIniAndKeepsAPhotoThatIsThere) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/data"; // made when missing
    ASSERT_TRUE(QDir().mkpath(dir));
    {
        QFile photo(dir + "/photo00.jpg");
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write(schema::defaultPhotoJpeg() + "mine");
    }
    // Buffered writes: the tool's test below makes a folder the way a user gets it.
    const QStringList made = schema::createDataFolder(dir, false, schema::WriteMode::Buffered);

    QStringList expected;
    for (const QString& file : schema::databaseFileNames()) {
        expected << QDir(dir).absoluteFilePath(file);
        EXPECT_GT(QFileInfo(QDir(dir).filePath(file)).size(), 0) << file.toStdString();
    }
    expected << QDir(dir).absoluteFilePath("Tolvek.INI");
    // The photo is not in the returned list, since it was already there.
    EXPECT_EQ(made, expected);
    EXPECT_EQ(firstLine(dir + "/Tolvek.INI"), QDir(dir).absolutePath() + "/TOLVEK.FDB");
    EXPECT_TRUE(readFile(dir + "/photo00.jpg").endsWith("mine"));
}

// An existing CASEDATA.FDB must stop the whole setup before anything is written.
TEST(SchemaSetup, RefusesAnExistingDatabaseFileAndMakesNothing) {
    QTemporaryDir tmp;
    {
        QFile existing(tmp.filePath("CASEDATA.FDB"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
    }
    try {
        schema::createDataFolder(tmp.path(), true);
        FAIL() << "an existing file was overwritten";
    } catch (const schema::SetupError& e) {
        // The message names the file by its absolute path.
        EXPECT_TRUE(e.text().contains(QDir(tmp.path()).absoluteFilePath("CASEDATA.FDB"))) << e.what();
    }
    EXPECT_EQ(readFile(tmp.filePath("CASEDATA.FDB")), "keep me");
    // Only the planted file is in the folder, so nothing was made before the refusal.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"CASEDATA.FDB"});

    // createDatabaseFile refuses both an existing file and a name that is not one of the database
    // files.
    EXPECT_THROW(schema::createDatabaseFile(tmp.path(), "CASEDATA.FDB"), schema::SetupError);
    EXPECT_THROW(schema::createDatabaseFile(tmp.path(), "OTHER.FDB"), schema::SetupError);
    EXPECT_EQ(readFile(tmp.filePath("CASEDATA.FDB")), "keep me");
}

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs the setup program at TOLVEK_SETUP_PATH and waits up to 120 seconds. A crash gives exit code
// -1, so it cannot pass as 0.
ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TOLVEK_SETUP_PATH), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(SchemaSetup, ToolMakesAFolderAndRefusesToOverwriteIt) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/demo";
    const ToolRun first = runTool({dir});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    for (const QString& file : schema::databaseFileNames())
        EXPECT_TRUE(first.out.contains(QDir(dir).absoluteFilePath(file))) << first.out.toStdString();
    EXPECT_EQ(firstLine(dir + "/Tolvek.INI"), QDir(dir).absolutePath() + "/TOLVEK.FDB");
    const QByteArray photo = readFile(dir + "/photo00.jpg");
    // The photo must start with the JPEG start-of-image marker, and it must also decode fully with
    // a non-zero size.
    EXPECT_TRUE(photo.startsWith("\xFF\xD8\xFF"));
    const schematest::JpegSize size = schematest::decodeJpeg(photo);
    EXPECT_TRUE(size.ok);
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);

    const QByteArray before = readFile(dir + "/NAMEDATA.FDB");
    // A second run on the same folder, even with --demo, must fail, name NAMEDATA.FDB on stderr,
    // and leave that file byte for byte as it was.
    const ToolRun second = runTool({dir, "--demo"});
    EXPECT_NE(second.exitCode, 0);
    EXPECT_TRUE(second.err.contains(QDir(dir).absoluteFilePath("NAMEDATA.FDB"))) << second.err.toStdString();
    EXPECT_EQ(readFile(dir + "/NAMEDATA.FDB"), before);

    // Running with no arguments, or with an unknown option, must give a nonzero exit code.
    EXPECT_NE(runTool({}).exitCode, 0);
    EXPECT_NE(runTool({dir, "--bogus"}).exitCode, 0);
}

} // namespace
