/*
 * Paints a scene and turns mouse input into callbacks and window moves. The scene overload of show
 * keeps a copy of the scene and style and schedules a repaint; paintEvent later draws from those
 * two alone. A left press is sorted by edgesAt: in an edge zone it goes out through onEdgeDrag,
 * elsewhere it moves the window. While held_ names edges, hovering and leaving do not touch the
 * cursor, until releaseResizeCursor clears it.
 */
#include "RumoApp/Interim/InterimCanvas.h"

#include "RumoUI/Glyphs/GlyphArt.h"
#include "RumoUI/Scene/CoreBarsGeometry.h"
#include "RumoUI/Text/Typesetter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace rumo::app {
namespace {

QRectF qRect(const ui::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// The radius is half the shorter side, so the short ends are full half circles: a 10 by 40 column
// gets a radius of 5.
void capsule(QPainter& painter, const QRectF& r, const QColor& color) {
    const double radius = std::min(r.width(), r.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    painter.fillPath(path, color);
}

// Draws a track for each core and, above zero usage, a fill over it. Group numbers count from 0,
// so the count is the highest plus one: groups 0, 0, 1 give 2.
void bars(QPainter& painter, const ui::BarsItem& item, const ui::PanelStyle& style) {
    std::vector<int> groups;
    int groupCount = 0;
    for (const CoreSample& core : item.cores) {
        groups.push_back(core.group);
        groupCount = std::max(groupCount, core.group + 1);
    }
    const auto frames = ui::CoreBarsGeometry::frames(groups, item.rect.width, item.gap, item.groupGap);
    const QColor track = ui::PanelStyle::coreTrackColor.resolved();
    for (std::size_t i = 0; i < frames.size() && i < item.cores.size(); ++i) {
        const QRectF column(item.rect.x + frames[i].x, item.rect.y, frames[i].width, item.rect.height);
        capsule(painter, column, track);
        // The finite check comes first because clamp would let NaN through. NaN and infinity count
        // as 0, and 1.3 is drawn as 1.
        const double usage =
            std::clamp(std::isfinite(item.cores[i].usage) ? item.cores[i].usage : 0.0, 0.0, 1.0);
        if (usage > 0) {
            const QColor fill = item.paint ? style.color(*item.paint).resolved()
                                           : style.coreColor(item.cores[i].group, groupCount).resolved();
            // The fill is the track's capsule cut at the usage's height.
            const double radius = std::min(column.width(), column.height()) / 2;
            QPainterPath shape;
            shape.addRoundedRect(column, radius, radius);
            // The saved state keeps the clip to this column; without the restore the next column's
            // track would be cut by it.
            painter.save();
            painter.setClipPath(shape);
            // The fill grows from the bottom: in a column 40 high, a usage of 0.25 gives h = 10,
            // so it begins 30 below the top.
            const double h = column.height() * usage;
            painter.fillRect(QRectF(column.x(), column.bottom() - h, column.width(), h), fill);
            painter.restore();
        }
    }
}

} // namespace

InterimCanvas::InterimCanvas() {
    // Without tracking, Qt sends move events only while a button is down, and the resize cursor
    // would not follow a hovering pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void InterimCanvas::show(const ui::Scene& scene, const ui::PanelStyle& style, bool, bool) {
    if (scene == scene_ && style == style_) {
        return;
    }
    scene_ = scene;
    style_ = style;
    update();
}

void InterimCanvas::dismissHover() {
    pointerOnProcesses = false;
}

// From here until releaseResizeCursor, mouseMoveEvent and leaveEvent leave the cursor as it is.
void InterimCanvas::holdResizeCursor(ui::PanelEdges edges) {
    held_ = edges;
    keepResizeCursor();
}

void InterimCanvas::keepResizeCursor() {
    cursor_.show(ui::resizeCursor(held_));
}

void InterimCanvas::releaseResizeCursor() {
    held_ = {};
    cursor_.show(Qt::ArrowCursor);
}

// Zones are half open: in a panel 300 wide, left is x below 6 and right is x from 294 on. In a
// panel so small that opposite zones overlap, left wins over right and top over bottom, so
// opposite edges are never returned together.
ui::PanelEdges InterimCanvas::edgesAt(ui::Point p) const {
    ui::PanelEdges edges;
    if (!resizeEdges) {
        return edges;
    }
    const double w = width();
    const double h = height();
    bool left = p.x < edgeBand;
    bool right = !left && p.x >= w - edgeBand;
    bool top = p.y < edgeBand;
    bool bottom = !top && p.y >= h - edgeBand;
    // Near a corner a side's zone takes the other edge of the corner too.
    if (left || right) {
        // For example, (2, 10) lies in the left band only, but 10 is below cornerLength, so top
        // joins in and the press resizes the top left corner.
        top = top || p.y < cornerLength;
        bottom = !top && (bottom || p.y >= h - cornerLength);
    }
    if (top || bottom) {
        left = left || p.x < cornerLength;
        right = !left && (right || p.x >= w - cornerLength);
    }
    for (auto [on, edge] : {std::pair{left, ui::PanelEdges::left}, std::pair{right, ui::PanelEdges::right},
                            std::pair{top, ui::PanelEdges::top}, std::pair{bottom, ui::PanelEdges::bottom}}) {
        if (on) {
            edges |= edge;
        }
    }
    return edges;
}

void InterimCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centres the scene in the widget. The offset is rounded so that whole coordinates in the
    // scene stay whole, and is negative when the scene is the larger one.
    painter.translate(std::round((width() - scene_.size.width) / 2),
                      std::round((height() - scene_.size.height) / 2));
    for (const ui::ShapeItem& shape : scene_.shapes) {
        const QRectF r = qRect(shape.rect);
        if (const auto* meter = std::get_if<ui::ShapeItem::Kind::Meter>(&shape.kind.value)) {
            if (meter->track) {
                capsule(painter, r, style_.color(*meter->track).resolved());
            }
            // Segments lie end to end: in a meter 200 wide, fractions 0.25 and 0.5 fill 0 to 50
            // and then 50 to 150.
            double x = r.x();
            for (const auto& segment : meter->segments) {
                const double share =
                    std::clamp(std::isfinite(segment.fraction) ? segment.fraction : 0.0, 0.0, 1.0);
                const double w = r.width() * share;
                painter.fillRect(QRectF(x, r.y(), w, r.height()), style_.color(segment.paint).resolved());
                x += w;
            }
        } else if (const auto* badge = std::get_if<ui::ShapeItem::Kind::Badge>(&shape.kind.value)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::PanelStyle::badgeColor.resolved());
            painter.drawEllipse(r);
            // The glyph gets the middle 60 percent of the disc's box: in a badge 20 wide it spans
            // 4 to 16.
            const ui::Rect box{shape.rect.x + shape.rect.width * 0.2, shape.rect.y + shape.rect.height * 0.2,
                               shape.rect.width * 0.6, shape.rect.height * 0.6};
            ui::GlyphArt::draw(badge->glyph, box, painter, style_.color(badge->tint).resolved());
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(style_.color(shape.paint).resolved());
            painter.drawEllipse(r);
        }
    }
    for (const ui::ArcItem& arc : scene_.arcs) {
        const double line = std::max(arc.rect.width * 0.1, 1.0);
        // A pen is centred on its path, so the box shrinks by half the line on each side to keep
        // the stroke inside the item. A ring 40 wide has a line of 4 and an inset of 2.
        const QRectF r = qRect(arc.rect).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ui::PanelStyle::trackColor.resolved(), line));
        painter.drawEllipse(r);
        const double share = std::clamp(std::isfinite(arc.fraction) ? arc.fraction : 0.0, 0.0, 1.0);
        if (share > 0) {
            painter.setPen(QPen(style_.color(arc.paint).resolved(), line, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arcs in sixteenths of a degree, from three o'clock and counterclockwise.
            // Starting at 90 degrees and spanning a negative angle runs clockwise from the top; a
            // share of 0.25 spans -1440, a quarter turn.
            painter.drawArc(r, 90 * 16, -static_cast<int>(std::round(share * 360 * 16)));
        }
    }
    if (scene_.bars) {
        bars(painter, *scene_.bars, style_);
    }
    if (scene_.gpuBar) {
        bars(painter, *scene_.gpuBar, style_);
    }
    if (const auto& rows = scene_.processes) {
        const ui::FontSpec font{std::max(rows->rowHeight * 0.5, 1.0), ui::FontSpec::regular};
        painter.setPen(ui::PanelStyle::inkColor.resolved());
        for (std::size_t i = 0; i < rows->rows.size(); ++i) {
            // The frame is relative to the rows' rectangle, so its origin is added to each
            // position.
            const ui::Rect frame = rows->frame(static_cast<int>(i));
            const double baseline = rows->rect.y + frame.y + frame.height * 0.7;
            const auto& row = rows->rows[i];
            // The name is cut to 60 percent of the row, which leaves the rest for the figure. The
            // figure is measured first so that it ends at the row's right edge.
            ui::Typesetter::draw(painter, ui::Typesetter::truncated(row.name, font, frame.width * 0.6), font,
                                 rows->rect.x + frame.x, baseline);
            const std::string figure = row.value + " " + row.unit;
            const double figureWidth = ui::Typesetter::line(figure, font).width;
            ui::Typesetter::draw(painter, figure, font, rows->rect.x + frame.maxX() - figureWidth, baseline);
        }
    }
    for (const ui::TextItem& text : scene_.texts) {
        painter.setPen(style_.color(text.paint).resolved());
        ui::Typesetter::draw(painter, text.string, text.font, text.x, text.baseline);
    }
}

void InterimCanvas::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (event->button() == Qt::RightButton) {
        const QPointF global = event->globalPosition();
        onContextMenu({global.x(), global.y()}, std::nullopt);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const ui::PanelEdges edges = edgesAt({at.x(), at.y()});
    if (!edges.empty()) {
        // Edges are tested before the window move, or a press there would drag the whole panel.
        onEdgeDrag(edges);
        // Looked up again after the callback, since edgesAt reads the size and resizeEdges as they
        // are by then.
        cursor_.show(ui::resizeCursor(edgesAt({at.x(), at.y()})));
        return;
    }
    QWindow* window = this->window()->windowHandle();
    // The window system is asked to run the move first. Only when it declines are the start points
    // kept, and mouseMoveEvent then moves the window itself.
    if (window && window->startSystemMove()) {
        return;
    }
    moveFrom_ = event->globalPosition().toPoint();
    windowFrom_ = this->window()->pos();
}

void InterimCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (moveFrom_) {
        // The offset is taken from the press, not from the last event, so rounding cannot add up.
        // Pressed at (500, 300) with the window at (400, 200), a pointer at (520, 310) puts the
        // window at (420, 210).
        this->window()->move(windowFrom_ + event->globalPosition().toPoint() - *moveFrom_);
        return;
    }
    if (held_.empty() && event->buttons() == Qt::NoButton) {
        const QPointF at = event->position();
        cursor_.show(ui::resizeCursor(edgesAt({at.x(), at.y()})));
    }
}

void InterimCanvas::mouseReleaseEvent(QMouseEvent*) {
    moveFrom_.reset();
}

void InterimCanvas::leaveEvent(QEvent*) {
    // A held cursor must outlast the pointer leaving the widget, as it does during an edge drag.
    if (held_.empty()) {
        cursor_.show(Qt::ArrowCursor);
    }
}

} // namespace rumo::app
