#pragma once
// The system's motion answers: Reduce Motion is the portal's org.gnome.desktop.interface enable-animations
// set to false; Low Power Mode is power-profiles-daemon's "power-saver" profile. Each is off when nobody
// answers.

#include "RumoUI/Theme/MotionPreferences.h"

#include <QDBusConnection>
#include <QObject>

namespace rumo::ui {

class PortalSetting;
class PowerProfile;

class SystemMotion : public QObject, public MotionSource {
public:
    // Over the session and system buses; without an application object it asks nothing and answers off.
    SystemMotion();
    // Over the given buses (tests bring private ones).
    SystemMotion(QDBusConnection session, QDBusConnection system);

    bool reduceMotion() const override;
    bool lowPowerMode() const override;

private:
    PortalSetting* enableAnimations_ = nullptr;
    PowerProfile* profile_ = nullptr;
};

} // namespace rumo::ui
