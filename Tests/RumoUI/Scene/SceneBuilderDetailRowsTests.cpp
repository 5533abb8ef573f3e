// The detail block: which rows pair up for each set of modules and each temperature sensor, where the rows
// stand, and what each shows. Numbers are the fake measurer's at scale 1 (BuilderFixture.h).
#include "RumoUI/Scene/BuilderFixture.h"

namespace rumo::testing {
namespace {

using M = ModuleID;
using G = ui::Glyph::Kind;

enum class Sensor { none, chipDie, cluster };

std::optional<Snapshot> snapshotWith(Sensor sensor) {
    switch (sensor) {
    case Sensor::none:
        return std::nullopt;
    case Sensor::chipDie:
        return sampleWithTemperature(TemperatureSource::chipDie);
    case Sensor::cluster:
        return sampleWithTemperature(TemperatureSource::cpuCluster);
    }
    return std::nullopt;
}

// Each badge as (glyph, left or right, pair index), in scene order.
struct Placed {
    G glyph;
    bool right;
    int pair;
    bool operator==(const Placed&) const = default;
};

std::vector<Placed> placedRows(const Scene& scene) {
    std::vector<Placed> rows;
    for (const ui::ShapeItem& shape : scene.shapes) {
        const auto& badge = std::get<ui::ShapeItem::Kind::Badge>(shape.kind.value);
        rows.push_back({badge.glyph.kind, shape.rect.x > 0, static_cast<int>(shape.rect.y / 28)});
    }
    return rows;
}

class SceneBuilderDetailRowsTest : public BuilderTest {};

TEST_F(SceneBuilderDetailRowsTest, PairsFollowTheModulesAndWhereTheTemperatureGoes) {
    struct Case {
        std::vector<M> modules;
        Sensor sensor;
        std::vector<Placed> rows;
    };
    const std::vector<M> all{M::cpu, M::gpu, M::power};
    const std::vector<Case> cases{
        // The chip's sensors: the temperature pairs with the machine power.
        {all,
         Sensor::chipDie,
         {{G::memory, false, 0}, {G::power, true, 0}, {G::machine, false, 1}, {G::temperature, true, 1}}},
        {all,
         Sensor::none,
         {{G::memory, false, 0}, {G::power, true, 0}, {G::machine, false, 1}, {G::temperature, true, 1}}},
        // The clusters' own sensors keep it in the CPU headline: the adapter takes its place.
        {all,
         Sensor::cluster,
         {{G::memory, false, 0}, {G::power, true, 0}, {G::machine, false, 1}, {G::adapter, true, 1}}},
        // No power: the temperature pairs with the GPU memory, or stays in the headline.
        {{M::cpu, M::gpu}, Sensor::chipDie, {{G::memory, false, 0}, {G::temperature, true, 0}}},
        {{M::cpu, M::gpu}, Sensor::cluster, {{G::memory, false, 0}}},
        // No GPU column (no CPU shown): the block shows the GPU usage itself.
        {{M::gpu}, Sensor::chipDie, {{G::gpu, false, 0}, {G::memory, true, 0}}},
        {{M::gpu, M::power},
         Sensor::chipDie,
         {{G::gpu, false, 0}, {G::memory, true, 0}, {G::machine, false, 1}, {G::temperature, true, 1}}},
        {{M::cpu, M::power}, Sensor::chipDie, {{G::machine, false, 0}, {G::temperature, true, 0}}},
        {{M::cpu, M::power}, Sensor::cluster, {{G::machine, false, 0}, {G::adapter, true, 0}}},
    };
    for (const Case& c : cases) {
        const auto scene = makeBuilder(snapshotWith(c.sensor), c.modules).detailRows(std::nullopt);
        ASSERT_TRUE(scene.has_value());
        EXPECT_EQ(placedRows(*scene), c.rows)
            << c.modules.size() << " modules, sensor " << static_cast<int>(c.sensor);
        const double pairs = c.rows.back().pair + 1;
        EXPECT_EQ(scene->size.height, 28 * pairs - 8);
    }
    EXPECT_FALSE(makeBuilder(Snapshot::sample(8, 4, 3), {M::cpu, M::memory, M::network}).detailRows(200));
}

TEST_F(SceneBuilderDetailRowsTest, EachRowIsABadgeANumberAndItsUnit) {
    const auto scene =
        makeBuilder(sampleWithTemperature(TemperatureSource::chipDie), {M::cpu, M::gpu, M::power})
            .detailRows(std::nullopt);
    ASSERT_TRUE(scene.has_value());
    // Natural width: side + the "888.8" "W" figure + 7; the right rows stand in the side column.
    EXPECT_EQ(scene->size, (ui::Size{80 + 64.5 + 7, 48}));
    EXPECT_EQ(textStrings(*scene), (std::vector<std::string>{"1.4", "GB", "3.1", "W", "18.6", "W", "52°"}));
    const ui::TextItem& watts = scene->texts[4];
    EXPECT_EQ(watts.x, 26);
    EXPECT_EQ(watts.baseline, 38 + 4.5);
    EXPECT_EQ(scene->texts[5].x, 26 + 24 + 3);
    EXPECT_EQ(scene->texts[6].x, 151.5 - 80 + 26);
    EXPECT_EQ(scene->shapes[0].paint, ui::Paint::gpu);
    EXPECT_EQ(scene->shapes[3].paint, ui::Paint::secondary)
        << "the temperature disc is always secondary here";
    ASSERT_EQ(scene->hovers.size(), 4U);
    EXPECT_EQ(scene->hovers[2].rect, (Rect{0, 28, 20, 20}).united(scene->texts[5].frame()));
    EXPECT_EQ(scene->hovers[3].text, "Temperature 52° · 8 chip die sensors");
}

TEST_F(SceneBuilderDetailRowsTest, MissingReadingsShowADashWithTheirUnits) {
    Snapshot snapshot = Snapshot::sample(8, 4, 3);
    snapshot.gpu = Reading<GPUSample>::unavailable("no GPU");
    snapshot.power = Reading<PowerSample>::unavailable("no power sensors");
    const auto scene = makeBuilder(snapshot, {M::gpu, M::power}).detailRows(std::nullopt);
    ASSERT_TRUE(scene.has_value());
    EXPECT_EQ(textStrings(*scene), (std::vector<std::string>{"—", "%", "—", "GB", "—", "W", "58°"}));
    EXPECT_TRUE(scene->arcs.empty()) << "no GPU usage, no ring fraction";
    EXPECT_EQ(scene->hovers[0].text, "no GPU");
    EXPECT_EQ(scene->hovers[2].text, "no power sensors");
    // No product name: the machine glyph of no kind.
    EXPECT_EQ(std::get<ui::ShapeItem::Kind::Badge>(scene->shapes[2].kind.value).glyph,
              ui::Glyph::machine(std::nullopt));
}

} // namespace
} // namespace rumo::testing
