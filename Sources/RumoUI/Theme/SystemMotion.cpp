/*
 * Answers two motion questions from two helpers, one on each bus. Either helper's onChange runs
 * changed(), and each query asks its helper afresh, so no copy of the answers here can go stale.
 */
#include "RumoUI/Theme/SystemMotion.h"

#include "RumoUI/Theme/ApplicationBus.h"
#include "RumoUI/Theme/PortalSetting.h"
#include "RumoUI/Theme/PowerProfile.h"

namespace rumo::ui {

SystemMotion::SystemMotion()
    : SystemMotion(applicationBus(QDBusConnection::SessionBus), applicationBus(QDBusConnection::SystemBus)) {}

SystemMotion::SystemMotion(QDBusConnection session, QDBusConnection system) {
    enableAnimations_ = new PortalSetting(std::move(session), QStringLiteral("org.gnome.desktop.interface"),
                                          QStringLiteral("enable-animations"), this);
    enableAnimations_->onChange = [this] { changed(); };
    profile_ = new PowerProfile(std::move(system), this);
    profile_->onChange = [this] { changed(); };
}

bool SystemMotion::reduceMotion() const {
    // A missing value, or one that is not a bool, counts as no wish for less motion.
    const auto& value = enableAnimations_->value();
    return value && value->typeId() == QMetaType::Bool && !value->toBool();
}

bool SystemMotion::lowPowerMode() const {
    return profile_->active() == QStringLiteral("power-saver");
}

} // namespace rumo::ui
