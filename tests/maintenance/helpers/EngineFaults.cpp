/*
 * Interposes send, isc_prepare_transaction, isc_commit_transaction and isc_reconnect_transaction
 * by defining functions of the same names that forward to the next definition found with
 * dlsym(RTLD_NEXT), running test hooks around each call. The hooks share module state: a step
 * callback, a three-stage state that hookNextTwoPhase arms, and a reconnect hook with its
 * countdown. The stage moves Armed to Prepared on a prepare that succeeds, and Prepared to Idle on
 * the commit that follows. The full-disk functions only pass through to testsupport.
 */
#include "EngineFaults.h"
#include "tests/support/disk_full/FullDisk.h"

#include <atomic>
#include <utility>
#include <dlfcn.h>
#include <sys/socket.h>

namespace enginefaults {
namespace {

std::atomic<void (*)()> onStep{nullptr};

// Idle passes calls through untouched; Armed hooks the next prepare; Prepared hooks the next
// commit.
enum class Stage { Idle, Armed, Prepared };
Stage stage = Stage::Idle;
TwoPhase hooks;

std::function<void()> reconnectHook;
// Counts down only on reconnects of transactions listed in limbo; with nth of zero or less the
// first decrement goes below zero and the hook does not run.
int reconnectsLeft = 0;

// Whether the database lists transaction id in limbo.
bool listedInLimbo(isc_db_handle* db, ISC_INT64 id) {
    ISC_STATUS_ARRAY status{};
    // Each limbo entry is a tag byte, a two-byte little-endian length and then the id in that many
    // bytes; an entry with length 4 takes 7 bytes, so the next starts at at + 7.
    const char items[] = {isc_info_limbo, isc_info_end};
    char buf[1024] = {};
    isc_database_info(status, db, sizeof items, items, sizeof buf, buf);
    // Stops on an info error, at the buffer's end, or at any tag other than isc_info_limbo, such
    // as isc_info_end.
    for (int at = 0; !failed(status) && at + 3 <= int(sizeof buf) && buf[at] == isc_info_limbo;) {
        const auto len = static_cast<short>(isc_vax_integer(buf + at + 1, 2));
        if (isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buf + at + 3), len) == id)
            return true;
        at += 3 + len;
    }
    return false;
}

void step() {
    if (void (*fn)() = onStep.load())
        fn();
}

} // namespace

void fillDisk(const QByteArrayList& fileNames) {
    testsupport::setFullDisk(fileNames);
}

void makeRoom() {
    testsupport::setFullDisk(QByteArrayList());
}

bool diskFull() {
    return testsupport::fullDisk();
}

// The same function is run before page writes and around sends, so one countdown covers both kinds
// of step.
void setOnStep(void (*fn)()) {
    onStep = fn;
    testsupport::setBeforePageWrite(fn);
}

void hookNextTwoPhase(TwoPhase next) {
    hooks = std::move(next);
    stage = Stage::Armed;
}

void beforeReconnectInLimbo(int nth, std::function<void()> fn) {
    reconnectHook = std::move(fn);
    reconnectsLeft = nth;
}

} // namespace enginefaults

using enginefaults::Stage;

// The client's requests to a server pass through here (the page writes through the full disk's).
extern "C" ssize_t send(int fd, const void* buf, size_t n, int flags) {
    using Send = ssize_t (*)(int, const void*, size_t, int);
    // Resolved once, on the first send, to the definition that follows this executable's in lookup
    // order.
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
    // Its return value is not kept: the outcome is read from status, both for the stage and for
    // what is returned.
    real(status, tr); // prepares the files in order
    // A failed prepare goes back to Idle, so the commit that follows is not hooked.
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
    // Set to Idle before the hooks run, so a commit that a hook makes itself passes straight
    // through.
    stage = Stage::Idle;
    if (hooks.beforeCommit)
        hooks.beforeCommit();
    real(status, tr); // commits the files in order
    if (hooks.afterCommit)
        hooks.afterCommit(status);
    return status[1];
}

// A settlement takes up each part it settles.
extern "C" ISC_STATUS ISC_EXPORT isc_reconnect_transaction(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr,
                                                           short length, const ISC_SCHAR* id) {
    using Reconnect = ISC_STATUS (*)(ISC_STATUS*, isc_db_handle*, isc_tr_handle*, short, const ISC_SCHAR*);
    static const auto real = reinterpret_cast<Reconnect>(dlsym(RTLD_NEXT, "isc_reconnect_transaction"));
    using namespace enginefaults;
    // The decrement comes last, so only reconnects of transactions still listed in limbo count
    // toward nth.
    if (reconnectHook &&
        listedInLimbo(db, isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(id), length)) &&
        --reconnectsLeft == 0) {
        // Once: what it runs may take up transactions too.
        const std::function<void()> fn = std::exchange(reconnectHook, nullptr);
        // Cleared before the call, so reconnects that fn makes cannot run it again.
        fn();
    }
    return real(status, db, tr, length, id);
}
