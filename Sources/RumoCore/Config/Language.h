#pragma once
// The language of every label: "auto" follows the user's preferred language.

#include "RumoCore/Model/RawValue.h"

#include <array>

namespace rumo {

enum class Language { automatic, en, zh };

template <>
inline constexpr auto rawValues<Language> = std::array{
    std::pair{Language::automatic, "auto"}, std::pair{Language::en, "en"}, std::pair{Language::zh, "zh"}};

} // namespace rumo
