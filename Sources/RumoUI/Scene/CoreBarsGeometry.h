#pragma once
// Where each core bar stands in a row of bars: shared by the scene builder, which places the hover regions
// and the numbers under the bars, and by the view that draws the bars, so the two line up.

#include <vector>

namespace rumo::ui {

struct CoreBarsGeometry {
    struct Frame {
        double x; // from the left edge of the bar area
        double width;
        bool operator==(const Frame&) const = default;
    };

    CoreBarsGeometry() = delete;

    // (gap + groupGap) for every neighbouring pair of bars whose groups differ.
    static double splitWidth(const std::vector<int>& groups, double gap, double groupGap);
    // One frame per bar, all of one width, never narrower than 1 pt: a too narrow area lets the bars
    // run past its right edge.
    static std::vector<Frame> frames(const std::vector<int>& groups, double width, double gap,
                                     double groupGap);
};

} // namespace rumo::ui
