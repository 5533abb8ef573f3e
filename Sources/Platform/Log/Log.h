#pragma once
// The system log: syslog(3) under the identifier "dev.rumo" (journald keeps it where it runs), one line per
// message with its category in front. Text from files, decoders or the bus is made single-line first, so it
// cannot start a log line of its own. Tests put a sink in syslog's place.

#include <memory>
#include <string>
#include <string_view>

namespace rumo::sys {

enum class LogLevel { debug, info, notice, error, fault };

struct LogRecord {
    LogLevel level = LogLevel::notice;
    std::string category;
    std::string message; // single-line already

    bool operator==(const LogRecord&) const = default;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogRecord& record) = 0;
};

// A log handle of one category ("config", "lifecycle", "update"). Any thread.
class Log {
public:
    static constexpr std::string_view identifier = "dev.rumo";

    explicit Log(std::string category)
        : category_(std::move(category)) {}

    void debug(std::string_view message) const { write(LogLevel::debug, message); }
    void info(std::string_view message) const { write(LogLevel::info, message); }
    void notice(std::string_view message) const { write(LogLevel::notice, message); }
    void error(std::string_view message) const { write(LogLevel::error, message); }
    void fault(std::string_view message) const { write(LogLevel::fault, message); }
    void write(LogLevel level, std::string_view message) const;

    const std::string& category() const { return category_; }

    // Sends every message to `sink` instead of syslog; none puts syslog back.
    static void setSink(std::shared_ptr<LogSink> sink);

private:
    std::string category_;
};

// The text with line breaks (CR, LF, NEL, U+2028, U+2029), tabs, the other control characters and the
// bidirectional controls (U+202A-U+202E, U+2066-U+2069) written as backslash escapes.
std::string singleLine(std::string_view text);

} // namespace rumo::sys
