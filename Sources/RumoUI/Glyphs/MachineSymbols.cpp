// The kinds of machine, seen from the front: a laptop, two small desktop boxes, an all-in-one and a tower.
#include "RumoUI/Glyphs/SymbolCatalog.h"

namespace rumo::ui::symbols {

namespace {

SymbolArt laptop() {
    // The screen stands on a base that reaches past it on both sides.
    return {{30, 19.5}, {stroke(roundedRect(6, 2.5, 18, 12, 1.8)), fill(roundedRect(1.5, 15, 27, 2.8, 1.4))}};
}

SymbolArt smallBox() {
    // A flat box with its status light, on the narrower foot it rests on.
    return {{28, 15.5},
            {stroke(roundedRect(2, 2.5, 24, 8, 2.2)), fill(circle(21.2, 6.5, 1.1)),
             stroke(polyline({{7, 13}, {21, 13}}))}};
}

SymbolArt tallBox() {
    // Twice as tall as the flat box, with two ports, a card slot and the light along its front.
    return {{24, 18.5},
            {stroke(roundedRect(2, 2, 20, 12, 2.5)), fill(roundedRect(5.2, 9.2, 1.3, 2.6, 0.65)),
             fill(roundedRect(7.9, 9.2, 1.3, 2.6, 0.65)), stroke(polyline({{11.3, 10.5}, {14, 10.5}}), 0.6),
             fill(circle(18.2, 10.5, 0.8)), stroke(polyline({{5.5, 16.5}, {18.5, 16.5}}))}};
}

SymbolArt allInOne() {
    // A screen with its chin, on a stand and foot.
    return {{26, 24},
            {stroke(roundedRect(2, 2, 22, 15, 2.2)), stroke(polyline({{2, 13.2}, {24, 13.2}})),
             fill(polygon({{10.6, 17}, {15.4, 17}, {16.2, 21.4}, {9.8, 21.4}})),
             stroke(polyline({{8.6, 21.6}, {17.4, 21.6}}))}};
}

SymbolArt tower() {
    // A tall case on two feet, its whole front a staggered grille of holes.
    SymbolArt art{{20, 24},
                  {stroke(roundedRect(2.8, 1.8, 14.4, 18.6, 2.2)),
                   stroke(polyline({{5.6, 21.2}, {5.6, 22.2}})),
                   stroke(polyline({{14.4, 21.2}, {14.4, 22.2}}))}};
    for (int row = 0; row < 6; ++row) {
        const bool odd = row % 2;
        for (int column = 0; column < (odd ? 3 : 4); ++column) {
            art.pieces.push_back(fill(circle(6.1 + (odd ? 1.25 : 0) + column * 2.5, 5.3 + row * 2.35, 0.8)));
        }
    }
    return art;
}

} // namespace

std::vector<Entry> machines() {
    return {{"laptopcomputer", laptop()},
            {"macmini", smallBox()},
            {"macstudio", tallBox()},
            {"desktopcomputer", allInOne()},
            {"macpro.gen3", tower()}};
}

} // namespace rumo::ui::symbols
