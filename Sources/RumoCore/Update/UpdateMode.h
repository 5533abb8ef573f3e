#pragma once
// How new versions are looked for: the settings key "updates".

#include "RumoCore/Model/RawValue.h"

#include <array>

namespace rumo {

enum class UpdateMode {
    install, // look once a day and install what is found
    check,   // look once a day, only offer what is found
    off,     // never go online
};

template <>
inline constexpr auto rawValues<UpdateMode> =
    std::array{std::pair{UpdateMode::install, "install"}, std::pair{UpdateMode::check, "check"},
               std::pair{UpdateMode::off, "off"}};

} // namespace rumo
