/*
 * Builds the per-group core counts from two numbers, a CPU sample or JSON, and expands them into
 * one group index per core. Decoding checks everything before it changes the shape.
 */
#include "RumoUI/Scene/MachineShape.h"

#include <stdexcept>

namespace rumo::ui {

MachineShape::MachineShape(int performance, int efficiency) {
    // Dropping a count moves later groups down: 0 and 4 give [4], whose slots are all group 0.
    for (int count : {performance, efficiency}) {
        if (count > 0) {
            groups.push_back(count);
        }
    }
}

MachineShape::MachineShape(const CPUSample& cpu) {
    for (const auto& group : cpu.groups()) {
        groups.push_back(static_cast<int>(group.size()));
    }
}

std::vector<int> MachineShape::slotGroups() const {
    std::vector<int> slots;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (int k = 0; k < groups[g]; ++k) {
            slots.push_back(static_cast<int>(g));
        }
    }
    return slots;
}

void to_json(nlohmann::json& j, const MachineShape& shape) {
    j = nlohmann::json{{"groups", shape.groups}};
}

void from_json(const nlohmann::json& j, MachineShape& shape) {
    if (!j.is_object()) {
        throw std::invalid_argument("a machine shape is an object");
    }
    // A missing key throws the JSON library's own exception, not std::invalid_argument.
    const nlohmann::json& groups = j.at("groups");
    if (!groups.is_array()) {
        throw std::invalid_argument("a machine shape's \"groups\" is an array");
    }
    std::vector<int> counts;
    for (const nlohmann::json& count : groups) {
        // Whole numbers only, and few enough that a damaged value cannot ask for millions of bars.
        bool whole = count.is_number_integer();
        // 4.0 is refused as a float. An unsigned value too large for 64 signed bits turns negative
        // here and is refused too.
        if (!whole || count.get<std::int64_t>() < 0 ||
            count.get<std::int64_t>() > MachineShape::maximumGroupCores) {
            throw std::invalid_argument("a machine shape's group counts are whole numbers from 0 to 1024");
        }
        counts.push_back(count.get<int>());
    }
    // Assigned only after every count has passed, so a throw leaves the old groups in place.
    shape.groups = std::move(counts);
}

} // namespace rumo::ui
