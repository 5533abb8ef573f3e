/*
 * Hashes a click action from its case index and its payload.
 */
#include "RumoUI/Scene/Regions.h"

#include "RumoUI/Scene/RecordHashing.h"

using rumo::ui::ClickAction;

std::size_t std::hash<ClickAction>::operator()(const ClickAction& action) const noexcept {
    using rumo::ui::hashOf;
    if (const auto* sort = std::get_if<ClickAction::Sort>(&action.value)) {
        return hashOf(action.value.index(), static_cast<int>(sort->sort));
    }
    // A third case would need its own branch: std::get would throw inside noexcept and end the
    // program.
    return hashOf(action.value.index(), std::get<ClickAction::Process>(action.value).key);
}
