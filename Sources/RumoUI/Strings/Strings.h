#pragma once
// Every interface text in English and Chinese: the one language switch, the rule that picks between the
// two, and the composed hover texts of a core, the GPU, the power block, a temperature and the pressure.
// Main thread only; every text reads the switch at the moment it is made.

#include "RumoCore/Config/Language.h"
#include "RumoCore/Model/CPU.h"
#include "RumoCore/Model/GPU.h"
#include "RumoCore/Model/Memory.h"
#include "RumoCore/Model/Power.h"
#include "RumoCore/Model/Temperature.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace rumo::ui {

struct Strings {
    Strings() = delete;

    // Set from the settings and the control panel's language menu.
    static inline Language language = Language::automatic;

    // Joins the parts of the composed texts: a space, a middle dot (U+00B7), a space.
    static constexpr std::string_view separator = " \u00B7 ";

    // zh, or auto with a first preferred language that begins with "zh"; not for an empty list.
    static bool chinese();
    static std::string pick(std::string_view english, std::string_view chinese);

    // Performance core 3 · 42% · 3.23 GHz
    static std::string core(const CoreSample& core);
    // GPU · 17% · 1.40 GHz · 3.2 W · VRAM 2.1 GB · 41°  (the watts only when given)
    static std::string gpu(const GPUSample& gpu, std::optional<double> watts);
    // [product name ·] Whole machine 12.3 W [· Adapter 30.0 W] [· GPU 1.2 W]
    static std::string power(const PowerSample& power, const std::optional<std::string>& productName);
    // Temperature 52° · 8 CPU cluster sensors
    static std::string temperature(const Temperature& temperature);
    static std::string pressure(PressureLevel level);
    // normal, warning, critical
    static std::array<std::string, 3> pressureWords();
};

} // namespace rumo::ui
