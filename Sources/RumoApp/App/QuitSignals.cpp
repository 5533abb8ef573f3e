/*
 * Carries SIGTERM and SIGINT out of the signal handler over two channels: a socket pair that wakes
 * the event loop, which calls quit, and a pipe that wakes a watchdog thread. The destructor tells
 * the watchdog that the orderly end got through; otherwise the thread ends the process after the
 * grace period. The descriptors the handler uses are file-wide, so only one QuitSignals may exist
 * at a time.
 */
#include "RumoApp/App/QuitSignals.h"

#include "Platform/Log/Log.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace rumo::app {
namespace {

// The write ends for the handler; -1 while no QuitSignals exists.
volatile std::sig_atomic_t writeEnd = -1;
volatile std::sig_atomic_t watchdogEnd = -1;
int readEnd = -1;

constexpr std::array handled{SIGTERM, SIGINT};
constexpr char signalled = 1;
constexpr char stop = 0;

extern "C" void onQuitSignal(int) {
    // The signal may land between a failed call and the interrupted code's look at errno, which
    // write could overwrite.
    const int saved = errno;
    if (writeEnd >= 0) {
        [[maybe_unused]] ssize_t ignored = ::write(writeEnd, &signalled, 1);
    }
    if (watchdogEnd >= 0) {
        [[maybe_unused]] ssize_t ignored = ::write(watchdogEnd, &signalled, 1);
    }
    errno = saved;
}

void setHandlers(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : handled) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> quit, std::chrono::milliseconds grace)
    : quit_(std::move(quit)) {
    int pair[2];
    // On failure notifier_ stays null, so installed() is false and the signals keep their previous
    // handling. Non-blocking ends let the read loop below stop once the socket is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        return;
    }
    // The watchdog blocks on its end; the handler's end never blocks.
    int watchdogPipe[2];
    if (::pipe2(watchdogPipe, O_CLOEXEC) != 0) {
        ::close(pair[0]);
        ::close(pair[1]);
        return;
    }
    ::fcntl(watchdogPipe[1], F_SETFL, O_NONBLOCK);
    readEnd = pair[0];
    writeEnd = pair[1];
    watchdogEnd = watchdogPipe[1];
    watchdogRead_ = watchdogPipe[0];
    watchdog_ = std::thread([this, grace] { watch(watchdogRead_, grace); });
    // Set only once both channels and the watchdog are ready. A signal before the notifier exists
    // is not lost: its byte waits in the socket.
    setHandlers(onQuitSignal);
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Empties the socket, so signals already waiting together lead to one quit_ call.
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        quit_();
    });
}

void QuitSignals::watch(int end, std::chrono::milliseconds grace) {
    char byte = stop;
    ssize_t n;
    do {
        n = ::read(end, &byte, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1 || byte != signalled) {
        return;
    }
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so an ending_ set earlier returns at once and no
    // notification can be missed.
    if (!ended_.wait_for(lock, grace, [this] { return ending_; })) {
        sys::Log("lifecycle")
            .notice("quit signal: the main thread did not end the app within " +
                    std::to_string(grace.count()) + " ms; ending at once");
        // Exit status 0, as the orderly end gives; no destructors, which the held-up thread may be in.
        ::_exit(0);
    }
}

QuitSignals::~QuitSignals() {
    // The constructor gave up early: no handler, thread or descriptor to undo.
    if (!notifier_) {
        return;
    }
    setHandlers(SIG_DFL);
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    ended_.notify_all();
    const int watchdog = watchdogEnd;
    watchdogEnd = -1;
    // Wakes a watchdog still blocked in read, which join would otherwise wait on forever. If a
    // signal came first, the thread reads that byte instead and finds ending_ already true.
    [[maybe_unused]] ssize_t ignored = ::write(watchdog, &stop, 1);
    watchdog_.join();
    // Only now: a write to a pipe nobody reads would raise SIGPIPE, in the handler too.
    ::close(watchdogRead_);
    ::close(watchdog);
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    const int end = writeEnd;
    writeEnd = -1;
    ::close(end);
    ::close(readEnd);
    readEnd = -1;
}

} // namespace rumo::app
