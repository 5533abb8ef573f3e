// The corner tier: a compact block of the CPU header, the core bars, a memory meter and a row of figure
// cells; with both the CPU and the GPU shown, two columns of CPU and GPU pairs instead. Every cell is sized
// on a sample figure, so the block keeps its size once readings arrive.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/CoreBarsGeometry.h"

#include <algorithm>
#include <functional>

namespace rumo::ui {

double SceneBuilder::cornerBarsWidth() const {
    const std::vector<int> groups = machine.slotGroups();
    const double n = static_cast<double>(groups.size());
    return s(5) * n + s(4) * std::max(n - 1, 0.0) + CoreBarsGeometry::splitWidth(groups, s(4), s(6));
}

double SceneBuilder::cornerFigureWidth() const {
    return std::max({figureWidth("100", "%", headlineFont()), figureWidth("100°", "", headlineFont()),
                     figureWidth("888.8M", ""), figureWidth("888.8W", "")});
}

Scene SceneBuilder::powerCell(double x, double middle) const {
    const PowerSample* power = powerSample();
    return figureCell(Glyph::machine(snapshot ? snapshot->machineKind() : std::nullopt),
                      Dial::disc(Paint::secondary), power ? Format::watts(power->systemWatts) + "W" : "—",
                      powerHover(), x, middle, std::nullopt);
}

Scene SceneBuilder::corner(Size extra) const {
    if (gpuColumn()) {
        return cornerPairs(extra);
    }
    const double figureW = cornerFigureWidth();
    const bool network = shows(ModuleID::network);
    const bool power = shows(ModuleID::power);
    const int cols = network && power ? 3 : 2;
    const double figuresW = figureW * cols + s(10) * (cols - 1);
    const double content = extra.width + std::max(cornerBarsWidth(), figuresW);
    const double left = s(13);

    Scene scene;
    double y = s(11);
    if (shows(ModuleID::cpu)) {
        const double h = cpuHeader(scene, {left, y}, content, figureW, false, TemperaturePlace::tail, true);
        y += h + s(8);
        const Rect barsRect{left, y, content, s(34) + extra.height};
        scene.append(bars(barsRect, false, std::nullopt), {0, 0});
        y = barsRect.maxY() + s(8);
    }
    if (shows(ModuleID::memory)) {
        memoryMeter(scene, {left, y, content, s(5)});
        y += s(13);
    }
    if (network || power) {
        const double middle = y + s(10);
        std::vector<Scene> cells;
        if (network) {
            cells.push_back(shortRate(Glyph::plain(Glyph::Kind::download), &NetworkSample::downBytesPerSecond,
                                      0, middle));
            cells.push_back(
                shortRate(Glyph::plain(Glyph::Kind::upload), &NetworkSample::upBytesPerSecond, 0, middle));
        }
        if (power) {
            cells.push_back(powerCell(0, middle));
        }
        // Two columns: the left edge and flush right; three: left, centre and right.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const double x = left + (content - figureW) * static_cast<double>(i) / (cols - 1);
            scene.append(std::move(cells[i]), {x, 0});
        }
        y += s(28);
    }
    scene.size = {left + content + s(13), y - s(8) + s(11)};
    return scene;
}

Scene SceneBuilder::cornerPairs(Size extra) const {
    const double figureW = cornerFigureWidth();
    const double columnW = extra.width + std::max(figureW, cornerBarsWidth());
    const double x0 = s(13);
    const double xG = x0 + columnW + s(14);

    Scene scene;
    cpuHeadlineFigure(scene, {x0, s(11)});
    gpuHeadlineFigure(scene, {xG, s(11)});

    const double barsTop = s(39);
    const double barsH = s(34) + extra.height;
    scene.append(bars({x0, barsTop, columnW, barsH}, false, std::nullopt), {0, 0});
    scene.append(gpuBar({xG, barsTop, figureW, barsH}, true, std::nullopt), {0, 0});
    double rowTop = barsTop + barsH + s(8);

    if (shows(ModuleID::memory)) {
        swapMeter(scene, {xG, rowTop, figureW, s(5)});
        // Reaches half-way into the gap between the columns.
        memoryMeter(scene, {x0, rowTop, columnW + s(7), s(5)});
        rowTop += s(13);
    }

    // Two columns of cells, the temperature always last; a row is full after every odd cell.
    std::vector<std::function<Scene(double, double)>> cells;
    if (shows(ModuleID::network)) {
        cells.emplace_back([this](double x, double middle) {
            return shortRate(Glyph::plain(Glyph::Kind::download), &NetworkSample::downBytesPerSecond, x,
                             middle);
        });
        cells.emplace_back([this](double x, double middle) {
            return shortRate(Glyph::plain(Glyph::Kind::upload), &NetworkSample::upBytesPerSecond, x, middle);
        });
    }
    if (shows(ModuleID::power)) {
        cells.emplace_back([this](double x, double middle) { return powerCell(x, middle); });
    }
    cells.emplace_back([this](double x, double middle) { return temperatureFigure(x, middle); });
    // The last row's top is kept apart: after an odd last cell rowTop has already moved on a row.
    double lastRowTop = rowTop;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const bool odd = i % 2 == 1;
        lastRowTop = rowTop;
        scene.append(cells[i](odd ? xG : x0, rowTop + s(10)), {0, 0});
        if (odd) {
            rowTop += s(28);
        }
    }
    scene.size = {x0 + columnW + s(14) + figureW + s(13), lastRowTop + s(20) + s(11)};
    return scene;
}

} // namespace rumo::ui
