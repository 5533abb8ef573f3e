// The CPU module: a 20s headline (CPU ring badge and figure, the temperature, the GPU figure when the GPU is
// shown beside the CPU), 8s of space, one bar per core with optional numbers under them, and with the GPU
// shown a column holding a single GPU bar.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/CoreBarsGeometry.h"
#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

bool SceneBuilder::gpuColumn() const {
    return shows(ModuleID::gpu) && shows(ModuleID::cpu);
}

bool SceneBuilder::temperatureIsProcessors() const {
    const CPUSample* cpu = cpuSample();
    const Temperature* temperature = cpu ? cpu->temperature.valuePtr() : nullptr;
    return temperature != nullptr && temperature->source == TemperatureSource::cpuCluster;
}

bool SceneBuilder::temperatureLeavesTitle() const {
    return gpuColumn() && !temperatureIsProcessors();
}

SceneBuilder::TemperaturePlace SceneBuilder::temperaturePlace(bool pairs) const {
    if (temperatureIsProcessors()) {
        return TemperaturePlace::beside;
    }
    return pairs && shows(ModuleID::power) ? TemperaturePlace::withPower : TemperaturePlace::tail;
}

void SceneBuilder::headlineFigure(Scene& scene, Point at, const Glyph& glyph, const Dial& dial,
                                  std::string number, std::string hover) const {
    // The "%" stays also after a dash, so the line keeps its shape without a reading.
    unitFigure(scene, at, glyph, dial, std::move(number), "%", headlineFont(), std::move(hover));
}

void SceneBuilder::cpuHeadlineFigure(Scene& scene, Point at) const {
    const CPUSample* cpu = cpuSample();
    const std::optional<double> usage = cpu ? std::optional(cpu->usage()) : std::nullopt;
    headlineFigure(scene, at, Glyph::plain(Glyph::Kind::cpu), Dial::ring(usage, Paint::performance),
                   usage ? Format::percent(*usage) : "—", cpuHover());
}

void SceneBuilder::gpuHeadlineFigure(Scene& scene, Point at) const {
    const GPUSample* gpu = gpuSample();
    const std::optional<double> usage = gpu ? std::optional(gpu->usage) : std::nullopt;
    headlineFigure(scene, at, Glyph::plain(Glyph::Kind::gpu), Dial::ring(usage, Paint::gpu),
                   usage ? Format::percent(*usage) : "—", gpuHover());
}

double SceneBuilder::cpuHeader(Scene& scene, Point origin, double width, double tail, bool gpu,
                               TemperaturePlace place, bool columns) const {
    const double cpuW = figureWidth("100", "%", headlineFont());
    const double middle = origin.y + s(10);
    const double tailX = origin.x + (width - tail);
    cpuHeadlineFigure(scene, origin);
    if (place == TemperaturePlace::beside) {
        scene.append(temperatureFigure(columns ? tailX : origin.x + s(12) + cpuW, middle, headlineFont()),
                     {0, 0});
    } else if (place == TemperaturePlace::tail) {
        scene.append(temperatureFigure(tailX, middle, headlineFont()), {0, 0});
    }
    if (gpu) {
        const bool tailIsFree =
            (place == TemperaturePlace::beside && !columns) || place == TemperaturePlace::withPower;
        // Otherwise the temperature took the tail, and the GPU figure sits midway between it and the CPU.
        const double x = tailIsFree ? tailX : origin.x + cpuW + ((width - tail) - 2 * cpuW) / 2;
        gpuHeadlineFigure(scene, {x, origin.y});
    }
    return s(20);
}

Scene SceneBuilder::cpuModule(std::optional<double> width, std::optional<double> height, bool numbers,
                              double minimumBars, bool compact, bool alone) const {
    const std::vector<int> groups = machine.slotGroups();
    const double n = static_cast<double>(groups.size());
    const double gap = s(4);
    const double groupGap = s(6);
    const double cpuW = figureWidth("100", "%", headlineFont());
    const double tempW = figureWidth("100°", "", headlineFont());
    const double sideW = side();

    // In the compact tier there are no detail rows, so a temperature that would leave the title comes back
    // beside the CPU figure when the memory module cannot take it either.
    const TemperaturePlace place = compact && temperatureLeavesTitle() && !shows(ModuleID::memory)
                                       ? TemperaturePlace::beside
                                       : temperaturePlace(!compact);

    const bool withGpu = gpuColumn();
    const double gpuW = withGpu ? (alone ? cpuW : std::max(sideW, cpuW)) : 0;
    const double columnW = withGpu ? s(14) + gpuW : 0;

    const double barsW = CoreBarsGeometry::splitWidth(groups, gap, groupGap) + n * (numbers ? s(25) : s(5)) +
                         gap * std::max(n - 1, 0.0);
    // With the GPU column the room for a temperature beside the CPU figure is always kept: whether the
    // temperature goes there depends on the live sensor, and a layout measured without readings must still
    // hold it.
    const double naturalW = withGpu ? columnW + std::max(barsW, cpuW + s(12) + tempW)
                                    : std::max(barsW, cpuW + s(12) + std::max(sideW, tempW));
    const double w = width.value_or(naturalW);
    const double barsArea = w - columnW;

    Scene scene;
    if (withGpu) {
        cpuHeadlineFigure(scene, {0, 0});
        if (place == TemperaturePlace::beside) {
            scene.append(temperatureFigure(s(12) + cpuW, s(10), headlineFont()), {0, 0});
        }
        gpuHeadlineFigure(scene, {barsArea + s(14), 0});
    } else {
        cpuHeader(scene, {0, 0}, w, sideW, false, place, false);
    }

    const FontSpec numberFont = PanelFonts::coreNumber(style.scale);
    const FontSpec frequencyFont = PanelFonts::coreFrequency(style.scale);
    const double r1 = s(5) + std::ceil(Typesetter::metrics(numberFont).capHeight);
    const double r2 = s(4) + r1 + std::ceil(Typesetter::metrics(frequencyFont).capHeight);
    const double numbersH = numbers ? r2 : 0;
    const double top = s(28);
    const double barsH = std::max(height.value_or(0) - top - numbersH, minimumBars);

    scene.append(bars({0, top, barsArea, barsH}, false, barsH + numbersH), {0, 0});
    const Rect gpuRect{barsArea + s(14), top, gpuW, barsH};
    if (withGpu) {
        scene.append(gpuBar(gpuRect, true, barsH + numbersH), {0, 0});
        scene.hovers.push_back(HoverRegion{{gpuRect.x, 0, gpuW, top}, gpuHover()});
    }

    if (numbers) {
        const std::vector<CoreSample> shown = cores();
        const bool live = cpuSample() != nullptr;
        const auto frames = CoreBarsGeometry::frames(groups, barsArea, gap, groupGap);
        auto centred = [&](std::string string, double middle, double baseline, const FontSpec& font,
                           Paint paint) {
            TextItem item = text(std::move(string), 0, baseline, font, paint);
            item.x = middle - item.width / 2;
            scene.texts.push_back(std::move(item));
        };
        for (std::size_t j = 0; j < frames.size() && j < shown.size(); ++j) {
            const double middle = frames[j].x + frames[j].width / 2;
            const CoreSample& core = shown[j];
            centred(live ? Format::percent(core.usage) : "—", middle, top + barsH + r1, numberFont,
                    Paint::ink);
            const double* mhz = core.frequencyMHz.valuePtr();
            centred(mhz ? Format::gigahertz(*mhz) : "—", middle, top + barsH + r2, frequencyFont,
                    Paint::secondary);
        }
        if (withGpu) {
            const GPUSample* gpu = gpuSample();
            const double* mhz = gpu ? gpu->frequencyMHz.valuePtr() : nullptr;
            centred(mhz ? Format::gigahertz(*mhz) : "—", gpuRect.midX(), top + barsH + r2, frequencyFont,
                    Paint::secondary);
        }
    }
    scene.size = {w, top + barsH + numbersH};
    return scene;
}

} // namespace rumo::ui
