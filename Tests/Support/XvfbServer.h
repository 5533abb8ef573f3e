#pragma once
// An Xvfb of the test program's own on the first free display. The server itself picks the display and
// says which once it accepts connections (-displayfd), so suites that CTest runs side by side never race
// for a number. It dies with the test program, even one that aborts.

#include <string>
#include <sys/types.h>

namespace rumo::test {

class XvfbServer {
public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH for screen 0.
    explicit XvfbServer(const std::string& screen = "1280x800x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return !display_.empty(); }
    // ":N", for DISPLAY; empty when the server did not come up.
    const std::string& display() const { return display_; }
    // Why it did not come up, with the server's own words when it said any.
    const std::string& error() const { return error_; }

private:
    void stop();

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string logPath_;
};

} // namespace rumo::test
