#include "RumoUI/Scene/Regions.h"

#include "RumoUI/Geometry/HashMix.h"

using rumo::ui::ClickAction;

std::size_t std::hash<ClickAction>::operator()(const ClickAction& action) const noexcept {
    std::size_t seed = std::hash<std::size_t>{}(action.value.index());
    if (const auto* sort = std::get_if<ClickAction::Sort>(&action.value)) {
        rumo::ui::hashField(seed, static_cast<int>(sort->sort));
    } else {
        rumo::ui::hashField(seed, std::get<ClickAction::Process>(action.value).key);
    }
    return seed;
}
