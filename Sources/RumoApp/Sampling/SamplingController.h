#pragma once
// Sampling: the mode the panel's visibility and the status item call for, the sampler run in it, the
// snapshots taken in on the main thread, and the machine shape learned once and remembered. Main thread;
// the sampler's queue only posts to it.

#include "Platform/Log/Log.h"
#include "RumoApp/Defaults/AppDefaults.h"
#include "RumoApp/Sampling/SamplingMode.h"
#include "RumoApp/Sampling/StatusTick.h"
#include "RumoApp/Sampling/WindowObserver.h"
#include "RumoCore/Model/Snapshot.h"
#include "RumoSensors/Sampler/SystemSampler.h"
#include "RumoUI/Panel/PanelModel.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace rumo::app {

class SamplingController : public QObject {
public:
    struct Hooks {
        // Whether the status item exists, whose figures keep sampling on while the panel is away.
        std::function<bool()> statusItemShown;
        // The model's shape changed with a snapshot: the panel lays itself out again.
        std::function<void()> relayout;
        // Every second snapshot, for the status item's figures.
        std::function<void(const Snapshot&)> figures;
    };

    // The model, the defaults and the log must outlive the controller.
    SamplingController(std::unique_ptr<SystemSampler> sampler, ui::PanelModel& model, AppDefaults& defaults,
                       const sys::Log& log, Hooks hooks);
    ~SamplingController() override;

    // The panel's window observer, whose every change may change the mode.
    void observe(std::unique_ptr<WindowObserver> observer);
    WindowObserver* observer() const { return observer_.get(); }
    Visibility visibility() const;

    // Chooses the mode; starts, restarts or stops the sampler when it changed or `restart` says.
    void update(bool restart);
    void ingest(Snapshot snapshot);
    // Learns the shape from two samples when none is stored, then calls `then`: at once with a stored
    // shape, else from the event loop after the pause between the samples.
    void restoreMachineShape(std::function<void()> then);
    void saveMachineShape();
    // No tick and no handler after this.
    void stop() { sampler_.reset(); }
    void unobserve() { observer_.reset(); }

    SamplingMode mode = SamplingMode::off;
    // The machine shape's second sample at start-up, and the rest of the start after it.
    QTimer shapeWork;
    StatusTick statusTick;

private:
    // Runs on the sampler's queue: hands the snapshot to the main thread and nothing else.
    SystemSampler::Handler snapshotHandler();

    std::unique_ptr<SystemSampler> sampler_;
    ui::PanelModel& model_;
    AppDefaults& defaults_;
    const sys::Log& log_;
    Hooks hooks_;
    std::unique_ptr<WindowObserver> observer_;
};

} // namespace rumo::app
