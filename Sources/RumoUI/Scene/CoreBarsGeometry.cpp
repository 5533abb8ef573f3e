/*
 * Shares a row's width evenly among its bars after taking off the gaps, then walks from left to
 * right placing them.
 */
#include "RumoUI/Scene/CoreBarsGeometry.h"

#include <algorithm>

namespace rumo::ui {

double CoreBarsGeometry::splitWidth(const std::vector<int>& groups, double gap, double groupGap) {
    int splits = 0;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        if (groups[i] != groups[i - 1]) {
            ++splits;
        }
    }
    return (gap + groupGap) * splits;
}

std::vector<CoreBarsGeometry::Frame> CoreBarsGeometry::frames(const std::vector<int>& groups, double width,
                                                              double gap, double groupGap) {
    std::vector<Frame> result;
    if (groups.empty()) {
        return result;
    }
    const double n = static_cast<double>(groups.size());
    // Groups 0, 0, 1 in width 100 with gap 2 and groupGap 4 leave (100 - 4 - 6) / 3 = 30 per bar,
    // at x 0, 32 and 70.
    const double barWidth = std::max((width - gap * (n - 1) - splitWidth(groups, gap, groupGap)) / n, 1.0);
    result.reserve(groups.size());
    double x = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) {
            x += barWidth + gap;
            if (groups[i] != groups[i - 1]) {
                // Must add what splitWidth() charged per group change, or the last bar misses the
                // right edge.
                x += groupGap + gap;
            }
        }
        result.push_back({x, barWidth});
    }
    return result;
}

} // namespace rumo::ui
