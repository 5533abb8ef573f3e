// The four drawn glyphs, point for point, in their 16 x 16 unit box.
#include "RumoUI/Glyphs/GlyphArt.h"

#include <cmath>

namespace rumo::ui::GlyphArt {

namespace {

// Each moveTo starts a new subpath, so the pen does not join one line to the next.
void line(QPainterPath& path, double x1, double y1, double x2, double y2) {
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
}

QPainterPath cpuPath() {
    QPainterPath path;
    path.addRoundedRect(QRectF(4, 4, 8, 8), 1.5, 1.5);
    // Two leads on each edge, 1.5 either side of the centre 8; their ends at 2 and 14 make the
    // 12-unit span that draw() scales by.
    for (double at : {6.5, 9.5}) {
        line(path, at, 4, at, 2);
        line(path, at, 12, at, 14);
        line(path, 4, at, 2, at);
        line(path, 12, at, 14, at);
    }
    return path;
}

QPainterPath memoryPath() {
    QPainterPath path;
    path.addRoundedRect(QRectF(2.5, 5, 11, 6), 1, 1);
    for (double x : {5.0, 8.0, 11.0}) {
        line(path, x, 5, x, 3);
        line(path, x, 11, x, 13);
    }
    return path;
}

QPainterPath temperaturePath() {
    constexpr double pi = 3.14159265358979323846;
    QPainterPath path;
    // The stem is 3.2 wide around x = 8; the bulb is a circle of radius 3.1 about (8, 11.4). They
    // meet where that circle crosses x = 6.4 and x = 9.6, at y = 11.4 - sqrt(3.1 x 3.1 - 1.6 x
    // 1.6) = 8.74482.
    path.moveTo(6.4, 8.74482);
    path.lineTo(6.4, 3.6);
    // Over the top of the stem: from its left side (180 degrees) through the top to its right (360).
    for (int i = 1; i <= 12; ++i) {
        const double a = pi + i * pi / 12;
        path.lineTo(8 + 1.6 * std::cos(a), 3.6 + 1.6 * std::sin(a));
    }
    path.lineTo(9.6, 8.74482);
    // Round the bulb from the stem's right side, underneath, to its left side.
    for (int i = 1; i <= 32; ++i) {
        // Starts at -acos(1.6 / 3.1) and sweeps pi plus twice that angle's size, so step 32 lands
        // back on (6.4, 8.74482). A change to the stem's width or the bulb's radius changes both
        // constants.
        const double a = i * 5.198534701629889 / 32 - 1.028471024020048;
        path.lineTo(8 + 3.1 * std::cos(a), 11.4 + 3.1 * std::sin(a));
    }
    path.closeSubpath();
    return path;
}

QPainterPath processPath() {
    QPainterPath path;
    path.addEllipse(QRectF(5.6, 5.6, 4.8, 4.8));
    // Eight spokes run from 4 to 5.9 units off the centre (8, 8); on a diagonal that is 8 + 4 x
    // 0.70711 = 10.8284 to 8 + 5.9 x 0.70711 = 12.1719.
    line(path, 12, 8, 13.9, 8);
    line(path, 10.8284, 10.8284, 12.1719, 12.1719);
    line(path, 8, 12, 8, 13.9);
    line(path, 5.17157, 10.8284, 3.82807, 12.1719);
    line(path, 4, 8, 2.1, 8);
    line(path, 5.17157, 5.17157, 3.82807, 3.82807);
    line(path, 8, 4, 8, 2.1);
    line(path, 10.8284, 5.17157, 12.1719, 3.82807);
    return path;
}

} // namespace

// The paths are built on the first call and kept for the run, so the returned reference stays
// valid.
const QPainterPath& path(const Glyph& glyph) {
    static const QPainterPath cpu = cpuPath();
    static const QPainterPath memory = memoryPath();
    static const QPainterPath temperature = temperaturePath();
    static const QPainterPath process = processPath();
    static const QPainterPath empty;
    switch (glyph.kind) {
    case Glyph::Kind::cpu:
        return cpu;
    case Glyph::Kind::memory:
        return memory;
    case Glyph::Kind::temperature:
        return temperature;
    case Glyph::Kind::process:
        return process;
    default:
        return empty;
    }
}

} // namespace rumo::ui::GlyphArt
