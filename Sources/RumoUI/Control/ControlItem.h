#pragma once
// Everything the control face shows, disc or row, and what leaves it as an action.

#include "RumoCore/Config/PaletteID.h"
#include "RumoCore/Model/ModuleID.h"
#include "RumoUI/Geometry/HashMix.h"

#include <cstddef>
#include <functional>

namespace rumo::ui {

struct ControlItem {
    // In this order; a payload only for module and palette.
    enum class Kind {
        module,      // disc
        floating,    // disc "On Top"
        menuBar,     // disc "Menu Bar"
        motion,      // disc "Smooth"
        panel,       // disc "Show" / "Hide"
        quit,        // disc "Quit"
        palette,     // disc
        resizeEdges, // disc "Resize"
        more,        // disc "More"
        shows,       // row "Menu bar shows"
        interval,    // row "Update every"
        rows,        // row "Process rows, up to"
        language,    // row "Language"
        updates,     // row "Updates"
        login,       // row "Open at login"
        file,        // row "Open settings file"
        process,     // process row: name and PID
        end,         // process row "End"
        forceEnd,    // process row "Force End"
    };

    Kind kind;
    ModuleID moduleID = ModuleID::cpu;    // module only
    PaletteID paletteID = PaletteID::sea; // palette only

    // Reads as its case: ControlItem{Kind::quit}, lists of {Kind::a, Kind::b}.
    constexpr ControlItem(Kind plain) // NOLINT(google-explicit-constructor)
        : kind(plain) {}
    static constexpr ControlItem module(ModuleID id) {
        ControlItem item(Kind::module);
        item.moduleID = id;
        return item;
    }
    static constexpr ControlItem palette(PaletteID id) {
        ControlItem item(Kind::palette);
        item.paletteID = id;
        return item;
    }

    bool operator==(const ControlItem&) const = default;
};

// What the face reports besides settings changes; ControlPanel turns each into its own callback.
struct ControlAction {
    enum class Kind { endProcess, togglePanel, quit, openFile, update, loginItem };

    Kind kind;
    bool force = false; // endProcess only

    static constexpr ControlAction endProcess(bool force) { return {Kind::endProcess, force}; }

    bool operator==(const ControlAction&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::ControlItem> {
    std::size_t operator()(const rumo::ui::ControlItem& item) const noexcept {
        std::size_t seed = std::hash<int>{}(static_cast<int>(item.kind));
        rumo::ui::hashField(seed, static_cast<int>(item.moduleID));
        rumo::ui::hashField(seed, static_cast<int>(item.paletteID));
        return seed;
    }
};
