/*
 * Settles on one energy source when built and turns its successive readings into a running total.
 * The search accepts a file only if it can be read at that moment, and the choice is not revisited
 * later. Each reading is compared with the one before, so the first from a hwmon source gives 0.
 */
#include "Platform/Drm/GpuEnergy.h"

#include "Platform/Hwmon/Hwmon.h"

namespace rumo::sys {

GpuEnergy::GpuEnergy(Root root, const Clock& clock, Source source, std::string file,
                     std::optional<RaplCounter> rapl)
    : root_(std::move(root))
    , clock_(&clock)
    , source_(source)
    , file_(std::move(file))
    , rapl_(std::move(rapl)) {}

std::optional<GpuEnergy> GpuEnergy::find(const Root& root, const Clock& clock, const DrmCard& card) {
    auto chips = card.hwmonPaths();
    for (const auto& chip : chips) {
        if (readNumber(root, chip + "/energy1_input")) {
            return GpuEnergy(root, clock, Source::counter, chip + "/energy1_input", std::nullopt);
        }
    }
    // A separate pass, so an energy counter on a later chip still wins over a power file on an
    // earlier one.
    for (const auto& chip : chips) {
        for (const char* file : {"/power1_average", "/power1_input"}) {
            if (readNumber(root, chip + file)) {
                return GpuEnergy(root, clock, Source::power, chip + file, std::nullopt);
            }
        }
    }
    if (card.driver() == DrmDriver::i915 || card.driver() == DrmDriver::xe) {
        if (auto uncore = RaplCounter::find(root, "uncore")) {
            return GpuEnergy(root, clock, Source::uncore, uncore->path(), std::move(uncore));
        }
    }
    return std::nullopt;
}

std::optional<double> GpuEnergy::microjoules() {
    switch (source_) {
    case Source::counter: {
        auto value = readNumber(root_, file_);
        if (!value) {
            return std::nullopt;
        }
        // A counter that went back (a driver reload) restarts from its new value.
        if (lastRaw_ && *value >= *lastRaw_) {
            // Readings of 500, 800, 100 and 150 give totals of 0, 300, 300 and 350.
            integrated_ += *value - *lastRaw_;
        }
        lastRaw_ = value;
        return integrated_;
    }
    case Source::power: {
        std::uint64_t now = clock_->now();
        auto microwatts = readNumber(root_, file_);
        if (!microwatts || *microwatts < 0) {
            return std::nullopt;
        }
        if (started_ && now > lastTime_) {
            // Microwatts times seconds are microjoules: 15,000,000 µW over 2,000,000,000 ns adds
            // 30,000,000. The new reading stands for the whole interval, including failed calls in
            // between, which leave lastTime_ alone.
            integrated_ += *microwatts * static_cast<double>(now - lastTime_) / 1e9;
        }
        started_ = true;
        lastTime_ = now;
        return integrated_;
    }
    case Source::uncore:
        return rapl_->microjoules();
    }
    return std::nullopt;
}

} // namespace rumo::sys
