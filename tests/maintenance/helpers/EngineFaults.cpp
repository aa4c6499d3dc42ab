#include "EngineFaults.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace enginefaults {
namespace {

std::atomic<bool> full{false};
std::mutex filesMutex;
QByteArrayList fullFiles;
std::atomic<void (*)()> onStep{nullptr};

enum class Stage { Idle, Armed, Prepared };
Stage stage = Stage::Idle;
TwoPhase hooks;

// Whether a write to fd is one that fails (the disk full under that file).
bool refusedWrite(int fd) {
    if (!full)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target);
    if (n <= 0)
        return false;
    const QByteArray path(target, n);
    std::lock_guard lock(filesMutex);
    for (const QByteArray& file : fullFiles)
        if (path.endsWith("/" + file)) {
            errno = ENOSPC;
            return true;
        }
    return false;
}

void step() {
    if (void (*fn)() = onStep.load())
        fn();
}

bool refused(int fd) {
    step();
    return refusedWrite(fd);
}

} // namespace

void fillDisk(const QByteArrayList& fileNames) {
    {
        std::lock_guard lock(filesMutex);
        fullFiles = fileNames;
    }
    full = true;
}

void makeRoom() {
    full = false;
}

bool diskFull() {
    return full;
}

void setOnStep(void (*fn)()) {
    onStep = fn;
}

void hookNextTwoPhase(TwoPhase next) {
    hooks = std::move(next);
    stage = Stage::Armed;
}

} // namespace enginefaults

using enginefaults::Stage;

// The engine's page writes and the client's requests to a server pass through here.
extern "C" ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off64_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite64"));
    if (enginefaults::refused(fd))
        return -1;
    return real(fd, buf, n, offset);
}

extern "C" ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    using Write = ssize_t (*)(int, const void*, size_t, off_t);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite"));
    if (enginefaults::refused(fd))
        return -1;
    return real(fd, buf, n, offset);
}

extern "C" ssize_t send(int fd, const void* buf, size_t n, int flags) {
    using Send = ssize_t (*)(int, const void*, size_t, int);
    static const auto real = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "send"));
    enginefaults::step();
    const ssize_t sent = real(fd, buf, n, flags);
    enginefaults::step();
    return sent;
}

// The database layer prepares a transaction over several files, then commits it.
extern "C" ISC_STATUS ISC_EXPORT isc_prepare_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    using Prepare = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const auto real = reinterpret_cast<Prepare>(dlsym(RTLD_NEXT, "isc_prepare_transaction"));
    using namespace enginefaults;
    if (stage != Stage::Armed)
        return real(status, tr);
    if (hooks.beforePrepare)
        hooks.beforePrepare();
    real(status, tr); // prepares the files in order
    stage = failed(status) ? Stage::Idle : Stage::Prepared;
    if (hooks.afterPrepare)
        hooks.afterPrepare(status);
    return status[1];
}

extern "C" ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* tr) {
    using Commit = ISC_STATUS (*)(ISC_STATUS*, isc_tr_handle*);
    static const auto real = reinterpret_cast<Commit>(dlsym(RTLD_NEXT, "isc_commit_transaction"));
    using namespace enginefaults;
    if (stage != Stage::Prepared)
        return real(status, tr);
    stage = Stage::Idle;
    if (hooks.beforeCommit)
        hooks.beforeCommit();
    real(status, tr); // commits the files in order
    if (hooks.afterCommit)
        hooks.afterCommit(status);
    return status[1];
}
