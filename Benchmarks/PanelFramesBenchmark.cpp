// The frames the real panel paints: a panel model with the default settings (its canvas shown at the
// first layout) takes a live snapshot every simulated second (LiveSnapshots.h) and renders it, as the
// sampler's handler does; between two snapshots the shared ticker runs a frame every 16 ms of media time
// and the event loop paints what it damaged. One iteration is one simulated second, after ten seconds of
// warm-up so the follows overlap as they do on screen.
//
//   motion/1, motion/2     motion on, at backing scale 1 and 2; the snapshots' figures move far every
//                          second (core usages by 4 to 44 points), more than an idle desktop's do
//   calmMotion/1, /2       motion on, the core usages within 1.5 points of this machine's, as an idle
//                          desktop's move
//   motionOff/1            motion off: each sample is one frame
//   still/1                motion on, no sample comes any more: once the follows end nothing is painted
//   liveMotion/1           motion on, in real time: this machine sampled every second (the synthetic
//                          process list stands in when the helper is not beside the benchmark)
//
// Counters, per simulated second: "frames" the ticker's frames that asked for a repaint (aim: well under
// 20 in motion, 0 still), "paints" the canvas's paint events, "pixels" the share of the canvas's area they
// covered (a whole-canvas repaint counts 1).
//
//   bench_PanelFramesBenchmark [google benchmark flags]

#include "LiveSnapshots.h"
#include "RumoSensors/Sampler/SystemSampler.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Panel/PanelModel.h"
#include "RumoUI/Strings/Strings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using rumo::Snapshot;
using rumo::ui::PanelCanvasView;
using rumo::ui::PanelModel;
using rumo::ui::Ticker;

std::vector<Snapshot> snapshots;
std::vector<Snapshot> calmSnapshots;
rumo::ui::ManualMediaClock mediaClock;

constexpr int warmUpSeconds = 10;
constexpr double tickSeconds = Ticker::intervalMs / 1000.0;

// Counts the canvas's paint events and the pixels they cover.
class PaintCounter : public QObject {
public:
    std::uint64_t paints = 0;
    double area = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                area += static_cast<double>(rect.width()) * rect.height();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Panel {
    PanelModel model;
    PaintCounter counter;
    const std::vector<Snapshot>& snapshots;
    std::size_t next = 0;

    Panel(double scale, bool motion, const std::vector<Snapshot>& source)
        : snapshots(source) {
        rumo::Config config;
        config.motion = motion;
        model.apply(config);
        model.ingest(snapshots.front());
        PanelCanvasView& canvas = *model.canvasView();
        canvas.setFixedBackingScale(scale);
        model.setChoice(PanelModel::firstChoice);
        const rumo::ui::Size size = model.hugSize();
        canvas.resize(static_cast<int>(size.width), static_cast<int>(size.height));
        canvas.installEventFilter(&counter);
        canvas.show();
        QApplication::processEvents();
    }
    ~Panel() { model.canvasView()->hide(); }

    // A second of media time, with a new snapshot at its start when `sampled`; with a `sampler`, this
    // machine's reading in place of the next synthetic one, and the ticks at real time.
    void second(bool sampled, rumo::SystemSampler* sampler = nullptr) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        if (sampled) {
            Snapshot snapshot = snapshots[next];
            if (sampler != nullptr) {
                Snapshot live = sampler->sampleNow();
                if (!live.processes.hasValue()) {
                    live.processes = snapshot.processes;
                }
                live.time = snapshot.time;
                snapshot = std::move(live);
            }
            model.ingest(std::move(snapshot));
            model.render(false);
            next = (next + 1) % snapshots.size();
        }
        // The ticks come as the ticker's timer would bring them: it sleeps through the quiet ones, and
        // while it is stopped only the next sample wakes it.
        const double end = mediaClock.now() + 1;
        int ticks = 0;
        while (mediaClock.now() + tickSeconds / 2 < end) {
            const int sleep = Ticker::shared().nextTickInMs() / Ticker::intervalMs;
            // A sample wakes a sleeping ticker at once.
            if (!Ticker::shared().isRunning() || mediaClock.now() + (sleep - 0.5) * tickSeconds >= end) {
                mediaClock.advance(end - mediaClock.now());
                break;
            }
            ticks += sleep;
            if (sampler != nullptr) {
                std::this_thread::sleep_until(start + ticks * std::chrono::milliseconds(Ticker::intervalMs));
            }
            mediaClock.advance(sleep * tickSeconds);
            Ticker::shared().tick();
            QApplication::processEvents();
        }
        if (sampler != nullptr) {
            std::this_thread::sleep_until(start + std::chrono::seconds(1));
        }
    }
    double canvasArea() const {
        return static_cast<double>(model.canvasView()->width()) * model.canvasView()->height();
    }
};

void run(benchmark::State& state, bool motion, bool sampled, rumo::SystemSampler* sampler = nullptr,
         const std::vector<Snapshot>& source = snapshots) {
    Panel panel(static_cast<double>(state.range(0)), motion, source);
    for (int i = 0; i < (sampler != nullptr ? 3 : warmUpSeconds); ++i) {
        panel.second(true, sampler);
    }
    // Without samples the last follows end within five seconds; then nothing may be painted.
    for (int i = 0; i < (sampled ? 0 : 5); ++i) {
        panel.second(false);
    }
    const std::uint64_t frames = Ticker::shared().paintedFrames();
    const std::uint64_t paints = panel.counter.paints;
    const double area = panel.counter.area;
    for (auto _ : state) {
        panel.second(sampled, sampler);
    }
    const auto seconds = static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(Ticker::shared().paintedFrames() - frames) / seconds;
    state.counters["paints"] = static_cast<double>(panel.counter.paints - paints) / seconds;
    state.counters["pixels"] = (panel.counter.area - area) / (seconds * panel.canvasArea());
}

void motion(benchmark::State& state) {
    run(state, true, true);
}
BENCHMARK(motion)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

void calmMotion(benchmark::State& state) {
    run(state, true, true, nullptr, calmSnapshots);
}
BENCHMARK(calmMotion)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

void motionOff(benchmark::State& state) {
    run(state, false, true);
}
BENCHMARK(motionOff)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void still(benchmark::State& state) {
    run(state, true, false);
}
BENCHMARK(still)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

void liveMotion(benchmark::State& state) {
    rumo::SystemSampler sampler;
    sampler.sampleNow(); // the next one has usages and rates
    run(state, true, true, &sampler);
}
BENCHMARK(liveMotion)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Fonts and widgets need an application object; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    rumo::ui::ScopedMediaClock useClock(mediaClock);
    rumo::ui::Strings::language = rumo::Language::en;
    snapshots = rumo::benchmarks::liveSnapshots(60);
    rumo::benchmarks::secondApart(snapshots);
    calmSnapshots = snapshots;
    for (std::size_t i = 0; i < calmSnapshots.size(); ++i) {
        if (const rumo::CPUSample* cpu = snapshots.front().cpu.valuePtr()) {
            rumo::CPUSample calm = *cpu;
            for (std::size_t k = 0; k < calm.cores.size(); ++k) {
                const double wave = std::sin(static_cast<double>(i) * 0.9 + static_cast<double>(k));
                calm.cores[k].usage = std::clamp(calm.cores[k].usage + 0.015 * wave, 0.0, 1.0);
            }
            calmSnapshots[i].cpu = rumo::Reading<rumo::CPUSample>::of(calm);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
