#pragma once
// A stand-in for the panel canvas, which is being written beside the app shell: the fields and operations
// the shell uses, under the same names, and a plain painting of each scene (texts, meters, badges, rings,
// bars and process rows, without animation or the real canvas's incremental painting). It also stands in
// for the canvas's input as far as the shell needs it: a press in an edge zone starts an edge resize, a
// press elsewhere moves the panel, a right click asks for the context menu.

#include "RumoCore/Model/Process.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Panel/CursorSink.h"
#include "RumoUI/Panel/PanelEdges.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace rumo::app {

class InterimCanvas : public QWidget {
public:
    // How far in from the panel's edges a press resizes, and how long the corner zones are.
    static constexpr double edgeBand = 6;
    static constexpr double cornerLength = 16;

    InterimCanvas();

    std::function<void()> onTogglePin = [] {};
    std::function<void()> onHide = [] {};
    std::function<void(ProcessSort)> onSort = [](ProcessSort) {};
    std::function<void(ui::Point, std::optional<std::string>)> onContextMenu =
        [](ui::Point, std::optional<std::string>) {};
    std::function<void(ui::PanelEdges)> onEdgeDrag = [](ui::PanelEdges) {};

    bool resizeEdges = true;
    bool pointerOnProcesses = false;

    using QWidget::show;
    void show(const ui::Scene& scene, const ui::PanelStyle& style, bool pinned, bool fade);
    const ui::Scene& scene() const { return scene_; }

    void dismissHover();
    void holdResizeCursor(ui::PanelEdges edges);
    void keepResizeCursor();
    void releaseResizeCursor();

    // The edges whose zone holds the point (view coordinates); none when edge resizing is off.
    ui::PanelEdges edgesAt(ui::Point point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ui::Scene scene_;
    ui::PanelStyle style_;
    ui::WidgetCursor cursor_{this};
    ui::PanelEdges held_;
    std::optional<QPoint> moveFrom_; // the press point, global, while the panel is moved by hand
    QPoint windowFrom_;
};

} // namespace rumo::app
