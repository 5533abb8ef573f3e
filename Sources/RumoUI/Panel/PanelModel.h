#pragma once
// The one object between the app shell and the panel's view: the settings, the latest snapshot (its
// process ranking steadied), the machine's core-cluster shape and the chosen layout. It fits a layout to
// any size, measures layouts (cached at scale 1, without readings) and renders scenes into its canvas.
// Operations that return a flag return true when the layout must be chosen again. Main thread only.

#include "RumoCore/Config/Config.h"
#include "RumoCore/LayoutLadder/LayoutRecords.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoCore/ProcessRanking/SteadyRanking.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/MachineShape.h"
#include "RumoUI/Scene/Scene.h"
#include "RumoUI/Scene/SceneBuilder.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace rumo::ui {

class PanelCanvasView;

class PanelModel {
public:
    // What the model asks of its canvas; PanelCanvasView is the real one, tests record the calls.
    class Canvas {
    public:
        virtual ~Canvas() = default;
        virtual void show(Scene scene, const PanelStyle& style, bool pinned, bool fade) = 0;
        virtual void setResizeEdges(bool on) = 0;
        // The pointer rests on a process row: the ranking holds still under it.
        virtual bool pointerOnProcesses() const = 0;
    };

    // Full tier, one column, 3 process rows, scale 1.2, 24 points wider: the choice before any fitting,
    // and the fallback for a saved choice that is refused.
    static const LayoutChoice firstChoice;
    // The scale a fitted layout never goes below.
    static constexpr double smallestScale = 0.45;

    // With a PanelCanvasView of its own.
    PanelModel();
    explicit PanelModel(std::unique_ptr<Canvas> canvas);
    ~PanelModel();
    PanelModel(const PanelModel&) = delete;
    PanelModel& operator=(const PanelModel&) = delete;

    Canvas& canvas() const { return *canvas_; }
    // The canvas as the widget the shell puts into the panel window; null for a canvas of a test's own.
    // The model owns it: the window gives it back (setParent(nullptr)) before the window goes.
    PanelCanvasView* canvasView() const;

    const Config& config() const { return config_; }
    const std::optional<Snapshot>& snapshot() const { return snapshot_; }
    const MachineShape& machine() const { return machine_; }
    const LayoutChoice& choice() const { return choice_; }
    // The shell sets it false under Reduce Motion or Low Power Mode.
    bool motionAllowed = true;

    // New settings; true when the shown modules (as an ordered list), maxProcesses or the language changed,
    // which empties the size cache.
    bool apply(const Config& config);
    // A new snapshot, its process lists steadied (with the pointer's hold); true when its CPU reading shows
    // a machine shape other than the one known, which then replaces it and empties the size cache.
    bool ingest(Snapshot snapshot);
    // A shape restored from the user defaults; a different one empties the size cache.
    void setMachine(const MachineShape& shape);

    // The settings' palette, motion (with motionAllowed) and interval at that scale.
    PanelStyle style(double scale) const;
    // The size of a choice's placeholder scene (points).
    Size size(const LayoutChoice& choice) const;
    Size hugSize() const { return size(choice_); }
    // The layout for an available size: the ladder's pick, its scale quantised (steps of 0.05 when coarse,
    // 0.01 otherwise), shrunk until its placeholder fits, then stretched by the extras that fit.
    LayoutChoice choice(Size available, bool coarse);
    // The scale a fit starts from: the ladder's, floored to a step of 0.05 when coarse (a live resize, so
    // the scale does not change with every pixel of a drag) or 0.01, and at least smallestScale.
    static double startingScale(double ladderScale, bool coarse);
    // The ladder offers this candidate under the current settings.
    bool offers(const LayoutCandidate& candidate) const;
    // Stores the choice and renders, fading only when the candidate changed.
    void setChoice(const LayoutChoice& choice);
    // Builds the live scene of the current choice and shows it.
    void render(bool fade);

    // How many natural sizes are cached (tests).
    std::size_t cachedSizes() const { return sizes_.size(); }

private:
    SceneBuilder builder(double scale, bool live) const;
    // The candidate's placeholder size at scale 1 without extras, cached.
    Extent measure(const LayoutCandidate& candidate);
    Size placeholderSize(const LayoutCandidate& candidate, double scale, double extraWidth,
                         double extraHeight) const;

    std::unique_ptr<Canvas> canvas_;
    Config config_;
    std::optional<Snapshot> snapshot_;
    MachineShape machine_{8, 4};
    LayoutChoice choice_ = firstChoice;
    std::unordered_map<LayoutCandidate, Extent> sizes_;
    SteadyRanking cpuRanking_ = SteadyRanking::cpu;
    SteadyRanking memoryRanking_ = SteadyRanking::memory;
};

} // namespace rumo::ui
