#include "RumoApp/App/StderrLog.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace rumo::app {

void StderrLogSink::write(const sys::LogRecord& record) {
    const std::string line =
        std::string(sys::Log::identifier) + ": " + record.category + ": " + record.message + "\n";
    // One write per line, so lines of concurrent writers do not interleave.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
}

bool logToStderrIfAsked() {
    const char* choice = std::getenv("RUMO_LOG");
    if (!choice || std::strcmp(choice, "stderr") != 0) {
        return false;
    }
    sys::Log::setSink(std::make_shared<StderrLogSink>());
    return true;
}

} // namespace rumo::app
