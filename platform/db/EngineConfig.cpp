/*
 * Builds a folder of the user's own that the embedded engine takes as its root: links to the root
 * files of the package beside the loaded client library, plus a firebird.conf holding Classic
 * mode. Candidate folders are tried best first; each is made owner-only and filled, and the first
 * that works is named through FIREBIRD, once per process. The reason each candidate failed is
 * gathered and logged together, and the engine then keeps its defaults.
 */
#include "platform/db/EngineConfig.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <ibase.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::db {

namespace {

// ensureConf compares a file's bytes with exactly this text, so any change here rewrites every
// folder's firebird.conf at its next start.
const char kConfText[] =
    "# Written by Tolvek, Dravol and Quenbar at each start: with Classic, these programs\n"
    "# open the same database files at once on this PC.\n"
    "ServerMode = Classic\n";

// What the engine looks for in its root folder, as the package has it.
const char* const kRootFiles[] = {"firebird.msg", "plugins", "intl", "plugins.conf", "lib", "UDF"};

// The runtime_error is caught by prepareFirstUsable, which then moves on to the next candidate
// folder.
[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// The package's root folder, beside the client library this process loaded.
QString packageRoot() {
    // dladdr on the address of isc_attach_database names the file of the library this process
    // actually resolved, so the root found matches the library in use, not one on a search path.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&isc_attach_database), &info) || !info.dli_fname)
        fail(QStringLiteral("the client library's file is unknown"));
    const QDir libDir = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    // First match wins: with the library in /usr/lib/x86_64-linux-gnu and
    // firebird/3.0/firebird.msg there, the root is the canonical path of that firebird/3.0 folder.
    for (const char* candidate : {"firebird/3.0", "firebird", ".."}) {
        const QString dir = libDir.filePath(QLatin1String(candidate));
        if (QFileInfo::exists(dir + QStringLiteral("/firebird.msg")))
            return QDir(dir).canonicalPath();
    }
    fail(QStringLiteral("no Firebird root files (firebird.msg) beside ") + libDir.path());
}

// Where the folder may go, best first.
QStringList folderCandidates() {
    const QString name = QStringLiteral("care-record-firebird");
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        folders << QDir(runtime).absoluteFilePath(name);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        folders << QDir(cache).absoluteFilePath(name);
    // The uid suffix keeps users who share the temporary folder apart; the other two locations
    // already belong to one user.
    folders << QDir::temp().absoluteFilePath(name + u'-' + QString::number(::geteuid()));
    return folders;
}

// The folder, made for this user alone; an existing one must be this user's own directory.
void makeOwnFolder(const QString& path) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        fail(QStringLiteral("cannot create ") + info.absolutePath());
    const QByteArray p = QFile::encodeName(path);
    // An existing entry is accepted here and checked next; lstat rather than stat makes a symlink
    // at this path fail the directory test instead of being followed.
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("cannot create ") + path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        fail(path + QStringLiteral(" is not a folder of this user"));
}

// link -> target, replaced in one step when it points elsewhere: other processes may be reading it.
void ensureLink(const QString& target, const QString& link) {
    // A link that already points at the target is left untouched, so nothing is replaced while
    // other processes read it.
    if (QFileInfo(link).isSymLink() && QFile::symLinkTarget(link) == target)
        return;
    // The pid suffix keeps two processes starting at once from sharing a temporary name; rename
    // then swaps the link in one step, so a reader sees the old link or the new one.
    const QString fresh = link + QStringLiteral(".new-") + QString::number(::getpid());
    QFile::remove(fresh);
    if (!QFile::link(target, fresh))
        fail(QStringLiteral("cannot link ") + fresh);
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(link).constData()) != 0) {
        QFile::remove(fresh);
        fail(QStringLiteral("cannot replace ") + link);
    }
}

void ensureConf(const QString& path) {
    QFile current(path);
    // A missing or unreadable file, or one with different bytes, falls through to a rewrite.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == kConfText)
        return;
    current.close();
    QSaveFile conf(path); // written beside it and renamed over it
    if (!conf.open(QIODevice::WriteOnly) || conf.write(kConfText) < 0 || !conf.commit())
        fail(QStringLiteral("cannot write ") + path);
}

void prepare(const QString& root, const QString& folder) {
    makeOwnFolder(folder);
    for (const char* name : kRootFiles) {
        const QString target = root + u'/' + QLatin1String(name);
        // Root entries the package lacks are skipped, so no link is made to a missing target.
        if (QFileInfo::exists(target))
            ensureLink(target, folder + u'/' + QLatin1String(name));
    }
    ensureConf(folder + QStringLiteral("/firebird.conf"));
}

// A failing packageRoot ends the search for every candidate at once, while a failing prepare only
// moves on to the next folder.
QString prepareFirstUsable() {
    QStringList problems;
    try {
        const QString root = packageRoot();
        for (const QString& folder : folderCandidates()) {
            try {
                prepare(root, folder);
                return folder;
            } catch (const std::runtime_error& e) {
                problems << QString::fromUtf8(e.what());
            }
        }
    } catch (const std::runtime_error& e) {
        problems << QString::fromUtf8(e.what());
    }
    qWarning().noquote() << "the embedded engine keeps its defaults (one program per file):"
                         << problems.join(QStringLiteral("; "));
    return {};
}

} // namespace

QString useSharedEngineConfig() {
    // The lambda runs only on the first call; every later call returns the same folder, an empty
    // one included, without trying again.
    static const QString folder = [] {
        const QString made = prepareFirstUsable();
        if (!made.isEmpty()) {
            qputenv("FIREBIRD", QFile::encodeName(made));
            // FIREBIRD and FIREBIRD_LOCK change only when a folder was made; otherwise the
            // environment stays as it was.
            qunsetenv("FIREBIRD_LOCK");
        }
        return made;
    }();
    return folder;
}

} // namespace platform::db
