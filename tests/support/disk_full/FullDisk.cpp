#include "FullDisk.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <ibase.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The names of the files on the full disk, or nullptr. Every list set stays (the engine's threads may
// still read an earlier one), so that a write never meets a list being changed.
std::vector<std::unique_ptr<const std::vector<std::string>>> lists;
std::atomic<const std::vector<std::string>*> fullFiles{nullptr};
std::atomic<void (*)()> beforePageWrite{nullptr};
QByteArrayList fullFromNextCommit;

bool refused(int fd) {
    if (void (*fn)() = beforePageWrite.load())
        fn();
    const std::vector<std::string>* const names = fullFiles;
    if (!names)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    const std::string path(target, n > 0 ? std::size_t(n) : 0);
    for (const std::string& name : *names)
        if (path.ends_with("/" + name)) {
            errno = ENOSPC;
            return true;
        }
    return false;
}

} // namespace

void testsupport::setFullDisk(const QByteArrayList& fileNames) {
    fullFiles = nullptr;
    if (fileNames.isEmpty())
        return;
    auto names = std::make_unique<std::vector<std::string>>();
    for (const QByteArray& name : fileNames)
        names->push_back(name.toStdString());
    lists.push_back(std::move(names));
    fullFiles = lists.back().get();
}

void testsupport::setFullDisk(const QByteArray& fileName) {
    setFullDisk(fileName.isEmpty() ? QByteArrayList() : QByteArrayList{fileName});
}

bool testsupport::fullDisk() {
    return fullFiles.load() != nullptr;
}

void testsupport::setBeforePageWrite(void (*fn)()) {
    beforePageWrite = fn;
}

void testsupport::setFullDiskFromNextCommit(const QByteArray& fileName) {
    setFullDiskFromNextCommit(QByteArrayList{fileName});
}

void testsupport::setFullDiskFromNextCommit(const QByteArrayList& fileNames) {
    fullFromNextCommit = fileNames;
}

// The database layer's commit-retaining: the executable's own definition comes before the client
// library's.
extern "C" ISC_STATUS ISC_EXPORT isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* tr) {
    using Commit = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const auto real = reinterpret_cast<Commit>(dlsym(RTLD_NEXT, "isc_commit_retaining"));
    if (!fullFromNextCommit.isEmpty())
        testsupport::setFullDisk(std::exchange(fullFromNextCommit, QByteArrayList()));
    return real(status, tr);
}

extern "C" ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off64_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
    return refused(fd) ? -1 : real(fd, buf, n, offset);
}

extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite"));
    return refused(fd) ? -1 : real(fd, buf, n, offset);
}
