// The detail block: GPU, power and temperature readings as pairs of figure rows, the left one at the left
// edge and the right one in the side column. Where the temperature goes follows the CPU module: with the
// processors' own sensors it stays in the CPU headline and the machine power pairs with the adapter.
#include "RumoUI/Scene/SceneBuilder.h"

#include "RumoCore/Format/Format.h"

namespace rumo::ui {

namespace {

// Builds the detail block in two steps. First it lists the figure pairs that the shown modules
// call for, then it draws them from top to bottom into one scene. Small lambdas turn the current
// samples into rows, each holding its glyph, dial, texts and hover, so choosing the pairs stays
// apart from placing them. A missing reading doesn't remove its row: the number becomes a dash and
// the layout keeps its size. The choice rests on the module and temperature-place queries, and the
// drawing goes through unitFigure.
struct DetailRow {
    Glyph glyph;
    SceneBuilder::Dial dial;
    std::string number;
    std::string unit;
    std::string hover;
};

struct RowPair {
    // An empty right side leaves the side column blank on that line.
    DetailRow left;
    std::optional<DetailRow> right;
};

} // namespace

// Without a given width the block takes its natural one. The result is empty when neither the GPU
// nor the power module is shown, so a caller must check it before using the scene.
std::optional<Scene> SceneBuilder::detailRows(std::optional<double> width) const {
    const CPUSample* cpu = cpuSample();
    const GPUSample* gpu = gpuSample();
    const PowerSample* power = powerSample();
    // The format runs only on a non-null pointer, so the row lambdas can pass on a missing sample
    // or an unavailable reading unchecked.
    auto valueOr = [](const auto* value, auto format) { return value ? format(*value) : std::string("—"); };

    auto temperatureRow = [&] {
        const Temperature* temperature = cpu ? cpu->temperature.valuePtr() : nullptr;
        return DetailRow{
            Glyph::plain(Glyph::Kind::temperature), Dial::disc(Paint::secondary),
            valueOr(temperature, [](const Temperature& t) { return Format::degrees(t.celsius); }), "",
            temperatureHover()};
    };
    auto gpuUsageRow = [&] {
        return DetailRow{Glyph::plain(Glyph::Kind::gpu),
                         Dial::ring(gpu ? std::optional(gpu->usage) : std::nullopt, Paint::gpu),
                         valueOr(gpu, [](const GPUSample& g) { return Format::percent(g.usage); }), "%",
                         gpuHover()};
    };
    auto gpuMemoryRow = [&] {
        const std::uint64_t* bytes = gpu ? gpu->memoryBytes.valuePtr() : nullptr;
        return DetailRow{Glyph::plain(Glyph::Kind::memory), Dial::disc(Paint::gpu),
                         valueOr(bytes, [](std::uint64_t b) { return Format::gigabytes(b); }), "GB",
                         gpuHover()};
    };
    auto gpuPowerRow = [&] {
        const double* watts = power ? power->gpuWatts.valuePtr() : nullptr;
        return DetailRow{Glyph::plain(Glyph::Kind::power), Dial::disc(Paint::gpu),
                         valueOr(watts, [](double w) { return Format::watts(w); }), "W", gpuHover()};
    };
    auto machinePowerRow = [&] {
        return DetailRow{Glyph::machine(snapshot ? snapshot->machineKind() : std::nullopt),
                         Dial::disc(Paint::secondary),
                         valueOr(power, [](const PowerSample& p) { return Format::watts(p.systemWatts); }),
                         "W", powerHover()};
    };
    auto adapterRow = [&] {
        const double* watts = power ? power->inputWatts.valuePtr() : nullptr;
        return DetailRow{Glyph::plain(Glyph::Kind::adapter), Dial::disc(Paint::secondary),
                         valueOr(watts, [](double w) { return Format::watts(w); }), "W", powerHover()};
    };

    std::vector<RowPair> pairs;
    if (shows(ModuleID::gpu)) {
        if (!gpuColumn()) {
            // The CPU module shows no GPU usage, so the block does.
            pairs.push_back({gpuUsageRow(), gpuMemoryRow()});
        } else if (shows(ModuleID::power)) {
            // This pair has no usage row because gpuColumn() holds here, and the GPU's own power
            // takes the side column instead.
            pairs.push_back({gpuMemoryRow(), gpuPowerRow()});
        } else if (temperatureLeavesTitle()) {
            // With the power module hidden there is no machine power row to pair the temperature
            // with, so it joins the GPU memory here.
            pairs.push_back({gpuMemoryRow(), temperatureRow()});
        } else {
            pairs.push_back({gpuMemoryRow(), std::nullopt});
        }
    }
    if (shows(ModuleID::power)) {
        pairs.push_back({machinePowerRow(), temperaturePlace(true) == TemperaturePlace::withPower
                                                ? temperatureRow()
                                                : adapterRow()});
    }
    if (pairs.empty()) {
        return std::nullopt;
    }

    const double sideW = side();
    // The natural width is the side column, a gap of 7 and a left figure measured on a sample
    // text, so live numbers don't change it.
    const double w = width.value_or(sideW + figureWidth("888.8", "W") + s(7));
    Scene scene;
    auto place = [&](DetailRow row, double x, double middle) {
        // unitFigure takes the top left corner of the badge, hence the step up by half of its
        // height of 20.
        unitFigure(scene, {x, middle - s(10)}, row.glyph, row.dial, std::move(row.number),
                   std::move(row.unit), figureFont(), std::move(row.hover));
    };
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        // Rows repeat every 28 units, so before scaling the middles lie at 10, 38 and so on.
        const double middle = s(10) + s(28) * static_cast<double>(k);
        place(std::move(pairs[k].left), 0, middle);
        if (pairs[k].right) {
            place(std::move(*pairs[k].right), w - sideW, middle);
        }
    }
    // The last row has no gap of 8 below it: two pairs give 2 * 28 - 8 = 48 units before scaling.
    scene.size = {w, s(28) * static_cast<double>(pairs.size()) - s(8)};
    return scene;
}

} // namespace rumo::ui
