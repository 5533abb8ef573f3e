#pragma once
// A stand-in for the panel model, which is being written beside the app shell: the same operations and
// accessors under the same names, so the shell is written against them and switches by one alias
// (PanelWindow/PanelParts.h) once the real model lands. It fits, measures and renders with the scene
// builder as the real one does, and hands each scene to the interim canvas.

#include "RumoApp/Interim/InterimCanvas.h"
#include "RumoCore/Config/Config.h"
#include "RumoCore/LayoutLadder/LayoutRecords.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoCore/ProcessRanking/SteadyRanking.h"
#include "RumoUI/Geometry/Geometry.h"
#include "RumoUI/Scene/MachineShape.h"
#include "RumoUI/Scene/SceneBuilder.h"
#include "RumoUI/Theme/PanelStyle.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace rumo::app {

class InterimPanelModel {
public:
    static const LayoutChoice firstChoice;

    InterimPanelModel();
    ~InterimPanelModel();
    InterimPanelModel(const InterimPanelModel&) = delete;
    InterimPanelModel& operator=(const InterimPanelModel&) = delete;

    // The canvas widget the shell puts into the panel window. The model owns it: the window gives it back
    // (setParent(nullptr)) before the window goes.
    InterimCanvas* canvasView() const { return canvas_.get(); }
    const Config& config() const { return config_; }
    const std::optional<Snapshot>& snapshot() const { return snapshot_; }
    const ui::MachineShape& machine() const { return machine_; }
    const LayoutChoice& choice() const { return choice_; }
    bool motionAllowed = true;

    // True when the layout must be chosen again.
    bool apply(const Config& newConfig);
    bool ingest(Snapshot newSnapshot);
    void setMachine(const ui::MachineShape& shape);

    ui::PanelStyle style(double scale) const;
    ui::Size size(const LayoutChoice& of) const;
    ui::Size hugSize() const { return size(choice_); }
    LayoutChoice choice(ui::Size available, bool coarse);
    bool offers(const LayoutCandidate& candidate) const;
    void setChoice(const LayoutChoice& newChoice);
    void render(bool fade);

private:
    ui::SceneBuilder builder(double scale, bool live) const;
    Extent measure(const LayoutCandidate& candidate);
    ui::Size placeholder(const LayoutCandidate& candidate, double scale, double extraWidth,
                         double extraHeight) const;

    std::unique_ptr<InterimCanvas> canvas_;
    Config config_;
    std::optional<Snapshot> snapshot_;
    ui::MachineShape machine_{8, 4};
    LayoutChoice choice_ = firstChoice;
    std::unordered_map<LayoutCandidate, Extent> sizes_;
    SteadyRanking cpuRanking_ = SteadyRanking::cpu;
    SteadyRanking memoryRanking_ = SteadyRanking::memory;
};

} // namespace rumo::app
