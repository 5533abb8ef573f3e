/*
 * Derives the fractions of a memory sample from its byte counts and converts the sample and its
 * pressure level to and from JSON. The fractions go through one division helper, which gives 0 for
 * a zero whole.
 */
#include "RumoCore/Model/Memory.h"

#include "RumoCore/Model/Coding.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rumo {

namespace {

double share(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0 : static_cast<double>(part) / static_cast<double>(whole);
}

// Swap is measured against at least this much, whatever the swap size.
constexpr std::uint64_t swapFloor = 4294967296; // 4 GiB

} // namespace

double MemorySample::usedFraction() const {
    return share(used, total);
}

double MemorySample::compressedFraction() const {
    return share(compressed, total);
}

double MemorySample::appFraction() const {
    // Subtracts the shares as doubles: unsigned byte counts would wrap round to a huge number if
    // compressed exceeded used, while here the negative difference becomes 0.
    return std::max(share(used, total) - share(compressed, total), 0.0);
}

double MemorySample::swapFraction() const {
    // With 1 GiB in use of a 2 GiB swap the divisor is still 4 GiB, which gives 0.25.
    return std::min(share(swapUsed, std::max(swapTotal, swapFloor)), 1.0);
}

void to_json(nlohmann::json& j, const PressureLevel& level) {
    j = rawValue(level);
}

void from_json(const nlohmann::json& j, PressureLevel& level) {
    // The level is stored as a number, and one without a level, such as 3, throws before level is
    // assigned.
    auto parsed = fromRawValue<PressureLevel>(j.get<int>());
    if (!parsed) {
        throw std::invalid_argument("unknown pressure level " + j.dump());
    }
    level = *parsed;
}

} // namespace rumo

using nlohmann::json;

void nlohmann::adl_serializer<rumo::MemorySample>::to_json(json& j, const rumo::MemorySample& memory) {
    j = {{"total", memory.total},       {"used", memory.used},           {"compressed", memory.compressed},
         {"swapUsed", memory.swapUsed}, {"swapTotal", memory.swapTotal}, {"pressure", memory.pressure}};
}

rumo::MemorySample nlohmann::adl_serializer<rumo::MemorySample>::from_json(const json& j) {
    using namespace rumo::coding;
    return {get<std::uint64_t>(j, "total"),      get<std::uint64_t>(j, "used"),
            get<std::uint64_t>(j, "compressed"), get<std::uint64_t>(j, "swapUsed"),
            get<std::uint64_t>(j, "swapTotal"),  get<rumo::Reading<rumo::PressureLevel>>(j, "pressure")};
}
