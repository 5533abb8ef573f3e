#pragma once
// A module's sample, or the plain English sentence saying why there is none. Absence is data, not an error.
// Encodes as {"value":{"_0":payload}} or {"unavailable":{"_0":"reason"}}; exactly one of the two keys.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace rumo {

template <class T> class Reading {
public:
    static Reading of(T payload) { return Reading(std::in_place_index<0>, std::move(payload)); }
    static Reading unavailable(std::string reason) {
        return Reading(std::in_place_index<1>, std::move(reason));
    }

    bool hasValue() const { return state_.index() == 0; }
    // The payload, or nothing for an unavailable reading.
    std::optional<T> value() const {
        return hasValue() ? std::optional<T>(std::get<0>(state_)) : std::nullopt;
    }
    // The payload without a copy; null for an unavailable reading.
    const T* valuePtr() const { return std::get_if<0>(&state_); }
    // The reason, or nothing for a value.
    std::optional<std::string> reason() const {
        return hasValue() ? std::nullopt : std::optional<std::string>(std::get<1>(state_));
    }

    bool operator==(const Reading&) const = default;

private:
    template <std::size_t I, class U>
    Reading(std::in_place_index_t<I> tag, U&& payload)
        : state_(tag, std::forward<U>(payload)) {}
    std::variant<T, std::string> state_;
};

} // namespace rumo

// Readings have no default value, so they are read through a serializer rather than from_json.
template <class T> struct nlohmann::adl_serializer<rumo::Reading<T>> {
    static void to_json(json& j, const rumo::Reading<T>& reading) {
        if (const T* payload = reading.valuePtr()) {
            j = json{{"value", {{"_0", *payload}}}};
        } else {
            j = json{{"unavailable", {{"_0", *reading.reason()}}}};
        }
    }

    static rumo::Reading<T> from_json(const json& j) {
        if (j.is_object() && j.size() == 1) {
            if (auto it = j.find("value"); it != j.end()) {
                return rumo::Reading<T>::of(it->at("_0").template get<T>());
            }
            if (auto it = j.find("unavailable"); it != j.end()) {
                return rumo::Reading<T>::unavailable(it->at("_0").template get<std::string>());
            }
        }
        throw std::invalid_argument("a reading holds exactly one of \"value\" and \"unavailable\"");
    }
};
