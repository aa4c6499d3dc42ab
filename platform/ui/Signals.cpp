#include "platform/ui/Signals.h"

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::ui {

namespace {

int wakeFds[2] = {-1, -1}; // the handler writes to [0]; the event loop reads [1]

volatile std::sig_atomic_t received = 0;

void wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFds[0], &byte, 1);
}

void onSignal(int sig) {
    // Only async-signal-safe work here: the event loop does the rest. A second signal while the
    // close is still running ends the process the default way.
    if (received != 0) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    received = 1;
    wake();
}

void installHandlers() {
    for (const int sig : {SIGTERM, SIGINT}) {
        struct sigaction current {};
        ::sigaction(sig, nullptr, &current);
        if (current.sa_handler == onSignal)
            continue;
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(sig, &sa, nullptr);
    }
}

bool mainLoopLeft = false;

// Leaves every running event loop, and keeps doing so until the main loop has been left: a signal
// that comes before the main loop runs (during start-up, whose forms only process events or show a
// message box) ends the program as soon as it does.
void requestEnd() {
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    if (!mainLoopLeft)
        QTimer::singleShot(50, QCoreApplication::instance(), requestEnd);
}

} // namespace

void endOnTerminationSignals() {
    if (wakeFds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeFds) != 0)
        return; // without the pair the defaults stay: the signal ends the process
    // Owned by the application object: it lives exactly as long as the event loop it wakes.
    auto* notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char buf[16];
        while (::read(wakeFds[1], buf, sizeof buf) > 0) {
        }
        requestEnd();
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, notifier,
                     [] { mainLoopLeft = true; });
    installHandlers();
    platform::db::Database::setAfterAttach(installHandlers);
    // Should the library's handler get the signal first (while it attaches), the same close.
    platform::db::Database::onClientSignal(wake);
}

} // namespace platform::ui
