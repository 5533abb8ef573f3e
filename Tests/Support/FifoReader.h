#pragma once
// Runs a read that meets a FIFO on another thread, so a read that blocks fails its test instead of
// hanging it: past the time limit a writer comes and goes on the FIFO until the read returns.

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <optional>
#include <unistd.h>

namespace rumo::testing {

// What `read` returned, or nothing when it blocked.
template <class F>
auto readWithoutBlocking(const std::filesystem::path& fifo, F read,
                         std::chrono::seconds limit = std::chrono::seconds(10))
    -> std::optional<decltype(read())> {
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(limit) == std::future_status::ready) {
        return result.get();
    }
    do {
        if (int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0) {
            ::close(writer);
        }
    } while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready);
    return std::nullopt;
}

} // namespace rumo::testing
