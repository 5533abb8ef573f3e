#include "RumoApp/StatusItem/StatusPictures.h"

#include "RumoApp/StatusItem/TrayColors.h"
#include "RumoUI/Theme/Appearance.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace rumo::app {

double StatusPictures::screenScale() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        return 2;
    }
    double scale = 0;
    for (const QScreen* screen : screens) {
        scale = std::max(scale, screen->devicePixelRatio());
    }
    return scale;
}

QColor StatusPictures::ink() {
    return ui::MenuBarPicture::ink(TrayColors::bar().value_or(ui::Appearance::current()));
}

std::optional<QImage> StatusPictures::draw(const StatusLook& look, double scale, const QColor& ink) {
    return ui::MenuBarPicture::picture(look.entries, barHeight, scale, ink);
}

} // namespace rumo::app
