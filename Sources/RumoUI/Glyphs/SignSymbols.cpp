// The remaining signs: the graphics stack, plug, bolt, pin, eye, power, list, menu bar, wave, circle, minus.
#include "RumoUI/Glyphs/SymbolCatalog.h"

#include <QRectF>

#include <cmath>
#include <numbers>

namespace rumo::ui::symbols {

namespace {

SymbolArt stack() {
    // A flat square seen from above, with the front edges of two more under it.
    return {{26, 24},
            {stroke(polygon({{3, 8}, {13, 3}, {23, 8}, {13, 13}})),
             stroke(polyline({{3, 12.5}, {13, 17.5}, {23, 12.5}})),
             stroke(polyline({{3, 17}, {13, 22}, {23, 17}}))}};
}

SymbolArt plug() {
    // Two prongs up, the cord down.
    QPainterPath body;
    body.moveTo(5.5, 7);
    body.lineTo(18.5, 7);
    body.lineTo(18.5, 11);
    body.cubicTo(18.5, 14.5, 15.5, 17, 12, 17);
    body.cubicTo(8.5, 17, 5.5, 14.5, 5.5, 11);
    body.closeSubpath();
    return {{24, 24},
            {stroke(polyline({{9, 2.5}, {9, 7}})), stroke(polyline({{15, 2.5}, {15, 7}})), stroke(body),
             stroke(polyline({{12, 17}, {12, 22}}))}};
}

SymbolArt bolt() {
    // Filled, with a thin stroke of its own outline to round the points a little.
    QPainterPath outline =
        polygon({{12.5, 1.8}, {3, 13.6}, {9.6, 13.6}, {7.6, 22.2}, {17, 10.2}, {10.4, 10.2}});
    return {{20, 24}, {fill(outline), stroke(outline, 0.45)}};
}

QPainterPath pinHead() {
    // A flat cap, a narrow waist, and the flange that meets the needle.
    return polygon({{7.5, 2.2},
                    {16.5, 2.2},
                    {16.5, 3.4},
                    {14.8, 5},
                    {14.8, 9.6},
                    {18.3, 13.2},
                    {18.3, 14.6},
                    {5.7, 14.6},
                    {5.7, 13.2},
                    {9.2, 9.6},
                    {9.2, 5},
                    {7.5, 3.4}});
}

SymbolArt pin(bool filled) {
    SymbolArt art{{24, 24}, {}};
    if (filled) {
        art.pieces.push_back(fill(pinHead()));
    }
    art.pieces.push_back(stroke(pinHead()));
    art.pieces.push_back(stroke(polyline({{12, 14.6}, {12, 21.9}})));
    return art;
}

QPainterPath almond() {
    QPainterPath path;
    path.moveTo(2.2, 10);
    path.cubicTo(6.5, 2.6, 19.5, 2.6, 23.8, 10);
    path.cubicTo(19.5, 17.4, 6.5, 17.4, 2.2, 10);
    path.closeSubpath();
    return path;
}

SymbolArt eye(bool slashed) {
    SymbolArt art{{26, 20}, {stroke(almond()), fill(circle(13, 10, 3.4))}};
    if (slashed) {
        // The slash keeps a gap on both sides, so it reads as crossing the eye out.
        QPainterPath slash = polyline({{4.8, 2}, {21.2, 18}});
        art.pieces.push_back(erase(slash, 2.0));
        art.pieces.push_back(stroke(slash));
    }
    return art;
}

SymbolArt power() {
    // A ring open at the top, the line standing in the opening.
    QPainterPath ring;
    const QRectF bounds(12 - 8.6, 13.2 - 8.6, 17.2, 17.2);
    ring.arcMoveTo(bounds, 55);
    ring.arcTo(bounds, 55, -290);
    return {{24, 24}, {stroke(ring), stroke(polyline({{12, 2}, {12, 12}}))}};
}

SymbolArt list() {
    SymbolArt art{{26, 22}, {}};
    for (double y : {4.5, 11.0, 17.5}) {
        art.pieces.push_back(fill(circle(4, y, 1.75)));
        art.pieces.push_back(stroke(polyline({{9.5, y}, {23.5, y}})));
    }
    return art;
}

SymbolArt menuBar() {
    // A screen whose top strip is filled: the bar along its top edge.
    QPainterPath frame = roundedRect(2, 2, 24, 18, 3.2);
    QPainterPath strip;
    strip.addRect(2, 2, 24, 5.5);
    return {{28, 22}, {stroke(frame), fill(frame.intersected(strip))}};
}

SymbolArt wave() {
    // One period of a sine, rising first.
    QPainterPath path;
    constexpr int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const QPointF point(2.5 + 21 * t, 7 - 4.2 * std::sin(2 * std::numbers::pi * t));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    return {{26, 14}, {stroke(path)}};
}

SymbolArt ring() {
    return {{24, 24}, {stroke(circle(12, 12, 9.6))}};
}

SymbolArt minus() {
    return {{22, 5}, {stroke(polyline({{3, 2.5}, {19, 2.5}}))}};
}

} // namespace

std::vector<Entry> signs() {
    return {{"square.stack.3d.up", stack()},
            {"powerplug", plug()},
            {"bolt.fill", bolt()},
            {"pin", pin(false)},
            {"pin.fill", pin(true)},
            {"eye", eye(false)},
            {"eye.slash", eye(true)},
            {"power", power()},
            {"list.bullet", list()},
            {"menubar.rectangle", menuBar()},
            {"alternatingcurrent", wave()},
            {"circle", ring()},
            {"minus", minus()}};
}

} // namespace rumo::ui::symbols
