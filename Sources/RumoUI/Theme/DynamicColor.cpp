/*
 * Turns a packed 0xRRGGBB and an alpha into a QColor: 0x1F5FE0 gives red 31, green 95, blue 224.
 */
#include "RumoUI/Theme/DynamicColor.h"

#include "RumoCore/Model/Clamp.h"

namespace rumo::ui {

QColor ColorValue::qColor() const {
    auto channel = [this](int shift) { return static_cast<int>((rgb >> shift) & 0xFF); };
    QColor color = QColor::fromRgb(channel(16), channel(8), channel(0));
    color.setAlphaF(static_cast<float>(clampedToUnit(alpha)));
    return color;
}

} // namespace rumo::ui
