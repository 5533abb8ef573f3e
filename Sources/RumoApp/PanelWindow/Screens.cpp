/*
 * Reads Qt's screens into plain values for the panel's geometry. Nothing is cached, so a screen
 * that is added, removed or rearranged shows up at the next call.
 */
#include "RumoApp/PanelWindow/Screens.h"

#include "RumoApp/PanelWindow/PanelGeometry.h"

#include <QGuiApplication>
#include <QScreen>

namespace rumo::app {
namespace {

ui::Rect rect(const QRect& r) {
    return {static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
            static_cast<double>(r.height())};
}

ScreenInfo info(const QScreen& screen) {
    return {rect(screen.geometry()), rect(screen.availableGeometry()), screen.devicePixelRatio()};
}

} // namespace

std::vector<ScreenInfo> allScreens() {
    std::vector<ScreenInfo> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back(info(*screen));
    }
    return screens;
}

std::optional<ScreenInfo> mainScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::optional(info(*screen)) : std::nullopt;
}

std::optional<ScreenInfo> screenOf(const ui::Rect& frame) {
    const std::vector<ScreenInfo> screens = allScreens();
    std::vector<ui::Rect> frames;
    for (const ScreenInfo& screen : screens) {
        // Whole frames are compared here, so a panel lying over a reserved bar still belongs to
        // that screen. The list keeps the order of the screens, which lets the index found below
        // pick from either.
        frames.push_back(screen.frame);
    }
    const auto index = PanelGeometry::screenOf(frame, frames);
    return index ? std::optional(screens[*index]) : std::nullopt;
}

std::vector<ui::Rect> visibleFrames() {
    std::vector<ui::Rect> frames;
    for (const ScreenInfo& screen : allScreens()) {
        frames.push_back(screen.visible);
    }
    return frames;
}

} // namespace rumo::app
