#pragma once
// What a layer can show of a change to its presented values. A follow decays: for most of its length a
// bar's top or a ring's end moves far less than a device pixel a frame, and painting such a frame changes
// nothing anyone sees. The ticker keeps presenting what it last painted of a layer until the values move by
// at least these quanta, and every change of the model or end of an animation is painted exactly.

#include "RumoUI/Layers/LayerValues.h"

class QTransform;

namespace rumo::ui {

class Layer;

struct PixelQuantum {
    PixelQuantum() = delete;
    // Device pixels: how far a corner of the layer's ink moves, or its stroke's end along the path.
    static constexpr double distance = 0.25;
    // An opacity or a colour channel: half a level of eight bits, so rounding gives the same byte.
    static constexpr double level = 0.5 / 255;
    // The cross-fade weighs in 256ths; a fade's progress is compared in those.
    static constexpr double fadeSteps = 256;

    // Whether presenting `now` in place of `painted` may change a pixel of `layer`, placed in host
    // coordinates by `parent`, on a device of `scale` pixels per host unit.
    static bool changes(const Layer& layer, const LayerValues& painted, const LayerValues& now,
                        const QTransform& parent, double scale);
};

} // namespace rumo::ui
