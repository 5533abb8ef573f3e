/*
 * Answers each newline on the input with one batch on the output, in a single thread, until the
 * input ends. Other bytes are ignored, so it does not matter how requests are split across reads.
 * The result is 0 at the end of input and 1 when reading, batching or writing fails.
 */
#include "rumo-helper/Serve.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace rumo::helper {

namespace {

// A descriptor left non-blocking by whoever started us waits here instead of failing.
bool waitFor(int fd, short events) {
    pollfd entry{fd, events, 0};
    int n;
    do {
        n = ::poll(&entry, 1, -1);
    } while (n < 0 && errno == EINTR);
    // Also true after a hang-up or an error on the descriptor; the repeated read or write then
    // reports it.
    return n > 0;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // A write may take only part of the data, so the next one starts at `done`.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int serve(int input, int output, Batcher& batcher, std::uint64_t (*now)()) {
    char chunk[4096];
    std::string out;
    out.reserve(32 * 1024); // a full batch, so that batches never allocate
    for (;;) {
        ssize_t n = ::read(input, chunk, sizeof chunk);
        if (n == 0) {
            return 0;
        }
        if (n < 0) {
            if (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(input, POLLIN))) {
                continue;
            }
            return 1;
        }
        // Three newlines in one read give three batches, each with its own clock reading.
        auto requests = std::count(chunk, chunk + n, '\n');
        for (; requests > 0; --requests) {
            out.clear();
            if (!batcher.batch(now(), out) || !writeAll(output, out)) {
                return 1;
            }
        }
    }
}

} // namespace rumo::helper
