/*
 * Formats a report piece by piece into a fixed buffer. append moves position_ forward only when a
 * whole piece fits; after the first failure it does nothing more. finish comes after the last
 * append, because it places the mark and the final length.
 */
#include "Platform/ReportWriter/ReportWriter.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace rumo::sys {

namespace {
constexpr char truncatedMark[] = "(output truncated)\n";
constexpr std::int32_t reserved = sizeof truncatedMark; // the mark and its zero byte: 20
} // namespace

ReportWriter::ReportWriter(char* out, std::int32_t len)
    : out_(len >= 1 ? out : nullptr)
    , limit_(out && len > reserved ? len - reserved : 0) {
    if (out_) {
        out_[0] = '\0';
    }
}

void ReportWriter::append(const char* format, ...) {
    if (overflowed_ || limit_ == 0) {
        return;
    }
    const std::size_t space = static_cast<std::size_t>(limit_ - position_);
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out_ + position_, space, format, args);
    va_end(args);
    // vsnprintf returns the length it needed without the zero byte, so n equal to space is already
    // too long. With len 100 limit_ is 80; at position 70 a piece of 9 bytes fits and one of 10
    // does not.
    if (n < 0 || static_cast<std::size_t>(n) >= space) {
        overflowed_ = true;
        out_[position_] = '\0';
        return;
    }
    position_ += n;
}

std::int32_t ReportWriter::finish() {
    if (!out_) {
        return 0;
    }
    if (overflowed_) {
        // Without any newline this reaches 0 and the report is the mark alone.
        std::int32_t end = position_;
        while (end > 0 && out_[end - 1] != '\n') {
            --end;
        }
        std::memcpy(out_ + end, truncatedMark, sizeof truncatedMark);
        position_ = end + reserved - 1;
    }
    out_[position_] = '\0';
    return position_;
}

} // namespace rumo::sys
