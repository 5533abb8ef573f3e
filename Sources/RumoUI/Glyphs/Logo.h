#pragma once
// The application icon, drawn from vector shapes at any pixel size.

#include <QImage>

#include <optional>

namespace rumo::ui::Logo {

// A square sRGB image of pixels x pixels; none when no such bitmap can be made.
std::optional<QImage> appIcon(int pixels);

} // namespace rumo::ui::Logo
