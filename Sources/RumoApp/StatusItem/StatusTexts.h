#pragma once
// The status item's texts: the label a label host shows beside the picture ("CPU 23%  ↓1.2M"), the guide
// it reserves the label's width by, and the accessibility label that also serves as the tooltip
// ("CPU 23%, Memory –"). Read the interface language at each call; main thread.

#include "RumoCore/Config/MenuBarMetric.h"
#include "RumoCore/Format/Format.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rumo::app {

struct StatusReading;

struct StatusTexts {
    StatusTexts() = delete;

    static constexpr std::string_view dash = "\u2013";
    // Between the figures of the label; between the items of the accessibility label.
    static constexpr std::string_view labelSeparator = "  ";
    static constexpr std::string_view accessibilitySeparator = ", ";

    // What the label shows for one figure: percentages carry the metric's short name, rates an arrow,
    // watts stand alone ("CPU 23%", "↓1.2M", "12W"); the dash without a figure.
    static std::string label(MenuBarMetric metric, const std::optional<Format::Quantity>& figure);
    // The label with every digit written as 0: as wide as any figure of the same shape in a face whose
    // digits share one advance, and at least as wide in most others.
    static std::string guide(MenuBarMetric metric, const std::optional<Format::Quantity>& figure);
    // The display name, a space, the number and its short unit directly after it (or the dash).
    static std::string accessibility(MenuBarMetric metric, const std::optional<Format::Quantity>& figure);

    static std::string label(const std::vector<StatusReading>& readings);
    static std::string guide(const std::vector<StatusReading>& readings);
    static std::string accessibility(const std::vector<StatusReading>& readings);
};

} // namespace rumo::app
