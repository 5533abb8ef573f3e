#pragma once
// One complete frame of the panel as plain values: what to paint and which rectangles react. Layouts
// build each module as a small scene in its own coordinates and merge it with append().

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/ArcItem.h"
#include "RumoUI/Scene/BarsItem.h"
#include "RumoUI/Scene/ProcessRows.h"
#include "RumoUI/Scene/Regions.h"
#include "RumoUI/Scene/ShapeItem.h"
#include "RumoUI/Scene/TextItem.h"

#include <optional>
#include <vector>

namespace rumo::ui {

struct Scene {
    Size size;                     // set last by the builder, rounded up to whole points
    std::vector<TextItem> texts;   // painted in order
    std::vector<ShapeItem> shapes; // painted in order
    std::vector<ArcItem> arcs;
    std::optional<BarsItem> bars;   // the CPU core bars
    std::optional<BarsItem> gpuBar; // the single GPU bar
    std::optional<ProcessRowsItem> processes;
    std::vector<ClickRegion> clicks;
    std::vector<HoverRegion> hovers;

    // The region under a point; the one added last wins where regions overlap.
    std::optional<ClickRegion> click(Point at) const;
    std::optional<HoverRegion> hover(Point at) const;

    // Adds `other`'s contents moved by `at` after this scene's own. Its bars, GPU bar and process rows
    // replace this scene's only where it has them. The size is left alone.
    void append(Scene other, Point at);

    bool operator==(const Scene&) const = default;
};

} // namespace rumo::ui
