#pragma once
// What a layer shows at media time t: its model with its animations composed in insertion order (a
// non-additive animation replaces the value so far, an additive one adds to it). Pure: it neither removes
// finished animations nor runs completions; an animation at or past its end simply no longer applies.

#include "RumoUI/Layers/Layer.h"

namespace rumo::ui {

LayerValues presentation(const Layer& layer, double t);
Value presentedValue(const Layer& layer, KeyPath path, double t);

} // namespace rumo::ui
