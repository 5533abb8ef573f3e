// Showing and hiding the panel, from the action messages, the status item's click and the canvas, and what
// the rest of the app does once a new settings record is in force.
#include "RumoApp/App/AppDelegate.h"

#include "RumoUI/Panel/PanelCanvasView.h"

namespace rumo::app {

void AppDelegate::showPanel() {
    pullOnScreen();
    orderFront();
    placeHalo();
    updateSampling(false);
}

void AppDelegate::hidePanel() {
    model.canvasView()->dismissHover();
    orderOut();
    placeHalo();
    updateSampling(false);
}

void AppDelegate::statusItemActivated() {
    // Uncovered and on this desktop, the panel goes; covered or away, it comes forward instead.
    const WindowObserver* observer = sampling.observer();
    if (panelWindow.visible() && observer && observer->inView()) {
        hidePanel();
    } else {
        showPanel();
    }
}

void AppDelegate::settingsApplied(bool ladderChanged, bool restartSampling) {
    const Config& now = model.config();
    if (panelWindow.panel) {
        panelWindow.panel->setFloating(now.floating);
    }
    updateStatusItem();
    updates.setMode(now.updates);
    controls.refreshIfShown();
    if (ladderChanged) {
        relayout();
    } else {
        model.render(false);
    }
    updateSampling(restartSampling);
}

} // namespace rumo::app
