#pragma once
// power-profiles-daemon's active profile on the system bus, followed through PropertiesChanged.

#include "RumoUI/Theme/BusValue.h"

namespace rumo::ui {

class PowerProfile : public BusValue {
    Q_OBJECT

public:
    // Asks at once; active() is nothing until the daemon answers.
    explicit PowerProfile(QDBusConnection bus, QObject* parent = nullptr);

    // "power-saver", "balanced", "performance"; nothing without the daemon.
    std::optional<QString> active() const;

private slots:
    // Takes the whole message, so the arguments are checked here and a malformed signal is dropped.
    void propertiesChanged(const QDBusMessage& message);
};

} // namespace rumo::ui
