#pragma once
// What the scene builder's suites share: a builder over the fake measurer's round numbers (every character
// half the font size wide, cap height 11/16 of it), the language set per test, and small lookups.
//
// Numbers at scale 1 that the suites lean on, for the machine [8, 4]:
//   cpuW (figure "100" + "%" in the headline font) = 20 + 6 + 25.5 + 3 + 5.5 = 60
//   tempW ("100°" in the headline font)            = 20 + 6 + 34           = 60
//   side (the "888.8" "MB/s" figure)               = 20 + 6 + 30 + 3 + 21  = 80
//   bars without numbers: 12 × 5 + 11 × 4 + (4 + 6) = 114; with numbers 12 × 25 + 44 + 10 = 354
//   number rows: R1 = 5 + 7 = 12, R2 = 4 + 12 + 6 = 22

#include "RumoCore/Model/Snapshot.h"
#include "RumoUI/Scene/SceneBuilder.h"
#include "RumoUI/Strings/Strings.h"
#include "Support/FakeMeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace rumo::testing {

using ui::Point;
using ui::Rect;
using ui::Scene;
using ui::SceneBuilder;

inline const std::vector<ModuleID> allModules{ModuleID::cpu,       ModuleID::memory, ModuleID::network,
                                              ModuleID::processes, ModuleID::gpu,    ModuleID::power};

inline SceneBuilder makeBuilder(std::optional<Snapshot> snapshot, std::vector<ModuleID> modules,
                                double scale = 1, ui::MachineShape machine = ui::MachineShape(8, 4)) {
    ui::PanelStyle style;
    style.scale = scale;
    return SceneBuilder(std::move(snapshot), std::move(machine), std::move(modules), style);
}

// The demonstration snapshot of the machine [8, 4] with the CPU temperature from the given sensors.
inline Snapshot sampleWithTemperature(TemperatureSource source, int processes = 24) {
    Snapshot snapshot = Snapshot::sample(8, 4, processes);
    CPUSample cpu = *snapshot.cpu.value();
    cpu.temperature = Reading<Temperature>::of({52, source, 8});
    snapshot.cpu = Reading<CPUSample>::of(cpu);
    return snapshot;
}

inline const ui::TextItem* findText(const Scene& scene, const std::string& string) {
    auto it = std::find_if(scene.texts.begin(), scene.texts.end(),
                           [&](const ui::TextItem& item) { return item.string == string; });
    return it == scene.texts.end() ? nullptr : &*it;
}

inline std::vector<std::string> textStrings(const Scene& scene) {
    std::vector<std::string> strings;
    for (const ui::TextItem& item : scene.texts) {
        strings.push_back(item.string);
    }
    return strings;
}

// The top-left corners of the badges of a glyph, in scene order: where the figures and modules that start
// with one were placed.
inline std::vector<Point> badgesOf(const Scene& scene, ui::Glyph::Kind glyph) {
    std::vector<Point> corners;
    for (const ui::ShapeItem& shape : scene.shapes) {
        const auto* badge = std::get_if<ui::ShapeItem::Kind::Badge>(&shape.kind.value);
        if (badge != nullptr && badge->glyph.kind == glyph) {
            corners.push_back({shape.rect.x, shape.rect.y});
        }
    }
    return corners;
}

// The fake measurer under the typesetter and English texts, for every test of a suite.
class BuilderTest : public ::testing::Test {
protected:
    void TearDown() override { ui::Strings::language = Language::automatic; }
    void speak(Language language) { ui::Strings::language = language; }

    UsingFakeMeasurer fake;

public:
    BuilderTest() { ui::Strings::language = Language::en; }
};

} // namespace rumo::testing
