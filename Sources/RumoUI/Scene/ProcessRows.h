#pragma once
// The process rows, what each row's detail card shows, and the grid they are laid out in.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Theme/Paint.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rumo::ui {

struct ProcessCard {
    // One member process of a grouped row.
    struct Member {
        std::string name = {};
        std::string value = {};
        std::string unit = {};
        bool operator==(const Member&) const = default;
    };

    std::string name = {};
    std::optional<std::string> appPath = std::nullopt;
    std::string cpu = {};
    double cpuShare = 0; // ring fill
    std::string memory = {};
    std::string memoryUnit = {};
    double memoryShare = 0; // ring fill
    std::vector<Member> members = {};

    bool operator==(const ProcessCard&) const = default;
};

struct ProcessRow {
    std::string key = {}; // the process's key: its identity for diffing, clicks, hovers and the card
    std::string name = {};
    std::optional<std::string> appPath = std::nullopt; // for the application's icon
    std::string value = {};                            // the figure
    std::string unit = {};                             // shown after the figure
    double share = 0;                                  // ring fill, 0...1
    ProcessCard card = {};

    bool operator==(const ProcessRow&) const = default;
};

struct ProcessRowsItem {
    Rect rect;                         // the whole grid
    std::vector<ProcessRow> rows = {}; // in display order
    int perColumn = 0;                 // rows in a column before the next one starts
    double rowHeight = 0;
    double columnWidth = 0;
    double columnGap = 0;
    double pitch = 0; // from one row's top to the next one's
    Paint paint;      // the share rings

    // Row i's rectangle relative to `rect`'s origin: columns fill top to bottom, then the next column.
    // A perColumn below 1 counts as 1.
    Rect frame(int index) const;

    bool operator==(const ProcessRowsItem&) const = default;
};

} // namespace rumo::ui

template <> struct std::hash<rumo::ui::ProcessCard::Member> {
    std::size_t operator()(const rumo::ui::ProcessCard::Member& member) const noexcept;
};
template <> struct std::hash<rumo::ui::ProcessCard> {
    std::size_t operator()(const rumo::ui::ProcessCard& card) const noexcept;
};
template <> struct std::hash<rumo::ui::ProcessRow> {
    std::size_t operator()(const rumo::ui::ProcessRow& row) const noexcept;
};
