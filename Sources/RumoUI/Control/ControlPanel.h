#pragma once
// The control pop-up as the app shell holds it: one for the whole run, made when first needed. It opens at
// a screen point (its top-left corner there, fitted on screen), takes new states while open, closes on
// Escape, on a press in another of our windows or when the user goes to another program (unless one of
// its menus is open), and reports every user action through seven callbacks, each absent until the shell
// sets it. Screen points are Qt's global coordinates: y down from the top-left corner of the virtual
// desktop. Main thread only.

#include "RumoUI/Control/ControlFace.h"
#include "RumoUI/Control/ControlState.h"
#include "RumoUI/Control/ControlWindow.h"
#include "RumoUI/Control/EventMonitors.h"
#include "RumoUI/Control/WindowFade.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rumo::ui {

class ControlPanel {
public:
    using State = ControlPanelState;
    using ProcessContext = ControlProcessContext;

    // A screen as fitting sees it: its whole frame and the part windows may use.
    struct ScreenArea {
        Rect frame;
        Rect visible;
    };

    static constexpr double margin = 6; // kept from the visible frame's edges
    static constexpr double fadeIn = 0.14;
    static constexpr double fadeOut = 0.1;

    explicit ControlPanel(State state, Ticker& ticker = Ticker::shared());
    ~ControlPanel();
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    // A setting changed: the face's settings with the change made, and the key and value text for a
    // single-key rewrite of the settings file.
    std::function<void(const Config& config, const std::string& key, const std::string& value)> onChange;
    std::function<void(bool force)> onEndProcess; // after the pop-up began to close
    std::function<void()> onTogglePanel;          // after the pop-up began to close
    std::function<void()> onQuit;
    std::function<void()> onOpenFile; // after the pop-up began to close
    std::function<void()> onUpdate;
    std::function<void()> onLoginItem;

    // Opens (or moves) the pop-up with its top-left corner at `at`, collapsed, fading in.
    void show(const State& state, Point at, const std::optional<ProcessContext>& process = std::nullopt);
    // Fades out and closes; nothing when it is not visible. A show during the fade keeps it open.
    void dismiss();
    // While visible: shows the state (rebuilding only when it differs) and refits keeping the top edge.
    void refresh(const State& state);
    bool isShown() const;

    // Display names in the current language.
    static std::string name(ModuleID module);
    static std::string name(MenuBarMetric metric);

    // A face on its own showing that state, sized 290 by its height; in no window and with no callbacks.
    static std::unique_ptr<ControlFace> picture(const State& state, bool expanded,
                                                const std::optional<ProcessContext>& process);

    // 222, or 334 with a process context, plus 248 while the list rows show.
    static double height(bool process, bool expanded);
    // The frame kept inside the visible frame of the screen under its top edge's middle (else `main`), a
    // margin from each edge; where the screen is too small, the right and top edges stay in.
    static Rect fitted(Rect target, const std::vector<ScreenArea>& screens,
                       const std::optional<ScreenArea>& main);

    ControlWindow& window() { return *window_; }
    ControlFace& face() { return *face_; }
    // The close monitors are installed (open, not fading out).
    bool watching() const { return !monitors_.empty(); }

private:
    void fit();
    void watch();
    void unwatch();
    void perform(ControlAction action);

    std::unique_ptr<ControlWindow> window_;
    ControlFace* face_; // the window's child
    WindowFade fade_;
    std::vector<std::unique_ptr<EventMonitor>> monitors_;
    // Monitors removed while one of them was handling an event; kept until the next opening.
    std::vector<std::unique_ptr<EventMonitor>> retired_;
    // Counts openings, so a fade-out that ends after another opening leaves the window alone.
    int showing_ = 0;
};

} // namespace rumo::ui
