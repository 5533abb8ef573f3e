// The update schedule starts last at launch, in the settings' update mode.
#include "RumoApp/App/AppDelegate.h"

namespace rumo::app {

void AppDelegate::startUpdates() {
    updates.startUpdates(model.config().updates);
}

} // namespace rumo::app
