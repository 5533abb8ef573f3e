#pragma once
// How many cores each CPU cluster group has, in group order: the core bars follow it whenever no sample of
// that shape is at hand, so a layout measured without readings keeps its size once they arrive.
// JSON: {"groups":[8,4]}, the form the app keeps in its user defaults.

#include "RumoCore/Model/CPU.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace rumo::ui {

struct MachineShape {
    // A decoded count above this is refused: the panel builds one bar per core.
    static constexpr int maximumGroupCores = 1024;

    std::vector<int> groups;

    MachineShape() = default;
    explicit MachineShape(std::vector<int> groupCores)
        : groups(std::move(groupCores)) {}
    // [performance, efficiency], leaving out a count that is not above 0.
    MachineShape(int performance, int efficiency);
    // The core count of each of the sample's groups (CPUSample::groups), in group order.
    explicit MachineShape(const CPUSample& cpu);

    // The group index of every core slot, in slot order: [4, 2] gives 0, 0, 0, 0, 1, 1.
    std::vector<int> slotGroups() const;

    bool operator==(const MachineShape&) const = default;
};

// Decoding throws unless "groups" is an array of whole numbers from 0 to maximumGroupCores.
void to_json(nlohmann::json& j, const MachineShape& shape);
void from_json(const nlohmann::json& j, MachineShape& shape);

} // namespace rumo::ui
