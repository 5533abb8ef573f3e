// The status item's seam: no status item exists yet, so there are no figures to update.
#include "RumoApp/App/AppDelegate.h"

namespace rumo::app {

void AppDelegate::updateStatusItem() {}

void AppDelegate::setStatusFigures(const Snapshot&) {}

} // namespace rumo::app
