/*
 * Builds the ordered list of layouts to try, then fits each one to the space on hand and picks
 * one. The Config overloads only read the row limit and the module list and pass them on. Row
 * counts feed the candidate list; choose scores that list in order and then takes the first entry
 * that scores close to the best. Order is therefore part of the result: moving an entry changes
 * which layout wins a near tie. No state is kept between calls.
 */
#include "RumoCore/LayoutLadder/LayoutLadder.h"

#include "RumoCore/Config/Config.h"

#include <algorithm>
#include <cmath>

namespace rumo {

namespace {

bool showsProcesses(const Config& config) {
    return std::find(config.modules.begin(), config.modules.end(), ModuleID::processes) !=
           config.modules.end();
}

// Infinity passes through unchanged, so choose must still cope with results that are not numbers.
double size(double x) {
    return std::isnan(x) || x < 0 ? 0.0 : x;
}

} // namespace

double LayoutLadder::minimumScale(Tier tier) {
    switch (tier) {
    case Tier::strip:
        return minimumStripScale;
    case Tier::micro:
        return minimumMicroScale;
    default:
        return 1.0;
    }
}

std::vector<int> LayoutLadder::processCounts(std::int64_t maxProcesses, bool showsProcesses) {
    if (!showsProcesses) {
        return {};
    }
    // An empty list would tell candidates that the process module is hidden, so a limit of 2, 0 or
    // below still gives one count.
    if (maxProcesses < 3) {
        return {3};
    }
    std::vector<int> counts;
    for (int count : processRowCounts) {
        if (count <= maxProcesses) {
            counts.push_back(count);
        }
    }
    return counts;
}

std::vector<LayoutCandidate> LayoutLadder::candidates(std::int64_t maxProcesses, bool showsProcesses) {
    const std::vector<int> counts = processCounts(maxProcesses, showsProcesses);
    std::vector<LayoutCandidate> ladder;
    if (!counts.empty()) {
        // Three columns are offered with one row count only: 5 if the limit allows it, else the
        // smallest. A limit of 10 gives 9, 7, 5, 3 and so 5; a limit of 4 gives just 3.
        const bool hasFive = std::find(counts.begin(), counts.end(), 5) != counts.end();
        const int threeColumnCount = hasFive ? 5 : counts.back();
        for (Tier tier : {Tier::detailed, Tier::full}) {
            for (int count : counts) {
                // Placed ahead of the plain layouts with the same count, so it wins when both
                // cover about as much.
                if (count >= 7) {
                    ladder.push_back({tier, 2, count, std::nullopt, true});
                }
                ladder.push_back({tier, 1, count});
                ladder.push_back({tier, 2, count});
                if (count == threeColumnCount) {
                    ladder.push_back({tier, 3, count});
                }
            }
        }
        ladder.push_back({Tier::compact, 1, 3});
        ladder.push_back({Tier::compact, 2, 3});
        if (threeColumnCount == 3) {
            ladder.push_back({Tier::compact, 3, 3});
        }
    }
    // Layouts without process rows are added even when the module is shown. They come after those
    // with rows, as the next choice when rows do not fit.
    for (Tier tier : {Tier::detailed, Tier::full, Tier::compact}) {
        ladder.push_back({tier, 1, 0});
        ladder.push_back({tier, 2, 0});
    }
    ladder.push_back({Tier::corner, 1, 0});
    for (StripStyle style : {StripStyle::rich, StripStyle::plain, StripStyle::vertical}) {
        ladder.push_back({Tier::strip, 1, 0, style});
    }
    ladder.push_back({Tier::micro, 1, 0});
    return ladder;
}

std::vector<LayoutCandidate> LayoutLadder::candidates(const Config& config) {
    return candidates(config.maxProcesses, showsProcesses(config));
}

LayoutChoice LayoutLadder::choose(Extent available, std::int64_t maxProcesses, bool showsProcesses,
                                  const Measure& measure, const Measure& stretch) {
    const double w = size(available.width);
    const double h = size(available.height);
    // At least 1, so that an empty space does not divide by zero below.
    const double area = std::max(w * h, 1.0);

    struct Kept {
        LayoutChoice choice;
        double coverage;
    };
    std::vector<Kept> kept;
    double best = 0;
    for (const LayoutCandidate& candidate : candidates(maxProcesses, showsProcesses)) {
        const Extent natural = measure(candidate);
        // An empty natural size gets a fit of 0, which is below the minimum of every tier, so the
        // candidate is skipped.
        const double fit =
            natural.width > 0 && natural.height > 0 ? std::min(w / natural.width, h / natural.height) : 0.0;
        // Written so that a fit that is not a number is skipped too.
        if (!(fit >= minimumScale(candidate.tier))) {
            continue;
        }
        const double scale = std::min(fit, maximumScale);
        const Extent limit = stretch(candidate);
        // Room left over at the chosen scale, in unscaled points, up to what the layout can use.
        // With 1000 x 600 available and a natural 500 x 400, the fit of 1.5 is capped to 1.3,
        // leaving 269 points of width; a stretch limit of 100 x 0 makes that 100 and 0, and the
        // coverage 1.69 * 600 * 400 / 600000 = 0.676.
        const double extraWidth = std::min(std::max(w / scale - natural.width, 0.0), size(limit.width));
        const double extraHeight = std::min(std::max(h / scale - natural.height, 0.0), size(limit.height));
        double coverage =
            scale * scale * (natural.width + extraWidth) * (natural.height + extraHeight) / area;
        if (std::isnan(coverage)) {
            coverage = 0; // an endless size against endless room
        }
        kept.push_back({{candidate, scale, extraWidth, extraHeight}, coverage});
        best = std::max(best, coverage);
    }
    // With a best of 0.8 the first entry from 0.72 up wins, even if a later one covers more. The
    // entry that set the best meets the bound itself, so the fallback below is reached only when
    // nothing was kept.
    for (const Kept& k : kept) {
        if (k.coverage >= 0.9 * best) {
            return k.choice;
        }
    }
    return {{Tier::micro, 1, 0}, minimumMicroScale, 0, 0};
}

LayoutChoice LayoutLadder::choose(Extent available, const Config& config, const Measure& measure,
                                  const Measure& stretch) {
    return choose(available, config.maxProcesses, showsProcesses(config), measure, stretch);
}

} // namespace rumo
