#pragma once
// The panel's fonts: every size is round(k × scale × 10) / 10 for a base size k, halves away from zero,
// so sizes move in tenths of a point and the text caches see few distinct fonts.

#include "RumoUI/Text/FontSpec.h"

#include <string>

namespace rumo::ui {

struct PanelFonts {
    PanelFonts() = delete;

    static double size(double base, double scale);

    static FontSpec headline(double scale);      // 17 semibold: the big CPU, GPU and memory figures
    static FontSpec figure(double scale);        // 12 semibold: badge figures, power watts
    static FontSpec figureRegular(double scale); // 12 regular: the rich strip's process, an empty list
    static FontSpec unit(double scale);          // 10.5 regular: units, labels, the pressure word
    static FontSpec labelNumber(double scale);   // 10.5 semibold: numbers of labelled values
    static FontSpec coreNumber(double scale);    // 10 semibold: usage under a core bar
    static FontSpec coreFrequency(double scale); // 8.5 regular: GHz under a core bar

    // The typeset width rounded up to a multiple of 0.5 pt: the width every layout works with.
    static double width(const std::string& text, const FontSpec& font);
};

} // namespace rumo::ui
