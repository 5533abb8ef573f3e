#pragma once
// Helpers shared by the records' JSON forms: an optional field is left out when absent and read as absent
// when missing (or null).

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rumo::coding {

template <class T> void putOptional(nlohmann::json& j, const char* key, const std::optional<T>& value) {
    if (value) {
        j[key] = *value;
    }
}

template <class T> std::optional<T> getOptional(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) {
        return std::nullopt;
    }
    return it->template get<T>();
}

// A field that must be there; its absence throws, as a missing required key should.
template <class T> T get(const nlohmann::json& j, const char* key) {
    return j.at(key).template get<T>();
}

} // namespace rumo::coding
