#include "RumoCore/Metrics/Metrics.h"

#include <algorithm>

namespace rumo::Metrics {

namespace {
// A bigger jump means the counters were reset or belong to another processor, not that time passed.
constexpr std::uint32_t maxTickDelta = 1'000'000'000;
} // namespace

std::optional<double> usage(std::span<const std::uint32_t> previous, std::span<const std::uint32_t> current) {
    if (previous.size() != 4 || current.size() != 4) {
        return std::nullopt;
    }
    std::uint32_t delta[4];
    for (std::size_t slot = 0; slot < 4; ++slot) {
        delta[slot] = current[slot] - previous[slot]; // wraps, so a counter past 2^32 keeps its small delta
        if (delta[slot] > maxTickDelta) {
            return std::nullopt;
        }
    }
    const double total = static_cast<double>(delta[0]) + delta[1] + delta[2] + delta[3];
    if (!(total > 0)) {
        return std::nullopt;
    }
    return std::clamp((total - delta[2]) / total, 0.0, 1.0);
}

std::optional<double> rate(std::uint64_t previous, std::uint64_t current, double seconds) {
    if (!(seconds > 0) || current < previous) {
        return std::nullopt;
    }
    return static_cast<double>(current - previous) / seconds;
}

std::optional<double> cpuPercent(std::uint64_t previousNanoseconds, std::uint64_t currentNanoseconds,
                                 double seconds) {
    if (!(seconds > 0) || currentNanoseconds < previousNanoseconds) {
        return std::nullopt;
    }
    return static_cast<double>(currentNanoseconds - previousNanoseconds) / (seconds * 1e9) * 100;
}

} // namespace rumo::Metrics
