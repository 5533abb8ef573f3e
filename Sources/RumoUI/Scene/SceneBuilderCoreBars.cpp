// The core bars and the single GPU bar, with one hover region per bar. The bars always follow the machine's
// shape, so a layout never depends on whether a sample of that shape has arrived.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoUI/Scene/CoreBarsGeometry.h"

#include <algorithm>

namespace rumo::ui {

// Both outcomes give one entry per slot, so the caller can pair entry i with frame i. A sample
// whose shape differs from the machine's is passed over, because the widths were reserved from the
// machine's slots.
std::vector<CoreSample> SceneBuilder::cores() const {
    const CPUSample* cpu = cpuSample();
    if (cpu != nullptr && MachineShape(*cpu) == machine) {
        std::vector<CoreSample> joined;
        joined.reserve(cpu->cores.size());
        // Joining group by group keeps each group's cores adjacent in the result.
        for (auto& group : cpu->groups()) {
            joined.insert(joined.end(), group.begin(), group.end());
        }
        return joined;
    }
    // The reading's own reason is read only when it holds no value; a sample of another shape does
    // hold one and falls back to the general text.
    const std::string reason =
        snapshot && !snapshot->cpu.hasValue() ? *snapshot->cpu.reason() : noReadingYet();
    std::vector<CoreSample> placeholders;
    int k = 0;
    for (int g : machine.slotGroups()) {
        placeholders.push_back(
            CoreSample{k, g, CoreTier::unknown, k + 1, 0, Reading<double>::unavailable(reason)});
        ++k;
    }
    return placeholders;
}

Scene SceneBuilder::bars(const Rect& in, bool mini, std::optional<double> hoverHeight) const {
    // cpuModule and cornerBarsWidth repeat the 4s and 6s, and miniBarsWidth the 1.5s and 2s;
    // change them together, or numbers and reserved widths no longer fit the bars.
    const double gap = mini ? s(1.5) : s(4);
    const double groupGap = mini ? s(2) : s(6);
    std::vector<CoreSample> shown = cores();
    std::vector<int> groups;
    groups.reserve(shown.size());
    for (const CoreSample& core : shown) {
        groups.push_back(core.group);
    }
    // With a reading the chip builds each core's own text; the region then carries none.
    const std::string hover = reasonOf(&Snapshot::cpu);
    Scene scene;
    const auto frames = CoreBarsGeometry::frames(groups, in.width, gap, groupGap);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Each region reaches half a gap past its bar on both sides, so bars 4s apart leave no
        // dead strip: a 5s bar at 9s answers from 7s to 16s, where the next begins.
        scene.hovers.push_back(HoverRegion{{in.minX() + frames[i].x - gap / 2, in.minY(),
                                            frames[i].width + gap, hoverHeight.value_or(in.height)},
                                           hover,
                                           static_cast<int>(i)});
    }
    scene.bars = BarsItem{in, std::move(shown), !mini, gap, groupGap};
    return scene;
}

Scene SceneBuilder::gpuBar(const Rect& in, bool frequency, std::optional<double> hoverHeight) const {
    const GPUSample* gpu = gpuSample();
    // The GPU is drawn as a single core in a group of its own, with zero usage when there is no
    // sample.
    CoreSample core{0,
                    0,
                    CoreTier::unknown,
                    1,
                    gpu ? gpu->usage : 0,
                    gpu ? gpu->frequencyMHz : Reading<double>::unavailable(noReadingYet()),
                    gpu ? gpu->maxFrequencyMHz : std::nullopt};
    Scene scene;
    scene.gpuBar = BarsItem{in, {std::move(core)}, frequency, s(4), s(6), Paint::gpu};
    scene.hovers.push_back(HoverRegion{{in.x, in.y, in.width, hoverHeight.value_or(in.height)}, gpuHover()});
    return scene;
}

double SceneBuilder::miniBarsWidth() const {
    const std::vector<int> groups = machine.slotGroups();
    const double n = static_cast<double>(groups.size());
    // Eight slots take 24s of bars and 10.5s of gaps, plus the group split; the max keeps an empty
    // machine from giving a negative gap.
    return CoreBarsGeometry::splitWidth(groups, s(1.5), s(2)) + s(3) * n + s(1.5) * std::max(n - 1, 0.0);
}

} // namespace rumo::ui
