/*
 * Derives figures from per-core readings and maps the samples to and from JSON. The frequency
 * calculation lives in the free function, and the member of CoreSample passes its own fields to
 * it. The serializers nest: a CPU sample's cores go through the core serializer, so a change to a
 * core's keys changes both formats.
 */
#include "RumoCore/Model/CPU.h"

#include "RumoCore/Model/Clamp.h"
#include "RumoCore/Model/Coding.h"

#include <algorithm>

namespace rumo {

std::string_view letter(CoreTier tier) {
    switch (tier) {
    case CoreTier::superCore:
        return "S";
    case CoreTier::performance:
        return "P";
    case CoreTier::efficiency:
        return "E";
    case CoreTier::unknown:
        return "C";
    }
    // Reached only by a value that is none of the four enumerators.
    return "C";
}

std::optional<double> frequencyFraction(const Reading<double>& frequencyMHz,
                                        std::optional<double> maxFrequencyMHz) {
    const double* mhz = frequencyMHz.valuePtr();
    // Written as a negated comparison so that a maximum that is not a number is refused too. 3000
    // of 4000 MHz gives 0.75.
    if (mhz == nullptr || !maxFrequencyMHz || !(*maxFrequencyMHz > 0)) {
        return std::nullopt;
    }
    return clampedToUnit(*mhz / *maxFrequencyMHz);
}

std::optional<double> CoreSample::frequencyFraction() const {
    // The qualification is needed because the member's name hides the free function here.
    return rumo::frequencyFraction(frequencyMHz, maxFrequencyMHz);
}

// Every core weighs the same whatever its tier: one busy core and three idle ones give 0.25.
double CPUSample::usage() const {
    if (cores.empty()) {
        return 0;
    }
    double sum = 0;
    for (const CoreSample& core : cores) {
        sum += core.usage;
    }
    return sum / static_cast<double>(cores.size());
}

// Cores in groups 2, 0, 2 give two lists: the second core, then the first and third. The place in
// the result is thus not the group index. The sort moves pointers into cores; the result holds
// copies.
std::vector<std::vector<CoreSample>> CPUSample::groups() const {
    // A stable sort by group gives each group in core order without walking every index up to the largest.
    std::vector<const CoreSample*> order;
    order.reserve(cores.size());
    for (const CoreSample& core : cores) {
        // A core with a negative group is left out of the result, though it still counts in
        // usage().
        if (core.group >= 0) {
            order.push_back(&core);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const CoreSample* a, const CoreSample* b) { return a->group < b->group; });
    std::vector<std::vector<CoreSample>> result;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // After the sort equal groups are neighbours, so each change of group starts a new list.
        if (i == 0 || order[i]->group != order[i - 1]->group) {
            result.emplace_back();
        }
        result.back().push_back(*order[i]);
    }
    return result;
}

} // namespace rumo

using nlohmann::json;

void nlohmann::adl_serializer<rumo::CoreSample>::to_json(json& j, const rumo::CoreSample& core) {
    j = {{"id", core.id},         {"group", core.group}, {"tier", core.tier},
         {"number", core.number}, {"usage", core.usage}, {"frequencyMHz", core.frequencyMHz}};
    rumo::coding::putOptional(j, "maxFrequencyMHz", core.maxFrequencyMHz);
}

rumo::CoreSample nlohmann::adl_serializer<rumo::CoreSample>::from_json(const json& j) {
    using namespace rumo::coding;
    // Values are matched to fields by position, so this order must follow the declaration of
    // CoreSample. id, group and number are all ints, and swapping two would still compile.
    return {get<int>(j, "id"),
            get<int>(j, "group"),
            get<rumo::CoreTier>(j, "tier"),
            get<int>(j, "number"),
            get<double>(j, "usage"),
            get<rumo::Reading<double>>(j, "frequencyMHz"),
            getOptional<double>(j, "maxFrequencyMHz")};
}

void nlohmann::adl_serializer<rumo::CPUSample>::to_json(json& j, const rumo::CPUSample& cpu) {
    j = {{"cores", cpu.cores}, {"temperature", cpu.temperature}};
}

rumo::CPUSample nlohmann::adl_serializer<rumo::CPUSample>::from_json(const json& j) {
    using namespace rumo::coding;
    return {get<std::vector<rumo::CoreSample>>(j, "cores"),
            get<rumo::Reading<rumo::Temperature>>(j, "temperature")};
}
