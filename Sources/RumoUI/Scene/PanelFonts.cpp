/*
 * Turns the panel's base sizes into fonts for a scale, all through size(), and measures text in
 * them. At scale 1.25 the 10.5 base becomes 13.125 and is rounded to 13.1.
 */
#include "RumoUI/Scene/PanelFonts.h"

#include "RumoUI/Text/Typesetter.h"

#include <cmath>

namespace rumo::ui {

double PanelFonts::size(double base, double scale) {
    // std::round: halves away from zero, so 8.5 at 0.9 (76.5 tenths) is 7.7, never 7.6.
    return std::round(base * scale * 10) / 10;
}

FontSpec PanelFonts::headline(double scale) {
    return {size(17, scale), FontSpec::semibold};
}

FontSpec PanelFonts::figure(double scale) {
    return {size(12, scale), FontSpec::semibold};
}

FontSpec PanelFonts::figureRegular(double scale) {
    return {size(12, scale), FontSpec::regular};
}

FontSpec PanelFonts::unit(double scale) {
    return {size(10.5, scale), FontSpec::regular};
}

FontSpec PanelFonts::labelNumber(double scale) {
    return {size(10.5, scale), FontSpec::semibold};
}

FontSpec PanelFonts::coreNumber(double scale) {
    return {size(10, scale), FontSpec::semibold};
}

FontSpec PanelFonts::coreFrequency(double scale) {
    return {size(8.5, scale), FontSpec::regular};
}

// Doubling, rounding up and halving gives half-point steps: 20.1 becomes 40.2, then 41, then 20.5.
// Rounding up keeps the result from falling below the typeset width.
double PanelFonts::width(const std::string& text, const FontSpec& font) {
    return std::ceil(Typesetter::line(text, font).width * 2) / 2;
}

} // namespace rumo::ui
