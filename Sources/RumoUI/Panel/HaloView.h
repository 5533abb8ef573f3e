#pragma once
// The halo's content: finds the edges under the pointer, shows their resize cursor, and reports a press
// on them. Its bounds are the panel's frame grown by the ring on every side.

#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/CursorSink.h"
#include "RumoUI/Panel/PanelEdges.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace rumo::ui {

class HaloView : public QWidget {
public:
    // How far the halo reaches out from the panel's edges, in points.
    static constexpr double ring = 6;
    // The longest stretch along a side, measured from the corner, that grabs the corner.
    static constexpr double maxCorner = 20;

    explicit HaloView(QWidget* parent = nullptr);

    // The edges a press at `point` grabs in a view of `bounds`: the corner within the corner length of one,
    // else the nearest edge; none outside the bounds, over a panel of no area, or inside the panel away from
    // its corners. Right and bottom are half-open like every rectangle: the first column past the panel
    // belongs to the ring.
    static PanelEdges edges(Size bounds, Point point);
    PanelEdges edges(Point point) const;

    // Shows the cursor of the edges at `point` (none without a point) when they differ from the last ones.
    void showCursor(std::optional<Point> point);
    PanelEdges cursorEdges() const { return cursorEdges_; }

    // Called with the grabbed edges on a left press in the ring; returns once the drag is over.
    std::function<void(PanelEdges)> onEdgeDrag = [](PanelEdges) {};

    void setCursorSink(std::unique_ptr<CursorSink> sink);
    // Paints the ring in a colour, so screenshots show where it is; invalid (the default) paints nothing.
    void setTint(QColor tint);

protected:
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PanelEdges cursorEdges_;
    std::unique_ptr<CursorSink> cursor_;
    QColor tint_;
};

} // namespace rumo::ui
