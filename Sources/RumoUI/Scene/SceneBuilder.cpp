/*
 * Turns a layout candidate into a finished scene: build() limits the requested stretch, hands it
 * to the composer for the candidate's tier and rounds the resulting size up. stretchLimit() and
 * stack() are static and need no snapshot, so they depend only on the candidate and the module
 * list. The sample and font helpers read the builder's own snapshot and style.
 */
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Strings/Strings.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

namespace {

bool holds(const std::vector<ModuleID>& list, ModuleID module) {
    return std::find(list.begin(), list.end(), module) != list.end();
}

// Not a number and anything below 0 count as 0.
double nonNegative(double x) {
    return x > 0 ? x : 0;
}

} // namespace

SceneBuilder::SceneBuilder(std::optional<Snapshot> snapshot_, MachineShape machine_,
                           std::vector<ModuleID> modules_, PanelStyle style_)
    : snapshot(std::move(snapshot_))
    , machine(std::move(machine_))
    , modules(std::move(modules_))
    , style(style_) {}

Scene SceneBuilder::build(const LayoutCandidate& candidate, double extraWidth, double extraHeight) const {
    const Extent limit = stretchLimit(candidate, modules);
    // Limits are in unscaled points, so the clamp comes before the scaling: 200 extra width on a
    // corner at scale 1.25 is cut to 90 and becomes 112.5.
    const Size extra{std::min(nonNegative(extraWidth), limit.width) * style.scale,
                     std::min(nonNegative(extraHeight), limit.height) * style.scale};
    Scene scene;
    switch (candidate.tier) {
    case Tier::detailed:
    case Tier::full:
    case Tier::compact:
        scene = columns(candidate, extra);
        break;
    case Tier::corner:
        scene = corner(extra);
        break;
    case Tier::strip:
        if (candidate.strip == StripStyle::vertical) {
            // Only height is passed on, matching the zero width limit; the horizontal strips and
            // micro have no stretch at all and take none.
            scene = verticalStrip({0, extra.height});
        } else {
            scene = horizontalStrip(candidate.strip == StripStyle::rich);
        }
        break;
    case Tier::micro:
        scene = micro();
        break;
    }
    scene.size = {std::ceil(scene.size.width), std::ceil(scene.size.height)};
    return scene;
}

Scene SceneBuilder::build(const LayoutChoice& choice) const {
    return build(choice.candidate, choice.extraWidth, choice.extraHeight);
}

// Gives the most a candidate may grow, before scaling. Height is granted only where the cpu module
// is present, and among the column tiers only in a single column.
Extent SceneBuilder::stretchLimit(const LayoutCandidate& candidate, const std::vector<ModuleID>& modules) {
    const bool cpu = holds(modules, ModuleID::cpu);
    switch (candidate.tier) {
    case Tier::corner:
        return {90, cpu ? 50.0 : 0.0};
    case Tier::strip:
        return candidate.strip == StripStyle::vertical ? Extent{0, cpu ? 150.0 : 0.0} : Extent{0, 0};
    case Tier::micro:
        return {0, 0};
    case Tier::detailed:
    case Tier::full:
    case Tier::compact:
        break;
    }
    const std::vector<ModuleID> entries = stack(candidate, modules);
    const int count = static_cast<int>(entries.size());
    // Counts at most two entries: one gives 140, two or more give 210. This case comes before the
    // column count is looked at.
    if (candidate.memoryList && candidate.processCount > 0) {
        return {70.0 + 70.0 * std::min(count, 2), 0};
    }
    // Columns without an entry to fill them earn no width: 2 entries in 3 columns allow 140, not
    // 210.
    const int c = std::min(count, candidate.columns);
    if (c <= 1) {
        return {110, holds(entries, ModuleID::cpu) ? 150.0 : 0.0};
    }
    return {70.0 * c, 0};
}

// Lists the modules that take a place in the columns, in the user's order. Processes drop out when
// the candidate shows no rows.
std::vector<ModuleID> SceneBuilder::stack(const LayoutCandidate& candidate,
                                          const std::vector<ModuleID>& modules) {
    std::vector<ModuleID> entries;
    for (ModuleID module : modules) {
        if (isStacked(module) && !(module == ModuleID::processes && candidate.processCount < 1)) {
            entries.push_back(module);
        }
    }
    // Compact returns before the detail block is added, so its list holds only what the loop kept.
    if (candidate.tier == Tier::compact) {
        return entries;
    }
    if (holds(modules, ModuleID::gpu) || holds(modules, ModuleID::power)) {
        // The one gpu entry stands for the whole detail block, after the last module that is not processes.
        auto last = std::find_if(entries.rbegin(), entries.rend(),
                                 [](ModuleID module) { return module != ModuleID::processes; });
        // base() of a reverse iterator points just past the element found, so cpu, memory,
        // processes becomes cpu, memory, gpu, processes. Without a match base() would be the
        // beginning, hence the separate case that appends.
        entries.insert(last == entries.rend() ? entries.end() : last.base(), ModuleID::gpu);
    }
    return entries;
}

// Keeps the order and gives the first and last entries columns of their own: a, b, c, d into 3 is
// a | b, c | d. Anything above 3 still yields three lists.
std::vector<std::vector<ModuleID>> SceneBuilder::split(const std::vector<ModuleID>& entries, int into) {
    const auto n = static_cast<std::size_t>(std::max(into, 0));
    // Too few entries stay in one list. This also guarantees that front(), back() and the iterator
    // ranges below have elements to work on.
    if (into <= 1 || entries.size() < n) {
        return {entries};
    }
    if (into == 2) {
        return {{entries.front()}, {entries.begin() + 1, entries.end()}};
    }
    return {{entries.front()}, {entries.begin() + 1, entries.end() - 1}, {entries.back()}};
}

bool SceneBuilder::shows(ModuleID module) const {
    return holds(modules, module);
}

// Null without a snapshot, so callers must test the pointer; the other sample getters work the
// same way.
const CPUSample* SceneBuilder::cpuSample() const {
    return snapshot ? snapshot->cpu.valuePtr() : nullptr;
}

const GPUSample* SceneBuilder::gpuSample() const {
    return snapshot ? snapshot->gpu.valuePtr() : nullptr;
}

const MemorySample* SceneBuilder::memorySample() const {
    return snapshot ? snapshot->memory.valuePtr() : nullptr;
}

const NetworkSample* SceneBuilder::networkSample() const {
    return snapshot ? snapshot->network.valuePtr() : nullptr;
}

const PowerSample* SceneBuilder::powerSample() const {
    return snapshot ? snapshot->power.valuePtr() : nullptr;
}

// These fonts take the same style.scale as the stretch in build(), so text and added space grow
// together.
FontSpec SceneBuilder::headlineFont() const {
    return PanelFonts::headline(style.scale);
}

FontSpec SceneBuilder::figureFont() const {
    return PanelFonts::figure(style.scale);
}

FontSpec SceneBuilder::unitFont() const {
    return PanelFonts::unit(style.scale);
}

FontSpec SceneBuilder::labelNumberFont() const {
    return PanelFonts::labelNumber(style.scale);
}

std::string SceneBuilder::noReadingYet() {
    return Strings::pick("no reading yet", "尚无读数");
}

} // namespace rumo::ui
