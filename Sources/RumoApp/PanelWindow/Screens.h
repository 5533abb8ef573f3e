#pragma once
// The screens as the panel's arithmetic needs them, read from Qt at each call: whole frame, visible frame
// (the available geometry: without the docks and bars a window manager reserves) and pixels per point.

#include "RumoUI/Geometry/Geometry.h"

#include <optional>
#include <vector>

namespace rumo::app {

struct ScreenInfo {
    ui::Rect frame;
    ui::Rect visible;
    double scale = 1;
};

std::vector<ScreenInfo> allScreens();
// The primary screen; none only when Qt has no screen at all.
std::optional<ScreenInfo> mainScreen();
// The screen that holds most of the frame; none when it is on no screen.
std::optional<ScreenInfo> screenOf(const ui::Rect& frame);
std::vector<ui::Rect> visibleFrames();

} // namespace rumo::app
