#pragma once
// The floating panel's root view. It shows one scene at a time: the static part (texts and shapes) is
// painted into two bitmaps that take turns on screen, and after the first full paint only the areas that
// differ between the previous and the new scene are painted again, into the bitmap that is not on screen.
// On screen the widget blits only the damaged part of the front bitmap. The moving parts (core bars, GPU
// bar, rings, process rows) are views above it that the canvas frames and feeds from each scene. The
// scene is centred in the view, on whole device pixels; the view may be larger or smaller than the scene.
//
// The canvas is also a layer host: the animated views' layers live under its root, and a layout change
// cross-fades the old picture into the new one through a content layer that shows only while it fades.
//
// Pointer input, the hover chip, the pin and hide buttons and the process card are the other half of this
// class; the callbacks the app shell sets for it are declared here already.

#include "RumoCore/Model/Process.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Panel/AnimatedViews.h"
#include "RumoUI/Panel/CanvasPainting.h"
#include "RumoUI/Panel/PaintBuffers.h"
#include "RumoUI/Panel/PanelEdges.h"
#include "RumoUI/Panel/PanelModel.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rumo::ui {

class Layer;

class PanelCanvasView final : public QWidget, public LayerHost, public PanelModel::Canvas {
public:
    // The pin and hide buttons' size; they show only on a view of at least this size.
    static constexpr Size controlsSize{54, 24};
    static constexpr Size controlsNeed{150, 96};
    static constexpr double controlsMargin = 7;
    // How long a change of layout cross-fades, under the animation key "layout".
    static constexpr double fadeDuration = 0.14;

    explicit PanelCanvasView(QWidget* parent = nullptr, Ticker& ticker = Ticker::shared());
    ~PanelCanvasView() override;

    // Set once by the app shell; each does nothing until then.
    std::function<void()> onTogglePin = [] {};
    std::function<void()> onHide = [] {};
    std::function<void(ProcessSort)> onSort = [](ProcessSort) {};
    // The mouse's screen location and the process under it, if any.
    std::function<void(Point, std::optional<std::string>)> onContextMenu = [](Point,
                                                                              std::optional<std::string>) {};
    // Runs the whole edge resize and returns when the button is up again.
    std::function<void(PanelEdges)> onEdgeDrag = [](PanelEdges) {};

    // Makes the scene visible: new bitmaps and a full paint when the scene's size, the style or the backing
    // scale changed (or before the first scene), else only the changed areas. `fade` cross-fades from the
    // old picture when the style allows motion.
    using QWidget::show;
    void show(Scene scene, const PanelStyle& style, bool pinned, bool fade) override;

    bool resizeEdges() const { return resizeEdges_; }
    void setResizeEdges(bool on) override;
    bool pointerOnProcesses() const override { return pointerOnProcesses_; }

    const Scene& scene() const { return scene_; }
    const PanelStyle& panelStyle() const { return style_; }
    // Where the scene's top-left corner sits in the view.
    Point origin() const { return origin_; }
    const PaintBuffers& buffers() const { return buffers_; }
    const AnimatedViews& views() const { return views_; }
    // Shown only while a layout change fades.
    const Layer& contentLayer() const { return *content_; }
    bool pinned() const { return pinned_; }
    bool controlsShown() const;
    Rect controlsFrame() const;

    // A backing scale in place of the window's and the screen's (tests and benchmarks); none gives them
    // back. A change shows the scene again as a move to a screen of another density does.
    void setFixedBackingScale(std::optional<double> scale);
    // Pixels cleared and painted again since the canvas was made, in both bitmaps.
    std::uint64_t paintedPixels() const { return paintedPixels_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void invalidate(const Rect& rect) override;

private:
    // The window's backing scale; without a window the main screen's; without either, 2.
    double backingScale() const;
    // What the content is centred for: the window's backing scale, or 2 without a window.
    double placementScale() const;
    void makeBitmap(double scale);
    void paint(const std::vector<Rect>& rects);
    void placeContent(bool moveOnly);
    // After a move to a screen of another density: new bitmaps, the whole scene painted again.
    void backingPropertiesChanged();
    void startFade(QImage from);
    void endFade();
    // Asks for a repaint of a content area (scene coordinates) unless the fading layer shows it.
    void damageContent(const Rect& area);
    // The input half's: the hover state and the open card follow every new scene.
    void refreshHover() {}
    void refreshCard() {}

    bool resizeEdges_ = true;
    Scene scene_;
    PanelStyle style_;
    Point origin_;
    std::shared_ptr<Layer> content_;
    AnimatedViews views_;
    QWidget* controls_ = nullptr; // the pin and hide buttons; a child widget
    bool pinned_ = false;
    bool pointerOnProcesses_ = false;

    PaintBuffers buffers_;
    ChangedAreas changed_;
    std::vector<Rect> work_; // kept between paints
    bool everShown_ = false;
    std::optional<double> fixedScale_;
    std::uint64_t paintedPixels_ = 0;
};

} // namespace rumo::ui
