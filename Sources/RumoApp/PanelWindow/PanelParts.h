#pragma once
// The panel model and canvas the shell is written against. The real ones are being written beside the
// shell; until they land, the interim stand-ins (RumoApp/Interim) take their place under these names.

#include "RumoApp/Interim/InterimCanvas.h"
#include "RumoApp/Interim/InterimPanelModel.h"

namespace rumo::app {

using PanelModel = InterimPanelModel;
using PanelCanvasView = InterimCanvas;

} // namespace rumo::app
