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
// The other half (PanelCanvasInput.cpp) turns the pointer into the panel's behaviour: a press near an edge
// or corner resizes the panel through the shell, a press on a sort toggle or a process row clicks when the
// button comes up inside it, any other press (or one that moves more than 3 points) drags the panel, and
// a right press asks the shell for its menu. The resting pointer shows the hover chip, lights the core bar
// or process row under it and fades in the pin and hide buttons near the top. A click on a row opens that
// process's card; the card closes on a second click, Escape, a right press, another program, and the rest.

#include "RumoCore/Model/Process.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Layers/LayerHost.h"
#include "RumoUI/Layers/Ticker.h"
#include "RumoUI/Panel/AnimatedViews.h"
#include "RumoUI/Panel/CanvasCursor.h"
#include "RumoUI/Panel/CanvasPainting.h"
#include "RumoUI/Panel/CanvasPress.h"
#include "RumoUI/Panel/ControlsView.h"
#include "RumoUI/Panel/HoverChipWindow.h"
#include "RumoUI/Panel/PaintBuffers.h"
#include "RumoUI/Panel/PanelEdges.h"
#include "RumoUI/Panel/PanelModel.h"
#include "RumoUI/Panel/ProcessCardTriggers.h"
#include "RumoUI/Panel/ProcessCardWindow.h"
#include "RumoUI/Panel/WindowDrag.h"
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
    static constexpr Size controlsSize = ControlsView::fittingSize;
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
    // The pointer rests on a region that names a process: the ranking holds still under it.
    bool pointerOnProcesses() const override { return pointerOnProcesses_; }

    // Closes the card, forgets the pointer and refreshes the hover (chip hidden, buttons fading out,
    // highlights cleared): when the panel hides or a resize starts.
    void dismissHover();
    // While an edge resize runs its edges decide the cursor, wherever the pointer is; keep shows that
    // cursor again, release lets the pointer decide from the next refresh on.
    void holdResizeCursor(PanelEdges edges);
    void keepResizeCursor();
    void releaseResizeCursor();

    const Scene& scene() const { return scene_; }
    const PanelStyle& panelStyle() const { return style_; }
    // Where the scene's top-left corner sits in the view.
    Point origin() const { return origin_; }
    const PaintBuffers& buffers() const { return buffers_; }
    const AnimatedViews& views() const { return views_; }
    // Shown only while a layout change fades.
    const Layer& contentLayer() const { return *content_; }
    bool pinned() const { return controls_->pinned(); }
    // The buttons have room (the view is at least controlsNeed large); whether they are faded in is theirs.
    bool controlsShown() const;
    Rect controlsFrame() const;
    ControlsView& controls() const { return *controls_; }

    // The edges a press at `point` (view coordinates) resizes; none with resizing off.
    PanelEdges edges(Point point) const;
    PanelEdges cursorEdges() const { return cursor_.cursorEdges(); }
    PanelEdges draggedEdges() const { return cursor_.draggedEdges(); }
    void setCursorSink(std::unique_ptr<CursorSink> sink) { cursor_.setSink(std::move(sink)); }
    const std::optional<Point>& pointer() const { return pointer_; }
    // The text the chip shows; none exactly while it is hidden.
    const std::optional<std::string>& hoverText() const { return hoverText_; }
    // The key of the process whose card is open.
    const std::optional<std::string>& cardKey() const { return cardKey_; }
    const CanvasPress& press() const { return press_; }
    ProcessCardWindow& card() const { return *card_; }
    ChipWindow& chip() const { return *chip_; }
    const CardTriggers& cardTriggers() const { return triggers_; }

    // A backing scale in place of the window's and the screen's (tests and benchmarks); none gives them
    // back. A change shows the scene again as a move to a screen of another density does.
    void setFixedBackingScale(std::optional<double> scale);
    double pixelsPerUnit() const override { return backingScale(); }
    // Pixels cleared and painted again since the canvas was made, in both bitmaps.
    std::uint64_t paintedPixels() const { return paintedPixels_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void invalidate(const Rect& rect) override;

    // The input half (PanelCanvasInput.cpp).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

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
    void setupInput();
    void refreshHover();
    void refreshCard();
    // The buttons' frame while they are faded in at all; none while faded out or without room.
    std::optional<Rect> visibleControls() const;
    void rightPress(QMouseEvent& event);
    void leftPress(QMouseEvent& event);
    void startDrag(QMouseEvent& event);
    void hideChip();
    void openCard(const std::string& key);
    void closeCard();
    // The row's frame in the view's coordinates; none when there is no such row.
    std::optional<Rect> rowFrame(const std::string& key) const;

    bool resizeEdges_ = true;
    Scene scene_;
    PanelStyle style_;
    Point origin_;
    std::shared_ptr<Layer> content_;
    AnimatedViews views_;
    ControlsView* controls_ = nullptr; // the pin and hide buttons; a child widget
    bool pointerOnProcesses_ = false;

    CanvasCursor cursor_;
    CanvasPress press_;
    WindowDrag drag_;
    QPointF pressedAt_; // where the left button went down, on the screen
    std::optional<Point> pointer_;
    std::optional<std::string> hoverText_;
    std::optional<std::string> cardKey_;
    std::unique_ptr<ProcessCardWindow> card_;
    std::unique_ptr<ChipWindow> chip_;
    CardTriggers triggers_;

    PaintBuffers buffers_;
    ChangedAreas changed_;
    std::vector<Rect> work_; // kept between paints
    bool everShown_ = false;
    std::optional<double> fixedScale_;
    std::uint64_t paintedPixels_ = 0;
};

} // namespace rumo::ui
