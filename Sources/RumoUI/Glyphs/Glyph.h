#pragma once
// The panel's one-colour pictograms, by name.

#include "RumoCore/Model/MachineKind.h"
#include "RumoUI/Geometry/HashMix.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace rumo::ui {

struct Glyph {
    enum class Kind { machine, cpu, gpu, memory, temperature, download, upload, adapter, power, process };

    Kind kind;
    std::optional<MachineKind> machineKind = std::nullopt; // machine only; none for an unknown machine

    static Glyph machine(std::optional<MachineKind> kind) { return {Kind::machine, kind}; }
    static constexpr Glyph plain(Kind kind) { return {kind, std::nullopt}; }

    // The name of the symbol that pictures this glyph; none for the four drawn from a path.
    std::optional<std::string_view> symbol() const;

    bool operator==(const Glyph&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::Glyph> {
    std::size_t operator()(const rumo::ui::Glyph& glyph) const noexcept {
        std::size_t seed = std::hash<int>{}(static_cast<int>(glyph.kind));
        int machine = glyph.machineKind ? static_cast<int>(*glyph.machineKind) : -1;
        rumo::ui::hashField(seed, machine);
        return seed;
    }
};
