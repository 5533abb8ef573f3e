// The memory module: the used memory as a big figure over the total, the pressure word, a meter of the used
// share in the pressure colour with its compressed part faded, an outlined swap meter in the side column,
// and with detail a line of the compressed and swapped amounts. Without detail (the compact tier) the
// temperature may end the first line instead.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"
#include "RumoUI/Scene/PanelFonts.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"

#include <algorithm>
#include <cmath>

namespace rumo::ui {

namespace {

Rect grownAboveAndBelow(const Rect& rect, double by) {
    return {rect.x, rect.y - by, rect.width, rect.height + 2 * by};
}

std::string swapWord() {
    return Strings::pick("Swap", "交换");
}

} // namespace

void SceneBuilder::memoryMeter(Scene& scene, const Rect& meter) const {
    if (const MemorySample* memory = memorySample()) {
        const Paint p = pressurePaint(memory->pressure, Paint::normal);
        scene.shapes.push_back(ShapeItem{
            meter, Paint::track,
            ShapeItem::Kind::meter(
                Paint::track, {{memory->appFraction(), p}, {memory->compressedFraction(), Paint::faded(p)}},
                std::nullopt)});
    }
    scene.hovers.push_back(HoverRegion{grownAboveAndBelow(meter, s(4)), memoryHover()});
}

void SceneBuilder::swapMeter(Scene& scene, const Rect& meter) const {
    const MemorySample* memory = memorySample();
    if (memory == nullptr) {
        return;
    }
    scene.shapes.push_back(
        ShapeItem{meter, Paint::secondary,
                  ShapeItem::Kind::meter(std::nullopt, {{memory->swapFraction(), Paint::secondary}},
                                         Paint::faded(Paint::secondary))});
    scene.hovers.push_back(HoverRegion{grownAboveAndBelow(meter, s(4)),
                                       swapWord() + " " + Format::gigabytes(memory->swapUsed) + " GB"});
}

Scene SceneBuilder::memoryModule(std::optional<double> width, bool detail) const {
    double pressureW = 0;
    if (detail) {
        for (const std::string& word : Strings::pressureWords()) {
            pressureW = std::max(pressureW, PanelFonts::width(word, unitFont()));
        }
        pressureW += s(8);
    }
    // The room is kept whenever the temperature may join, whatever the live sensor: a layout measured
    // without readings must keep its size once the clusters' own sensors send the temperature back beside
    // the CPU figure.
    const bool temperatureMayJoin = !detail && gpuColumn();
    const bool temperatureJoins = !detail && temperatureLeavesTitle();
    const double sideW = side();
    double natural = pressureW + s(28) + PanelFonts::width("88.8", headlineFont()) + s(5) +
                     PanelFonts::width("/ 888 GB", unitFont()) + (temperatureMayJoin ? s(7) + sideW : 0);
    natural = std::max(natural, s(63) + sideW);
    const std::string compressedWord = Strings::pick("Compressed", "压缩");
    if (detail) {
        natural = std::max(natural, s(7) + labeledWidth(compressedWord, "88.8", "GB") + sideW);
    }
    const double w = width.value_or(natural);
    const FontSpec headline = headlineFont();
    const FontSpec unit = unitFont();
    const double firstBaseline = s(10) + std::ceil(Typesetter::metrics(headline).capHeight) * 0.5;
    const double detailBaseline = s(43) + std::ceil(Typesetter::metrics(unit).capHeight);
    // With detail the detail line's baseline is the module's bottom edge.
    const double height = detail ? detailBaseline : s(34);

    Scene scene;
    scene.size = {w, height};
    scene.append(badge(Glyph::plain(Glyph::Kind::memory), memoryDial(), {0, 0}), {0, 0});

    const MemorySample* memory = memorySample();
    if (memory == nullptr) {
        scene.texts.push_back(text("—", s(28), firstBaseline, headline, Paint::secondary));
        scene.hovers.push_back(HoverRegion{{0, 0, w, height}, reasonOf(&Snapshot::memory)});
        if (temperatureJoins) {
            scene.append(temperatureFigure(w - sideW, s(10)), {0, 0});
        }
        return scene;
    }

    TextItem used = text(Format::gigabytes(memory->used), s(28), firstBaseline, headline, Paint::ink);
    const double totalX = used.x + used.width + s(5);
    scene.texts.push_back(std::move(used));
    scene.texts.push_back(text("/ " + Format::gigabytesCompact(memory->total) + " GB", totalX, firstBaseline,
                               unit, Paint::secondary));
    scene.hovers.push_back(HoverRegion{{0, 0, w, s(20)}, memoryHover()});
    if (temperatureJoins) {
        scene.append(temperatureFigure(w - sideW, s(10)), {0, 0});
    }
    if (const PressureLevel* level = memory->pressure.valuePtr(); detail && level != nullptr) {
        TextItem word = text(Strings::pressure(*level), 0, firstBaseline, unit, Paint::secondary);
        word.x = w - word.width;
        scene.texts.push_back(std::move(word));
    }

    memoryMeter(scene, {0, s(28), w - sideW - s(7), s(6)});
    swapMeter(scene, {w - sideW, s(28), sideW, s(6)});

    if (detail) {
        auto labelled = [&](const std::string& label, std::uint64_t bytes, double x) {
            TextItem labelText = text(label, x, detailBaseline, unit, Paint::secondary);
            TextItem number = text(Format::gigabytes(bytes), x + labelText.width + s(4), detailBaseline,
                                   labelNumberFont(), Paint::ink);
            TextItem gb = text("GB", number.x + number.width + s(4), detailBaseline, unit, Paint::secondary);
            std::string hover = label + " " + number.string + " GB";
            const Rect area = labelText.frame().united(gb.frame());
            scene.texts.push_back(std::move(labelText));
            scene.texts.push_back(std::move(number));
            scene.texts.push_back(std::move(gb));
            scene.hovers.push_back(HoverRegion{area, std::move(hover)});
        };
        labelled(compressedWord, memory->compressed, 0);
        labelled(swapWord(), memory->swapUsed, w - sideW);
    }
    return scene;
}

} // namespace rumo::ui
