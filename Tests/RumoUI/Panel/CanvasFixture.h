/*
 * Puts the shared appearance, motion source and language into a known state around each test, and
 * supplies what canvas tests paint and how they judge it. The item helpers and RandomScenes fill a
 * ui::Scene, and freshPaint turns such a scene into a bitmap through a canvas of its own. Whole
 * bitmaps are then compared with differences, single points with pixelAt, premultiplied and near,
 * which all work on premultiplied values. movedSample supplies snapshots instead of scenes, for
 * tests that start from readings. Random scenes come from one seeded generator, so the order of
 * calls decides what they hold.
 */
#pragma once
// Scenes and pictures for the canvas suites: a fixed light or dark appearance, fixed motion preferences and
// English texts per test, hand-made items, random scenes whose items overlap, and pixel comparisons that say
// where bitmaps differ. Texts are set in the real panel fonts.

#include "RumoCore/Model/Snapshot.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Strings/Strings.h"
#include "RumoUI/Text/Typesetter.h"
#include "RumoUI/Theme/Appearance.h"
#include "RumoUI/Theme/MotionPreferences.h"

#include <QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace rumo::testing {

// A derived fixture with its own SetUp or TearDown has to call these as well, or its tests run
// with whatever settings are in force.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<ui::FixedAppearance>(ui::ColorScheme::light);
        // Taken before the move, since Appearance owns the source afterwards. Tests switch between
        // light and dark through this pointer, which is meant for use only until TearDown replaces
        // the source.
        appearance = source.get();
        ui::Appearance::shared().setSource(std::move(source));
        ui::MotionPreferences::shared().setSource(std::make_unique<ui::FixedMotion>());
        ui::Strings::language = Language::en;
    }
    // The three settings are shared by the whole process, so without this they would carry over
    // into later tests.
    void TearDown() override {
        ui::Appearance::shared().setSource(nullptr);
        ui::MotionPreferences::shared().setSource(nullptr);
        ui::Strings::language = Language::automatic;
    }

    ui::FixedAppearance* appearance = nullptr;
};

inline ui::TextItem text(std::string string, double x, double baseline, double size = 12,
                         ui::Paint paint = ui::Paint::ink) {
    ui::FontSpec font{size, ui::FontSpec::medium};
    // Measured with the same font that goes into the item, and before the string is moved away
    // below.
    double width = ui::Typesetter::line(string, font).width;
    return {std::move(string), x, baseline, width, font, paint};
}

// The item's own paint is fixed at ink; the colours a caller chooses travel in the kind. Without a
// track or an outline, pass nullopt.
inline ui::ShapeItem meter(ui::Rect rect, std::vector<ui::ShapeItem::Segment> segments,
                           std::optional<ui::Paint> track = ui::Paint::track,
                           std::optional<ui::Paint> outline = std::nullopt) {
    return {rect, ui::Paint::ink, ui::ShapeItem::Kind::meter(track, std::move(segments), outline)};
}

inline ui::ShapeItem badge(ui::Rect rect, ui::Glyph glyph = ui::Glyph::plain(ui::Glyph::Kind::cpu),
                           ui::Paint tint = ui::Paint::performance) {
    return {rect, ui::Paint::badge, ui::ShapeItem::Kind::badge(glyph, tint)};
}

// As with a badge, `paint` goes into the kind and the item itself keeps the badge paint.
inline ui::ShapeItem toggle(ui::Rect rect, bool on, ui::Paint paint = ui::Paint::gpu,
                            ui::Glyph glyph = ui::Glyph::plain(ui::Glyph::Kind::memory)) {
    return {rect, ui::Paint::badge, ui::ShapeItem::Kind::toggle(glyph, on, paint)};
}

// Unlike the other helpers, this one makes the caller's paint the item's own.
inline ui::ShapeItem circle(ui::Rect rect, ui::Paint paint = ui::Paint::warning) {
    return {rect, paint, ui::ShapeItem::Kind::circle()};
}

// Random items that overlap one another, at fractional places, inside a panel of `size`; `change` moves,
// rewrites, recolours, adds or removes a few of them, as consecutive snapshots do.
class RandomScenes {
public:
    // The same seed and the same calls give the same scenes within one build. Another compiler or
    // standard library may give others, as the distributions' results and the order in which
    // arguments are evaluated are left to them.
    explicit RandomScenes(unsigned seed, ui::Size size = {220, 140})
        : random_(seed)
        , size_(size) {}

    ui::Scene scene(int texts = 14, int shapes = 10) {
        ui::Scene scene;
        scene.size = size_;
        for (int i = 0; i < shapes; ++i) {
            scene.shapes.push_back(shape());
        }
        for (int i = 0; i < texts; ++i) {
            scene.texts.push_back(textItem());
        }
        return scene;
    }

    // Works on a copy, so the caller keeps the earlier scene to compare with. One to four edits
    // are drawn; they may hit the same item twice, and an edit that finds its list empty is
    // skipped, so a change can leave the scene as it was.
    ui::Scene change(ui::Scene scene) {
        const int changes = pick(1, 4);
        for (int i = 0; i < changes; ++i) {
            switch (pick(0, 5)) {
            case 0:
                if (!scene.texts.empty()) {
                    scene.texts[index(scene.texts.size())] = textItem();
                }
                break;
            case 1:
                if (!scene.texts.empty()) {
                    ui::TextItem& item = scene.texts[index(scene.texts.size())];
                    item.string = figure();
                    // Place, font and paint stay, but the width belongs to the string and has to
                    // be measured again, as text() does.
                    item.width = ui::Typesetter::line(item.string, item.font).width;
                }
                break;
            case 2:
                if (!scene.shapes.empty()) {
                    scene.shapes[index(scene.shapes.size())] = shape();
                }
                break;
            case 3:
                scene.shapes.push_back(shape());
                break;
            case 4:
                if (!scene.shapes.empty()) {
                    // Erasing keeps the order of the remaining shapes, which matters where they
                    // overlap.
                    scene.shapes.erase(scene.shapes.begin() + static_cast<long>(index(scene.shapes.size())));
                }
                break;
            default:
                scene.texts.push_back(textItem());
                break;
            }
        }
        return scene;
    }

private:
    // Both ends are included: pick(0, 3) can give 0, 1, 2 or 3.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // `count` must be at least 1. With 0 the range would run from 0 to -1, which the distribution
    // doesn't allow; hence the checks for empty lists in change().
    std::size_t index(std::size_t count) {
        return static_cast<std::size_t>(pick(0, static_cast<int>(count) - 1));
    }
    double place(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random_);
    }
    ui::Paint paint() {
        static const std::vector<ui::Paint> paints{
            ui::Paint::ink, ui::Paint::secondary, ui::Paint::performance, ui::Paint::efficiency,
            ui::Paint::gpu, ui::Paint::warning,   ui::Paint::core(1, 3),  ui::Paint::faded(ui::Paint::gpu)};
        return paints[index(paints.size())];
    }
    std::string figure() {
        static const std::vector<std::string> figures{"42%",  "7%",      "100°",   "1.5 MB/s",
                                                      "内存", "3.2 GHz", "Safari", "gŷ"};
        return figures[index(figures.size())];
    }
    ui::TextItem textItem() {
        const double size = std::vector<double>{8.5, 10.5, 12, 17}[index(4)];
        // Texts may start 6 points left of the panel, and baselines reach 4 points below it, so
        // some are cut by the edges.
        return text(figure(), place(-6, size_.width - 20), place(4, size_.height + 4), size, paint());
    }
    ui::ShapeItem shape() {
        // Only the origin is kept near the panel. In one 220 wide, a meter starting at 205 with a
        // width of 120 runs far out on the right.
        const double x = place(-4, size_.width - 10);
        const double y = place(-4, size_.height - 10);
        switch (pick(0, 3)) {
        case 0: {
            std::vector<ui::ShapeItem::Segment> segments;
            for (int i = pick(0, 3); i > 0; --i) {
                // Fractions may be negative, and three of them can total almost 2.1, more than a
                // whole meter.
                segments.push_back({place(-0.1, 0.7), paint()});
            }
            return meter({x, y, place(20, 120), place(3, 10)}, segments,
                         pick(0, 1) ? std::optional(ui::Paint::track) : std::nullopt,
                         pick(0, 1) ? std::optional(paint()) : std::nullopt);
        }
        case 1: {
            const double side = place(12, 26);
            return badge({x, y, side, side},
                         ui::Glyph::plain(pick(0, 1) ? ui::Glyph::Kind::cpu : ui::Glyph::Kind::gpu), paint());
        }
        case 2: {
            const double side = place(12, 26);
            return toggle({x, y, side, side}, pick(0, 1) == 1, paint());
        }
        default: {
            const double side = place(4, 20);
            return circle({x, y, side, side}, paint());
        }
        }
    }

    // Each draw advances this state, so adding or removing one anywhere changes everything drawn
    // after it.
    std::mt19937 random_;
    ui::Size size_;
};

// The demonstration snapshot with its figures moved the way `step` seconds of readings move them: core
// usages, memory, rates, watts, the GPU and the processes' CPU figures.
inline Snapshot movedSample(int step, int performance = 8, int efficiency = 4) {
    // Starts from the sample each time, so the result depends on the arguments alone and steps can
    // be asked for in any order. Step 0 is not the plain sample: the download rate, for instance,
    // is already multiplied by 1 + 3 * 0.1 = 1.3.
    Snapshot snapshot = Snapshot::sample(performance, efficiency, 24);
    snapshot.time += std::chrono::seconds(step);
    // Moves `base` by 0.137 times (k % 5 + 1) per step and keeps the fraction, so a base from 0 up
    // to 1 stays below 1. With step 1 and k 1, 0.2 becomes 0.2 + 0.137 * 2 = 0.474.
    auto wave = [step](double base, int k) {
        return std::fmod(base + 0.137 * static_cast<double>(step) * static_cast<double>(k % 5 + 1), 1.0);
    };
    // A reading without a value is left as it is, here and below. The sample is copied before it
    // is changed, since the pointer is const and the reading is then replaced whole.
    if (const CPUSample* cpu = snapshot.cpu.valuePtr()) {
        CPUSample changed = *cpu;
        for (std::size_t k = 0; k < changed.cores.size(); ++k) {
            changed.cores[k].usage = wave(changed.cores[k].usage, static_cast<int>(k));
        }
        snapshot.cpu = Reading<CPUSample>::of(changed);
    }
    if (const MemorySample* memory = snapshot.memory.valuePtr()) {
        MemorySample changed = *memory;
        // Stays between 0.3 and 0.8 of the total, so used memory never exceeds it. At step 1 it is
        // 0.3 + 0.5 * 0.474 = 0.537.
        changed.used =
            static_cast<std::uint64_t>(static_cast<double>(changed.total) * (0.3 + 0.5 * wave(0.2, 1)));
        changed.compressed = changed.used / 5;
        snapshot.memory = Reading<MemorySample>::of(changed);
    }
    if (const NetworkSample* network = snapshot.network.valuePtr()) {
        snapshot.network = Reading<NetworkSample>::of({network->downBytesPerSecond * (1 + 3 * wave(0.1, 2)),
                                                       network->upBytesPerSecond * (1 + wave(0.4, 3))});
    }
    if (const GPUSample* gpu = snapshot.gpu.valuePtr()) {
        GPUSample changed = *gpu;
        changed.usage = wave(changed.usage, 4);
        snapshot.gpu = Reading<GPUSample>::of(changed);
    }
    if (const PowerSample* power = snapshot.power.valuePtr()) {
        PowerSample changed = *power;
        changed.systemWatts = changed.systemWatts * (0.5 + wave(0.3, 2));
        snapshot.power = Reading<PowerSample>::of(changed);
    }
    if (const ProcessList* list = snapshot.processes.valuePtr()) {
        ProcessList changed = *list;
        for (std::size_t k = 0; k < changed.top.size(); ++k) {
            // The factor runs from 0.5 to just under 1.5 and differs between neighbouring rows.
            // The rows keep their places, so the figures need not stay in descending order.
            changed.top[k].cpuPercent *= 0.5 + wave(0.5, static_cast<int>(k));
        }
        snapshot.processes = Reading<ProcessList>::of(changed);
    }
    return snapshot;
}

// The front bitmap as a fresh canvas paints `scene` at `scale`.
inline QImage freshPaint(const ui::Scene& scene, const ui::PanelStyle& style, double scale) {
    ui::PanelCanvasView canvas;
    // Set before show() so that the scene is painted at this scale from the start.
    canvas.setFixedBackingScale(scale);
    canvas.show(scene, style, false, false);
    // A deep copy, because the canvas and its buffers go when this function returns.
    return canvas.buffers().frontImage().copy();
}

// Empty when both bitmaps hold the same bytes; else how many pixels differ and the first of them.
inline std::string differences(const QImage& a, const QImage& b) {
    // Has to come first: the loops below use the size of `a` to index both bitmaps.
    if (a.size() != b.size() || a.format() != b.format()) {
        return "different sizes or formats";
    }
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < a.height(); ++y) {
        // Reads each pixel as one 32-bit value, so the bitmaps must use a format of four bytes per
        // pixel.
        const auto* rowA = reinterpret_cast<const quint32*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const quint32*>(b.constScanLine(y));
        // Compares only the width's bytes, so padding at the end of a row doesn't count. Equal
        // rows are skipped without a look at single pixels.
        if (std::memcmp(rowA, rowB, static_cast<std::size_t>(a.width()) * 4) == 0) {
            continue;
        }
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x]) {
                // The count goes up for each differing pixel, but only the first is written down.
                // Its coordinates go out before std::hex, so they stay decimal.
                if (count++ == 0) {
                    first << " first at pixel (" << x << ", " << y << "): " << std::hex << rowA[x]
                          << " against " << rowB[x];
                }
            }
        }
    }
    if (count == 0) {
        return {};
    }
    return std::to_string(count) + " pixels differ," + first.str();
}

// The pixel at a point, premultiplied.
inline QRgb pixelAt(const QImage& image, ui::Point point) {
    // The point is in panel coordinates and is cut down to a whole pixel: at ratio 2, (60, 10.25)
    // reads pixel (120, 20). It must lie inside the image and the format must have four bytes per
    // pixel.
    const double s = image.devicePixelRatio();
    return reinterpret_cast<const QRgb*>(
        image.constScanLine(static_cast<int>(point.y * s)))[static_cast<int>(point.x * s)];
}

// A colour premultiplied the way the bitmaps store it.
inline QRgb premultiplied(const QColor& color) {
    // An opaque colour stays as it is; red 255 at alpha 128 becomes red 128, which is what pixelAt
    // reads from a premultiplied bitmap.
    return qPremultiply(color.rgba());
}

// Each channel within `tolerance`.
inline bool near(QRgb a, QRgb b, int tolerance = 2) {
    // Leaves room for rounding in blending. Alpha counts like the colours: with the default, 100
    // against 102 passes and 100 against 103 fails.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace rumo::testing
