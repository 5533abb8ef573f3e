#pragma once
// The animatable values of one layer: what a layer's model holds and what presentation(layer, t) gives.

#include "RumoUI/Layers/Value.h"

#include <QColor>
#include <QImage>

namespace rumo::ui {

struct LayerValues {
    Point position;
    double opacity = 1;
    double scale = 1;
    double translationY = 0;
    double strokeEnd = 1;
    QColor backgroundColor = Qt::transparent;
    QColor strokeColor = Qt::transparent;
    QColor foregroundColor = Qt::black;

    // A contents fade under way (presentation only): the contents it fades from, and how far it has come
    // (0: all old, 1: all new). The image belongs to the layer's animation; it lives as long as that does.
    const QImage* fadeFrom = nullptr;
    double fadeProgress = 1;

    bool operator==(const LayerValues&) const = default;

    Value get(KeyPath path) const;
    // A value of the wrong kind for the path changes nothing.
    void set(KeyPath path, const Value& value);
};

} // namespace rumo::ui
