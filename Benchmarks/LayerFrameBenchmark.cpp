// One animation frame of a full panel's animated views while follows run, at backing scale 2: the CPU's
// 12 core bars (8 + 4, with frequency ticks) and the GPU bar, 5 rings, and 5 process rows, each fed a new
// item every simulated second as samples arrive, so every bar, tick and ring carries overlapping
// additive follows (8/3 s at the 1 s interval, the bars staggered by 18 ms) and every row's figure is
// drawn again each second.
//   frame       the ticker's frame (finished animations out, damage in) and the repaint of the damaged
//               rectangles into the bitmap: what motion costs per frame; once a second it includes the
//               views' updates for the new sample
//   tickOnly    the ticker's frame alone
//   update      the views' updates for one new sample alone
//   stillFrame  a tick of the same panel once its follows have ended and no sample comes
// Counter `painted/s`: the ticker's frames that asked for a repaint, per simulated second (a frame that
// would change no pixel is not painted). Aim: well under 20 in motion, 0 still.
//
//   bench_LayerFrameBenchmark [google benchmark flags]
//
// At 60 frames a second, 0.3 ms per frame is under 2 % of one core.

#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Panel/ArcsView.h"
#include "RumoUI/Panel/CoreBarsView.h"
#include "RumoUI/Panel/ProcessRowsView.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace rumo;
using namespace rumo::ui;

constexpr double frameSeconds = 1.0 / 60;

class BitmapHost : public LayerHost {
public:
    explicit BitmapHost(Ticker& ticker)
        : LayerHost(ticker) {
        damaged.reserve(64);
    }
    std::vector<Rect> damaged;

protected:
    void invalidate(const Rect& rect) override { damaged.push_back(rect); }
};

// The panel's animated views over a 320 × 400 point bitmap at scale 2, framed as the canvas frames them.
struct Panel {
    ManualMediaClock clock{1000};
    ScopedMediaClock use{clock};
    Ticker ticker;
    BitmapHost host{ticker};
    QImage bitmap{640, 800, QImage::Format_ARGB32_Premultiplied};
    PanelStyle style{1, PaletteID::sea, true, 1};
    ArcsView arcs;
    CoreBarsView bars, gpuBar;
    ProcessRowsView rows;
    const Rect barsRect{16, 60, 170, 48}, gpuRect{200, 60, 20, 48}, rowsRect{16, 130, 288, 132};
    int frames = 0;
    int sample = 0;

    Panel() {
        bitmap.setDevicePixelRatio(2);
        bitmap.fill(Qt::transparent);
        host.root().setFrame({0, 0, 320, 400});
        {
            Transaction still;
            still.setDisableActions(true);
            for (auto* view : {&bars, &gpuBar}) {
                host.root().addSublayer(view->layer());
            }
            host.root().addSublayer(arcs.layer());
            host.root().addSublayer(rows.layer());
            bars.layer()->setFrame(barsRect);
            gpuBar.layer()->setFrame(gpuRect);
            arcs.layer()->setFrame({0, 0, 320, 400});
            rows.layer()->setFrame(rowsRect);
        }
        host.setShown(true);
        newSample();
        frame(); // the first frame takes the whole tree in
    }

    static double wave(double phase) { return 0.5 + 0.45 * std::sin(phase); }

    // A new sample: every bar, tick, ring and row moves to a new value.
    void newSample() {
        ++sample;
        double s = sample;
        std::vector<CoreSample> cores;
        for (int i = 0; i < 12; ++i) {
            double mhz = 1000 + 2000 * wave(s + i);
            cores.push_back({i, i < 8 ? 0 : 1, CoreTier::unknown, i + 1, wave(s * 0.7 + i),
                             Reading<double>::of(mhz), 3500.0});
        }
        bars.update({barsRect, cores, true, 4, 6, std::nullopt}, style);
        CoreSample gpu{0, 0, CoreTier::unknown, 1, wave(s * 0.9), Reading<double>::of(900 * wave(s)), 1400.0};
        gpuBar.update({gpuRect, {gpu}, true, 4, 6, Paint::gpu}, style);

        std::vector<ArcItem> rings;
        for (int i = 0; i < 5; ++i) {
            rings.push_back({{16 + i * 40.0, 10, 20, 20}, wave(s * 1.3 + i), Paint::performance});
        }
        arcs.update(rings, style);

        ProcessRowsItem item{rowsRect, {}, 5, 20, 288, 22, 28, Paint::performance};
        for (int i = 0; i < 5; ++i) {
            double share = wave(s * 1.1 + i) / (i + 1);
            char value[16];
            std::snprintf(value, sizeof value, "%.1f", 100 * share);
            item.rows.push_back({"pid " + std::to_string(100 + i),
                                 "Process " + std::to_string(i),
                                 std::nullopt,
                                 value,
                                 "%",
                                 share,
                                 {}});
        }
        rows.update(item, style);
    }

    void advance() {
        clock.advance(frameSeconds);
        if (++frames % 60 == 0) {
            newSample();
        }
    }

    void frame() {
        host.damaged.clear();
        ticker.tick();
        QPainter painter(&bitmap);
        // Cleared on the whole device pixels the renderer's clip covers, as a widget's repaint region is.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Rect& rect : host.damaged) {
            QRectF pixels(2 * rect.x, 2 * rect.y, 2 * rect.width, 2 * rect.height);
            QRect whole = pixels.toAlignedRect();
            painter.fillRect(
                QRectF(whole.x() / 2.0, whole.y() / 2.0, whole.width() / 2.0, whole.height() / 2.0),
                Qt::transparent);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Renderer::render(painter, host.root(), ticker.frameTime(), host.damaged);
    }
};

// Frames painted per simulated second since `before`, over `frames` frames.
double paintedPerSecond(const Panel& panel, std::uint64_t before, std::int64_t frames) {
    return frames > 0 ? static_cast<double>(panel.ticker.paintedFrames() - before) /
                            (static_cast<double>(frames) * frameSeconds)
                      : 0;
}

void frame(benchmark::State& state) {
    Panel panel;
    for (int i = 0; i < 300; ++i) { // past the first follows, so they overlap as at steady state
        panel.advance();
        panel.frame();
    }
    const std::uint64_t before = panel.ticker.paintedFrames();
    for (auto _ : state) {
        panel.advance();
        panel.frame();
        benchmark::DoNotOptimize(panel.bitmap.constBits());
    }
    state.counters["painted/s"] = paintedPerSecond(panel, before, state.iterations());
    state.counters["rects"] = static_cast<double>(panel.host.damaged.size());
    if (const char* path = std::getenv("RUMO_FRAME_PICTURE")) {
        panel.bitmap.save(path); // what the last frame left in the bitmap, for people to look at
    }
}
BENCHMARK(frame)->Unit(benchmark::kMicrosecond);

void tickOnly(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) {
        panel.advance();
        panel.host.damaged.clear();
        panel.ticker.tick();
        benchmark::DoNotOptimize(panel.host.damaged.data());
    }
}
BENCHMARK(tickOnly)->Unit(benchmark::kMicrosecond);

void update(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) {
        panel.clock.advance(1);
        panel.newSample();
        state.PauseTiming();
        panel.frame(); // finished follows out, so they do not pile up
        state.ResumeTiming();
    }
}
BENCHMARK(update)->Unit(benchmark::kMicrosecond);

void stillFrame(benchmark::State& state) {
    Panel panel;
    for (int i = 0; i < 300; ++i) { // five seconds without a sample: every follow ends
        panel.clock.advance(frameSeconds);
        panel.frame();
    }
    const std::uint64_t before = panel.ticker.paintedFrames();
    for (auto _ : state) {
        panel.clock.advance(frameSeconds);
        panel.frame();
    }
    state.counters["painted/s"] = paintedPerSecond(panel, before, state.iterations());
}
BENCHMARK(stillFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
