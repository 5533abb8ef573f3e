// Painting one new live snapshot into a shown panel of the full tier (the panel's first layout: one column,
// 3 process rows, scale 1.2), every module shown, at steady state: the scenes of 60 snapshots (one live
// sample of this machine, its figures moved as a second of readings moves them, LiveSnapshots.h) are built
// first, then shown one after another, so each paint clears and repaints only the areas that changed since
// the previous scene (and the areas the other bitmap still owes), and the widget blits the damaged part of
// the front bitmap (the event loop runs once per snapshot). The animated views take their items too. Between
// two snapshots, untimed, media time moves on a second and one frame of the ticker runs.
//
//   paintSnapshot/1, paintSnapshot/2   the canvas's show() and the widget's repaint, at backing scale 1 and 2
//   paintBitmap/1, paintBitmap/2       the same without the rings, bars and process rows: the bitmap alone
//   renderSnapshot/1, renderSnapshot/2 the same through the panel model: ingest, build and paint
//
// Counters: "repainted" is the share of the bitmap's pixels cleared and painted per snapshot (both bitmaps'
// work counted against one bitmap's size), "areas" the changed areas per snapshot.
//
//   bench_CanvasPaintBenchmark [google benchmark flags]

#include "LiveSnapshots.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Panel/CanvasPainting.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Panel/PanelModel.h"
#include "RumoUI/Strings/Strings.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <vector>

namespace {

using rumo::Snapshot;
using rumo::ui::PanelCanvasView;
using rumo::ui::PanelModel;
using rumo::ui::Scene;

std::vector<Snapshot> snapshots;
// Media time moves a second per snapshot, as on screen, so the views' follows end as they would.
rumo::ui::ManualMediaClock mediaClock;

// The second between two snapshots: the frame that ends what has ended, and its repaint.
void secondPasses() {
    mediaClock.advance(1);
    rumo::ui::Ticker::shared().tick();
    QApplication::processEvents();
}

rumo::Config allModules() {
    rumo::Config config;
    config.modules = {rumo::ModuleID::cpu, rumo::ModuleID::memory, rumo::ModuleID::network,
                      rumo::ModuleID::processes};
    config.hidden = {};
    return config;
}

// A model showing the first layout, with its canvas shown at that backing scale.
void showPanel(PanelModel& model, double scale) {
    model.apply(allModules());
    model.ingest(snapshots.front());
    PanelCanvasView& canvas = *model.canvasView();
    canvas.setFixedBackingScale(scale);
    model.setChoice(PanelModel::firstChoice);
    const rumo::ui::Size size = model.hugSize();
    canvas.resize(static_cast<int>(size.width), static_cast<int>(size.height));
    canvas.show();
    QApplication::processEvents();
}

double bitmapPixels(const PanelCanvasView& canvas) {
    const QImage& front = canvas.buffers().frontImage();
    return static_cast<double>(front.width()) * front.height();
}

// `animated`: with the rings, bars and process rows, which the views take; without them only the bitmap
// is painted.
void paintScenes(benchmark::State& state, bool animated) {
    const double scale = static_cast<double>(state.range(0));
    PanelModel model;
    showPanel(model, scale);
    PanelCanvasView& canvas = *model.canvasView();
    std::vector<Scene> scenes;
    for (const Snapshot& snapshot : snapshots) {
        model.ingest(snapshot);
        rumo::ui::SceneBuilder builder(model.snapshot(), model.machine(), model.config().shown(),
                                       model.style(model.choice().scale));
        builder.processSort = model.config().processSort;
        Scene scene = builder.build(model.choice());
        if (!animated) {
            scene.arcs.clear();
            scene.bars.reset();
            scene.gpuBar.reset();
            scene.processes.reset();
        }
        scenes.push_back(std::move(scene));
    }
    const rumo::ui::PanelStyle style = model.style(model.choice().scale);
    // Warm: every line typeset, both bitmaps painted.
    for (const Scene& scene : scenes) {
        canvas.show(scene, style, false, false);
    }
    rumo::ui::ChangedAreas areas;
    double changed = 0;
    const std::uint64_t before = canvas.paintedPixels();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t next = (i + 1) % scenes.size();
        state.PauseTiming();
        secondPasses();
        changed += static_cast<double>(areas.between(scenes[i], scenes[next]).size());
        Scene scene = scenes[next];
        state.ResumeTiming();
        canvas.show(std::move(scene), style, false, false);
        QApplication::processEvents();
        i = next;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["repainted"] =
        static_cast<double>(canvas.paintedPixels() - before) / (iterations * bitmapPixels(canvas));
    state.counters["areas"] = changed / iterations;
}
void paintSnapshot(benchmark::State& state) {
    paintScenes(state, true);
}
BENCHMARK(paintSnapshot)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void paintBitmap(benchmark::State& state) {
    paintScenes(state, false);
}
BENCHMARK(paintBitmap)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void renderSnapshot(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    PanelModel model;
    showPanel(model, scale);
    for (const Snapshot& snapshot : snapshots) {
        model.ingest(snapshot);
        model.render(false);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        secondPasses();
        state.ResumeTiming();
        model.ingest(snapshots[i]);
        model.render(false);
        QApplication::processEvents();
        i = (i + 1) % snapshots.size();
    }
}
BENCHMARK(renderSnapshot)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
