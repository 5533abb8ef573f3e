// The strip tier: one line of figures (plain, or rich with the GPU, the temperature and the top process) or
// a narrow column of them. Every cell takes the width of its sample figure, never of the live one.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace rumo::ui {

// A cursor, x, walks right through the cells in a fixed order. Each cell shown is drawn at x, then
// adds its width and a trailing gap, so x is the left edge of the next cell and a module that is
// off takes no room. The temperature goes by the CPU module.
Scene SceneBuilder::horizontalStrip(bool rich) const {
    const double middle = s(15);
    const double gap = s(12);
    auto sampleW = [this](const char* sample) { return figureWidth(sample, ""); };
    Scene scene;
    double x = s(10);
    if (shows(ModuleID::cpu)) {
        const Rect mini{s(10), s(8), miniBarsWidth(), s(14)};
        scene.append(bars(mini, true, std::nullopt), {0, 0});
        scene.append(cpuFigure(mini.maxX() + gap, middle), {0, 0});
        // With bars 40 wide at scale 1, the next cell starts at 10 + 40 + 12, plus the width of
        // "100%", plus 12, whatever the live figure is.
        x = mini.maxX() + gap + sampleW("100%") + gap;
    }
    if (rich && shows(ModuleID::gpu)) {
        scene.append(gpuBar({x, s(8), s(9), s(14)}, false, std::nullopt), {0, 0});
        scene.append(gpuFigure(x + s(9) + gap, middle), {0, 0});
        x += s(9) + gap + sampleW("100%") + gap;
    }
    if (rich && shows(ModuleID::cpu)) {
        scene.append(temperatureFigure(x, middle), {0, 0});
        x += sampleW("100°") + gap;
    }
    if (shows(ModuleID::memory)) {
        SizedScene memory = memoryFigure(rich, x, middle);
        scene.append(std::move(memory.scene), {0, 0});
        x += memory.width + gap;
    }
    if (shows(ModuleID::network)) {
        scene.append(
            shortRate(Glyph::plain(Glyph::Kind::download), &NetworkSample::downBytesPerSecond, x, middle),
            {0, 0});
        x += sampleW("888.8M") + s(8);
        scene.append(
            shortRate(Glyph::plain(Glyph::Kind::upload), &NetworkSample::upBytesPerSecond, x, middle),
            {0, 0});
        x += sampleW("888.8M") + gap;
    }
    if (rich && shows(ModuleID::processes)) {
        const FontSpec font = PanelFonts::figureRegular(style.scale);
        const double nameW = s(104);
        const ProcessList* list = snapshot ? snapshot->processes.valuePtr() : nullptr;
        if (list != nullptr && !list->top.empty()) {
            const ProcessSample& top = list->top.front();
            // Groups of 4 and 4 cores give 8; a sum below 2, as from an empty list, is passed on
            // as 1.
            const int groupCores = std::accumulate(machine.groups.begin(), machine.groups.end(), 0);
            const std::string share =
                Format::processShare(top.cpuPercent, groupCores < 2 ? 1 : groupCores) + "%";
            const double baseline = centredBaseline(middle, font);
            // The name is cut to its share of the cell, and the percentage follows the drawn name
            // closely. The hover text keeps the full name.
            TextItem name = text(Typesetter::truncated(top.name, font, nameW), x, baseline, font, Paint::ink);
            TextItem figure = text(share, name.x + name.width + s(4), baseline, font, Paint::secondary);
            const Rect area = name.frame().united(figure.frame());
            scene.texts.push_back(std::move(name));
            scene.texts.push_back(std::move(figure));
            scene.hovers.push_back(HoverRegion{area, top.name + " · CPU " + share + " · " +
                                                         Strings::pick("memory", "内存") + " " +
                                                         Format::processMemory(top.memoryBytes)});
        }
        // The cell keeps its width with or without a process, so the strip never changes size.
        x += nameW + s(4) + PanelFonts::width("100%", font) + gap;
    }
    // The last cell left a gap behind it, which is exchanged here for the right margin.
    scene.size = {x - gap + s(10), s(30)};
    return scene;
}

Scene SceneBuilder::verticalStrip(Size extra) const {
    const double left = s(8);
    // The GPU bar's room, 5.5 of space and 9 of bar, comes off the right of the CPU bars, so the
    // two together fill w.
    const double gpuW = gpuColumn() ? s(5.5) + s(9) : 0;
    const double w = std::max(figureWidth("888.8M", ""), miniBarsWidth() + gpuW);
    Scene scene;
    double rowTop = s(10);
    if (shows(ModuleID::cpu)) {
        const Rect mini{left, s(10), w - gpuW, s(48) + extra.height};
        scene.append(bars(mini, true, std::nullopt), {0, 0});
        if (gpuColumn()) {
            scene.append(gpuBar({mini.maxX() + s(5.5), s(10), s(9), mini.height}, false, std::nullopt),
                         {0, 0});
        }
        scene.append(cpuFigure(left, mini.maxY() + s(18)), {0, 0});
        // At scale 1 with no extra height the bars end at 58, the figure is centred on 76 and the
        // first row starts at 94.
        rowTop = mini.maxY() + s(36);
    }
    // The cell is built from rowTop in the call's argument, before this body runs; only then does
    // the cursor step to the next row.
    auto row = [&](Scene cell) {
        scene.append(std::move(cell), {0, 0});
        rowTop += s(28);
    };
    if (shows(ModuleID::gpu)) {
        row(gpuFigure(left, rowTop + s(10)));
    }
    if (shows(ModuleID::cpu)) {
        row(temperatureFigure(left, rowTop + s(10)));
    }
    if (shows(ModuleID::memory)) {
        row(memoryFigure(false, left, rowTop + s(10)).scene);
    }
    // The foot lies 20 below the last centre either way: a plain row is centred at 10 and ends at
    // 28 + 2, and the upload rate is centred at 38 with the height at 58.
    double height = rowTop + s(2);
    if (shows(ModuleID::network)) {
        scene.append(shortRate(Glyph::plain(Glyph::Kind::download), &NetworkSample::downBytesPerSecond, left,
                               rowTop + s(10)),
                     {0, 0});
        scene.append(shortRate(Glyph::plain(Glyph::Kind::upload), &NetworkSample::upBytesPerSecond, left,
                               rowTop + s(38)),
                     {0, 0});
        height = rowTop + s(58);
    }
    scene.size = {left + w + s(8), height};
    return scene;
}

} // namespace rumo::ui
