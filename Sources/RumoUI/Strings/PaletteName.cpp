/*
 * Picks a palette's name by a switch in which sea breaks out to the last return, which also serves
 * a value outside the enum.
 */
#include "RumoUI/Strings/PaletteName.h"

#include "RumoUI/Strings/Strings.h"

namespace rumo::ui {

std::string displayName(PaletteID palette) {
    switch (palette) {
    case PaletteID::sea:
        break;
    case PaletteID::graphite:
        return Strings::pick("Graphite", "石墨");
    case PaletteID::warm:
        return Strings::pick("Warm", "暖");
    }
    return Strings::pick("Sea", "海");
}

} // namespace rumo::ui
