#pragma once
// The panel model and canvas the shell is written against, under the shell's own names.

#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Panel/PanelModel.h"

namespace rumo::app {

using PanelModel = ui::PanelModel;
using PanelCanvasView = ui::PanelCanvasView;

} // namespace rumo::app
