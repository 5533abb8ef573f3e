/*
 * Gives each glyph the name its symbol is looked up by, or none for the four kinds stroked from a
 * path; draw() picks its way of drawing by that answer.
 */
#include "RumoUI/Glyphs/Glyph.h"

namespace rumo::ui {

std::optional<std::string_view> Glyph::symbol() const {
    switch (kind) {
    case Kind::machine:
        // An unset machine kind is pictured as a laptop.
        switch (machineKind.value_or(MachineKind::laptop)) {
        case MachineKind::laptop:
            return "laptopcomputer";
        case MachineKind::mini:
            return "macmini";
        case MachineKind::studio:
            return "macstudio";
        case MachineKind::iMac:
            return "desktopcomputer";
        case MachineKind::pro:
            return "macpro.gen3";
        }
        return "laptopcomputer";
    case Kind::gpu:
        return "square.stack.3d.up";
    case Kind::download:
        return "arrow.down";
    case Kind::upload:
        return "arrow.up";
    case Kind::adapter:
        return "powerplug";
    case Kind::power:
        return "bolt.fill";
    // Keep these in step with path(): a kind with neither a symbol nor a path draws nothing.
    case Kind::cpu:
    case Kind::memory:
    case Kind::temperature:
    case Kind::process:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace rumo::ui
