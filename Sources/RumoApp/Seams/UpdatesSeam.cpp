// The update schedule's seam: nothing is checked yet.
#include "RumoApp/App/AppDelegate.h"

namespace rumo::app {

void AppDelegate::startUpdates() {}

} // namespace rumo::app
