#pragma once
// The rectangles of a scene that react to clicks and to the resting pointer.

#include "RumoCore/Model/Process.h"
#include "RumoUI/Geometry/Geometry.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace rumo::ui {

struct ClickAction {
    // A sort toggle: sorts the process list by its order.
    struct Sort {
        ProcessSort sort;
        bool operator==(const Sort&) const = default;
    };
    // A process row, by its key.
    struct Process {
        std::string key;
        bool operator==(const Process&) const = default;
    };

    std::variant<Sort, Process> value; // the cases in this order; the order is part of the hash

    static ClickAction sort(ProcessSort order) { return {Sort{order}}; }
    static ClickAction process(std::string key) { return {Process{std::move(key)}}; }

    bool operator==(const ClickAction&) const = default;
};

struct ClickRegion {
    Rect rect;
    ClickAction action;

    bool operator==(const ClickRegion&) const = default;
};

struct HoverRegion {
    Rect rect;
    std::string text = {};                                // empty where the view makes the text itself
    std::optional<int> coreIndex = std::nullopt;          // into the scene's bars.cores
    std::optional<std::string> processKey = std::nullopt; // the process row under the region

    bool operator==(const HoverRegion&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::ClickAction> {
    std::size_t operator()(const rumo::ui::ClickAction& action) const noexcept;
};
