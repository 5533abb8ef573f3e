#pragma once
// A press on a click region of the canvas (a sort toggle or a process row) waiting to become a click: it
// fires when the button comes up inside the same region, and turns into a window drag once the pointer
// has moved more than 3 points from where it went down. Pure; points are in view coordinates.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/Regions.h"

#include <optional>

namespace rumo::ui {

class CanvasPress {
public:
    static constexpr double dragDistance = 3;

    struct Pressing {
        ClickRegion region;
        Point start;
    };

    void press(ClickRegion region, Point at) { pressing_ = Pressing{std::move(region), at}; }
    // A move with the button down: true when it starts a window drag, which forgets the press. A wiggle
    // within the distance on both axes keeps it.
    bool drag(Point at);
    // The button came up at `at` over a scene placed at `origin`: the action to run when a press was pending
    // and the release lies inside its region; a release elsewhere cancels the click.
    std::optional<ClickAction> release(Point at, Point origin);
    void forget() { pressing_.reset(); }

    const std::optional<Pressing>& pressing() const { return pressing_; }

private:
    std::optional<Pressing> pressing_;
};

} // namespace rumo::ui
