// Every tier with the panel's real fonts: a layout measured without a snapshot keeps its size with the
// readings of a machine of the same shape, a live scene stays inside the size it was measured at (also when
// the CPU temperature comes from the clusters' own sensors and stands beside the CPU figure), and no item
// lies outside its scene or on another text. Sketches of the demonstration scenes are written under the
// build folder (scene-sketches/) for people to look at.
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
    for (const ui::HoverRegion& hover : scene.hovers) {
        if (auto fault = outside(hover.rect, "hover \"" + hover.text + "\"")) {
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
    const Snapshot sample = Snapshot::sample(8, 4, 24);
    for (Language language : {Language::en, Language::zh}) {
        ui::Strings::language = language;
        for (const std::vector<M>& modules : moduleSets) {
            for (const LayoutCandidate& candidate : ladder()) {
                const Scene measured = builder(std::nullopt, modules, 1).build(candidate, 0, 0);
                const Scene live = builder(sample, modules, 1).build(candidate, 0, 0);
                EXPECT_EQ(live.size, measured.size) << describe(candidate, modules, 1);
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

TEST_F(SceneBuilderRealFontsTest, AMeasuredSceneHoldsItsPlaceholders) {
    for (const std::vector<M>& modules : moduleSets) {
        for (const LayoutCandidate& candidate : ladder()) {
            const Scene scene = builder(std::nullopt, modules, 1).build(candidate, 0, 0);
            const auto fault = faultIn(scene, scene.size);
            EXPECT_FALSE(fault.has_value()) << *fault << "; " << describe(candidate, modules, 1);
        }
    }
}

TEST_F(SceneBuilderRealFontsTest, SketchesOfTheDemonstrationScenes) {
    const std::filesystem::path folder = std::filesystem::path(RUMO_BINARY_DIR) / "scene-sketches";
    std::filesystem::create_directories(folder);
    const Snapshot sample = Snapshot::sample(8, 4, 24);
    const std::vector<std::pair<std::string, LayoutCandidate>> layouts{
        {"detailed-2-list-9", {Tier::detailed, 2, 9, std::nullopt, true}},
        {"detailed-1-5", {Tier::detailed, 1, 5}},
        {"full-1-3", {Tier::full, 1, 3}},
        {"full-3-5", {Tier::full, 3, 5}},
        {"compact-2-3", {Tier::compact, 2, 3}},
    };
    for (const auto& [name, candidate] : layouts) {
        for (const auto& [suffix, snapshot] :
             {std::pair{std::string("demo"), sample}, std::pair{std::string("cluster"), clusterSample()}}) {
            const Scene scene = builder(snapshot, moduleSets[0], 1.2).build(candidate, 24, 0);
            EXPECT_TRUE(writeSketch(scene, (folder / (name + "-" + suffix + ".png")).string())) << name;
        }
    }
}

} // namespace
} // namespace rumo::testing
