// Every tier with the panel's real fonts: a layout measured without a snapshot keeps its size with the
// readings of a machine of the same shape (also when the CPU temperature comes from the clusters' own
// sensors), a live scene stays inside the size it was measured at, and at every scale and stretch the
// ladder can choose, in both languages, with readings and without, no item lies outside its scene and no
// text lies on another. Sketches of every tier are written under the build folder (scene-sketches/) for
// people to look at.
#include "RumoCore/LayoutLadder/LayoutLadder.h"
#include "RumoUI/Scene/SceneBuilder.h"
#include "RumoUI/Strings/Strings.h"
#include "Support/SceneSketch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace rumo::testing {
namespace {

using M = ModuleID;
using ui::Rect;
using ui::Scene;
using ui::SceneBuilder;

const std::vector<std::vector<M>> moduleSets{
    {M::cpu, M::memory, M::network, M::processes, M::gpu, M::power},
    {M::cpu, M::memory, M::network, M::processes},
    {M::cpu, M::gpu},
    {M::processes, M::cpu, M::gpu, M::power},
    {M::network, M::cpu, M::memory, M::gpu},
};

// Every layout of the ladder, the small tiers too.
std::vector<LayoutCandidate> ladder() {
    return LayoutLadder::candidates(24, true);
}

std::string describe(const LayoutCandidate& candidate, const std::vector<M>& modules, double scale) {
    std::ostringstream text;
    text << "tier " << rawValue(candidate.tier) << ", " << candidate.columns << " columns, "
         << candidate.processCount << " rows" << (candidate.memoryList ? ", list" : "") << ", scale " << scale
         << ", modules";
    for (M module : modules) {
        text << ' ' << rawValue(module);
    }
    return text.str();
}

SceneBuilder builder(std::optional<Snapshot> snapshot, const std::vector<M>& modules, double scale) {
    ui::PanelStyle style;
    style.scale = scale;
    return SceneBuilder(std::move(snapshot), ui::MachineShape(8, 4), modules, style);
}

Snapshot clusterSample() {
    Snapshot snapshot = Snapshot::sample(8, 4, 24);
    CPUSample cpu = *snapshot.cpu.value();
    cpu.temperature = Reading<Temperature>::of({100, TemperatureSource::cpuCluster, 8});
    snapshot.cpu = Reading<CPUSample>::of(cpu);
    return snapshot;
}

// Every item of `scene` inside `bounds`, and no two texts on each other; the first fault found, or nothing.
std::optional<std::string> faultIn(const Scene& scene, ui::Size bounds) {
    const Rect frame{0, 0, bounds.width, bounds.height};
    auto outside = [&](const Rect& rect, const std::string& what) -> std::optional<std::string> {
        if (!frame.containsRect(rect)) {
            std::ostringstream text;
            text << what << " at (" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height
                 << ") outside " << bounds.width << " x " << bounds.height;
            return text.str();
        }
        return std::nullopt;
    };
    for (const ui::TextItem& text : scene.texts) {
        if (auto fault = outside(text.frame(), "text \"" + text.string + "\"")) {
            return fault;
        }
    }
    for (const ui::ShapeItem& shape : scene.shapes) {
        if (auto fault = outside(shape.rect, "shape")) {
            return fault;
        }
    }
    for (const ui::ArcItem& arc : scene.arcs) {
        if (auto fault = outside(arc.rect, "arc")) {
            return fault;
        }
    }
    for (const auto& bars : {scene.bars, scene.gpuBar}) {
        if (bars) {
            if (auto fault = outside(bars->rect, "bars")) {
                return fault;
            }
        }
    }
    if (scene.processes) {
        if (auto fault = outside(scene.processes->rect, "process rows")) {
            return fault;
        }
    }
    for (const ui::HoverRegion& hover : scene.hovers) {
        if (auto fault = outside(hover.rect, "hover \"" + hover.text + "\"")) {
            return fault;
        }
    }
    for (const ui::ClickRegion& click : scene.clicks) {
        if (auto fault = outside(click.rect, "click")) {
            return fault;
        }
    }
    // Two texts overlap when their cap-height boxes meet: frames of neighbouring lines may share the rows
    // of one's descent and the other's ascent.
    auto inkBox = [](const ui::TextItem& text) {
        const double cap = std::ceil(ui::Typesetter::metrics(text.font).capHeight);
        return Rect{text.x, text.baseline - cap, text.width, cap + 1};
    };
    for (std::size_t i = 0; i < scene.texts.size(); ++i) {
        for (std::size_t j = i + 1; j < scene.texts.size(); ++j) {
            if (inkBox(scene.texts[i]).intersects(inkBox(scene.texts[j]))) {
                return "texts \"" + scene.texts[i].string + "\" and \"" + scene.texts[j].string +
                       "\" overlap";
            }
        }
    }
    return std::nullopt;
}

class SceneBuilderRealFontsTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Strings::language = Language::en; }
    void TearDown() override { ui::Strings::language = Language::automatic; }
};

TEST_F(SceneBuilderRealFontsTest, AMeasuredLayoutKeepsItsSizeWithTheReadingsOfTheSameMachine) {
    // The clusters' own sensors move the temperature back beside the CPU figure, out of the memory module
    // of the compact tier and out of the detail rows: the sizes must not follow it.
    const std::vector<Snapshot> snapshots{Snapshot::sample(8, 4, 24), clusterSample()};
    for (Language language : {Language::en, Language::zh}) {
        ui::Strings::language = language;
        for (const std::vector<M>& modules : moduleSets) {
            for (const LayoutCandidate& candidate : ladder()) {
                const Scene measured = builder(std::nullopt, modules, 1).build(candidate, 0, 0);
                for (const Snapshot& snapshot : snapshots) {
                    const Scene live = builder(snapshot, modules, 1).build(candidate, 0, 0);
                    EXPECT_EQ(live.size, measured.size) << describe(candidate, modules, 1);
                }
            }
        }
    }
}

TEST_F(SceneBuilderRealFontsTest, ALiveSceneLiesInsideTheSizeItWasMeasuredAt) {
    // The demonstration readings, and the same with the clusters' own temperature sensors, whose reading
    // stands beside the CPU figure: 100° is the widest such figure.
    const std::vector<Snapshot> snapshots{Snapshot::sample(8, 4, 24), clusterSample()};
    for (double scale : {1.0, 1.3}) {
        for (const std::vector<M>& modules : moduleSets) {
            for (const LayoutCandidate& candidate : ladder()) {
                for (const auto& [extraWidth, extraHeight] : {std::pair{0.0, 0.0}, std::pair{60.0, 90.0}}) {
                    const ui::Size measured =
                        builder(std::nullopt, modules, scale).build(candidate, extraWidth, extraHeight).size;
                    for (const Snapshot& snapshot : snapshots) {
                        const Scene live =
                            builder(snapshot, modules, scale).build(candidate, extraWidth, extraHeight);
                        const auto fault = faultIn(live, measured);
                        EXPECT_FALSE(fault.has_value())
                            << *fault << "; " << describe(candidate, modules, scale);
                    }
                }
            }
        }
    }
}

// The scales the ladder can give a tier: its least, one between, and the largest.
std::vector<double> scalesOf(Tier tier) {
    const double least = LayoutLadder::minimumScale(tier);
    return {least, (least + LayoutLadder::maximumScale) / 2, LayoutLadder::maximumScale};
}

TEST_F(SceneBuilderRealFontsTest, EveryTierAtEveryScaleAndStretchKeepsItsItemsInsideAndApart) {
    const std::vector<std::optional<Snapshot>> snapshots{std::nullopt, Snapshot::sample(8, 4, 24),
                                                         clusterSample()};
    for (Language language : {Language::en, Language::zh}) {
        ui::Strings::language = language;
        for (const std::vector<M>& modules : moduleSets) {
            for (const LayoutCandidate& candidate : ladder()) {
                const Extent limit = SceneBuilder::stretchLimit(candidate, modules);
                for (double scale : scalesOf(candidate.tier)) {
                    for (double share : {0.0, 0.5, 1.0}) {
                        for (const std::optional<Snapshot>& snapshot : snapshots) {
                            const Scene scene =
                                builder(snapshot, modules, scale)
                                    .build(candidate, limit.width * share, limit.height * share);
                            const auto fault = faultIn(scene, scene.size);
                            EXPECT_FALSE(fault.has_value())
                                << *fault << "; " << describe(candidate, modules, scale) << ", stretch "
                                << share << (snapshot ? "" : ", no snapshot") << ", language "
                                << rawValue(language);
                        }
                    }
                }
            }
        }
    }
}

TEST_F(SceneBuilderRealFontsTest, SketchesOfEveryTier) {
    const std::filesystem::path folder = std::filesystem::path(RUMO_BINARY_DIR) / "scene-sketches";
    std::filesystem::create_directories(folder);
    const Snapshot sample = Snapshot::sample(8, 4, 24);
    const std::vector<std::pair<std::string, LayoutCandidate>> layouts{
        {"detailed-2-list-9", {Tier::detailed, 2, 9, std::nullopt, true}},
        {"detailed-1-5", {Tier::detailed, 1, 5}},
        {"full-1-3", {Tier::full, 1, 3}},
        {"full-3-5", {Tier::full, 3, 5}},
        {"compact-2-3", {Tier::compact, 2, 3}},
        {"compact-1-0", {Tier::compact, 1, 0}},
        {"corner", {Tier::corner, 1, 0}},
        {"strip-rich", {Tier::strip, 1, 0, StripStyle::rich}},
        {"strip-plain", {Tier::strip, 1, 0, StripStyle::plain}},
        {"strip-vertical", {Tier::strip, 1, 0, StripStyle::vertical}},
        {"micro", {Tier::micro, 1, 0}},
    };
    // Every module; the small tiers also without the GPU (the plain corner) and without a snapshot.
    struct Variant {
        std::string suffix;
        std::optional<Snapshot> snapshot;
        std::vector<M> modules;
        Language language;
    };
    const std::vector<Variant> variants{
        {"demo", sample, moduleSets[0], Language::en},
        {"cluster", clusterSample(), moduleSets[0], Language::en},
        {"zh", sample, moduleSets[0], Language::zh},
        {"empty", std::nullopt, moduleSets[0], Language::en},
        {"nogpu", sample, {M::cpu, M::memory, M::network, M::processes, M::power}, Language::en},
    };
    for (const auto& [name, candidate] : layouts) {
        for (const Variant& variant : variants) {
            ui::Strings::language = variant.language;
            const Scene scene = builder(variant.snapshot, variant.modules, 1.2).build(candidate, 24, 0);
            EXPECT_TRUE(writeSketch(scene, (folder / (name + "-" + variant.suffix + ".png")).string()))
                << name;
        }
    }
}

} // namespace
} // namespace rumo::testing
