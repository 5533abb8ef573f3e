// Building the panel's scene from this machine's own readings at scale 1, as the panel does every second:
//   detailedScene  the detailed tier: two columns, the memory list, 9 process rows
//   fullScene      the full tier: one column, 3 process rows (the panel's first layout)
// Every module is shown. Steady state: the text caches are warm and the figures change from build to build
// as live readings do (60 snapshots made from one live sample, their usages, frequencies, rates, memory,
// process figures and watts moved). Each benchmark reports the distinct lines one build asks the typesetter
// for ("lines") and the lines measured afresh per build at steady state ("measured").
//
//   bench_SceneBuildBenchmark [--sketch=FOLDER] [google benchmark flags]
//
// --sketch writes a rough picture of the live detailed, full and compact scenes (PNG) into FOLDER.

#include "LiveSnapshots.h"
#include "RumoUI/Scene/SceneBuilder.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/QtTextMeasurer.h"
#include "RumoUI/Text/Typesetter.h"
#include "Support/SceneSketch.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using rumo::LayoutCandidate;
using rumo::ModuleID;
using rumo::Snapshot;
using rumo::Tier;
using rumo::ui::SceneBuilder;

const std::vector<ModuleID> modules{ModuleID::cpu,       ModuleID::memory, ModuleID::network,
                                    ModuleID::processes, ModuleID::gpu,    ModuleID::power};

// The real measurer, counting the lines it has to typeset (the typesetter's cache misses).
class CountingMeasurer final : public rumo::ui::TextMeasurer {
public:
    long lines = 0;

    QFont font(const rumo::ui::FontSpec& fontSpec) override { return real_.font(fontSpec); }
    rumo::ui::MeasuredMetrics metrics(const rumo::ui::FontSpec& fontSpec, const QFont& font) override {
        return real_.metrics(fontSpec, font);
    }
    rumo::ui::TypesetLine line(std::string_view text, const rumo::ui::FontSpec& fontSpec,
                               const QFont& font) override {
        ++lines;
        return real_.line(text, fontSpec, font);
    }
    void draw(QPainter& painter, const rumo::ui::TypesetLine& line, double x, double baseline) override {
        real_.draw(painter, line, x, baseline);
    }

private:
    rumo::ui::QtTextMeasurer real_;
};

std::shared_ptr<CountingMeasurer> measurer;
std::vector<SceneBuilder> builders;

void buildScenes(benchmark::State& state, const LayoutCandidate& candidate) {
    // Distinct lines of one build: from empty caches, each is typeset once.
    rumo::ui::Typesetter::trim();
    measurer->lines = 0;
    benchmark::DoNotOptimize(builders.front().build(candidate, 0, 0));
    const long distinct = measurer->lines;
    for (const SceneBuilder& builder : builders) {
        benchmark::DoNotOptimize(builder.build(candidate, 0, 0));
    }
    measurer->lines = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(builders[i].build(candidate, 0, 0));
        i = (i + 1) % builders.size();
    }
    state.counters["lines"] = static_cast<double>(distinct);
    state.counters["measured"] =
        benchmark::Counter(static_cast<double>(measurer->lines), benchmark::Counter::kAvgIterations);
}

void detailedScene(benchmark::State& state) {
    buildScenes(state, {Tier::detailed, 2, 9, std::nullopt, true});
}
BENCHMARK(detailedScene)->Unit(benchmark::kMicrosecond);

void fullScene(benchmark::State& state) {
    buildScenes(state, {Tier::full, 1, 3});
}
BENCHMARK(fullScene)->Unit(benchmark::kMicrosecond);

void writeSketches(const std::string& folder) {
    const std::vector<std::pair<std::string, LayoutCandidate>> layouts{
        {"live-detailed", {Tier::detailed, 2, 9, std::nullopt, true}},
        {"live-full", {Tier::full, 1, 3}},
        {"live-compact", {Tier::compact, 2, 3}},
    };
    for (const auto& [name, candidate] : layouts) {
        const std::string path = folder + "/" + name + ".png";
        const bool written = rumo::testing::writeSketch(builders.front().build(candidate, 0, 0), path);
        std::printf("%s %s\n", written ? "wrote" : "could not write", path.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Fonts need an application object; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    rumo::ui::Strings::language = rumo::Language::en;
    measurer = std::make_shared<CountingMeasurer>();
    rumo::ui::Typesetter::setMeasurer(measurer);

    std::string sketch;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sketch=", 9) == 0) {
            sketch = argv[i] + 9;
        } else {
            arguments.push_back(argv[i]);
        }
    }
    for (Snapshot& snapshot : rumo::benchmarks::liveSnapshots(60)) {
        const rumo::ui::MachineShape shape = snapshot.cpu.valuePtr()
                                                 ? rumo::ui::MachineShape(*snapshot.cpu.valuePtr())
                                                 : rumo::ui::MachineShape(8, 4);
        builders.emplace_back(std::move(snapshot), shape, modules, rumo::ui::PanelStyle{});
    }
    if (!sketch.empty()) {
        writeSketches(sketch);
    }

    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rumo::ui::Typesetter::setMeasurer(nullptr);
    return 0;
}
