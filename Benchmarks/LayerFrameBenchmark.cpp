// One animation frame of a panel-sized layer tree while follows run, at backing scale 2: 12 core bars
// (a rounded, clipping track with a fill and a frequency tick), 5 rings and 5 process rows (container,
// highlight, content and figure pictures, ring). Every layer that moves carries overlapping additive
// 33-value follows, added each simulated second as samples arrive, the bars staggered by 18 ms.
//   frame       the ticker's frame (finished animations out, damage in) and the repaint of the damaged
//               rectangles into the bitmap: what motion costs per frame
//   tickOnly    the ticker's frame alone
//
//   bench_LayerFrameBenchmark [google benchmark flags]
//
// At 60 frames a second, 0.3 ms per frame is under 2 % of one core.

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Layers/ShapeLayer.h"
#include "RumoUI/Layers/Ticker.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace rumo::ui;

constexpr double frameSeconds = 1.0 / 60;

// The offsets of a follow: the share of a change still to go at 33 evenly spaced moments.
std::vector<double> remainingShares() {
    std::vector<double> r;
    for (int i = 0; i < 32; ++i) {
        double b = 12.0 * i / 32;
        r.push_back(std::exp(-b) * (1 + b + b * b / 2));
    }
    r.push_back(0);
    return r;
}

void follow(Layer& layer, KeyPath path, double delta, double delay) {
    static const std::vector<double> shares = remainingShares();
    std::vector<Value> values;
    for (double share : shares) {
        values.emplace_back(delta * share);
    }
    Animation animation = Animation::keyframes(path, std::move(values), 8.0 / 3);
    std::get<Animation::Keyframes>(animation.motion).cubic = true;
    animation.additive = true;
    animation.fillsBackwards = true;
    animation.beginTime = mediaTime() + delay;
    layer.addAnimation(std::move(animation));
}

std::shared_ptr<ShapeLayer> ring(const Rect& frame, double lineWidth) {
    auto ring = std::make_shared<ShapeLayer>();
    ring->setFrame(frame);
    ring->setLineWidth(lineWidth);
    ring->setLineCap(Qt::RoundCap);
    ring->setStrokeColor(QColor(60, 140, 220));
    double side = frame.width;
    ring->setArc({{side / 2, side / 2}, (side - lineWidth) / 2, -std::numbers::pi / 2});
    return ring;
}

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

// The panel's animated layers over a 320 × 400 point bitmap at scale 2.
struct Panel {
    ManualMediaClock clock{1000};
    ScopedMediaClock use{clock};
    Ticker ticker;
    BitmapHost host{ticker};
    QImage bitmap{640, 800, QImage::Format_ARGB32_Premultiplied};
    std::vector<std::shared_ptr<Layer>> fills, ticks;
    std::vector<std::shared_ptr<ShapeLayer>> rings;
    int frames = 0;
    int sample = 0;

    Panel() {
        bitmap.setDevicePixelRatio(2);
        bitmap.fill(Qt::transparent);
        host.root().setFrame({0, 0, 320, 400});
        for (int i = 0; i < 12; ++i) {
            auto track = std::make_shared<Layer>();
            track->setFrame({16 + i * 14.0, 60, 10, 48});
            track->setCornerRadius(5);
            track->setMasksToBounds(true);
            track->setBackgroundColor(QColor(128, 128, 128, 40));
            auto fill = std::make_shared<Layer>();
            fill->setBounds({0, 0, 10, 48});
            fill->setCornerRadius(5);
            fill->setBackgroundColor(QColor(60, 140, 220));
            auto tick = std::make_shared<Layer>();
            tick->setBounds({0, 0, 6, 1.5});
            tick->setCornerRadius(0.75);
            tick->setBackgroundColor(QColor(20, 20, 20, 204));
            track->addSublayer(fill);
            track->addSublayer(tick);
            host.root().addSublayer(track);
            fills.push_back(fill);
            ticks.push_back(tick);
        }
        for (int i = 0; i < 5; ++i) {
            auto gauge = ring({16 + i * 40.0, 10, 30, 30}, 4.4);
            host.root().addSublayer(gauge);
            rings.push_back(gauge);
        }
        QImage content(2 * 220, 2 * 24, QImage::Format_ARGB32_Premultiplied);
        content.fill(QColor(30, 30, 30, 200));
        QImage figure(2 * 48, 2 * 24, QImage::Format_ARGB32_Premultiplied);
        figure.fill(QColor(30, 30, 30, 200));
        for (int i = 0; i < 5; ++i) {
            auto row = std::make_shared<Layer>();
            row->setFrame({16, 130 + i * 28.0, 288, 24});
            auto highlight = std::make_shared<Layer>();
            highlight->setFrame({-6, -4, 300, 32});
            highlight->setCornerRadius(8);
            highlight->setBackgroundColor(QColor(128, 128, 128, 60));
            highlight->setOpacity(0);
            auto picture = std::make_shared<Layer>();
            picture->setFrame({0, 0, 220, 24});
            picture->setContents(content);
            picture->setContentsScale(2);
            auto value = std::make_shared<Layer>();
            value->setFrame({240, 0, 48, 24});
            value->setContents(figure);
            value->setContentsScale(2);
            auto share = ring({0, 2, 20, 20}, 2.2);
            for (const auto& layer : {highlight, picture, value, std::static_pointer_cast<Layer>(share)}) {
                row->addSublayer(layer);
            }
            host.root().addSublayer(row);
            rings.push_back(share);
        }
        host.setShown(true);
        newSample();
        frame(); // the first frame takes the whole tree in
    }

    // A new sample: every bar, tick and ring moves to a new value with a follow on top of the running ones.
    void newSample() {
        ++sample;
        for (std::size_t i = 0; i < fills.size(); ++i) {
            double usage = 0.5 + 0.4 * std::sin(sample * 0.7 + static_cast<double>(i));
            double y = std::max(48 * usage, 4.0) - 24;
            follow(*fills[i], KeyPath::positionY, fills[i]->position().y - y, static_cast<double>(i) * 0.018);
            fills[i]->setPosition({5, y});
            double tickY = 0.75 + (0.5 + 0.5 * std::cos(sample + static_cast<double>(i))) * 46.5;
            follow(*ticks[i], KeyPath::positionY, ticks[i]->position().y - tickY,
                   static_cast<double>(i) * 0.018);
            ticks[i]->setPosition({5, tickY});
        }
        for (std::size_t i = 0; i < rings.size(); ++i) {
            double end = 0.5 + 0.45 * std::sin(sample * 1.3 + static_cast<double>(i));
            follow(*rings[i], KeyPath::strokeEnd, rings[i]->strokeEnd() - end, 0);
            rings[i]->setStrokeEnd(end);
        }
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
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Rect& rect : host.damaged) {
            painter.fillRect(QRectF(rect.x, rect.y, rect.width, rect.height), Qt::transparent);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Renderer::render(painter, host.root(), ticker.frameTime(), host.damaged);
    }
};

void frame(benchmark::State& state) {
    Panel panel;
    for (auto _ : state) {
        panel.advance();
        panel.frame();
        benchmark::DoNotOptimize(panel.bitmap.constBits());
    }
    state.counters["rects"] = static_cast<double>(panel.host.damaged.size());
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

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
