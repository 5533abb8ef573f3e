#pragma once
// The panel's colour palettes, in the order the control panel lists them.

#include "RumoCore/Model/RawValue.h"

#include <array>

namespace rumo {

enum class PaletteID { sea, graphite, warm };

template <>
inline constexpr auto rawValues<PaletteID> =
    std::array{std::pair{PaletteID::sea, "sea"}, std::pair{PaletteID::graphite, "graphite"},
               std::pair{PaletteID::warm, "warm"}};

} // namespace rumo
