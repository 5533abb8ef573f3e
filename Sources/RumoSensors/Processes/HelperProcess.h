#pragma once
// rumo-helper as a child process: started with posix_spawn on two pipes, asked with one line feed, read
// line by line against a deadline. Nothing here can hang the caller, kill it with SIGPIPE or leave a
// zombie behind.

#include <chrono>
#include <memory>
#include <string>
#include <sys/types.h>

namespace rumo {

class HelperProcess {
public:
    using Deadline = std::chrono::steady_clock::time_point;
    enum class Read { line, ended, timedOut };

    // Starts `path` with no arguments and an empty environment, standard input and output on pipes and
    // standard error on the null device. Nothing when it cannot be started.
    static std::unique_ptr<HelperProcess> launch(const std::string& path);

    // Closes both pipes, kills the helper if it still runs and reaps it.
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    pid_t pid() const { return pid_; }
    // False once it has exited (it is reaped then).
    bool running();
    // Drops whatever the helper wrote that was not read (an answer it gave twice, the rest of a batch a
    // read gave up on), so that the next line read answers the next request.
    void discardUnread();
    // Writes one line feed; false when the helper is gone or its input is full.
    bool request();
    // The next line without its line feed. `ended` when the output ends or a line grows past any the
    // protocol has; `timedOut` when nothing completes a line by the deadline.
    Read readLine(std::string& line, Deadline deadline);

private:
    HelperProcess(pid_t pid, int input, int output);
    void reap(bool block);

    pid_t pid_;
    bool reaped_ = false;
    int input_;  // the helper's standard input
    int output_; // its standard output
    std::string buffer_;
    std::size_t start_ = 0; // where the unread part of buffer_ begins
};

} // namespace rumo
