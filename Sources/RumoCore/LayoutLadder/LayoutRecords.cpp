/*
 * Turns the layout records into JSON objects and back, with enums stored as their integers.
 * Decoding reads each required key through at(), and the helpers check its type before converting.
 * A missing key throws the JSON library's own exception and a bad value std::invalid_argument, so
 * a caller that wants to survive a damaged record must catch both, for instance as std::exception.
 */
#include "RumoCore/LayoutLadder/LayoutRecords.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace rumo {

namespace {

using nlohmann::json;

[[noreturn]] void wrongType(const char* key, const char* wanted) {
    throw std::invalid_argument(std::string("\"") + key + "\" must be " + wanted);
}

// A whole number that fits an int; 2.0 counts, 2.5 and "2" do not.
int integer(const json& j, const char* key) {
    const json& value = j.at(key);
    std::optional<long long> whole;
    // Must come before the signed test, which is true for unsigned values too. Read as signed,
    // 2^64 - 1 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        if (auto u = value.get<std::uint64_t>(); u <= std::numeric_limits<int>::max()) {
            whole = static_cast<long long>(u);
        }
    } else if (value.is_number_integer()) {
        whole = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // The bound keeps the cast defined and shuts out infinity; not a number fails the
        // comparison with its own truncation. 3e9 passes here and is refused by the int check
        // below.
        if (double d = value.get<double>(); d == std::trunc(d) && std::fabs(d) < 4e9) {
            whole = static_cast<long long>(d);
        }
    }
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) {
        wrongType(key, "an integer");
    }
    return static_cast<int>(*whole);
}

// Whole numbers are accepted as well: 1 is read as 1.0.
double real(const json& j, const char* key) {
    const json& value = j.at(key);
    if (value.is_boolean() || !value.is_number()) {
        wrongType(key, "a number");
    }
    return value.get<double>();
}

bool flag(const json& j, const char* key) {
    const json& value = j.at(key);
    if (!value.is_boolean()) {
        wrongType(key, "true or false");
    }
    return value.get<bool>();
}

// The range is checked before an enum value exists, so a tier of 6 throws.
template <class E> E enumeration(int raw, const char* key) {
    auto value = fromRawValue<E>(raw);
    if (!value) {
        throw std::invalid_argument(std::string("\"") + key + "\" is out of range: " + std::to_string(raw));
    }
    return *value;
}

} // namespace

void to_json(json& j, const LayoutCandidate& candidate) {
    j = {{"tier", rawValue(candidate.tier)},
         {"columns", candidate.columns},
         {"processCount", candidate.processCount},
         {"memoryList", candidate.memoryList}};
    if (candidate.strip) {
        j["strip"] = rawValue(*candidate.strip);
    }
}

void from_json(const json& j, LayoutCandidate& candidate) {
    if (!j.is_object()) {
        throw std::invalid_argument("a layout candidate is an object");
    }
    // Filled separately and assigned last, so a throw halfway leaves the caller's candidate
    // unchanged.
    LayoutCandidate decoded;
    decoded.tier = enumeration<Tier>(integer(j, "tier"), "tier");
    decoded.columns = integer(j, "columns");
    decoded.processCount = integer(j, "processCount");
    // An explicit null counts as absent.
    if (auto it = j.find("strip"); it != j.end() && !it->is_null()) {
        decoded.strip = enumeration<StripStyle>(integer(j, "strip"), "strip");
    }
    decoded.memoryList = flag(j, "memoryList");
    candidate = decoded;
}

void to_json(json& j, const LayoutChoice& choice) {
    j = {{"candidate", choice.candidate},
         {"scale", choice.scale},
         {"extraWidth", choice.extraWidth},
         {"extraHeight", choice.extraHeight}};
}

void from_json(const json& j, LayoutChoice& choice) {
    if (!j.is_object()) {
        throw std::invalid_argument("a layout choice is an object");
    }
    // All four values are read before the assignment, so a failure leaves the old choice in place.
    choice = LayoutChoice{j.at("candidate").get<LayoutCandidate>(), real(j, "scale"), real(j, "extraWidth"),
                          real(j, "extraHeight")};
}

} // namespace rumo
