#pragma once
// A rough picture of a scene for people to look at while the canvas does not exist: texts through the
// typesetter, badges and toggles as circles, meters as capsules filled by their segments, bar areas as
// rectangles, each core bar filled by its usage, process rows with a ring, the name and the figure,
// rings as arcs and hover regions as thin red outlines. Nothing here is the panel's real painting.

#include "RumoUI/Scene/CoreBarsGeometry.h"
#include "RumoUI/Scene/PanelFonts.h"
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

// Each process row roughly as the rows view lays it out: a share ring at the left, the name after it and
// the figure with its unit flush right.
inline void sketchRows(QPainter& painter, const ui::ProcessRowsItem& item) {
    painter.setPen(QPen(QColor(0, 0, 0, 80), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(sketchRect(item.rect));
    const double scale = item.rowHeight / 20;
    const ui::FontSpec name = ui::PanelFonts::figureRegular(scale);
    const ui::FontSpec figure = ui::PanelFonts::figure(scale);
    const ui::FontSpec unit = ui::PanelFonts::unit(scale);
    for (std::size_t i = 0; i < item.rows.size(); ++i) {
        const ui::ProcessRow& row = item.rows[i];
        const ui::Rect frame = item.frame(static_cast<int>(i)).offsetBy(item.rect.x, item.rect.y);
        const double d = 20 * scale;
        const QRectF ring(frame.x, frame.y + (frame.height - d) / 2, d, d);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1.5));
        painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(QColor(30, 140, 90), 1.5));
        painter.drawArc(ring.adjusted(1, 1, -1, -1), 90 * 16,
                        -static_cast<int>(std::round(std::clamp(row.share, 0.0, 1.0) * 360 * 16)));
        const double baseline =
            frame.y + frame.height / 2 + std::ceil(ui::Typesetter::metrics(name).capHeight) / 2;
        const double unitW = ui::PanelFonts::width(row.unit, unit);
        const double valueW = ui::PanelFonts::width(row.value, figure);
        const double valueX = frame.maxX() - unitW - 2 * scale - valueW;
        painter.setPen(QColor(17, 24, 39));
        ui::Typesetter::draw(
            painter, ui::Typesetter::truncated(row.name, name, valueX - 7 * scale - frame.x - d - 8 * scale),
            name, frame.x + d + 8 * scale, baseline);
        ui::Typesetter::draw(painter, row.value, figure, valueX, baseline);
        ui::Typesetter::draw(painter, row.unit, unit, frame.maxX() - unitW, baseline);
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
        if (const auto* meter = std::get_if<ui::ShapeItem::Kind::Meter>(&shape.kind.value)) {
            painter.drawRoundedRect(sketchRect(shape.rect), shape.rect.height / 2, shape.rect.height / 2);
            double x = shape.rect.x;
            int alpha = 130; // each next segment paler, so the compressed part shows
            for (const ui::ShapeItem::Segment& segment : meter->segments) {
                const double w = shape.rect.width * std::clamp(segment.fraction, 0.0, 1.0);
                painter.fillRect(QRectF(x, shape.rect.y, w, shape.rect.height), QColor(60, 90, 200, alpha));
                x += w;
                alpha /= 2;
            }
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
        sketchRows(painter, *scene.processes);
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
