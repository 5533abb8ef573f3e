#pragma once
// The system's appearance: the desktop portal's colour scheme, else the application palette, else light.

#include "RumoUI/Theme/Appearance.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <optional>

namespace rumo::ui {

class PortalSetting;

class SystemAppearance : public QObject, public AppearanceSource {
public:
    // Over the session bus; without an application object it asks nothing and answers light.
    SystemAppearance();
    // Over the given bus (tests bring a private one).
    explicit SystemAppearance(QDBusConnection bus);

    ColorScheme scheme() const override;

    // The portal's color-scheme: 1 prefers dark, 2 prefers light; 0 ("no preference") and anything else
    // say nothing, so the palette decides.
    static std::optional<ColorScheme> portalScheme(const QVariant& colorScheme);
    // Dark when the palette's window text is lighter than its window; light without an application.
    static ColorScheme paletteScheme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PortalSetting* colorScheme_ = nullptr;
};

} // namespace rumo::ui
