#pragma once
// A palette's name in the current language, for the control panel's palette discs.

#include "RumoCore/Config/PaletteID.h"

#include <string>

namespace rumo::ui {

std::string displayName(PaletteID palette);

} // namespace rumo::ui
