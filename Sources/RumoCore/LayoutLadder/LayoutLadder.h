#pragma once
// Every candidate layout of the panel in a fixed order of preference, and the pick for an available size:
// the richest layout that covers nearly as much of it as the best one does. The caller measures.

#include "RumoCore/LayoutLadder/LayoutRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace rumo {

struct Config;

struct LayoutLadder {
    static constexpr double maximumScale = 1.3;
    static constexpr double minimumStripScale = 0.76;
    static constexpr double minimumMicroScale = 0.45; // also the scale of the fallback
    static constexpr std::array<int, 7> processRowCounts{24, 16, 12, 9, 7, 5, 3};

    // Strip and micro may shrink; every other tier needs at least its natural size.
    static double minimumScale(Tier tier);

    // The row counts on offer, largest first: those up to maxProcesses, at least [3]; none when the
    // process module is not shown.
    static std::vector<int> processCounts(std::int64_t maxProcesses, bool showsProcesses);
    static std::vector<LayoutCandidate> candidates(std::int64_t maxProcesses, bool showsProcesses);
    // From the settings: their row limit, and whether the modules include processes.
    static std::vector<LayoutCandidate> candidates(const Config& config);

    // measure: a candidate's natural size at scale 1; stretch: the most extra unscaled width and height
    // it can use (asked only of candidates that fit). Both are called during the call only. A size that
    // is not a number or is negative counts as 0.
    using Measure = std::function<Extent(const LayoutCandidate&)>;
    static LayoutChoice choose(Extent available, std::int64_t maxProcesses, bool showsProcesses,
                               const Measure& measure, const Measure& stretch);
    static LayoutChoice choose(Extent available, const Config& config, const Measure& measure,
                               const Measure& stretch);
};

} // namespace rumo
