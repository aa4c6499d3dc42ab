#include "FullDisk.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The name of the file on the full disk, or nullptr. Every name set stays (the engine's threads may
// still read an earlier one), so that a write never meets a name being changed.
std::vector<std::unique_ptr<const std::string>> names;
std::atomic<const std::string*> fullFile{nullptr};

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
