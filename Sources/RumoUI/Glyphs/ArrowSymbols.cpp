// Arrows and chevrons: a shaft with an open head, drawn with round ends so the heads read at small sizes.
#include "RumoUI/Glyphs/SymbolCatalog.h"

namespace rumo::ui::symbols {

namespace {

SymbolArt up() {
    return {{20, 24},
            {stroke(polyline({{10, 21.5}, {10, 3}})), stroke(polyline({{3, 10}, {10, 3}, {17, 10}}))}};
}

SymbolArt down() {
    return {{20, 24},
            {stroke(polyline({{10, 2.5}, {10, 21}})), stroke(polyline({{3, 14}, {10, 21}, {17, 14}}))}};
}

SymbolArt upAndDown() {
    // Up on the left, down on the right, each head clear of the other shaft.
    return {{26, 24},
            {stroke(polyline({{7.5, 21.5}, {7.5, 3}})), stroke(polyline({{2.5, 8}, {7.5, 3}, {12.5, 8}})),
             stroke(polyline({{18.5, 2.5}, {18.5, 21}})),
             stroke(polyline({{13.5, 16}, {18.5, 21}, {23.5, 16}}))}};
}

SymbolArt outwardDiagonals() {
    // Two arrows pointing away from the centre to opposite corners: grow or shrink the window.
    return {{24, 24},
            {stroke(polyline({{10.5, 10.5}, {3, 3}})), stroke(polyline({{3, 10}, {3, 3}, {10, 3}})),
             stroke(polyline({{13.5, 13.5}, {21, 21}})), stroke(polyline({{21, 14}, {21, 21}, {14, 21}}))}};
}

SymbolArt chevronUp() {
    return {{24, 15}, {stroke(polyline({{2.5, 12}, {12, 3}, {21.5, 12}}))}};
}

SymbolArt chevronDown() {
    return {{24, 15}, {stroke(polyline({{2.5, 3}, {12, 12}, {21.5, 3}}))}};
}

} // namespace

std::vector<Entry> arrows() {
    return {{"arrow.up", up()},
            {"arrow.down", down()},
            {"arrow.up.arrow.down", upAndDown()},
            {"arrow.up.left.and.arrow.down.right", outwardDiagonals()},
            {"chevron.up", chevronUp()},
            {"chevron.down", chevronDown()}};
}

} // namespace rumo::ui::symbols
