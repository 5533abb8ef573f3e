#pragma once
// Figures and looks for the status item's suites: a look is made the way the delegate makes it, from
// readings that took their figures. A suite takes them all with `using namespace rumo::test`.

#include "RumoApp/StatusItem/StatusLook.h"
#include "RumoApp/StatusItem/StatusReading.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rumo::test {

// The short name the suites' tables of figures use.
using M = MenuBarMetric;

inline Format::Quantity percent(const std::string& number) {
    return {number, "%", "%"};
}

inline app::StatusLook
lookOf(const std::vector<std::pair<MenuBarMetric, std::optional<Format::Quantity>>>& figures) {
    std::vector<app::StatusReading> readings;
    for (const auto& [metric, figure] : figures) {
        readings.emplace_back(metric);
        readings.back().take(figure, true, 0);
    }
    return app::StatusLook::of(readings);
}

} // namespace rumo::test
