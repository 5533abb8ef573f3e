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

#include "RumoSensors/Sampler/SystemSampler.h"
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

    QFont font(const rumo::ui::FontSpec& spec) override { return real_.font(spec); }
    rumo::ui::MeasuredMetrics metrics(const rumo::ui::FontSpec& spec, const QFont& font) override {
        return real_.metrics(spec, font);
    }
    rumo::ui::TypesetLine line(std::string_view text, const rumo::ui::FontSpec& spec,
                               const QFont& font) override {
        ++lines;
        return real_.line(text, spec, font);
    }
    void draw(QPainter& painter, const rumo::ui::TypesetLine& line, double x, double baseline) override {
        real_.draw(painter, line, x, baseline);
    }

private:
    rumo::ui::QtTextMeasurer real_;
};

std::shared_ptr<CountingMeasurer> measurer;
std::vector<SceneBuilder> builders;

double moved(double value, int step, double by) {
    return value * (1 + by * static_cast<double>(step % 7 - 3));
}

// One live sample, then copies whose figures move the way a second of readings moves them. Without a
// process list (the helper is not beside the benchmark) the demonstration list stands in, so the process
// rows are built as the panel builds them.
std::vector<Snapshot> liveSnapshots(int count) {
    rumo::SystemSampler sampler;
    sampler.sampleNow();
    Snapshot live = sampler.sampleNow(); // the second has rates
    if (!live.processes.hasValue()) {
        std::printf("no process list (%s): the demonstration list stands in\n",
                    live.processes.reason().value_or("").c_str());
        live.processes = Snapshot::sample(8, 4, 24).processes;
    }
    std::vector<Snapshot> snapshots;
    for (int i = 0; i < count; ++i) {
        Snapshot snapshot = live;
        if (const rumo::CPUSample* cpu = live.cpu.valuePtr()) {
            rumo::CPUSample changed = *cpu;
            for (std::size_t k = 0; k < changed.cores.size(); ++k) {
                rumo::CoreSample& core = changed.cores[k];
                core.usage = std::fmod(
                    core.usage + 0.037 * static_cast<double>(i + 1) * static_cast<double>(k + 1), 1.0);
                if (const double* mhz = core.frequencyMHz.valuePtr()) {
                    core.frequencyMHz = rumo::Reading<double>::of(moved(*mhz, i + static_cast<int>(k), 0.05));
                }
            }
            snapshot.cpu = rumo::Reading<rumo::CPUSample>::of(changed);
        }
        if (const rumo::MemorySample* memory = live.memory.valuePtr()) {
            rumo::MemorySample changed = *memory;
            changed.used = std::min(changed.total, changed.used + static_cast<std::uint64_t>(i) * 50'000'000);
            snapshot.memory = rumo::Reading<rumo::MemorySample>::of(changed);
        }
        if (const rumo::NetworkSample* network = live.network.valuePtr()) {
            snapshot.network =
                rumo::Reading<rumo::NetworkSample>::of({moved(network->downBytesPerSecond + 1000, i, 0.3),
                                                        moved(network->upBytesPerSecond + 1000, i, 0.2)});
        }
        if (const rumo::ProcessList* processes = live.processes.valuePtr()) {
            rumo::ProcessList changed = *processes;
            // One factor for every process, so the lists keep their order.
            for (auto* list : {&changed.top, &changed.byMemory}) {
                for (rumo::ProcessSample& process : *list) {
                    process.cpuPercent = moved(process.cpuPercent, i, 0.1);
                    process.memoryBytes =
                        static_cast<std::uint64_t>(moved(static_cast<double>(process.memoryBytes), i, 0.02));
                }
            }
            snapshot.processes = rumo::Reading<rumo::ProcessList>::of(std::move(changed));
        }
        if (const rumo::PowerSample* power = live.power.valuePtr()) {
            rumo::PowerSample changed = *power;
            changed.systemWatts = moved(changed.systemWatts, i, 0.04);
            snapshot.power = rumo::Reading<rumo::PowerSample>::of(changed);
        }
        snapshots.push_back(std::move(snapshot));
    }
    return snapshots;
}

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
    for (Snapshot& snapshot : liveSnapshots(60)) {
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
