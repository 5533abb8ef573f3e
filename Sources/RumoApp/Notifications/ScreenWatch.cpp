/*
 * Funnels screen additions, removals and available-area changes into one single-shot timer, whose
 * timeout calls onChange.
 */
#include "RumoApp/Notifications/ScreenWatch.h"

#include <QGuiApplication>
#include <QScreen>

namespace rumo::app {

ScreenWatch::ScreenWatch() {
    coalesce_.setSingleShot(true);
    // Starting a running timer restarts it, so three changes handled in one turn end in one
    // timeout.
    coalesce_.setInterval(0);
    connect(&coalesce_, &QTimer::timeout, this, [this] {
        if (onChange) {
            onChange();
        }
    });
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this](QScreen*) { changed(); });
    // screenAdded is not emitted for screens that exist already, so they are followed here.
    for (QScreen* screen : QGuiApplication::screens()) {
        follow(screen);
    }
}

ScreenWatch::~ScreenWatch() = default;

void ScreenWatch::follow(QScreen* screen) {
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { changed(); });
}

void ScreenWatch::changed() {
    coalesce_.start();
}

} // namespace rumo::app
