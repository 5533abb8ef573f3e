#pragma once
// A layer tree as a picture for people to look at: rendered at twice the scale on white and saved under
// pictures/ in the build folder.

#include "RumoUI/Layers/Layer.h"
#include "RumoUI/Layers/Renderer.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

namespace rumo::ui::test {

// `width` x `height` points, the tree's origin at (`left`, `top`), as it stands at `t`.
inline void saveLayerPicture(const Layer& layer, int width, int height, double left, double top, double t,
                             const QString& name) {
    QImage image(2 * width, 2 * height, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(left, top);
        Renderer::render(painter, layer, t);
    }
    QDir().mkpath(QStringLiteral(RUMO_BINARY_DIR "/pictures"));
    image.save(QStringLiteral(RUMO_BINARY_DIR "/pictures/") + name + ".png");
}

} // namespace rumo::ui::test
