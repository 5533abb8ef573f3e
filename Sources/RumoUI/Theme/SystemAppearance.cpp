/*
 * Answers light or dark from the desktop portal's color-scheme setting, and from the application
 * palette while the portal gives no usable answer. A portal change and an application palette
 * change both call changed(), and scheme() works the answer out afresh on each call.
 */
#include "RumoUI/Theme/SystemAppearance.h"

#include "RumoUI/Theme/ApplicationBus.h"
#include "RumoUI/Theme/PortalSetting.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace rumo::ui {

SystemAppearance::SystemAppearance()
    : SystemAppearance(applicationBus(QDBusConnection::SessionBus)) {}

SystemAppearance::SystemAppearance(QDBusConnection bus) {
    colorScheme_ = new PortalSetting(std::move(bus), QStringLiteral("org.freedesktop.appearance"),
                                     QStringLiteral("color-scheme"), this);
    colorScheme_->onChange = [this] { changed(); };
    if (auto* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

ColorScheme SystemAppearance::scheme() const {
    if (const auto& value = colorScheme_->value()) {
        if (auto scheme = portalScheme(*value)) {
            return *scheme;
        }
    }
    return paletteScheme();
}

std::optional<ColorScheme> SystemAppearance::portalScheme(const QVariant& colorScheme) {
    bool ok = false;
    uint number = colorScheme.toUInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    switch (number) {
    case 1:
        return ColorScheme::dark;
    case 2:
        return ColorScheme::light;
    // 0, or any number other than 1 and 2, settles nothing, so scheme() falls back to the palette.
    default:
        return std::nullopt;
    }
}

ColorScheme SystemAppearance::paletteScheme() {
    // A palette needs a GUI application; with a plain QCoreApplication, or none, the answer is
    // light.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return ColorScheme::light;
    }
    QPalette palette = QGuiApplication::palette();
    // Text lighter than its background means a dark theme; equal lightness counts as light.
    return palette.color(QPalette::WindowText).lightnessF() > palette.color(QPalette::Window).lightnessF()
               ? ColorScheme::dark
               : ColorScheme::light;
}

bool SystemAppearance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        changed();
    }
    // The filter only observes: returning true would keep the event from the application.
    return false;
}

} // namespace rumo::ui
