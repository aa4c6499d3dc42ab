// What the full disk's page writes share with the one loaded into a test's own server: the kind of a
// page (by the type the engine writes into its first byte) and the file a descriptor writes to. No Qt:
// the server's copy is a plain library.
#pragma once
#include <cstddef>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace testsupport::pagecut {

// The kinds of page a commit writes, as the engine marks them.
enum Kind : int {
    DataPage = 0, // any page but these two: records, pointers, indexes, blobs
    HeaderPage = 1,
    TransactionPage = 3, // a transaction inventory page: the states of the transactions
};

inline bool isKind(int kind, const void* page, std::size_t n) {
    if (n == 0)
        return false;
    const int type = *static_cast<const unsigned char*>(page);
    return kind == DataPage ? type != HeaderPage && type != TransactionPage : type == kind;
}

inline std::string pathOf(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    return std::string(target, n > 0 ? std::size_t(n) : 0);
}

inline bool names(const std::string& path, const std::string& fileName) {
    return !fileName.empty() && path.ends_with("/" + fileName);
}

} // namespace testsupport::pagecut

// The page writes of the process, put before the C library's: each fails (-1, errno set by REFUSED)
// when REFUSED(fd, page, size) says so.
#define CARE_PAGE_WRITES_REFUSED_BY(REFUSED)                                                                  \
    extern "C" ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {                          \
        using Write = ssize_t (*)(int, const void*, size_t, off64_t);                                         \
        static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));                       \
        return REFUSED(fd, buf, n) ? -1 : real(fd, buf, n, offset);                                           \
    }                                                                                                         \
    extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {                              \
        using Write = ssize_t (*)(int, const void*, size_t, off_t);                                           \
        static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite"));                         \
        return REFUSED(fd, buf, n) ? -1 : real(fd, buf, n, offset);                                           \
    }
