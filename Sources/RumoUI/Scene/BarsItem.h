#pragma once
// A row of vertical bars, one per core; the same record carries the single GPU bar.

#include "RumoCore/Model/CPU.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Theme/Paint.h"

#include <optional>
#include <vector>

namespace rumo::ui {

struct BarsItem {
    Rect rect;                                 // the whole row
    std::vector<CoreSample> cores = {};        // in group order
    bool showsFrequency = false;               // each bar also marks its frequency
    double gap = 0;                            // between neighbouring bars
    double groupGap = 0;                       // added where the core group changes
    std::optional<Paint> paint = std::nullopt; // none: each bar in its group's core colour

    bool operator==(const BarsItem&) const = default;
};

} // namespace rumo::ui
