/*
 * Turns a category and a message into one escaped record and hands it to the installed sink or,
 * when there is none, to syslog. Both strings are escaped before the process-wide lock is taken.
 * The lock then covers the choice of sink as well as the delivery, so records go out one at a time
 * and replacing the sink waits for a write in progress.
 */
#include "Platform/Log/Log.h"

#include "Platform/Text/DrawnNames.h"

#include <mutex>
#include <syslog.h>

namespace rumo::sys {

namespace {

std::mutex sinkLock;
std::shared_ptr<LogSink>& installedSink() {
    static std::shared_ptr<LogSink> sink;
    return sink;
}

int priority(LogLevel level) {
    switch (level) {
    case LogLevel::debug:
        return LOG_DEBUG;
    case LogLevel::info:
        return LOG_INFO;
    case LogLevel::notice:
        return LOG_NOTICE;
    case LogLevel::error:
        return LOG_ERR;
    case LogLevel::fault:
        return LOG_CRIT;
    }
    return LOG_NOTICE;
}

void toSyslog(const LogRecord& record) {
    static std::once_flag opened;
    // openlog keeps the pointer it is given, so the identifier has to outlive later syslog calls;
    // it views a string literal, which does and which is zero-terminated.
    std::call_once(opened, [] { ::openlog(Log::identifier.data(), LOG_PID, LOG_USER); });
    ::syslog(priority(record.level), "%s: %s", record.category.c_str(), record.message.c_str());
}

} // namespace

void Log::write(LogLevel level, std::string_view message) const {
    LogRecord record{level, singleLine(category_), singleLine(message)};
    std::lock_guard guard(sinkLock);
    if (auto& sink = installedSink()) {
        // Runs with sinkLock held, and the mutex is not recursive: a sink must not log through Log
        // or call setSink from here.
        sink->write(record);
    } else {
        toSyslog(record);
    }
}

void Log::setSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard guard(sinkLock);
    installedSink() = std::move(sink);
}

std::string singleLine(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::string_view rest = text.substr(i);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else if (rest.starts_with("\u0085")) {
            out += "\\u0085";
            i += 1;
        } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029") || bidiControlLength(rest) > 0) {
            // A separator starts a line in a viewer, a bidirectional control reorders the rest of it.
            // Each is E2 and two continuation bytes, so it lies in U+2000-U+2FFF.
            const unsigned point = 0x2000 | ((static_cast<unsigned char>(rest[1]) & 0x3F) << 6) |
                                   (static_cast<unsigned char>(rest[2]) & 0x3F);
            // U+2028 is E2 80 A8: 0x2000 | 0 << 6 | 0x28 gives 0x2028, written as four hex digits
            // from the highest down.
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += hex[(point >> shift) & 0xF];
            }
            // Passes the two continuation bytes; the loop's own step passes the lead byte.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace rumo::sys
