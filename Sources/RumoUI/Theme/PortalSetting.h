#pragma once
// One value of the desktop portal's settings (org.freedesktop.portal.Settings), followed through
// SettingChanged.

#include "RumoUI/Theme/BusValue.h"

namespace rumo::ui {

class PortalSetting : public BusValue {
    Q_OBJECT

public:
    // Asks at once; value() is nothing until the portal answers.
    PortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent = nullptr);

private slots:
    // Takes the whole message, so the arguments are checked here and a malformed signal is dropped.
    void settingChanged(const QDBusMessage& message);

private:
    QString group_;
    QString key_;
};

} // namespace rumo::ui
