#pragma once
// One running copy per session: the copy that owns the bus name "dev.rumo.app" (not queued, not
// replaceable) runs; a copy that cannot own it asks the owner to show its panel and ends. Without a
// session bus there is no rule, and the log says so.

#include <QDBusConnection>
#include <QString>

namespace rumo::app {

enum class InstanceClaim { owned, elsewhere, noBus };

// Tries to own the app's name on `connection`.
InstanceClaim claimInstance(QDBusConnection connection);

// Sends "show" with the bundle path to whoever follows the app's signals and waits until the bus has it.
bool forwardShow(QDBusConnection connection, const QString& bundlePath);

} // namespace rumo::app
