// The micro tier: the CPU, the GPU when shown and the memory as ring badges side by side.
#include "RumoUI/Scene/SceneBuilder.h"

namespace rumo::ui {

// Lays the cells out in a row from left to right, each a badge with its own hover region and no
// text. The cells are collected first, so the GPU can be left out without touching the placement.
// A missing sample keeps its cell, with a ring that has no arc.
Scene SceneBuilder::micro() const {
    struct Cell {
        Glyph::Kind glyph;
        Dial dial;
        std::string hover;
    };
    const CPUSample* cpu = cpuSample();
    const GPUSample* gpu = gpuSample();
    std::vector<Cell> cells{{Glyph::Kind::cpu,
                             Dial::ring(cpu ? std::optional(cpu->usage()) : std::nullopt, Paint::performance),
                             cpuHover()}};
    if (shows(ModuleID::gpu)) {
        cells.push_back({Glyph::Kind::gpu,
                         Dial::ring(gpu ? std::optional(gpu->usage) : std::nullopt, Paint::gpu), gpuHover()});
    }
    cells.push_back({Glyph::Kind::memory, memoryDial(), memoryHover()});

    Scene scene;
    double x = s(7);
    for (Cell& cell : cells) {
        scene.append(badge(Glyph::plain(cell.glyph), cell.dial, {x, s(5)}), {0, 0});
        // Each region reaches 3 units past its badge on both sides, so neighbours meet without a
        // gap.
        scene.hovers.push_back(HoverRegion{{x - s(3), 0, s(26), s(30)}, std::move(cell.hover)});
        x += s(26);
    }
    // The extra unit makes the right margin 7, like the left one.
    scene.size = {x + s(1), s(30)};
    return scene;
}

} // namespace rumo::ui
