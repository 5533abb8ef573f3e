#pragma once
// Joins the registry's cluster letter of every logical CPU with the kernel's performance levels into one
// identity per CPU: its cluster group, tier, letter and sort rank.

#include "RumoCore/Model/CPU.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rumo {

struct CoreIdentity {
    int group = 0; // cluster group, 0 first; drawn in this order
    CoreTier tier = CoreTier::unknown;
    std::uint8_t type = 0; // the cluster letter, 0 when unknown
    int rank = 0;          // cores are listed by rank, then by CPU index

    bool operator==(const CoreIdentity&) const = default;
};

void to_json(nlohmann::json& j, const CoreIdentity& identity);
void from_json(const nlohmann::json& j, CoreIdentity& identity);

namespace CoreTopology {

// A kernel performance level: its name and how many logical CPUs it has.
struct Level {
    std::string name;
    int count = 0;
    bool operator==(const Level&) const = default;
};

// One identity per entry of `types` (entry i is logical CPU i: a letter's byte, or 0), in the same order.
// Levels are matched to letters by count when that is unambiguous, else by position when there are as many
// levels as letters; lettered cores come first, by group.
std::vector<CoreIdentity> classify(const std::vector<std::uint8_t>& types, const std::vector<Level>& levels);

} // namespace CoreTopology

} // namespace rumo
