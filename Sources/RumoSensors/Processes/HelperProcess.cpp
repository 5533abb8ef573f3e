#include "RumoSensors/Processes/HelperProcess.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rumo {

namespace {

constexpr std::size_t lineCap = 64 * 1024; // rows are short; a longer line means the helper went wrong

void closeQuietly(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

// A pipe whose ends lie above the standard descriptors, so that the child's dup2 never maps one onto
// itself (which would leave close-on-exec set).
bool makePipe(int (&ends)[2]) {
    int raw[2];
    if (::pipe2(raw, O_CLOEXEC) != 0) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (raw[i] <= 2) {
            int moved = ::fcntl(raw[i], F_DUPFD_CLOEXEC, 3);
            ::close(raw[i]);
            raw[i] = moved;
        }
    }
    if (raw[0] < 0 || raw[1] < 0) {
        closeQuietly(raw[0]);
        closeQuietly(raw[1]);
        return false;
    }
    ends[0] = raw[0];
    ends[1] = raw[1];
    return true;
}

void setNonBlocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
}

// write(2) that turns a dead reader into EPIPE for this call only: SIGPIPE is blocked on this thread and
// a signal it raised is taken back, so the app's own disposition stays as it is.
ssize_t writeWithoutSigpipe(int fd, const void* data, std::size_t size) {
    sigset_t pipeOnly, old, pending;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigemptyset(&pending);
    ::sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    if (n < 0 && error == EPIPE && !alreadyPending) {
        timespec zero{};
        while (::sigtimedwait(&pipeOnly, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return n;
}

} // namespace

std::unique_ptr<HelperProcess> HelperProcess::launch(const std::string& path) {
    int input[2];
    int output[2];
    if (!makePipe(input)) {
        return nullptr;
    }
    if (!makePipe(output)) {
        closeQuietly(input[0]);
        closeQuietly(input[1]);
        return nullptr;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    // The sampler thread's blocked or ignored signals are no business of the helper's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(input[0]);
    ::close(output[1]);
    if (error != 0) {
        ::close(input[1]);
        ::close(output[0]);
        return nullptr;
    }
    // Neither end may block the sampler: a full input fails the request, the output is polled.
    setNonBlocking(input[1]);
    setNonBlocking(output[0]);
    return std::unique_ptr<HelperProcess>(new HelperProcess(pid, input[1], output[0]));
}

HelperProcess::HelperProcess(pid_t pid, int input, int output)
    : pid_(pid)
    , input_(input)
    , output_(output) {}

HelperProcess::~HelperProcess() {
    closeQuietly(output_);
    closeQuietly(input_);
    reap(false);
    if (reaped_) {
        return;
    }
    if (::kill(pid_, SIGKILL) == 0) {
        reap(true);
    } else if (errno == ESRCH) {
        reaped_ = true;
    } else {
        // A helper we may not signal still sees its input close and ends by itself; wait a moment for
        // that rather than block on it.
        for (int i = 0; i < 100 && !reaped_; ++i) {
            timespec pause{0, 10'000'000};
            ::nanosleep(&pause, nullptr);
            reap(false);
        }
    }
}

void HelperProcess::reap(bool block) {
    if (reaped_) {
        return;
    }
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    // ECHILD: reaped by someone else, or SIGCHLD is ignored; either way no zombie is left.
    if (result == pid_ || (result < 0 && errno == ECHILD)) {
        reaped_ = true;
    }
}

bool HelperProcess::running() {
    reap(false);
    return !reaped_;
}

void HelperProcess::discardUnread() {
    buffer_.clear();
    start_ = 0;
    // The output is non-blocking: this stops at the first empty read. A helper that writes without end
    // is left to the batch read, whose line cap ends it.
    char chunk[16384];
    for (std::size_t dropped = 0; dropped < 16 * lineCap;) {
        ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        dropped += static_cast<std::size_t>(n);
    }
}

bool HelperProcess::request() {
    const char lineFeed = '\n';
    return writeWithoutSigpipe(input_, &lineFeed, 1) == 1;
}

HelperProcess::Read HelperProcess::readLine(std::string& line, Deadline deadline) {
    for (;;) {
        auto end = buffer_.find('\n', start_);
        if (end != std::string::npos) {
            line.assign(buffer_, start_, end - start_);
            start_ = end + 1;
            return Read::line;
        }
        if (buffer_.size() - start_ > lineCap) {
            return Read::ended;
        }
        buffer_.erase(0, start_);
        start_ = 0;

        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return Read::timedOut;
        }
        pollfd entry{output_, POLLIN, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        if (ready < 0 && errno != EINTR) {
            return Read::ended;
        }
        if (ready <= 0) {
            continue; // interrupted or timed out: the deadline check above decides
        }
        char chunk[16384];
        ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n == 0) {
            return Read::ended;
        }
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                continue;
            }
            return Read::ended;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

} // namespace rumo
