#pragma once
// A rough picture of a scene for people to look at while the canvas does not exist: texts through the
// typesetter, badges as circles, meters and bar areas as rectangles, each core bar filled by its usage,
// rings as arcs and hover regions as thin red outlines. Nothing here is the panel's real painting.

#include "RumoUI/Scene/CoreBarsGeometry.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Text/Typesetter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <string>

namespace rumo::testing {

inline QRectF sketchRect(const ui::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

inline void sketchBars(QPainter& painter, const ui::BarsItem& bars, QColor colour) {
    std::vector<int> groups;
    for (const CoreSample& core : bars.cores) {
        groups.push_back(core.group);
    }
    painter.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sketchRect(bars.rect));
    const auto frames = ui::CoreBarsGeometry::frames(groups, bars.rect.width, bars.gap, bars.groupGap);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QRectF track(bars.rect.x + frames[i].x, bars.rect.y, frames[i].width, bars.rect.height);
        painter.fillRect(track, QColor(0, 0, 0, 18));
        const double usage = std::clamp(bars.cores[i].usage, 0.0, 1.0);
        painter.fillRect(
            QRectF(track.x(), track.bottom() - track.height() * usage, track.width(), track.height() * usage),
            colour);
    }
}

// Writes the scene at `zoom` pixels per point to `path`; true when the file was written.
inline bool writeSketch(const ui::Scene& scene, const std::string& path, double zoom = 2) {
    const int width = std::max(1, static_cast<int>(std::ceil(scene.size.width * zoom)));
    const int height = std::max(1, static_cast<int>(std::ceil(scene.size.height * zoom)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 250, 247));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom, zoom);

    for (const ui::ShapeItem& shape : scene.shapes) {
        painter.setPen(QPen(QColor(60, 90, 200), 0.75));
        painter.setBrush(QColor(60, 90, 200, 30));
        if (std::holds_alternative<ui::ShapeItem::Kind::Meter>(shape.kind.value)) {
            painter.drawRoundedRect(sketchRect(shape.rect), shape.rect.height / 2, shape.rect.height / 2);
        } else {
            painter.drawEllipse(sketchRect(shape.rect));
        }
    }
    for (const ui::ArcItem& arc : scene.arcs) {
        painter.setPen(QPen(QColor(30, 140, 90), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(sketchRect(arc.rect).adjusted(1, 1, -1, -1), 90 * 16,
                        -static_cast<int>(std::round(std::clamp(arc.fraction, 0.0, 1.0) * 360 * 16)));
    }
    if (scene.bars) {
        sketchBars(painter, *scene.bars, QColor(60, 90, 200, 160));
    }
    if (scene.gpuBar) {
        sketchBars(painter, *scene.gpuBar, QColor(120, 80, 210, 160));
    }
    if (scene.processes) {
        painter.setPen(QPen(QColor(0, 0, 0, 80), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(sketchRect(scene.processes->rect));
    }
    painter.setPen(QColor(17, 24, 39));
    for (const ui::TextItem& text : scene.texts) {
        ui::Typesetter::draw(painter, text.string, text.font, text.x, text.baseline);
    }
    painter.setPen(QPen(QColor(220, 40, 40, 120), 0.4));
    painter.setBrush(Qt::NoBrush);
    for (const ui::HoverRegion& hover : scene.hovers) {
        painter.drawRect(sketchRect(hover.rect));
    }
    painter.end();
    return image.save(QString::fromStdString(path));
}

} // namespace rumo::testing
