// Which frames of the rings' and bars' follows are painted: only those that move something by a pixel
// quantum, so the picture on screen stays within the quantum of the exact one, the last frame is exact, and
// without follows (motion off) or with cross-fades (Reduce Motion) every frame is painted as before.
#include "../Layers/RecordingHost.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/PixelQuantum.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/QtGeometry.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Layers/Transaction.h"
#include "RumoUI/Panel/ArcsView.h"
#include "RumoUI/Panel/CoreBarsView.h"
#include "RumoUI/Panel/Follow.h"
#include "RumoUI/Panel/ProcessRowsView.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace rumo;
using namespace rumo::ui;

namespace {

using test::RecordingHost;

constexpr int side = 64;

// A screen of `side` points square: each frame's rectangles are cleared and repainted on it, as a widget's
// backing store is, so it holds what the frames painted. With `exact`, the ticker is told of a resolution
// so fine that every move counts: the picture of painting every frame.
class ScreenHost : public LayerHost {
public:
    ScreenHost(Ticker& ticker, double scale, bool exact = false)
        : LayerHost(ticker)
        , scale_(scale)
        , exact_(exact)
        , screen_(blank(scale)) {
        root().setFrame({0, 0, side, side});
    }
    double pixelsPerUnit() const override { return exact_ ? 1e12 : scale_; }
    int frames = 0;

    // Paints what the last tick damaged.
    void present() {
        if (pending_.empty()) {
            return;
        }
        ++frames;
        QPainter painter(&screen_);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const Rect& rect : pending_) {
            painter.fillRect(toQt(rect), Qt::white);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Renderer::render(painter, root(), ticker().frameTime(), pending_);
        pending_.clear();
    }
    const QImage& screen() const { return screen_; }

    static QImage blank(double scale) {
        QImage image(static_cast<int>(side * scale), static_cast<int>(side * scale),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        return image;
    }

protected:
    void invalidate(const Rect& rect) override {
        // Whole device pixels, as a widget's update region is.
        const QRect pixels = QTransform::fromScale(scale_, scale_).mapRect(toQt(rect)).toAlignedRect();
        pending_.push_back(fromQt(QTransform::fromScale(1 / scale_, 1 / scale_).mapRect(QRectF(pixels))));
    }

private:
    double scale_;
    bool exact_;
    QImage screen_;
    std::vector<Rect> pending_;
};

// A whole picture of a tree as presented at t, every value exact.
QImage freshPicture(const Layer& root, double scale, double t) {
    QImage image = ScreenHost::blank(scale);
    QPainter painter(&image);
    Renderer::render(painter, root, t);
    return image;
}

// How many pixels of two pictures of the same size differ by more than `allowed` in some channel.
int pixelsBeyond(const QImage& a, const QImage& b, int allowed) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const uchar*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const uchar*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            bool beyond = false;
            for (int c = 0; c < 4; ++c) {
                beyond = beyond || std::abs(p[4 * x + c] - q[4 * x + c]) > allowed;
            }
            count += beyond ? 1 : 0;
        }
    }
    return count;
}

CoreSample core(double usage) {
    return {0, 0, CoreTier::unknown, 1, usage, Reading<double>::of(1000 + 2000 * usage), 3000};
}

// A ring and two bars with frequency ticks, as the panel shows them.
struct Gauges {
    ArcsView arcs;
    CoreBarsView bars;

    Gauges(Layer& parent, double scale) {
        parent.addSublayer(bars.layer());
        parent.addSublayer(arcs.layer());
        bars.setBackingScale(scale);
        Transaction still;
        still.setDisableActions(true);
        arcs.layer()->setFrame({0, 0, side, side});
        bars.layer()->setFrame({4, 36, 56, 24});
    }
    void show(double value, const PanelStyle& style) {
        arcs.update({{{8, 2, 30, 30}, value, Paint::performance}}, style);
        bars.update({{0, 0, 56, 24}, {core(value), core(1 - value)}, true, 4, 6, std::nullopt}, style);
    }
};

class MotionFrames : public testing::Test {
protected:
    ManualMediaClock clock{20};
    ScopedMediaClock use{clock};
    FixedAppearance* appearance = nullptr;
    FixedMotion* motion = nullptr;
    PanelStyle style{1, PaletteID::sea, true, 1};

    void SetUp() override {
        auto fixed = std::make_unique<FixedAppearance>();
        appearance = fixed.get();
        Appearance::shared().setSource(std::move(fixed));
        auto still = std::make_unique<FixedMotion>();
        motion = still.get();
        MotionPreferences::shared().setSource(std::move(still));
    }
    void TearDown() override {
        Appearance::shared().setSource(nullptr);
        MotionPreferences::shared().setSource(nullptr);
    }

    // Ticks every 16 ms for `seconds`, presenting each frame.
    static void run(Ticker& ticker, ScreenHost& host, ManualMediaClock& clock, double seconds) {
        for (double left = seconds; left > 0; left -= Ticker::intervalMs / 1000.0) {
            clock.advance(Ticker::intervalMs / 1000.0);
            ticker.tick();
            host.present();
        }
    }
};

} // namespace

TEST_F(MotionFrames, AFollowIsPaintedOnlyWhileItMovesByAQuantumAndEndsExact) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Ticker ticker;
        ScreenHost host(ticker, scale);
        Gauges gauges(host.root(), scale);
        host.setShown(true);
        gauges.show(0.1, style);
        run(ticker, host, clock, 0.1);
        const int before = host.frames;

        gauges.show(0.9, style);
        const ShapeLayer& ring = *gauges.arcs.rings()[0];
        const double start = clock.now();
        const double end = start + Follow::duration(style.interval);
        // The ring's end, in device pixels along its arc, at each tick; a frame is owed whenever it has come
        // a quantum from where it was last painted.
        const double length = ring.strokeLength() * scale;
        double paintedEnd = presentation(ring, start).strokeEnd;
        int owed = 0;
        int ticks = 0;
        int lateFrames = 0;
        int lastThird = 0;
        while (clock.now() < end + 0.1) {
            clock.advance(Ticker::intervalMs / 1000.0);
            const int framesBefore = host.frames;
            ticker.tick();
            host.present();
            ++ticks;
            const double exact = presentation(ring, clock.now()).strokeEnd;
            if (std::abs(exact - paintedEnd) * length >= PixelQuantum::distance) {
                ++owed;
                EXPECT_EQ(host.frames, framesBefore + 1)
                    << "a move of a quantum unpainted at " << clock.now();
            }
            if (host.frames != framesBefore) {
                lastThird += clock.now() > end - Follow::duration(style.interval) / 3 ? 1 : 0;
                paintedEnd = exact;
                // Once less than a quantum is left to go, only the last frame paints.
                if (std::abs(exact - 0.9) * length < PixelQuantum::distance / 2 && clock.now() < end) {
                    ++lateFrames;
                }
            }
        }
        EXPECT_GT(owed, 0);
        EXPECT_LT(host.frames - before, ticks) << "painted on every tick";
        EXPECT_LT(lastThird, ticks / 3 / 3) << "the follow's slow end is painted on many ticks";
        EXPECT_FALSE(ticker.isRunning());
        EXPECT_LE(lateFrames, 2); // the bars' staggered ends may still be on their way

        Ticker other;
        RecordingHost bare(other);
        Gauges fresh(bare.root(), scale);
        fresh.show(0.9, style);
        EXPECT_EQ(host.screen(), freshPicture(bare.root(), scale, clock.now()))
            << "the last frame is not exact";
    }
}

TEST_F(MotionFrames, PicturesInMotionStayWithinTheQuantumOfTheExactOnes) {
    // A quarter pixel of an antialiased edge is a quarter of its contrast, plus rounding. A moving bar is
    // composited from its raster, which Qt places on whole pixels, so a quarter-pixel lag may leave one row
    // of each moving edge a step behind: at most the fill's top and the tick's two edges of each bar.
    const int allowed = static_cast<int>(std::ceil(PixelQuantum::distance * 255)) + 2;
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        appearance->set(scheme);
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << (scheme == ColorScheme::dark ? " dark" : " light"));
            Ticker ticker;
            ScreenHost host(ticker, scale);
            Gauges gauges(host.root(), scale);
            Ticker everyFrame;
            ScreenHost exact(everyFrame, scale, true);
            Gauges twin(exact.root(), scale);
            host.setShown(true);
            exact.setShown(true);
            for (double value : {0.15, 0.7}) {
                gauges.show(value, style);
                twin.show(value, style);
                ticker.tick();
                host.present();
                everyFrame.tick();
                exact.present();
            }
            const double start = clock.now();
            for (double moment : {0.05, 0.4, 1.0, 1.6, 2.4}) {
                while (clock.now() - start < moment) {
                    clock.advance(Ticker::intervalMs / 1000.0);
                    ticker.tick();
                    host.present();
                    everyFrame.tick();
                    exact.present();
                }
                int steppedRows = 0;
                for (const CoreBarsView::Column& column : gauges.bars.columns()) {
                    steppedRows += 3 * static_cast<int>(std::ceil(column.track->bounds().width * scale + 2));
                }
                EXPECT_LE(pixelsBeyond(host.screen(), exact.screen(), allowed), steppedRows)
                    << "at " << moment << " s";
                if (scale == 2 && moment == 1.0) { // for people to compare
                    const QString name = scheme == ColorScheme::dark ? "dark" : "light";
                    const QString folder = QStringLiteral(RUMO_BINARY_DIR "/pictures/motion/");
                    QDir().mkpath(folder);
                    host.screen().save(folder + "painted-" + name + ".png");
                    exact.screen().save(folder + "every-frame-" + name + ".png");
                }
            }
            EXPECT_LT(host.frames, exact.frames);
            EXPECT_GT(host.frames, 1);
        }
    }
}

TEST_F(MotionFrames, WithoutFollowsEveryChangeIsOneFrame) {
    style.motion = false;
    Ticker ticker;
    ScreenHost host(ticker, 2);
    Gauges gauges(host.root(), 2);
    host.setShown(true);
    gauges.show(0.2, style);
    run(ticker, host, clock, 0.05);
    for (double value : {0.21, 0.8, 0.8005}) {
        const int before = host.frames;
        gauges.show(value, style);
        run(ticker, host, clock, 0.1);
        EXPECT_EQ(host.frames, before + 1) << value;
        EXPECT_FALSE(ticker.isRunning());
    }
}

TEST_F(MotionFrames, ReduceMotionsCrossFadesPaintEveryFrame) {
    motion->set(true, false);
    Ticker ticker;
    ScreenHost host(ticker, 2);
    ProcessRowsView rows;
    host.root().addSublayer(rows.layer());
    host.setShown(true);
    auto row = [](const std::string& key) {
        return ProcessRow{key, "App " + key, std::nullopt, "12.5", "%", 0.3, {}};
    };
    auto grid = [](std::vector<ProcessRow> list) {
        return ProcessRowsItem{{0, 0, side, side}, std::move(list), 5, 10, 60, 4, 12, Paint::performance};
    };
    rows.update(grid({row("a"), row("b"), row("c"), row("d")}), style);
    run(ticker, host, clock, 1);
    ASSERT_FALSE(ticker.isRunning());

    rows.update(grid({row("b"), row("c"), row("d"), row("a")}), style); // a far move: a cross-fade in place
    int ticks = 0;
    const int before = host.frames;
    while (ticker.isRunning() && ticks < 200) {
        run(ticker, host, clock, 0.001);
        ++ticks;
    }
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(host.frames - before, ticks);
}

TEST_F(MotionFrames, ASlidingFillRepaintsTheBandOverItsTopNotTheWholeBar) {
    Ticker ticker;
    RecordingHost host(ticker);
    CoreBarsView bars;
    host.root().addSublayer(bars.layer());
    bars.setBackingScale(2);
    {
        Transaction still;
        still.setDisableActions(true);
        bars.layer()->setFrame({0, 0, 20, 48});
    }
    host.setShown(true);
    auto show = [&](double usage) {
        bars.update({{0, 0, 20, 48}, {core(usage)}, false, 4, 6, std::nullopt}, style);
    };
    show(0.2);
    ticker.tick();
    show(0.7);
    ticker.tick(); // the new value's own frame
    host.invalidated.clear();
    while (ticker.isRunning()) {
        clock.advance(Ticker::intervalMs / 1000.0);
        ticker.tick();
    }
    ASSERT_FALSE(host.invalidated.empty());
    for (const Rect& rect : host.invalidated) {
        EXPECT_LT(rect.height, 48.0 / 2) << rect.y;
    }
}
