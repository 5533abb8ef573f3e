// The canvas's painting, offscreen and without golden files: whatever the sequence of scenes, the bitmap on
// screen holds the same bytes as a fresh canvas's paint of the last scene; pixels change only inside the
// changed areas; an equal scene writes nothing; a new size, style or backing scale makes new bitmaps. Also
// where the content and the controls sit, the layout fade, and the widget's blit.
#include "RumoUI/Panel/PanelCanvasView.h"

#include "CanvasFixture.h"
#include "RumoCore/LayoutLadder/LayoutRecords.h"
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Scene/SceneBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

namespace rumo::testing {
namespace {

using ui::PanelCanvasView;
using ui::PanelStyle;
using ui::Point;
using ui::Rect;
using ui::Scene;

// Feeds sequences of scenes to a canvas and compares the front bitmap, the layers and the paint
// events with what the last scene alone should give. Scenes come from the fixture's random
// generator, from liveScenes() or from hand-built items, and expectSameAsFresh() judges the result
// against a bitmap painted from nothing. The canvas keeps state between show() calls (two bitmaps,
// areas owed to the one behind, a running fade), so the order of calls within a test is part of
// what is tested. Tests that depend on time install a manual clock and pass their own ticker, and
// advance the clock before each tick they want to count.
class PanelCanvasViewTest : public CanvasTest {};

// Live scenes of the full tier, one per moved demonstration snapshot.
std::vector<Scene> liveScenes(int count, double scale = 1) {
    // The step is the sole input that differs from one scene to the next. Tests rely on this: two
    // separate calls with the same count must give equal scenes, as where liveScenes(2).back() is
    // shown repeatedly to stand for an unchanged scene.
    std::vector<Scene> scenes;
    PanelStyle style;
    style.scale = scale;
    const std::vector<ModuleID> modules{ModuleID::cpu,       ModuleID::memory, ModuleID::network,
                                        ModuleID::processes, ModuleID::gpu,    ModuleID::power};
    for (int step = 0; step < count; ++step) {
        ui::SceneBuilder builder(movedSample(step), ui::MachineShape(8, 4), modules, style);
        scenes.push_back(builder.build(LayoutCandidate{Tier::full, 1, 5}, 24, 0));
    }
    return scenes;
}

// Compares the bitmap on screen with a fresh paint of the same scene, style and backing scale. An
// area that was missed, painted twice over itself or left from an older scene shows up as a
// difference. The fault text is empty when both agree, and "when" names the step in the failure
// message.
void expectSameAsFresh(const PanelCanvasView& canvas, const Scene& scene, const PanelStyle& style,
                       double scale, const std::string& when) {
    const std::string fault = differences(canvas.buffers().frontImage(), freshPaint(scene, style, scale));
    EXPECT_TRUE(fault.empty()) << when << ": " << fault;
}

TEST_F(PanelCanvasViewTest, PartialPaintsEqualAFreshPaintOfTheLastScene) {
    for (double scale : {1.0, 2.0, 1.5}) {
        // The seed follows from the scale, 10, 20 and 15 for the three rounds, so each round has
        // its own sequence and a failure can be repeated. Scale 1.5 matters because whole points
        // then fall between pixels: x = 3 lands at pixel 4.5, and a changed area has to grow
        // outward to cover it.
        RandomScenes random(static_cast<unsigned>(scale * 10));
        PanelCanvasView canvas;
        canvas.setFixedBackingScale(scale);
        Scene scene = random.scene();
        for (int step = 0; step < 24; ++step) {
            // Every fifth step repeats the scene: its changes wait for the next paint with areas of its own.
            if (step % 5 != 4) {
                scene = random.change(std::move(scene));
            }
            canvas.show(scene, {}, false, false);
            expectSameAsFresh(canvas, scene, {}, scale,
                              "scale " + std::to_string(scale) + ", step " + std::to_string(step));
        }
    }
    // The panel's own scenes, as snapshots come in.
    PanelCanvasView canvas;
    canvas.setFixedBackingScale(2);
    PanelStyle style;
    for (const Scene& scene : liveScenes(6)) {
        canvas.show(scene, style, false, false);
        expectSameAsFresh(canvas, scene, style, 2, "live scene");
    }
}

// Works out the changed areas separately from the canvas, paints, and then checks that each pixel
// that differs lies under one of them. The comparison with a fresh paint cannot show this, since
// repainting too much would give the same picture.
TEST_F(PanelCanvasViewTest, PixelsChangeOnlyInsideTheChangedAreas) {
    RandomScenes random(3);
    PanelCanvasView canvas;
    canvas.setFixedBackingScale(2);
    Scene scene = random.scene();
    canvas.show(scene, {}, false, false);
    ui::ChangedAreas areas;
    int changedSomewhere = 0;
    for (int step = 0; step < 16; ++step) {
        Scene next = random.change(scene);
        // A deep copy, because the canvas goes on painting into its two bitmaps. It also leaves
        // the canvas's image unshared, so the test doesn't force it to detach at the next paint.
        const QImage before = canvas.buffers().frontImage().copy();
        const std::vector<Rect> changed = areas.between(scene, next);
        canvas.show(next, {}, false, false);
        const QImage& after = canvas.buffers().frontImage();
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) == after.pixel(x, y)) {
                    continue;
                }
                ++changedSomewhere;
                // The centre of the pixel in points, at backing scale 2: pixel 7 gives 7.5 / 2 =
                // 3.75. Using the centre keeps a pixel on the border of two areas from being
                // judged by its edge.
                const Point point{(x + 0.5) / 2, (y + 0.5) / 2};
                bool inside = false;
                for (const Rect& rect : changed) {
                    inside = inside || rect.contains(point);
                }
                ASSERT_TRUE(inside) << "step " << step << ": pixel " << x << ", " << y
                                    << " changed outside every changed area";
            }
        }
        scene = std::move(next);
    }
    // Without this the test would also pass if no step had changed a single pixel.
    EXPECT_GT(changedSomewhere, 0);
}

TEST_F(PanelCanvasViewTest, AnEqualSceneWritesNothing) {
    PanelCanvasView canvas;
    canvas.setFixedBackingScale(2);
    const Scene scene = liveScenes(1).front();
    canvas.show(scene, {}, false, false);
    // This change goes into one bitmap and is owed to the other. The equal scenes that follow must
    // leave that debt standing, which is why both bitmaps are compared below and not just the
    // front one.
    canvas.show(liveScenes(2).back(), {}, false, false);
    canvas.show(liveScenes(2).back(), {}, false, false);
    const int front = canvas.buffers().front();
    const std::uint64_t painted = canvas.paintedPixels();
    const QImage first = canvas.buffers().buffer(0).image.copy();
    const QImage second = canvas.buffers().buffer(1).image.copy();
    // The address of the ring's layer, kept to show later that the same layer is reused and not
    // built anew.
    const ui::Layer* const firstRing = canvas.views().arcs().rings().front().get();

    canvas.show(liveScenes(2).back(), {}, false, false);
    EXPECT_EQ(canvas.buffers().front(), front);
    EXPECT_EQ(canvas.paintedPixels(), painted);
    EXPECT_EQ(canvas.buffers().buffer(0).image, first);
    EXPECT_EQ(canvas.buffers().buffer(1).image, second);
    // The views still take the scene's (equal) items.
    EXPECT_EQ(canvas.views().arcs().rings().front().get(), firstRing);
}

TEST_F(PanelCanvasViewTest, ANewSizeStyleOrBackingScaleMakesNewBitmaps) {
    const Scene scene = liveScenes(1).front();
    Scene taller = scene;
    taller.size.height += 10;
    PanelStyle palette;
    palette.palette = PaletteID::warm;
    PanelStyle still;
    still.motion = false;
    PanelStyle slower;
    slower.interval = 2;
    struct Case {
        std::string what;
        Scene scene;
        PanelStyle style;
        double scale;
    };
    // Each case departs from the first scene, the default style and scale 1 in a single respect,
    // so new bitmaps can have no other cause. The first three keep the scene itself equal: a
    // comparison of scenes alone would find nothing to paint.
    const std::vector<Case> cases{{"palette", scene, palette, 1},
                                  {"motion", scene, still, 1},
                                  {"interval", scene, slower, 1},
                                  {"size", taller, {}, 1},
                                  {"backing scale", scene, {}, 2}};
    for (const Case& c : cases) {
        PanelCanvasView canvas;
        canvas.setFixedBackingScale(1);
        canvas.show(scene, {}, false, false);
        canvas.show(liveScenes(2).back(), {}, false, false); // a partial paint between
        canvas.show(scene, {}, false, false);
        // The cache key identifies an image's contents and changes when the image is altered or
        // replaced, so a bitmap that still carries this number has not been touched.
        const qint64 front = canvas.buffers().frontImage().cacheKey();
        const std::uint64_t painted = canvas.paintedPixels();

        canvas.setFixedBackingScale(c.scale);
        canvas.show(c.scene, c.style, false, false);
        EXPECT_NE(canvas.buffers().buffer(0).image.cacheKey(), front) << c.what;
        EXPECT_NE(canvas.buffers().buffer(1).image.cacheKey(), front) << c.what;
        EXPECT_EQ(canvas.buffers().scale(), c.scale) << c.what;
        // Sizes round up to whole pixels, so the backing scale case has twice the width and height
        // in pixels, give or take the rounding, and four times the pixels to paint.
        const QSize pixels = ui::PaintBuffers::pixelSize(c.scene.size, c.scale);
        EXPECT_EQ(canvas.buffers().frontImage().size(), pixels) << c.what;
        // The whole scene was painted into the back bitmap, and is owed to the other one.
        EXPECT_GE(canvas.paintedPixels() - painted,
                  static_cast<std::uint64_t>(pixels.width()) * static_cast<std::uint64_t>(pixels.height()))
            << c.what;
        EXPECT_EQ(canvas.buffers().buffer(1 - canvas.buffers().front()).stale,
                  (std::vector<Rect>{Rect(0, 0, c.scene.size.width, c.scene.size.height)}))
            << c.what;
        expectSameAsFresh(canvas, c.scene, c.style, c.scale, c.what);
    }
}

TEST_F(PanelCanvasViewTest, ASwitchOfAppearanceRepaintsInTheNewColours) {
    RandomScenes random(11);
    const Scene scene = random.scene();
    PanelCanvasView canvas;
    canvas.setFixedBackingScale(2);
    canvas.show(scene, {}, false, false);
    // No show() follows the switch, so the comparison on the next line holds only if the canvas
    // repaints by itself when the appearance changes.
    appearance->set(ui::ColorScheme::dark);
    expectSameAsFresh(canvas, scene, {}, 2, "dark");
    // The other bitmap catches up at the next change.
    const Scene next = random.change(scene);
    // This paint brings the other bitmap to the front. If the switch had not been owed to it in
    // full, the old colours would remain outside the areas changed by this scene.
    canvas.show(next, {}, false, false);
    expectSameAsFresh(canvas, next, {}, 2, "dark, next scene");
}

TEST_F(PanelCanvasViewTest, BitmapsOfAnEmptySceneHoldOnePixel) {
    PanelCanvasView canvas;
    EXPECT_FALSE(canvas.buffers().ready()) << "nothing before the first scene";
    canvas.show(Scene{}, {}, false, false);
    ASSERT_TRUE(canvas.buffers().ready());
    EXPECT_EQ(canvas.buffers().frontImage().size(), QSize(1, 1));
}

TEST_F(PanelCanvasViewTest, ContentSitsCentredOnWholeDevicePixels) {
    struct Case {
        ui::Size scene;
        QSize view;
        std::optional<double> scale; // none: no window, so 2
        Point origin;
    };
    // The origin is half the spare room, rounded to a device pixel. For 94.75 in 100 that is 2.625
    // points: at scale 2 it is 5.25 pixels, rounded to 5, so 2.5 points; at scale 1 it rounds to
    // 3. Content larger than the view gets a negative origin and is cut off evenly on both sides,
    // apart from the rounding.
    const std::vector<Case> cases{
        {{100, 50}, {110, 60}, std::nullopt, {5, 5}},
        {{94.75, 50}, {100, 50}, std::nullopt, {2.5, 0}},
        {{94.75, 50}, {100, 50}, 1, {3, 0}},
        {{100, 50}, {90, 40}, 1, {-5, -5}},
        {{100, 50}, {97, 50}, 1, {-2, 0}}, // −1.5 away from zero
    };
    for (const Case& c : cases) {
        PanelCanvasView canvas;
        if (c.scale) {
            canvas.setFixedBackingScale(*c.scale);
        }
        Scene scene;
        scene.size = c.scene;
        canvas.resize(c.view);
        canvas.show(scene, {}, false, false);
        EXPECT_EQ(canvas.origin(), c.origin) << c.view.width() << " x " << c.view.height();
    }
}

TEST_F(PanelCanvasViewTest, ControlsShowOnlyOnViewsOfAtLeast150By96) {
    struct Case {
        QSize view;
        bool shown;
    };
    // The first two cases each miss one limit by a single point while meeting the other, so both
    // width and height must be large enough. The third sits exactly on both limits, which count as
    // enough.
    for (const Case& c :
         std::vector<Case>{{{149, 300}, false}, {{150, 95}, false}, {{150, 96}, true}, {{400, 300}, true}}) {
        PanelCanvasView canvas;
        canvas.resize(c.view);
        canvas.show(Scene{}, {}, true, false);
        EXPECT_EQ(canvas.controlsShown(), c.shown) << c.view.width() << " x " << c.view.height();
        // Keeps 7 points free at the top and at the right: in a view 150 wide the frame starts at
        // 89 and ends at 143. The frame is the same whether or not the controls are shown.
        EXPECT_EQ(canvas.controlsFrame(), Rect(c.view.width() - 61, 7, 54, 24));
        EXPECT_TRUE(canvas.pinned());
    }
}

TEST_F(PanelCanvasViewTest, TheAnimatedViewsAreFramedOnTheirItemsAndFed) {
    PanelCanvasView canvas;
    canvas.setFixedBackingScale(1);
    canvas.resize(300, 200);
    Scene scene;
    scene.size = {200, 100};
    std::vector<CoreSample> cores(4,
                                  CoreSample{0, 0, CoreTier::performance, 1, 0.5, Reading<double>::of(3000)});
    scene.bars = ui::BarsItem{{10, 20, 80, 30}, cores, false, 2, 4};
    scene.arcs = {{{0, 0, 20, 20}, 0.5, ui::Paint::gpu}, {{30, 0, 20, 20}, 0.25, ui::Paint::gpu}};
    ui::ProcessRowsItem rows{.rect = {0, 60, 200, 40}, .paint = ui::Paint::ink};
    rows.rows = {ui::ProcessRow{.key = "pid 1", .name = "one"},
                 ui::ProcessRow{.key = "pid 2", .name = "two"}};
    rows.perColumn = 2;
    rows.rowHeight = 18;
    rows.columnWidth = 200;
    rows.pitch = 20;
    scene.processes = rows;
    canvas.show(scene, {}, false, false);
    const ui::AnimatedViews& views = canvas.views();
    // The content starts at ((300 - 200) / 2, (200 - 100) / 2) = (50, 50), and the item's own
    // place (10, 20) is added to that.
    EXPECT_EQ(views.bars().layer()->frame(), Rect(60, 70, 80, 30));
    EXPECT_FALSE(views.bars().layer()->isHidden());
    EXPECT_EQ(views.bars().columns().size(), 4U);
    EXPECT_TRUE(views.gpuBar().layer()->isHidden());
    // Unlike the bars and rows, the arcs share one layer that spans the whole content, with a ring
    // in it for each arc.
    EXPECT_EQ(views.arcs().layer()->frame(), Rect(50, 50, 200, 100));
    EXPECT_EQ(views.arcs().rings().size(), 2U);
    EXPECT_EQ(views.rows().layer()->frame(), Rect(50, 110, 200, 40));
    EXPECT_EQ(views.rows().rows().size(), 2U);

    // A resize moves them with the content (Qt holds back a hidden widget's resize events).
    canvas.show();
    // The wider view moves the origin from x = 50 to 60, and no new scene is shown, so the resize
    // itself has to place the layers again.
    canvas.resize(320, 200);
    EXPECT_EQ(views.bars().layer()->frame(), Rect(70, 70, 80, 30));
    EXPECT_EQ(views.rows().layer()->frame(), Rect(60, 110, 200, 40));

    // A scene without bars or rows hides them; no rows item removes every row.
    Scene bare;
    bare.size = {200, 100};
    canvas.show(bare, {}, false, false);
    EXPECT_TRUE(views.bars().layer()->isHidden());
    EXPECT_TRUE(views.rows().layer()->isHidden());
    EXPECT_TRUE(views.rows().rows().empty());
    EXPECT_TRUE(views.arcs().rings().empty());
}

TEST_F(PanelCanvasViewTest, ALayoutChangeFadesOnlyWithMotion) {
    const std::vector<Scene> scenes = liveScenes(2);
    PanelStyle still;
    still.motion = false;
    struct Case {
        bool fade;
        PanelStyle style;
        bool fades;
    };
    // A fade needs both the request in show() and a style with motion; the last two cases take
    // away one of them each.
    for (const Case& c : std::vector<Case>{{true, {}, true}, {true, still, false}, {false, {}, false}}) {
        PanelCanvasView canvas;
        canvas.show(scenes[0], c.style, false, false);
        canvas.show(scenes[1], c.style, false, c.fade);
        const ui::Layer& content = canvas.contentLayer();
        const ui::Animation* fade = content.animation("layout");
        EXPECT_EQ(fade != nullptr, c.fades);
        EXPECT_EQ(content.isHidden(), !c.fades);
        if (fade != nullptr) {
            EXPECT_DOUBLE_EQ(fade->duration, 0.14);
            // Equal cache keys mean that the layer shares the front bitmap's pixels and holds no
            // copy of its own.
            EXPECT_EQ(content.contents().cacheKey(), canvas.buffers().frontImage().cacheKey());
            EXPECT_EQ(content.frame(), Rect(canvas.origin(), scenes[1].size));
        }
    }
}

TEST_F(PanelCanvasViewTest, TheFadeEndsOnTheTickerAndLetsGoOfTheBitmaps) {
    ui::ManualMediaClock clock{10};
    ui::ScopedMediaClock use{clock};
    // Declared before the canvas that uses it, so that it is destroyed after it.
    ui::Ticker ticker;
    PanelCanvasView canvas(nullptr, ticker);
    canvas.setFixedBackingScale(1);
    canvas.resize(300, 200);
    canvas.show();
    const std::vector<Scene> scenes = liveScenes(3);
    canvas.show(scenes[0], {}, false, false);
    canvas.show(scenes[1], {}, false, true);
    ASSERT_FALSE(canvas.contentLayer().isHidden());
    // A paint while it fades hands the layer the new front bitmap.
    clock.advance(0.05);
    ticker.tick();
    canvas.show(scenes[2], {}, false, false);
    EXPECT_EQ(canvas.contentLayer().contents().cacheKey(), canvas.buffers().frontImage().cacheKey());
    // With the 0.05 s above, 0.15 s have now passed since the fade began, just beyond its 0.14 s.
    // The paint in between must not have started it again, or it would still be running here.
    clock.advance(0.1);
    ticker.tick();
    EXPECT_TRUE(canvas.contentLayer().isHidden());
    // While the layer holds the image, its pixels are shared, and the next paint into that bitmap
    // would first have to copy them all.
    EXPECT_TRUE(canvas.contentLayer().contents().isNull());
    EXPECT_EQ(canvas.contentLayer().animation("layout"), nullptr);
    expectSameAsFresh(canvas, scenes[2], {}, 1, "after the fade");
}

// Keeps the region of every paint event of the object it watches.
class PaintRegions : public QObject {
public:
    // One entry per paint event, in order of arrival. The test clears the list before each change
    // so that it can count the paints which that change caused.
    std::vector<QRegion> regions;

    // Runs the event loop until a paint came and 50 ms passed without another, or a second passed.
    void await() {
        QElapsedTimer waited;
        waited.start();
        QElapsedTimer quiet;
        quiet.start();
        std::size_t seen = 0;
        // A paint after 30 ms ends the wait at about 80 ms, as each new region restarts the quiet
        // time. With no paint at all the loop gives up after a second and leaves the list empty,
        // which the caller's count then reports.
        while (waited.elapsed() < 1000 && (regions.empty() || quiet.elapsed() < 50)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (regions.size() != seen) {
                seen = regions.size();
                quiet.restart();
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        // The base class returns false, which lets the event go on to the widget. Returning true
        // would swallow the paint.
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(PanelCanvasViewTest, TheWidgetRepaintsTheChangedAreasAtTheirPlaceOnScreen) {
    ui::ManualMediaClock clock{10};
    ui::ScopedMediaClock use{clock};
    ui::Ticker ticker;
    PanelCanvasView canvas(nullptr, ticker);
    canvas.setFixedBackingScale(1);
    canvas.resize(320, 180); // the content at (60, 40): x and y apart
    PanelStyle still;
    still.motion = false;
    Scene scene;
    scene.size = {200, 100};
    scene.texts = {text("42%", 10, 20)};
    scene.arcs = {{{150, 60, 30, 30}, 0.5, ui::Paint::gpu}};
    canvas.show(scene, still, false, false);
    canvas.show();
    PaintRegions paints;
    canvas.installEventFilter(&paints);
    // Lets the paints caused by showing the widget pass first; otherwise they would be counted
    // with the first case.
    paints.await();
    ASSERT_EQ(canvas.origin(), Point(60, 40));

    struct Case {
        const char* what;
        double text;
        double ring;
        QRect area; // where the change is on screen, with room for antialiasing
    };
    // Scene coordinates moved by the origin: the text's area becomes (68, 42), 44 by 24. The
    // ring's area leaves 5 points around the 30 by 30 item on each side.
    const QRect textArea = QRectF(8, 2, 44, 24).translated(60, 40).toAlignedRect();
    const QRect ringArea = QRectF(145, 55, 40, 40).translated(60, 40).toAlignedRect();
    // The scene carries over from case to case. The first keeps the ring at 0.5 and changes the
    // text alone; the second keeps the text at 7 and changes the ring alone.
    for (const Case& c : std::vector<Case>{{"a text", 7, 0.5, textArea}, {"a ring", 7, 0.9, ringArea}}) {
        paints.regions.clear();
        scene.texts = {text(std::to_string(static_cast<int>(c.text)) + "%", 10, 20)};
        scene.arcs[0].fraction = c.ring;
        canvas.show(scene, still, false, false);
        ticker.tick();
        paints.await();
        ASSERT_EQ(paints.regions.size(), 1U) << c.what << ": one paint for the frame";
        const QRegion& region = paints.regions[0];
        // The area is shrunk by 4 on each side, so a region that merely touches the antialiasing
        // margin doesn't count as painting the item.
        EXPECT_TRUE(region.intersects(c.area.adjusted(4, 4, -4, -4))) << c.what;
        EXPECT_EQ(region.subtracted(c.area), QRegion())
            << c.what << ": painted elsewhere, at " << region.boundingRect().x() << ", "
            << region.boundingRect().y();
    }
}

TEST_F(PanelCanvasViewTest, TheWidgetShowsTheFrontBitmapAtTheOrigin) {
    PanelCanvasView canvas;
    canvas.setFixedBackingScale(1);
    canvas.resize(260, 200);
    RandomScenes random(5, {220, 140});
    const Scene scene = random.scene();
    canvas.show(scene, {}, false, false);
    QImage target(260, 200, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the check of the margin at the end needs this.
    target.fill(Qt::transparent);
    canvas.render(&target);
    const QImage& front = canvas.buffers().frontImage();
    const Point origin = canvas.origin();
    for (int y = 0; y < front.height(); ++y) {
        for (int x = 0; x < front.width(); ++x) {
            // At backing scale 1 a point is a pixel and the origin is whole, so the casts lose
            // nothing and the pixels must match exactly, without any smoothing.
            ASSERT_EQ(target.pixel(x + static_cast<int>(origin.x), y + static_cast<int>(origin.y)),
                      front.pixel(x, y))
                << x << ", " << y;
        }
    }
    // A pixel in the margin around the content: the widget paints no background of its own there.
    EXPECT_EQ(target.pixel(5, 5), 0U);
}

} // namespace
} // namespace rumo::testing
