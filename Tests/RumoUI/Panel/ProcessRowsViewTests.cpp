// The process rows under a manual media clock: rows by key and their geometry, which move makes which
// animation, what a row redraws, the states' opacities, the press, and renders of rows.
#include "RedIcons.h"
#include "RumoUI/Layers/LayerPicture.h"
#include "RumoUI/Layers/MediaClock.h"
#include "RumoUI/Layers/Presentation.h"
#include "RumoUI/Layers/RecordingHost.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Panel/AppIcons.h"
#include "RumoUI/Panel/Follow.h"
#include "RumoUI/Panel/ProcessRowsView.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rumo;
using namespace rumo::ui;

namespace {

using test::RecordingHost;
using test::RedIcons;

// No application path and an empty card: these tests look at the row alone. The defaults let a
// test name only the field it changes, and two calls with the same arguments give equal rows.
ProcessRow row(const std::string& key, double share = 0.3, const std::string& value = "12.5") {
    return {key, "App " + key, std::nullopt, value, "%", share, {}};
}

// Rows 20 high every 28 points, `perColumn` to a column 140 wide with a 22-point gap.
ProcessRowsItem grid(std::vector<ProcessRow> rows, int perColumn = 5, double width = 302) {
    // The width of 302 is two columns of 140 and the gap, and the height of 132 is five rows: 4 *
    // 28 + 20. Rows are placed relative to the item's frame, so the first is centred at 70, 10 and
    // not at 80, 50.
    return {{10, 40, width, 132}, std::move(rows), perColumn, 20, 140, 22, 28, Paint::performance};
}

// The manual clock is declared before the ticker, host and view, so it is in use when they are
// made and outlives them. Time stands still unless a test sets it, which is why exact values in
// mid-animation can be compared.
class Rows : public testing::Test {
protected:
    // Times in the tests are absolute and count from here: 10.14 is 0.14 seconds after the first
    // update.
    ManualMediaClock clock{10};
    ScopedMediaClock use{clock};
    Ticker ticker;
    RecordingHost host{ticker};
    ProcessRowsView view;
    PanelStyle style{1, PaletteID::sea, true, 1};
    // Not owned: it points into the source handed to MotionPreferences and is valid until another
    // source is set.
    FixedMotion* motion = nullptr;

    void SetUp() override {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>());
        auto fixed = std::make_unique<FixedMotion>();
        motion = fixed.get();
        MotionPreferences::shared().setSource(std::move(fixed));
        host.root().addSublayer(view.layer());
        host.setShown(true);
    }

    const ProcessRowsView::Row& at(const std::string& key) const { return view.rows().at(key); }
    // The view's sublayers that are not rows: the pictures of rows on their way out.
    std::vector<std::shared_ptr<Layer>> leaving() const {
        // Tells the pictures from the rows by comparing layer pointers, since both are plain
        // sublayers of the view.
        std::vector<std::shared_ptr<Layer>> pictures;
        for (const auto& sublayer : view.layer()->sublayers()) {
            bool isRow = false;
            for (const auto& [key, r] : view.rows()) {
                isRow = isRow || r.layer == sublayer;
            }
            if (!isRow) {
                pictures.push_back(sublayer);
            }
        }
        return pictures;
    }
    // Looks for attached animations, not for movement. One that has ended still counts until it is
    // removed, so a test that let animations start must tick the ticker before this can be true.
    bool still() const {
        for (const auto& [key, r] : view.rows()) {
            // The ring is a layer type of its own, and the list needs one common pointer type.
            for (Layer* layer : {r.layer.get(), r.highlight.get(), r.content.get(), r.figure.get(),
                                 static_cast<Layer*>(r.arc.get())}) {
                if (!layer->animations().empty()) {
                    return false;
                }
            }
        }
        return leaving().empty();
    }
};

} // namespace

TEST_F(Rows, EachKeyGetsARowOfLayersInItsGridPlace) {
    view.update(grid({row("a"), row("b")}), style);
    ASSERT_EQ(view.rows().size(), 2u);
    const auto& a = at("a");
    EXPECT_EQ(a.layer->superlayer(), view.layer().get());
    // A layer's position is its centre. The first row's is 70, 10, and the second's is one pitch
    // lower at 38.
    EXPECT_EQ(a.layer->bounds(), Rect(0, 0, 140, 20));
    EXPECT_EQ(a.layer->position(), Point(70, 10));
    EXPECT_EQ(at("b").layer->position(), Point(70, 38));
    ASSERT_EQ(a.layer->sublayers().size(), 4u); // back to front
    EXPECT_EQ(a.layer->sublayers()[0], a.highlight);
    EXPECT_EQ(a.layer->sublayers()[1], a.content);
    EXPECT_EQ(a.layer->sublayers()[2], a.figure);
    EXPECT_EQ(a.layer->sublayers()[3], a.arc);

    // Reaches 6 past the row at the sides and 4 above and below. Its height of 28 equals the
    // pitch, so the highlights of neighbouring rows touch without overlapping.
    EXPECT_EQ(a.highlight->frame(), Rect(-6, -4, 152, 28));
    EXPECT_DOUBLE_EQ(a.highlight->cornerRadius(), 8);
    EXPECT_DOUBLE_EQ(a.highlight->opacity(), 0);
    Rect figure = a.figure->frame();
    // The figure is flush with the row's right edge and a whole number of points wide. The content
    // takes what remains, less a gap of 7.
    EXPECT_EQ(figure.x + figure.width, 140);
    EXPECT_EQ(figure.width, std::ceil(figure.width));
    EXPECT_EQ(a.content->frame(), Rect(0, 0, 140 - figure.width - 7, 20));
    EXPECT_DOUBLE_EQ(a.content->contentsScale(), 2);
    // A picture has two pixels to the point here, rounded up so that a fraction of a point is not
    // cut off.
    EXPECT_EQ(a.content->contents().width(), static_cast<int>(std::ceil(a.content->frame().width * 2)));
    EXPECT_EQ(a.content->contents().height(), 40);
    EXPECT_EQ(a.arc->frame(), Rect(0, 0, 20, 20));
    EXPECT_DOUBLE_EQ(a.arc->lineWidth(), 2.2);
    ASSERT_TRUE(a.arc->arc());
    // The radius is drawn in by half the line's width, to 8.9, so that the stroke stays inside the
    // 20-point square.
    EXPECT_DOUBLE_EQ(a.arc->arc()->radius, (20 - 2.2) / 2);
    EXPECT_EQ(a.arc->lineCap(), Qt::RoundCap);
    EXPECT_DOUBLE_EQ(a.arc->strokeEnd(), 0.3);
    EXPECT_EQ(a.arc->strokeColor(), style.color(Paint::performance).resolved());
    EXPECT_TRUE(still()); // the first item places without animation
    EXPECT_EQ(view.frame("b"), Rect(0, 28, 140, 20));
    EXPECT_EQ(view.frame("c"), std::nullopt);

    PanelStyle double_ = style;
    // The item fixes the grid, so the style's scale changes only what the view adds. The highlight
    // reaches out 12 and 8, and the ring grows to 40, centred on a row still 20 high, which puts
    // its top at -10.
    double_.scale = 2;
    view.update(grid({row("a")}), double_);
    EXPECT_EQ(at("a").highlight->frame(), Rect(-12, -8, 164, 36));
    EXPECT_EQ(at("a").arc->frame(), Rect(0, -10, 40, 40));
}

TEST_F(Rows, AnUnchangedItemRedrawsNothingAndStartsNothing) {
    view.update(grid({row("a"), row("b")}), style);
    std::size_t drawn = view.picturesDrawn();
    // Two pictures to a row, the content and the figure. The ring is a stroked shape and is not
    // counted.
    EXPECT_EQ(drawn, 4u);
    view.update(grid({row("a"), row("b")}), style);
    EXPECT_EQ(view.picturesDrawn(), drawn);
    EXPECT_TRUE(still());

    view.update(grid({row("a", 0.3, "13.0"), row("b")}), style); // a new figure: one picture
    EXPECT_EQ(view.picturesDrawn(), drawn + 1);
    ProcessRow renamed = row("b");
    renamed.name = "Other";
    view.update(grid({row("a", 0.3, "13.0"), renamed}), style); // a new name: the content only
    EXPECT_EQ(view.picturesDrawn(), drawn + 2);
    view.update(grid({row("a", 0.6, "13.0"), renamed}), style); // a new share: the ring moves, nothing drawn
    EXPECT_EQ(view.picturesDrawn(), drawn + 2);
    // From 0.3 to 0.6 is enough of a change for the ring to be animated.
    EXPECT_EQ(at("a").arc->animations().size(), 1u);
}

TEST_F(Rows, RingsFollowTheirShareWithinAWholeRing) {
    view.update(grid({row("a", 0.5)}), style);
    view.update(grid({row("a", 0.503)}), style); // 0.003: set at once
    EXPECT_TRUE(at("a").arc->animations().empty());
    EXPECT_DOUBLE_EQ(at("a").arc->strokeEnd(), 0.503);

    // A share above 1 is held to a full ring.
    view.update(grid({row("a", 1.4)}), style);
    ASSERT_EQ(at("a").arc->animations().size(), 1u);
    // The model jumps to 1 and the animation adds an offset that shrinks to nothing. At time 10
    // that offset is -0.497, so the ring is still seen at 0.503.
    EXPECT_TRUE(at("a").arc->animations()[0].animation.additive);
    EXPECT_DOUBLE_EQ(at("a").arc->strokeEnd(), 1);
    EXPECT_NEAR(presentation(*at("a").arc, 10).strokeEnd, 0.503, 1e-12);
    EXPECT_DOUBLE_EQ(presentation(*at("a").arc, 10 + 8.0 / 3).strokeEnd, 1);

    // A share that is not a number gives an empty ring.
    view.update(grid({row("a", std::nan(""))}), style);
    EXPECT_DOUBLE_EQ(at("a").arc->strokeEnd(), 0);

    // The share is still not a number, and no field of the row differs from before. The ring must
    // take its new colour from the item's paint alone.
    ProcessRowsItem byMemory = grid({row("a", std::nan(""))});
    byMemory.paint = Paint::normal; // the sort changed; names and icons did not
    view.update(byMemory, style);
    EXPECT_EQ(at("a").arc->strokeColor(), style.color(Paint::normal).resolved());
}

TEST_F(Rows, MovesSlideOrFadeByHowFarTheyGo) {
    // Each case moves row "a" from the first place of three and states what must be seen of it.
    struct Case {
        const char* what;
        int perColumn;
        int to; // index of row "a", which starts at 0
        bool calm;
        bool slides;
        double shift;         // of a fade
        std::size_t pictures; // leaving: a, and each row that did not slide with it
    };
    // A row slides if it moves one pitch within its column and motion is not calm; otherwise it
    // fades, leaving a picture behind. With two to a column, "a" goes from the first column to the
    // second and "c" comes back from it, so both fade while "b" slides up one pitch: two pictures.
    // Under calm, one pitch swaps "a" and "b", which both fade, and "c" stays: two again. In the
    // last case all three change places, which makes three.
    for (const Case& c :
         {Case{"one pitch down", 5, 1, false, true, 0, 0}, Case{"two pitches", 5, 2, false, false, 6, 1},
          Case{"next column", 2, 2, false, false, 6, 2}, Case{"calm, one pitch", 5, 1, true, false, 0, 2},
          Case{"calm, next column", 2, 2, true, false, 0, 3}}) {
        SCOPED_TRACE(c.what);
        // A fresh view for each case, so that no animation or picture is carried over.
        ProcessRowsView rows;
        host.root().addSublayer(rows.layer());
        motion->set(c.calm, false);
        std::vector<ProcessRow> before{row("a"), row("b"), row("c")};
        rows.update(grid(before, c.perColumn), style);
        std::vector<ProcessRow> after{row("b"), row("c")};
        // "a" is left out of the list first, so its index here is the one it ends up with.
        after.insert(after.begin() + c.to, row("a"));
        rows.update(grid(after, c.perColumn), style);

        const auto& a = rows.rows().at("a");
        Point target{grid(after, c.perColumn).frame(c.to).midX(),
                     grid(after, c.perColumn).frame(c.to).midY()};
        EXPECT_EQ(a.layer->position(), target); // the model is there at once
        const Animation* slide = a.layer->animation(ProcessRowsView::slideKey);
        const Animation* arrive = a.layer->animation(ProcessRowsView::arriveKey);
        // Each row has one sublayer, so the surplus is the number of pictures on their way out.
        std::size_t pictures = rows.layer()->sublayers().size() - rows.rows().size();
        if (c.slides) {
            ASSERT_NE(slide, nullptr);
            // std::get throws if the motion is of another kind, which fails the test too.
            const auto& spring = std::get<Animation::Spring>(slide->motion);
            EXPECT_EQ(spring.from->point(), Point(70, 10));
            EXPECT_EQ(spring.to.point(), target);
            EXPECT_DOUBLE_EQ(spring.parameters.damping, 36);
            EXPECT_DOUBLE_EQ(spring.parameters.stiffness, 320);
            EXPECT_DOUBLE_EQ(slide->duration, spring.parameters.settlingDuration());
            EXPECT_EQ(arrive, nullptr);
            EXPECT_EQ(presentation(*a.layer, 10).position, Point(70, 10));
        } else {
            EXPECT_EQ(slide, nullptr);
            ASSERT_NE(arrive, nullptr);
            // The new row waits 0.14 seconds, exactly as long as its old picture takes to fade, so
            // the two are not seen together. It is fully there at 10.36.
            EXPECT_DOUBLE_EQ(*arrive->beginTime, 10.14);
            EXPECT_DOUBLE_EQ(arrive->duration, 0.22);
            // Invisible and shifted until it starts, then it rises into place.
            LayerValues waiting = presentation(*a.layer, 10.05);
            EXPECT_DOUBLE_EQ(waiting.opacity, 0);
            EXPECT_DOUBLE_EQ(waiting.translationY, c.shift);
            EXPECT_DOUBLE_EQ(presentation(*a.layer, 10.36).opacity, 1);
            // Has to be an ASSERT: with no picture, back() could be a row or nothing at all.
            ASSERT_EQ(pictures, c.pictures);
            const auto& picture = rows.layer()->sublayers().back();
            EXPECT_EQ(picture->frame(), Rect(0, 0, 140, 20));
            // The model value is already the final one, and only the animation keeps the picture
            // visible until it ends.
            EXPECT_DOUBLE_EQ(picture->opacity(), 0);
            const Animation* leave = picture->animation(ProcessRowsView::leaveKey);
            ASSERT_NE(leave, nullptr);
            EXPECT_DOUBLE_EQ(leave->duration, 0.14);
            EXPECT_DOUBLE_EQ(presentation(*picture, 10).opacity, 1);
            // Looks just before the end at 10.14. The old picture rises by the same distance that
            // the new row waits below its place.
            EXPECT_NEAR(presentation(*picture, 10.1399).translationY, -c.shift, 0.01);
        }
    }
}

TEST_F(Rows, AGoneKeyFadesOutAsAPictureAndANewKeyFadesIn) {
    view.update(grid({row("a"), row("b")}), style);
    // Holding the layer keeps it alive after the view has dropped the row, so its superlayer can
    // still be asked for.
    auto gone = at("b").layer;
    view.update(grid({row("a"), row("c")}), style);
    EXPECT_EQ(view.rows().count("b"), 0u);
    EXPECT_EQ(gone->superlayer(), nullptr); // the row goes at once

    auto pictures = leaving();
    ASSERT_EQ(pictures.size(), 1u);
    const Animation* leave = pictures[0]->animation(ProcessRowsView::leaveKey);
    ASSERT_NE(leave, nullptr);
    // A row that is gone for good takes 0.16 seconds, against 0.14 for one that only changes its
    // place.
    EXPECT_DOUBLE_EQ(leave->duration, 0.16);
    ASSERT_EQ(pictures[0]->sublayers().size(), 3u); // figure, content and ring; no highlight
    EXPECT_FALSE(pictures[0]->sublayers()[1]->contents().isNull());

    const Animation* arrive = at("c").layer->animation(ProcessRowsView::arriveKey);
    ASSERT_NE(arrive, nullptr);
    EXPECT_DOUBLE_EQ(arrive->duration, 0.22);
    EXPECT_DOUBLE_EQ(presentation(*at("c").layer, 10).opacity, 0);
    // Halfway through, the new row is not shifted: a new key fades in where it stands.
    EXPECT_DOUBLE_EQ(presentation(*at("c").layer, 10.11).translationY, 0);

    // Ticks at 10 first, then past the end of the 0.16 fade. The arrival lasts 0.22, so whether
    // all is still is asked only at 20.
    ticker.tick();
    clock.set(10.2);
    ticker.tick(); // the fade is over: the picture goes
    EXPECT_TRUE(leaving().empty());
    clock.set(20);
    ticker.tick();
    EXPECT_TRUE(still());
}

TEST_F(Rows, AResizeOrANewPaletteOrScalePlacesEverythingAtOnce) {
    view.update(grid({row("a", 0.2), row("b", 0.2)}), style);
    // The rows swap places and the shares jump from 0.2 to 0.8, which at an unchanged width would
    // slide the rows and animate the rings. The new width alone makes all of it immediate.
    view.update(grid({row("b", 0.8), row("a", 0.8)}, 5, 320), style); // wider
    EXPECT_TRUE(still());
    EXPECT_DOUBLE_EQ(presentation(*at("a").arc, 10).strokeEnd, 0.8);
    EXPECT_EQ(at("a").layer->position(), Point(70, 38));

    PanelStyle warm = style;
    warm.palette = PaletteID::warm;
    std::size_t drawn = view.picturesDrawn();
    view.update(grid({row("a", 0.1), row("b", 0.1)}, 5, 320), warm);
    EXPECT_TRUE(still());
    // Two rows with two pictures each. The palette colours them, so none can be kept.
    EXPECT_EQ(view.picturesDrawn(), drawn + 4); // every picture again

    PanelStyle off = warm;
    off.motion = false;
    // "b" moves up, "a" leaves and "c" arrives, yet with motion off there is neither an animation
    // nor a leaving picture.
    view.update(grid({row("b", 0.5), row("c", 0.5)}, 5, 320), off);
    EXPECT_TRUE(still());
}

TEST_F(Rows, StatesSetHighlightAndDimming) {
    view.update(grid({row("a"), row("b"), row("c")}), style);
    struct Case {
        const char* what;
        std::optional<std::string> pressed, lit, held;
        double highlight[3];
        double content[3];
    };
    // A pressed row's highlight is at 1, a lit or held one's at 0.6. As soon as one row is
    // pressed, lit or held, the rows that are none of these dim to 0.5, and with no such row
    // nothing is dimmed.
    const Case cases[] = {
        {"nothing", {}, {}, {}, {0, 0, 0}, {1, 1, 1}},
        {"a pressed", "a", {}, {}, {1, 0, 0}, {1, 0.5, 0.5}},
        {"b lit", {}, "b", {}, {0, 0.6, 0}, {0.5, 1, 0.5}},
        {"a pressed, b lit", "a", "b", {}, {1, 0.6, 0}, {1, 1, 0.5}},
        {"a's card open, pointer away", {}, {}, "a", {0.6, 0, 0}, {1, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three states are set in each case, empty ones included, so nothing remains from the
        // case before.
        view.press(c.pressed);
        view.setLit(c.lit);
        view.setHeld(c.held);
        view.applyStates(true);
        int i = 0;
        for (const char* key : {"a", "b", "c"}) {
            EXPECT_DOUBLE_EQ(at(key).highlight->opacity(), c.highlight[i]) << key;
            EXPECT_DOUBLE_EQ(at(key).content->opacity(), c.content[i]) << key;
            // The figure and the ring dim together with the content; the highlight has an opacity
            // of its own.
            EXPECT_DOUBLE_EQ(at(key).figure->opacity(), c.content[i]) << key;
            EXPECT_DOUBLE_EQ(at(key).arc->opacity(), c.content[i]) << key;
            ++i;
        }
    }
    // The last case left "a" held. Clearing it leaves "b" as the only row with a state.
    view.press(std::nullopt);
    view.setHeld(std::nullopt);
    // Unlike the settled values checked above, this change has to be seen as a fade.
    view.light("b");
    const Animation* fade = at("b").highlight->animation("opacity");
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration, 0.16);

    view.update(grid({row("a"), row("c")}), style); // the lit row left: nothing is lit
    EXPECT_EQ(view.lit(), std::nullopt);
    // "a" was dimmed to 0.5 while "b" was lit and must not stay so once the lit row has gone.
    EXPECT_DOUBLE_EQ(at("a").content->opacity(), 1);
}

TEST_F(Rows, APressSinksTheRowAndAReleaseSpringsItBack) {
    view.update(grid({row("a"), row("b")}), style);
    view.press("a");
    EXPECT_DOUBLE_EQ(at("a").layer->scale(), 0.97);
    const Animation* sink = at("a").layer->animation("transform.scale");
    ASSERT_NE(sink, nullptr);
    EXPECT_DOUBLE_EQ(sink->duration, 0.09);
    EXPECT_EQ(sink->timing, Timing::easeOut);
    EXPECT_DOUBLE_EQ(at("a").highlight->opacity(), 1);

    // Half of the 0.09 seconds of the sink, so the release comes while the row is still on its way
    // down.
    clock.set(10.045);
    double sunk = presentation(*at("a").layer, 10.045).scale;
    view.press("a"); // the same key: nothing
    EXPECT_EQ(at("a").layer->animation(ProcessRowsView::pressKey), nullptr);
    // No key means the press is over.
    view.press(std::nullopt);
    EXPECT_DOUBLE_EQ(at("a").layer->scale(), 1);
    const Animation* back = at("a").layer->animation(ProcessRowsView::pressKey);
    ASSERT_NE(back, nullptr);
    const auto& spring = std::get<Animation::Spring>(back->motion);
    // The spring starts from the scale seen at that moment, not from the model's 0.97, which the
    // row has not reached yet.
    EXPECT_DOUBLE_EQ(spring.from->number(), sunk);
    EXPECT_DOUBLE_EQ(spring.parameters.damping, 22);
    EXPECT_DOUBLE_EQ(spring.parameters.initialVelocity, 4);
    EXPECT_DOUBLE_EQ(presentation(*at("a").layer, 10.045).scale, sunk); // no jump on release
    // The spring, added after the sink that still runs, wins over it: it heads back, not on down.
    EXPECT_DOUBLE_EQ(presentation(*at("a").layer, 10.08).scale,
                     1 + (sunk - 1) * spring.parameters.remaining(0.035));
    // Once its duration is over the spring rests at exactly 1, not just near it.
    EXPECT_DOUBLE_EQ(presentation(*at("a").layer, 10.045 + back->duration).scale, 1);

    PanelStyle off = style;
    off.motion = false;
    view.update(grid({row("a"), row("b")}), off);
    // Clears the row first, so that an animation found afterwards could only come from the press.
    at("b").layer->removeAllAnimations();
    view.press("b");
    // With motion off the row does not sink at all, and the press shows only in the highlight, at
    // once.
    EXPECT_DOUBLE_EQ(at("b").layer->scale(), 1);
    EXPECT_TRUE(at("b").layer->animations().empty());
    EXPECT_DOUBLE_EQ(at("b").highlight->opacity(), 1);
    EXPECT_TRUE(at("b").highlight->animations().empty());
}

TEST_F(Rows, PicturesShowTheDiscTheIconOrGlyphTheNameAndTheFigure) {
    // The icon source is shared by the process, so the end of the test takes it away again.
    AppIcons::setSource(std::make_unique<RedIcons>());
    ProcessRow app = row("app", 0.4, "88.8");
    app.appPath = "/Applications/Red.app";
    view.update(grid({row("plain", 0.7, "5.0"), app}), style);

    // Pixels are at two to the point: the disc is 40 pixels across and its middle is at 20, 20.
    const QImage& plain = at("plain").content->contents();
    const QImage& withIcon = at("app").content->contents();
    QColor badge = PanelStyle::badgeColor.resolved();
    QColor disc = plain.pixelColor(4, 20); // inside the disc, off the glyph
    // Only the alpha is compared with the badge colour, scaled from 0 to 1 up to 0 to 255.
    EXPECT_EQ(disc.alpha(), qRound(badge.alphaF() * 255));
    EXPECT_EQ(plain.pixelColor(20, 20), disc);                      // the glyph's hub is hollow
    EXPECT_GT(plain.pixelColor(20 + 10, 20).alpha(), disc.alpha()); // a tooth of the glyph
    EXPECT_EQ(withIcon.pixelColor(20, 20), QColor(Qt::red));        // the icon, 27 pixels, centred
    // An icon of 27 pixels centred in 40 runs from 6.5 to 33.5. Pixel 7 is therefore the first one
    // fully inside, and pixel 5 is clear of it.
    EXPECT_EQ(withIcon.pixelColor(7, 20).rgb(), QColor(Qt::red).rgb());
    EXPECT_NE(withIcon.pixelColor(5, 20).rgb(), QColor(Qt::red).rgb());
    // Whether a nearly opaque pixel lies in the columns from x0 up to but not including x1. The
    // limit of 200 is there so that faint pixels do not count as text.
    auto inked = [](const QImage& image, int x0, int x1) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = x0; x < x1; ++x) {
                if (image.pixelColor(x, y).alpha() > 200) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(plain, 56, plain.width())); // the name after the disc
    const QImage& figure = at("app").figure->contents();
    EXPECT_TRUE(inked(figure, 0, figure.width()));

    test::saveLayerPicture(*view.layer(), 160, 70, 10, 10, 10, QStringLiteral("panel-rows"));
    AppIcons::setSource(nullptr);
}

TEST_F(Rows, ANewScreenDensityOrAppearanceRedrawsThePictures) {
    view.update(grid({row("a")}), style);
    std::size_t drawn = view.picturesDrawn();
    view.setBackingScale(3);
    // The change of density draws the row's content and figure again by itself, without a new
    // item.
    EXPECT_EQ(view.picturesDrawn(), drawn + 2);
    EXPECT_EQ(at("a").content->contents().height(), 60);
    EXPECT_DOUBLE_EQ(at("a").content->contentsScale(), 3);

    auto source = std::make_unique<FixedAppearance>();
    // Kept before the source is moved away, to switch the scheme later through the object that
    // Appearance then owns.
    FixedAppearance* appearance = source.get();
    Appearance::shared().setSource(std::move(source));
    appearance->set(ColorScheme::dark);
    // Counted from the start: two for the density and two for the dark scheme. Swapping the source
    // adds none.
    EXPECT_EQ(view.picturesDrawn(), drawn + 4);
    EXPECT_EQ(at("a").highlight->backgroundColor(), PanelStyle::badgeColor.resolved(ColorScheme::dark));
    EXPECT_TRUE(still());
}

TEST_F(Rows, NoItemRemovesEveryRow) {
    view.update(grid({row("a"), row("b")}), style);
    view.update(std::nullopt, style);
    EXPECT_TRUE(view.rows().empty());
    // Without an item the rows vanish at once and leave no fading pictures, unlike a key missing
    // from a new item.
    EXPECT_TRUE(view.layer()->sublayers().empty());
    view.update(grid({row("a")}), style); // back, without an animation: there was no item before
    EXPECT_TRUE(still());
}
