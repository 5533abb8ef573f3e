// The column layouts of the three large tiers: modules stacked in up to three columns, 15s margins left and
// right, 13s top and bottom, columns 22s apart, modules 15s apart (8s from network down to the detail block).
#include "RumoUI/Scene/SceneBuilder.h"

#include <algorithm>
#include <numeric>

namespace rumo::ui {

namespace {

struct Entry {
    ModuleID module;
    Scene scene;
};

using Column = std::vector<Entry>;

bool isProcessesAlone(const std::vector<ModuleID>& column) {
    return column.size() == 1 && column.front() == ModuleID::processes;
}

} // namespace

Scene SceneBuilder::columns(const LayoutCandidate& candidate, Size extra) const {
    const int p = candidate.processCount;
    const Tier tier = candidate.tier;
    const std::vector<ModuleID> entries = stack(candidate, modules);

    // The plan. The memory list gives the processes a column of their own; with fewer than two entries
    // it is the plain split, whose one column then takes the whole extra width (share 2 of 2).
    const int c = std::min(static_cast<int>(entries.size()), candidate.columns);
    const bool memoryList = candidate.memoryList && p > 0 && shows(ModuleID::processes);
    std::vector<std::vector<ModuleID>> plan;
    if (memoryList && entries.size() >= 2) {
        std::vector<ModuleID> others;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(others),
                     [](ModuleID module) { return module != ModuleID::processes; });
        plan = {others, {ModuleID::processes}};
    } else {
        plan = split(entries, c);
    }
    const std::size_t n = plan.size();
    const int listShare = memoryList ? 1 : 0;
    const bool roomy = n > 1 || memoryList;
    const double minimumBars = p <= 3 && tier != Tier::detailed ? s(44) : s(84);

    auto buildEntry = [&](ModuleID module, std::optional<double> width, std::optional<double> height,
                          bool alone) -> Scene {
        switch (module) {
        case ModuleID::cpu:
            return cpuModule(width, height, tier == Tier::detailed, minimumBars, tier == Tier::compact,
                             alone);
        case ModuleID::memory:
            return memoryModule(width, tier != Tier::compact);
        case ModuleID::network:
            return networkModule(width, tier != Tier::compact);
        case ModuleID::processes:
            return processModule(width, p, roomy, candidate.memoryList);
        case ModuleID::gpu:
        case ModuleID::power:
            return detailRows(width).value_or(Scene());
        }
        return Scene();
    };
    auto gapAfter = [&](ModuleID upper, ModuleID lower) {
        return upper == ModuleID::network && lower == ModuleID::gpu ? s(8) : s(15);
    };

    // First pass at natural width, then every entry again at its column's width.
    std::vector<double> widths(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        double natural = 0;
        for (ModuleID module : plan[j]) {
            natural = std::max(
                natural, buildEntry(module, std::nullopt, std::nullopt, plan[j].size() == 1).size.width);
        }
        const double share = listShare == 1 && isProcessesAlone(plan[j]) ? 2 : 1;
        widths[j] = natural + extra.width / static_cast<double>(n + listShare) * share;
    }

    std::vector<Column> built(n);
    std::vector<double> heights(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        const bool alone = plan[j].size() == 1;
        bool stretched = false;
        for (ModuleID module : plan[j]) {
            Scene scene = buildEntry(module, widths[j], std::nullopt, alone);
            if (module == ModuleID::cpu && !stretched && extra.height > 0 && !roomy) {
                // One column: the whole extra height goes to the CPU module.
                scene = buildEntry(module, widths[j], scene.size.height + extra.height, alone);
            }
            stretched = stretched || module == ModuleID::cpu;
            built[j].push_back({module, std::move(scene)});
        }
        for (std::size_t k = 0; k < built[j].size(); ++k) {
            heights[j] += built[j][k].scene.size.height;
            if (k + 1 < built[j].size()) {
                heights[j] += gapAfter(built[j][k].module, built[j][k + 1].module);
            }
        }
    }
    const double tallest = n == 0 ? 0 : *std::max_element(heights.begin(), heights.end());

    if (roomy) {
        // A CPU module alone in its column spans the tallest column; in a lower column it takes up the
        // difference.
        for (std::size_t j = 0; j < n; ++j) {
            auto cpu = std::find_if(built[j].begin(), built[j].end(),
                                    [](const Entry& entry) { return entry.module == ModuleID::cpu; });
            if (cpu != built[j].end() && (built[j].size() == 1 || heights[j] < tallest)) {
                const double height = tallest + cpu->scene.size.height - heights[j];
                cpu->scene = buildEntry(ModuleID::cpu, widths[j], height, built[j].size() == 1);
            }
        }
    }

    Scene scene;
    double x = s(15);
    for (std::size_t j = 0; j < n; ++j) {
        double y = s(13);
        for (std::size_t k = 0; k < built[j].size(); ++k) {
            Entry& entry = built[j][k];
            const bool last = k + 1 == built[j].size();
            const double height = entry.scene.size.height;
            if (n == 3 && j == 1 && built[j].size() >= 2 && last) {
                // The last module of the middle column sits on the tallest column's bottom line.
                y = std::max(y, s(13) + tallest - height);
            }
            scene.append(std::move(entry.scene), {x, y});
            y += height + (last ? 0 : gapAfter(entry.module, built[j][k + 1].module));
        }
        x += widths[j] + s(22);
    }
    const double columnWidths = std::accumulate(widths.begin(), widths.end(), 0.0);
    scene.size = {s(15) + columnWidths + s(22) * static_cast<double>(n - 1) + s(15), s(13) + tallest + s(13)};
    return scene;
}

} // namespace rumo::ui
