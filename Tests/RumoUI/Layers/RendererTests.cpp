// Offscreen renders of layer trees at backing scale 2, probed at a few pixels.
#include "RumoUI/Layers/GradientLayer.h"
#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/Renderer.h"
#include "RumoUI/Layers/ShapeLayer.h"
#include "RumoUI/Layers/TextLayer.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace rumo::ui;

namespace {

// A transparent bitmap addressed in points at scale 2, as the panel's bitmaps are.
QImage bitmap(int width, int height, QColor fill = Qt::transparent) {
    QImage image(width * 2, height * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(fill);
    return image;
}

void render(QImage& image, const Layer& layer, double t = 0) {
    QPainter painter(&image);
    Renderer::render(painter, layer, t);
}

// The pixel under a point (in points).
QColor at(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

QImage solid(QColor color, int side = 8) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

std::shared_ptr<ShapeLayer> ring(double side, double lineWidth) {
    auto ring = std::make_shared<ShapeLayer>();
    ring->setFrame({0, 0, side, side});
    ring->setLineWidth(lineWidth);
    ring->setLineCap(Qt::RoundCap);
    ring->setStrokeColor(Qt::red);
    double r = (side - lineWidth) / 2;
    QPainterPath path;
    path.moveTo(side / 2, side / 2 - r);
    path.arcTo(side / 2 - r, side / 2 - r, 2 * r, 2 * r, 90, -360); // from the top, clockwise on screen
    ring->setPath(path);
    return ring;
}

} // namespace

TEST(Renderer, ContentsCrossFadeAddsOldAndNewInProportion) {
    Layer layer;
    layer.setFrame({0, 0, 4, 4});
    QImage newer = solid(Qt::blue);
    // The new contents are transparent in their right half: there only the old picture, fading, remains.
    for (int y = 0; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) {
            newer.setPixelColor(x, y, Qt::transparent);
        }
    }
    layer.setContents(newer);
    Animation fade = Animation::fade(solid(Qt::red), 1);
    fade.beginTime = 0;
    layer.addAnimation(fade, "layout");

    QImage image = bitmap(4, 4);
    render(image, layer, 0.25);
    QColor mixed = at(image, 1, 2);
    EXPECT_NEAR(mixed.red(), 191, 1);
    EXPECT_NEAR(mixed.blue(), 64, 1);
    EXPECT_NEAR(mixed.alpha(), 255, 1); // source-over would let the background through: 0.81 of opaque
    QColor fading = at(image, 3, 2);
    EXPECT_NEAR(fading.alpha(), 191, 1);
    EXPECT_EQ(fading.blue(), 0);

    QImage after = bitmap(4, 4);
    render(after, layer, 1); // the fade is over: only the new contents
    EXPECT_EQ(at(after, 1, 2), QColor(Qt::blue));
    EXPECT_EQ(at(after, 3, 2).alpha(), 0);
}

TEST(Renderer, DrawsOnlyInsideTheDamagedRectangles) {
    Layer root;
    root.setFrame({0, 0, 20, 20});
    root.setBackgroundColor(Qt::red);
    QImage image = bitmap(20, 20, Qt::green);
    const Rect damaged[] = {{5, 5, 4, 4}, {12.5, 1, 1, 1}};
    {
        QPainter painter(&image);
        Renderer::render(painter, root, 0, damaged);
    }
    EXPECT_EQ(at(image, 5, 5), QColor(Qt::red));
    EXPECT_EQ(at(image, 8.9, 8.9), QColor(Qt::red));
    EXPECT_EQ(at(image, 12.5, 1), QColor(Qt::red)); // half points land on whole pixels at scale 2
    EXPECT_EQ(at(image, 9, 5), QColor(Qt::green));
    EXPECT_EQ(at(image, 4.5, 5), QColor(Qt::green));
    EXPECT_EQ(at(image, 13.5, 1), QColor(Qt::green));
    EXPECT_EQ(at(image, 15, 15), QColor(Qt::green));
}

TEST(Renderer, StrokeEndDrawsTheRingFromTheTopClockwiseAndZeroDrawsNothing) {
    for (bool table : {false, true}) {
        auto shape = ring(20, 2.2);
        if (table) {
            shape->setArc({{10, 10}, (20 - 2.2) / 2, -std::numbers::pi / 2});
        }
        shape->setStrokeEnd(0.25);
        QImage image = bitmap(20, 20);
        render(image, *shape);
        double r = (20 - 2.2) / 2;
        auto onRing = [&](double degreesClockwiseFromTop) {
            double a = degreesClockwiseFromTop * std::numbers::pi / 180;
            return at(image, 10 + r * std::sin(a), 10 - r * std::cos(a));
        };
        EXPECT_EQ(onRing(45), QColor(Qt::red));
        EXPECT_EQ(onRing(80), QColor(Qt::red));
        EXPECT_EQ(onRing(135).alpha(), 0);
        EXPECT_EQ(onRing(225).alpha(), 0);
        EXPECT_EQ(onRing(315).alpha(), 0);
        EXPECT_EQ(at(image, 10, 10).alpha(), 0); // no fill

        for (double end : {0.0, -0.2, std::nan("")}) {
            shape->setStrokeEnd(end);
            QImage empty = bitmap(20, 20);
            render(empty, *shape);
            EXPECT_EQ(empty, bitmap(20, 20)) << end; // not even the round cap's dot
        }
        shape->setStrokeEnd(1.3);
        QImage full = bitmap(20, 20);
        render(full, *shape);
        EXPECT_EQ(at(full, 10 - r, 10), QColor(Qt::red));
    }
}

TEST(Renderer, ArcsFromThePixelTableCoverTheirGeometryAndMatchTheStroker) {
    // A 30-point ring at scale 2, drawn as an arc from the pixel table and as a plain path through Qt's
    // stroker (whose flattened curves cover a few per cent less).
    double r = 2 * (30 - 4.4) / 2;
    double h = 4.4; // half the line width, in pixels
    for (Qt::PenCapStyle cap : {Qt::RoundCap, Qt::FlatCap}) {
        for (double end : {0.003, 0.25, 0.6, 1.0}) {
            auto path = ring(30, 4.4);
            auto arc = ring(30, 4.4);
            arc->setArc({{15, 15}, (30 - 4.4) / 2, -std::numbers::pi / 2});
            for (const auto& shape : {path, arc}) {
                shape->setLineCap(cap);
                shape->setStrokeEnd(end);
            }
            QImage stroked = bitmap(30, 30);
            QImage table = bitmap(30, 30);
            render(stroked, *path);
            render(table, *arc);
            double covered = 0;
            double difference = 0;
            for (int y = 0; y < table.height(); ++y) {
                for (int x = 0; x < table.width(); ++x) {
                    covered += table.pixelColor(x, y).alphaF();
                    difference +=
                        std::abs(stroked.pixelColor(x, y).alphaF() - table.pixelColor(x, y).alphaF());
                }
            }
            // The swept share of the annulus, and for round caps two half discs at the ends.
            double area = 4 * std::numbers::pi * r * h * end;
            if (cap == Qt::RoundCap && end < 1) {
                area += std::numbers::pi * h * h;
            }
            EXPECT_NEAR(covered, area, 0.015 * area + 2) << cap << " " << end;
            EXPECT_LT(difference, 0.06 * area + 3) << cap << " " << end;
        }
    }
}

TEST(Renderer, KeptRastersDrawWhatAFreshDrawDraws) {
    // A rounded layer drawn once elsewhere, then moved between pixels: at rest it must not be the old
    // raster shifted (and filtered), but the same pixels as a layer drawn there first.
    auto make = [] {
        auto layer = std::make_shared<Layer>();
        layer->setFrame({3, 3, 10, 12});
        layer->setCornerRadius(4);
        layer->setBackgroundColor(Qt::red);
        return layer;
    };
    auto moved = make();
    QImage before = bitmap(20, 20);
    render(before, *moved);
    moved->setPosition({8.25, 9.25});
    auto fresh = make();
    fresh->setPosition({8.25, 9.25});
    QImage a = bitmap(20, 20);
    QImage b = bitmap(20, 20);
    render(a, *moved);
    render(b, *fresh);
    EXPECT_EQ(a, b);

    // A ring's stroke end moving a little redraws only the pixels near its end, to the same result.
    auto stepped = ring(30, 4.4);
    stepped->setArc({{15, 15}, (30 - 4.4) / 2, -std::numbers::pi / 2});
    auto direct = ring(30, 4.4);
    direct->setArc({{15, 15}, (30 - 4.4) / 2, -std::numbers::pi / 2});
    for (double end : {0.3, 0.32, 0.5, 0.45}) {
        stepped->setStrokeEnd(end);
        QImage frame = bitmap(30, 30);
        render(frame, *stepped);
    }
    direct->setStrokeEnd(0.45);
    QImage c = bitmap(30, 30);
    QImage d = bitmap(30, 30);
    render(c, *stepped);
    render(d, *direct);
    EXPECT_EQ(c, d);
}

TEST(Renderer, MasksToBoundsClipsSublayersToTheRoundedBoundsWithASoftEdge) {
    // A core bar: a rounded track clipping a fill that reaches below it.
    Layer track;
    track.setFrame({2, 2, 10, 40});
    track.setCornerRadius(5);
    track.setMasksToBounds(true);
    track.setBackgroundColor(QColor(0, 0, 255, 255));
    auto fill = std::make_shared<Layer>();
    fill->setFrame({0, 20, 10, 40});
    fill->setBackgroundColor(Qt::red);
    track.addSublayer(fill);

    QImage image = bitmap(20, 50);
    render(image, track);
    EXPECT_EQ(at(image, 7, 10), QColor(Qt::blue));
    EXPECT_EQ(at(image, 7, 30), QColor(Qt::red));
    EXPECT_EQ(at(image, 7, 43).alpha(), 0);   // the fill's part below the track
    EXPECT_EQ(at(image, 2, 2).alpha(), 0);    // outside the top-left rounding
    EXPECT_EQ(at(image, 2, 41.5).alpha(), 0); // and the bottom-left one
    // Somewhere along the rounding the coverage is partial.
    bool soft = false;
    for (int x = 4; x < 10 && !soft; ++x) {
        int alpha = image.pixelColor(x, 5).alpha();
        soft = alpha > 0 && alpha < 255;
    }
    EXPECT_TRUE(soft);
}

TEST(Renderer, ScaleWorksAboutTheAnchorAndTheTranslationIsNotScaled) {
    Layer root;
    root.setFrame({0, 0, 40, 40});
    auto row = std::make_shared<Layer>();
    row->setFrame({10, 10, 20, 20}); // centre (20, 20)
    row->setBackgroundColor(Qt::red);
    row->setScale(0.5); // 15 ... 25
    row->setTranslationY(4);
    auto inner = std::make_shared<Layer>();
    inner->setFrame({0, 0, 10, 10}); // the top-left quarter of the row: 15 ... 20, shifted down 4
    inner->setBackgroundColor(Qt::blue);
    row->addSublayer(inner);
    root.addSublayer(row);

    QImage image = bitmap(40, 40);
    render(image, root);
    EXPECT_EQ(at(image, 16, 20), QColor(Qt::blue));
    EXPECT_EQ(at(image, 24, 28), QColor(Qt::red));
    EXPECT_EQ(at(image, 24, 18.5).alpha(), 0);
    EXPECT_EQ(at(image, 14.5, 25).alpha(), 0);
    EXPECT_EQ(at(image, 24, 29.5).alpha(), 0);
}

TEST(Renderer, OpacityMultipliesDownHiddenDrawsNothingAndAMaskCutsByAlpha) {
    Layer root;
    root.setFrame({0, 0, 20, 10});
    root.setOpacity(0.5);
    auto glyph = std::make_shared<Layer>();
    glyph->setFrame({0, 0, 10, 10});
    glyph->setBackgroundColor(Qt::blue);
    QImage mask(10, 10, QImage::Format_Alpha8);
    mask.fill(0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) {
            mask.setPixelColor(x, y, QColor(0, 0, 0, 255));
        }
    }
    glyph->setMask(mask);
    auto gone = std::make_shared<Layer>();
    gone->setFrame({10, 0, 10, 10});
    gone->setBackgroundColor(Qt::red);
    gone->setHidden(true);
    root.addSublayer(glyph);
    root.addSublayer(gone);

    QImage image = bitmap(20, 10);
    render(image, root);
    EXPECT_NEAR(at(image, 2, 5).alpha(), 128, 1);
    EXPECT_NEAR(at(image, 2, 5).blue(), 255, 2);
    EXPECT_EQ(at(image, 7, 5).alpha(), 0);
    EXPECT_EQ(at(image, 15, 5).alpha(), 0);
}

TEST(Renderer, GradientAndTextLayersDrawInsideTheirBounds) {
    Layer root;
    root.setFrame({0, 0, 60, 30});
    auto disc = std::make_shared<GradientLayer>();
    disc->setFrame({0, 0, 30, 30});
    disc->setCornerRadius(15);
    disc->setColors({Qt::red, Qt::red, Qt::blue, Qt::blue});
    disc->setLocations({0, 0.5, 0.5, 1});
    disc->setStartPoint({0.15, 0.15});
    disc->setEndPoint({0.85, 0.85});
    auto label = std::make_shared<TextLayer>();
    label->setFrame({32, 8, 26, 14});
    label->setFont(QFont("DejaVu Sans"), 10.5);
    label->setText("Smooth");
    label->setForegroundColor(Qt::black);
    root.addSublayer(disc);
    root.addSublayer(label);

    QImage image = bitmap(60, 30);
    render(image, root);
    EXPECT_EQ(at(image, 10, 10), QColor(Qt::red)); // a hard diagonal split
    EXPECT_EQ(at(image, 20, 20), QColor(Qt::blue));
    EXPECT_EQ(at(image, 1, 1).alpha(), 0);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 58 * 2; x < image.width(); ++x) {
            EXPECT_EQ(image.pixelColor(x, y).alpha(), 0);
        }
        for (int x = 64; x < 116; ++x) {
            inked += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 20);
}
