/*
 * Starts an Xvfb child process, waits until it reports its display number through a pipe, and
 * keeps that number as ":N". The constructor does the whole start. When a step fails it leaves
 * display_ empty and puts the reason in error_. stop() ends and reaps the child and deletes its
 * log; both a failed wait and the destructor go through it.
 */
#include "Support/XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rumo::test {
namespace {

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

XvfbServer::XvfbServer(const std::string& screen) {
    char logTemplate[] = "/tmp/rumo-xvfb-XXXXXX";
    const int log = mkstemp(logTemplate);
    if (log >= 0) {
        logPath_ = logTemplate;
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return;
    }
    const std::string fd = std::to_string(ready[1]);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The server goes when the test program goes, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl ran, no death signal would ever come, so a changed
        // parent pid ends the child here.
        if (getppid() != parent) {
            _exit(127);
        }
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(log >= 0 ? log : quiet, STDOUT_FILENO);
        dup2(log >= 0 ? log : quiet, STDERR_FILENO);
        // Both pipe ends were made close-on-exec. Clearing the flag on the write end alone lets
        // Xvfb inherit the descriptor whose number it gets as an argument.
        fcntl(ready[1], F_SETFD, 0);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While this copy stayed open, read() could not report end of file if the server died.
    close(ready[1]);
    if (log >= 0) {
        close(log);
    }
    if (pid_ < 0) {
        close(ready[0]);
        error_ = "fork failed";
        return;
    }

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Takes one byte at a time until the line ends, so "1", "2", "\n" gives "12\n". Each poll gets
    // only the time left, which bounds the whole wait to about 20 seconds.
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd wait{ready[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, int(left.count())) <= 0) {
            break;
        }
        char c;
        const ssize_t n = read(ready[0], &c, 1);
        if (n <= 0) {
            break; // the server went away before it was ready
        }
        number.push_back(c);
    }
    close(ready[0]);
    // A lone newline or a number cut short counts as failure. The log must be read before stop()
    // deletes it.
    if (number.size() < 2 || number.back() != '\n') {
        error_ = "Xvfb did not come up (is it installed? scripts/setup installs it): " + fileText(logPath_);
        stop();
        return;
    }
    number.pop_back();
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int round = 0; round < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // After up to 100 waits of 50 ms, 0 means the child still runs. If the loop already reaped
        // it, waitpid returns -1 and no SIGKILL is sent.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        // Makes a second call harmless, as when the destructor follows a failed start.
        pid_ = -1;
    }
    if (!logPath_.empty()) {
        unlink(logPath_.c_str());
        logPath_.clear();
    }
    display_.clear();
}

} // namespace rumo::test
