#include "platform/version/FileVersion.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::version::GetFileVersionText;
using platform::version::GetFileVersionTextOf;
using platform::version::VersionError;

namespace {

// Runs fn and returns the VersionError it raises.
template <class Fn> VersionError versionErrorOf(Fn fn) {
    try {
        fn();
    } catch (const VersionError& e) {
        return e;
    }
    // Reached only when fn returned without throwing. ADD_FAILURE records the failure without
    // aborting, so the caller's checks still run.
    ADD_FAILURE() << "no VersionError";
    return VersionError("none", 0);
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    // EXPECT rather than ASSERT is used, because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(FileVersion, RunningExecutableGivesTheProjectVersion) {
    EXPECT_EQ(GetFileVersionText(), QStringLiteral(CARE_PROJECT_VERSION));
    // Passing a unit and line numbers does not change a successful result.
    EXPECT_EQ(GetFileVersionText("Main_F", 91, 94), QStringLiteral(CARE_PROJECT_VERSION));
}

TEST(FileVersion, AnotherExecutableGivesItsOwnVersion) {
    EXPECT_EQ(GetFileVersionTextOf(PROBE_CUSTOM), QStringLiteral("2.3.4.5"));
}

TEST(FileVersion, ExecutableWithoutVersionInformationFailsAtReading) {
    const VersionError e = versionErrorOf([] { GetFileVersionTextOf(PROBE_PLAIN); });
    EXPECT_EQ(e.unit(), QStringLiteral("Menu_F"));
    EXPECT_EQ(e.line(), 188);
    EXPECT_EQ(e.text(), QStringLiteral("Assertion failed (Menu_F.cpp, line 188)"));
}

TEST(FileVersion, VersionInformationWithoutJapaneseFileVersionFailsAtTheQuery) {
    EXPECT_EQ(versionErrorOf([] { GetFileVersionTextOf(PROBE_OTHER); }).text(),
              QStringLiteral("Assertion failed (Menu_F.cpp, line 191)"));
    // With a passed unit, a query failure reports the second number, 94.
    EXPECT_EQ(versionErrorOf([] { GetFileVersionTextOf(PROBE_OTHER, "Main_F", 91, 94); }).text(),
              QStringLiteral("Assertion failed (Main_F.cpp, line 94)"));
}

TEST(FileVersion, UnreadableFilesFailAtReading) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray probe = fileBytes(PROBE_CUSTOM);
    // A marker text outside the section table does not count as version information.
    const QByteArray textWithMarker = "\\StringFileInfo\\041103A4\\FileVersion=1.2.3.4";
    const QList<QString> paths = {
        dir.filePath("missing.exe"),
        writeFile(dir, "empty.exe", QByteArray()),
        writeFile(dir, "text.exe", textWithMarker),
        writeFile(dir, "header-only.exe", probe.left(64)),
        writeFile(dir, "truncated.exe", probe.left(probe.size() / 2)),
        dir.path(),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const VersionError e = versionErrorOf([&] { GetFileVersionTextOf(path, "Main_F", 91, 94); });
        // Every case fails at reading, so each error carries the first number, 91.
        EXPECT_EQ(e.text(), QStringLiteral("Assertion failed (Main_F.cpp, line 91)"));
    }
}
