#pragma once
// The bounded writer of the diagnostic reports. It owns the caller's buffer and keeps its last 20 bytes for
// "(output truncated)\n" and the final zero, so the report never runs past the buffer. The first text that
// does not fit stops all writing; the report is then cut back to its last whole line and marked.

#include <cstdint>

namespace rumo::sys {

class ReportWriter {
public:
    // A null buffer or a length below 1 writes nothing; 20 bytes or fewer give the empty text.
    ReportWriter(char* out, std::int32_t len);

    void append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Closes the report and returns its length in bytes (without the zero byte).
    std::int32_t finish();

    bool overflowed() const { return overflowed_; }

private:
    char* out_;
    std::int32_t limit_;
    std::int32_t position_ = 0;
    bool overflowed_ = false;
};

} // namespace rumo::sys
