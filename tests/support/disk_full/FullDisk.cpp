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

// The name of the file on the full disk, or nullptr. Every name set stays (the engine's threads may
// still read an earlier one), so that a write never meets a name being changed.
std::vector<std::unique_ptr<const std::string>> names;
std::atomic<const std::string*> fullFile{nullptr};
QByteArray fullFromNextCommit;

bool refused(int fd) {
    const std::string* const name = fullFile;
    if (!name)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    const std::string path(target, n > 0 ? std::size_t(n) : 0);
    if (!path.ends_with("/" + *name))
        return false;
    errno = ENOSPC;
    return true;
}

} // namespace

void testsupport::setFullDisk(const QByteArray& fileName) {
    fullFile = nullptr;
    if (fileName.isEmpty())
        return;
    names.push_back(std::make_unique<const std::string>(fileName.toStdString()));
    fullFile = names.back().get();
}

void testsupport::setFullDiskFromNextCommit(const QByteArray& fileName) {
    fullFromNextCommit = fileName;
}

// The database layer's commit-retaining: the executable's own definition comes before the client
// library's.
extern "C" ISC_STATUS ISC_EXPORT isc_commit_retaining(ISC_STATUS* status, isc_tr_handle* tr) {
    using Commit = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const auto real = reinterpret_cast<Commit>(dlsym(RTLD_NEXT, "isc_commit_retaining"));
    if (!fullFromNextCommit.isEmpty())
        testsupport::setFullDisk(std::exchange(fullFromNextCommit, QByteArray()));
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
