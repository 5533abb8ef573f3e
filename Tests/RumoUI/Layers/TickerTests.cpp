// The frame clock over a host object: when it runs, what each frame damages, and completions at the end.
#include "RecordingHost.h"
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Ticker.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

using namespace rumo::ui;

namespace {

using test::RecordingHost;

std::shared_ptr<Layer> square(const Rect& frame) {
    auto layer = std::make_shared<Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(Qt::red);
    return layer;
}

class Frames : public testing::Test {
protected:
    ManualMediaClock clock{0};
    ScopedMediaClock use{clock};
    Ticker ticker;
    RecordingHost host{ticker};
    std::shared_ptr<Layer> still = square({0, 0, 10, 10});
    std::shared_ptr<Layer> mover = square({50, 0, 10, 10});

    void SetUp() override {
        host.root().setFrame({0, 0, 100, 20});
        host.root().addSublayer(still);
        host.root().addSublayer(mover);
        host.setShown(true);
        ticker.tick(); // the first frame takes in the new tree
        host.invalidated.clear();
    }

    // x from 55 to 75 over 1 s.
    void slide(std::function<void(bool)> completion = {}) {
        Animation slide = Animation::basic(KeyPath::positionX, 55.0, 75.0, 1);
        slide.completion = std::move(completion);
        mover->addAnimation(slide, "slide");
    }
};

} // namespace

TEST_F(Frames, RunsOnlyWhileAShownHostHasWorkAndStopsWhenIdle) {
    EXPECT_FALSE(ticker.isRunning()); // the first frame left nothing to do

    host.setShown(false);
    slide();
    EXPECT_FALSE(ticker.isRunning()); // nobody sees it
    host.setShown(true);
    EXPECT_TRUE(ticker.isRunning());

    clock.set(0.5);
    ticker.tick();
    EXPECT_TRUE(ticker.isRunning());
    clock.set(1.0);
    ticker.tick(); // the end: removed, one last repaint at the model value, then quiet
    EXPECT_TRUE(mover->animations().empty());
    EXPECT_FALSE(ticker.isRunning());

    still->setOpacity(0.5); // a plain change needs one frame
    EXPECT_TRUE(ticker.isRunning());
    ticker.tick();
    EXPECT_FALSE(ticker.isRunning());
}

TEST_F(Frames, EachFrameDamagesOnlyWhatMovesWhereItWasAndWhereItIs) {
    slide();
    ticker.tick(); // t = 0: at 50 ... 60
    host.invalidated.clear();
    clock.set(0.5);
    ticker.tick(); // at 60 ... 70
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], Rect(49, -1, 22, 12)); // both places, with a point of antialiasing
    EXPECT_FALSE(host.invalidated[0].intersects(still->frame()));

    // The painted frame shows the tick's moment, whatever the clock says by the time the paint comes.
    clock.set(0.7);
    QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        host.paint(painter);
    }
    EXPECT_EQ(image.pixelColor(2 * 61, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(2 * 71, 10).alpha(), 0);

    host.invalidated.clear();
    still->setBackgroundColor(Qt::blue);
    ticker.tick();
    ASSERT_EQ(host.invalidated.size(), 2u);
    EXPECT_EQ(host.invalidated[0], Rect(-1, -1, 12, 12));
}

TEST_F(Frames, AMovingLayerCarriesItsSublayersDamageAndARemovedOneDamagesWhereItWas) {
    auto highlight = square({-6, -4, 22, 18}); // reaches past the row's bounds
    mover->addSublayer(highlight);
    ticker.tick();
    host.invalidated.clear();

    slide();
    clock.set(0.5);
    ticker.tick();
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], Rect(43, -5, 34, 20));

    // What a clipping layer's sublayer moves outside its bounds is not damaged: it is not drawn there.
    host.invalidated.clear();
    still->setMasksToBounds(true);
    auto tall = square({0, -30, 10, 80});
    still->addSublayer(tall);
    ticker.tick();
    host.invalidated.clear();
    tall->setOpacity(0.5);
    clock.set(0.6);
    ticker.tick();
    ASSERT_EQ(host.invalidated.size(), 2u); // the mover still slides
    Rect clipped = host.invalidated[0].intersects(mover->frame()) ? host.invalidated[1] : host.invalidated[0];
    EXPECT_EQ(clipped, Rect(-1, -1, 12, 12));

    host.invalidated.clear();
    still->removeFromSuperlayer();
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], Rect(-1, -1, 12, 12));
}

TEST_F(Frames, CompletionsRunAfterTheFrameAndMayStartTheNextAnimation) {
    std::vector<bool> finished;
    slide([&](bool done) {
        finished.push_back(done);
        EXPECT_TRUE(mover->animations().empty()); // removed before its completion runs
        Animation back = Animation::basic(KeyPath::positionX, 75.0, 55.0, 1);
        mover->addAnimation(back, "back");
    });
    clock.set(1.2);
    ticker.tick();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_NE(mover->animation("back"), nullptr);
    EXPECT_TRUE(ticker.isRunning());

    // Removed before its end: the completion says so, at once.
    bool early = true;
    Animation fade = Animation::basic(KeyPath::opacity, 0.0, 1.0, 5);
    fade.completion = [&](bool done) { early = done; };
    still->addAnimation(fade, "fade");
    still->removeAllAnimations();
    EXPECT_FALSE(early);
}

TEST_F(Frames, DisplayLinksStepWithEachFrameTimeUntilStoppedEvenFromTheirOwnCallback) {
    std::vector<double> steps;
    DisplayLink glide;
    glide = ticker.link([&](double t) {
        steps.push_back(t);
        if (t >= 0.26) {
            glide.stop();
            mover->setOpacity(0.5); // what the glide changes is painted in the same frame
        }
    });
    EXPECT_TRUE(ticker.isRunning());
    for (double t : {0.016, 0.1, 0.3, 0.4}) {
        clock.set(t);
        ticker.tick();
    }
    EXPECT_EQ(steps, (std::vector<double>{0.016, 0.1, 0.3}));
    EXPECT_FALSE(glide.isRunning());
    EXPECT_FALSE(ticker.isRunning());
    EXPECT_FALSE(host.invalidated.empty());

    {
        DisplayLink dropped = ticker.link([&](double) { steps.push_back(-1); });
    } // destroyed: stopped
    ticker.tick();
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(Frames, ACompletionThatChangesALayerGetsItsFramePainted) {
    slide([&](bool) { still->setBackgroundColor(Qt::blue); });
    clock.set(1.5);
    ticker.tick();
    EXPECT_TRUE(ticker.isRunning()); // the colour change still needs painting
    host.invalidated.clear();
    ticker.tick();
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], Rect(-1, -1, 12, 12));
    EXPECT_FALSE(ticker.isRunning());
}

// A slow glide crosses its quantum every 16 ticks or so: the clock sleeps through the ticks between, and the
// frames it paints are the very frames a clock waking on every tick paints.
TEST(TickerSleep, BetweenFramesTheClockSleepsThroughTicksThatWouldPaintNothing) {
    ManualMediaClock clock{0};
    ScopedMediaClock use{clock};
    struct Run {
        std::vector<int> painted; // the ticks' times in milliseconds
        int ticks = 0;
    };
    const auto run = [&](bool everyTick) {
        Ticker ticker;
        RecordingHost host{ticker};
        std::shared_ptr<Layer> mover = square({50, 0, 10, 10});
        host.root().setFrame({0, 0, 100, 20});
        host.root().addSublayer(mover);
        host.setShown(true);
        clock.set(0);
        ticker.tick();
        mover->addAnimation(Animation::basic(KeyPath::positionX, 55.0, 56.0, 2), "glide");
        Run result;
        for (int ms = 0; ticker.isRunning() && ms <= 3000;) {
            clock.set(ms / 1000.0);
            host.invalidated.clear();
            ticker.tick();
            ++result.ticks;
            if (!host.invalidated.empty()) {
                result.painted.push_back(ms);
            }
            ms += everyTick ? Ticker::intervalMs : ticker.nextTickInMs();
        }
        return result;
    };
    const Run reference = run(true);
    const Run sleeping = run(false);
    EXPECT_EQ(sleeping.painted, reference.painted);
    EXPECT_FALSE(reference.painted.empty());
    EXPECT_EQ(reference.painted.back(), 2000); // the end, exact
    EXPECT_LT(sleeping.ticks * 4, reference.ticks) << sleeping.ticks << " ticks against " << reference.ticks;
}

TEST_F(Frames, AChangeWakesASleepingClockAtTheNextTick) {
    mover->addAnimation(Animation::basic(KeyPath::positionX, 55.0, 56.0, 2), "glide");
    ticker.tick();
    ASSERT_GT(ticker.nextTickInMs(), Ticker::intervalMs);
    still->setOpacity(0.5);
    EXPECT_EQ(ticker.nextTickInMs(), Ticker::intervalMs);
}
