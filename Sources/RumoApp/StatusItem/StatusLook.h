#pragma once
// Everything the status item shows, made from the readings in one go: the picture's entries, the label and
// its guide for label hosts, and the accessibility label (also the tooltip).

#include "RumoUI/MenuBar/MenuBarPicture.h"

#include <string>
#include <vector>

namespace rumo::app {

struct StatusReading;

struct StatusLook {
    std::vector<ui::MenuBarPicture::Entry> entries;
    std::string label;
    std::string guide;
    std::string accessibility;
    // Each figure's own label and guide, in entry order (the label and guide above join them).
    std::vector<std::string> labels;
    std::vector<std::string> guides;

    bool operator==(const StatusLook&) const = default;

    static StatusLook of(const std::vector<StatusReading>& readings);
    // The look of figure `index` alone, for an item of its own; the accessibility label stays whole.
    StatusLook figure(std::size_t index) const;
};

} // namespace rumo::app
