/*
 * Turns SIGTERM and SIGINT into an ordinary call on the Qt event loop. The handler gets no context
 * pointer, so it shares a socket pair with the object through file-level variables, which serve
 * one QuitSignals at a time.
 */
#include "RumoApp/App/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rumo::app {
namespace {

// The write end for the handler; -1 while no QuitSignals exists.
volatile std::sig_atomic_t writeEnd = -1;
int readEnd = -1;

constexpr std::array handled{SIGTERM, SIGINT};

extern "C" void onQuitSignal(int) {
    // write() is async-signal-safe but may change errno, which the interrupted code could be about
    // to read.
    const int saved = errno;
    const char byte = 1;
    if (writeEnd >= 0) {
        [[maybe_unused]] ssize_t ignored = ::write(writeEnd, &byte, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit)
    : quit_(std::move(quit)) {
    int pair[2];
    // Non-blocking matters at both ends: a full buffer cannot stall the handler, and the draining
    // read stops once empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        return;
    }
    readEnd = pair[0];
    writeEnd = pair[1];
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : handled) {
        ::sigaction(signal, &action, nullptr);
    }
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Signals that arrive before this drain are merged into one quit_() call.
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        quit_();
    });
}

QuitSignals::~QuitSignals() {
    if (!notifier_) {
        return;
    }
    // The default actions return before the descriptors close, so no later signal writes to a
    // closed one.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : handled) {
        ::sigaction(signal, &action, nullptr);
    }
    notifier_.reset();
    const int end = writeEnd;
    writeEnd = -1;
    ::close(end);
    ::close(readEnd);
    readEnd = -1;
}

} // namespace rumo::app
