#pragma once
// Enumerations stored in files carry a raw text. Each enumeration E provides a table
//   template <> constexpr auto rawValues<E> = std::array{std::pair{E::a, "a"}, ...};
// in its own header; rawValue(e) and fromRawValue<E>(text) work from it. An unknown text gives nothing:
// never the first case.

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace rumo {

template <class E> inline constexpr int rawValues = 0; // specialised per enumeration

template <class E>
concept TextEnum = !std::is_same_v<std::remove_cv_t<decltype(rawValues<E>)>, int>;

template <TextEnum E> constexpr std::string_view rawValue(E value) {
    for (const auto& [e, text] : rawValues<E>) {
        if (e == value) {
            return text;
        }
    }
    return {};
}

template <TextEnum E> constexpr std::optional<E> fromRawValue(std::string_view text) {
    for (const auto& [e, raw] : rawValues<E>) {
        if (raw == text) {
            return e;
        }
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <TextEnum E> constexpr auto allCases() {
    std::array<E, rawValues<E>.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i] = rawValues<E>[i].first;
    }
    return cases;
}

template <TextEnum E> void to_json(nlohmann::json& j, const E& value) {
    j = std::string(rawValue(value));
}

template <TextEnum E> void from_json(const nlohmann::json& j, E& value) {
    auto parsed = fromRawValue<E>(j.get<std::string>());
    if (!parsed) {
        throw std::invalid_argument("unknown value \"" + j.get<std::string>() + "\"");
    }
    value = *parsed;
}

} // namespace rumo
