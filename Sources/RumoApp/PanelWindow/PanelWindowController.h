#pragma once
// The panel window: built once and placed, hugging its content from the corner it keeps, snapping to the
// screen's margins after a move, resized live, by its edges or by a size request, and the halo and shield
// the edge drags use. The canvas's own controls are handed on through the hooks. Main thread.

#include "RumoApp/Defaults/AppDefaults.h"
#include "RumoApp/PanelWindow/CursorShield.h"
#include "RumoApp/PanelWindow/FloatingPanel.h"
#include "RumoApp/PanelWindow/FrameGlide.h"
#include "RumoApp/PanelWindow/PanelGeometry.h"
#include "RumoUI/Panel/PanelModel.h"
#include "RumoUI/Panel/ResizeHalo.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rumo::app {

class PanelWindowController : public QObject {
public:
    using Anchor = PanelGeometry::Anchor;

    // The canvas's controls.
    struct Hooks {
        std::function<void()> togglePin;
        std::function<void()> hide;
        std::function<void(ProcessSort)> sort;
        std::function<void(ui::Point at, std::optional<std::string> processKey)> contextMenu;
    };

    // The minimum layout: the smallest the window's content may get.
    static const LayoutChoice minimumLayout;

    // The model and the defaults must outlive the controller.
    PanelWindowController(ui::PanelModel& model, AppDefaults& defaults, Hooks hooks);
    ~PanelWindowController() override;

    void build();
    void applyResizable();
    void placeHalo();
    void pullOnScreen();
    Anchor nearestCorner() const;
    void hug(Anchor keeping, bool animated);
    void relayout();
    void snapToMargins();
    void endResize();
    // The edge drag: runs until the button is up.
    void resize(ui::PanelEdges edges);
    // The size request: a text such as "640x480".
    void resize(const std::optional<QString>& request);
    void windowDidMove();
    void windowWillStartLiveResize();
    void windowDidResize();
    void windowDidEndLiveResize();
    // The shield is ready while edge resizing is on, one window per screen there is now.
    void prepareShield();
    void resizeEdgesChanged(bool on);
    void screensChanged();

    bool visible() const { return panel && panel->isVisible(); }
    // No glide, snap, halo or shield after this.
    void stopMotion();
    // Takes the canvas out of the window, then lets the window go.
    void close();

    std::unique_ptr<FloatingPanel> panel;
    QTimer snapWork; // the pending snap to the margins
    std::optional<ui::Rect> resizeStart;
    bool edgeResizing = false;
    bool settling = false;
    FrameGlide glide;
    FrameGlide snapMotion{PanelGeometry::snapDuration, FrameGlide::easeInEaseOut};
    CursorShield shield;
    ui::ResizeHalo halo;

private:
    // The frame's size once pixel-rounded, as the model's fitting wants it.
    ui::Size frameSize() const;

    ui::PanelModel& model_;
    AppDefaults& defaults_;
    Hooks hooks_;
};

} // namespace rumo::app
