#pragma once
// The colours an X tray asks its icons to be drawn in: _NET_SYSTEM_TRAY_COLORS on the owner of the
// _NET_SYSTEM_TRAY_S<screen> selection (foreground, error, warning, success; 16 bits a channel). Hosts of
// StatusNotifierItems on X set it too (xfce4-panel's Status Tray does), and it says what the application's
// appearance cannot: whether the bar itself is light or dark. Read on the main thread at each question.

#include "RumoUI/Theme/Appearance.h"

#include <QColor>

#include <cstdint>
#include <optional>
#include <span>

namespace rumo::app {

struct TrayColors {
    TrayColors() = delete;

    // The tray's foreground colour from the property's values; none when there are fewer than three.
    static std::optional<QColor> foreground(std::span<const std::uint32_t> values);
    // A light foreground means a dark bar, and a dark one a light bar.
    static ui::ColorScheme barOf(const QColor& foreground);
    // The bar's scheme as the running X tray tells it; none without X, a tray or the property.
    static std::optional<ui::ColorScheme> bar();
};

} // namespace rumo::app
