#include "tests/support/DataFolder.h"

#include "platform/calendar/Clock.h"
#include "platform/db/Shutdown.h"
#include "platform/ui/KeyFilter.h"
#include "schema/Schema.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <map>
#include <stdexcept>

namespace testsupport {

namespace {

// CTest starts one process per test, so a template made by the first process of a binary is kept
// on disk for the others. Its name is "<binary>-<build and day>-<kind>": the executable's path,
// then its size and time and the day the demo data is dated from. It is never changed once it is
// in place.
struct TemplateName {
    QString binary;  // hash of the executable's path
    QString version; // hash of its size, time and the day
    QString full;
};

QString shortHash(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

TemplateName templateName(Data data) {
    const QFileInfo binary(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    TemplateName n;
    n.binary = shortHash(binary.absoluteFilePath());
    n.version =
        shortHash(QString::number(binary.size()) + u'|' + binary.lastModified().toString(Qt::ISODateWithMs) +
                  u'|' + platform::calendar::today().toString(Qt::ISODate));
    n.full = n.binary + u'-' + n.version +
             (data == Data::Demo ? QStringLiteral("-demo") : QStringLiteral("-plain"));
    return n;
}

QDir cacheRoot() {
    QDir root(QDir::tempPath() + QStringLiteral("/care-test-templates"));
    if (!root.exists() && !QDir().mkpath(root.path()))
        throw std::runtime_error("cannot create " + root.path().toStdString());
    return root;
}

// Removes the templates untouched for two days. Templates of other builds or days are left alone:
// tests that pin another day make their own template while other processes still copy this one.
void pruneOldTemplates(QDir& root, const TemplateName& current) {
    const QDateTime limit = QDateTime::currentDateTime().addDays(-2);
    for (const QFileInfo& entry : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() != current.full && entry.lastModified() < limit)
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

QString makeTemplate(Data data) {
    QDir root = cacheRoot();
    const TemplateName tn = templateName(data);
    const QString& name = tn.full;
    const QString path = root.absoluteFilePath(name);
    QLockFile lock(root.absoluteFilePath(name + QStringLiteral(".lock")));
    lock.setStaleLockTime(10 * 60 * 1000);
    if (!lock.tryLock(10 * 60 * 1000))
        throw std::runtime_error("cannot lock the test template " + path.toStdString());
    if (QFileInfo::exists(path))
        return path;
    pruneOldTemplates(root, tn);
    // Made beside its final place and renamed whole, so a template is either complete or absent.
    const QString building = path + QStringLiteral(".building");
    QDir(building).removeRecursively();
    try {
        schema::createDataFolder(building, data == Data::Demo, schema::WriteMode::Buffered);
    } catch (...) {
        QDir(building).removeRecursively();
        throw;
    }
    QFile::remove(QDir(building).filePath(QLatin1String(schema::kIniFileName))); // each copy writes its own
    if (!QDir().rename(building, path))
        throw std::runtime_error("cannot move the test template to " + path.toStdString());
    return path;
}

} // namespace

QString templateFolder(Data data) {
    static std::map<Data, QString> made;
    auto it = made.find(data);
    if (it == made.end())
        it = made.emplace(data, makeTemplate(data)).first;
    return it->second;
}

ScopedDataFolder::ScopedDataFolder(Data data)
    : folder_(QDir::tempPath() + QStringLiteral("/care-test-XXXXXX")) {
    if (!folder_.isValid())
        throw std::runtime_error("cannot create a temporary folder: " + folder_.errorString().toStdString());
    const QDir source(templateFolder(data));
    for (const QString& file : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(file), filePath(file)))
            throw std::runtime_error("cannot copy " + source.filePath(file).toStdString());
        // A copy must be writable whatever the template's mode.
        QFile(filePath(file)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    schema::writeIniFile(dir());
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(dir());
}

ScopedDataFolder::~ScopedDataFolder() {
    QDir::setCurrent(previousDir_);
}

QString ScopedDataFolder::dir() const {
    return QDir(folder_.path()).absolutePath();
}

QString ScopedDataFolder::filePath(const QString& fileName) const {
    return dir() + u'/' + fileName;
}

void DataFolderTest::SetUp() {
    folder_ = std::make_unique<ScopedDataFolder>(data());
}

void DataFolderTest::TearDown() {
    folder_.reset();
}

QString DataFolderTest::dir() const {
    return folder_->dir();
}

QString DataFolderTest::filePath(const QString& fileName) const {
    return folder_->filePath(fileName);
}

void useFacilityScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEST_SCREEN_CONFIG);
}

int runAllTests(int argc, char** argv) {
    useFacilityScreen();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    platform::ui::enterPressesFocusedButton(); // as every program's start does
    const int rc = RUN_ALL_TESTS();
    platform::db::shutdownEngine(); // the engine's threads end before the exit-time checks
    return rc;
}

} // namespace testsupport
