#include "RumoApp/Sampling/SamplingController.h"

#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <string>

namespace rumo::app {
namespace {

constexpr std::chrono::milliseconds shapeSamplePause{80};

const char* truth(bool value) {
    return value ? "true" : "false";
}

} // namespace

SamplingController::SamplingController(std::unique_ptr<SystemSampler> sampler, ui::PanelModel& model,
                                       AppDefaults& defaults, const sys::Log& log, Hooks hooks)
    : sampler_(sampler ? std::move(sampler) : std::make_unique<SystemSampler>())
    , model_(model)
    , defaults_(defaults)
    , log_(log)
    , hooks_(std::move(hooks)) {}

SamplingController::~SamplingController() {
    stop();
    unobserve();
}

void SamplingController::observe(std::unique_ptr<WindowObserver> observer) {
    observer_ = std::move(observer);
    observer_->onChange = [this] { update(false); };
}

Visibility SamplingController::visibility() const {
    return {observer_ && observer_->shown(), observer_ && observer_->inView(), hooks_.statusItemShown()};
}

void SamplingController::update(bool restart) {
    const Visibility now = visibility();
    const SamplingMode chosen = chooseSamplingMode(now);
    if (chosen == mode && !restart) {
        return;
    }
    mode = chosen;
    const bool seen = observer_ && observer_->seen();
    const bool onDesktop = observer_ && observer_->onCurrentDesktop();
    log_.info("sampling " + std::string(rawValue(chosen)) + ": window shown " + truth(now.shown) + ", seen " +
              truth(seen) + ", on active space " + truth(onDesktop));
    if (chosen == SamplingMode::off) {
        sampler_->stop();
        return;
    }
    sampler_->start(model_.config().interval, samplingModules(chosen, model_.config(), now.statusItem),
                    chosen == SamplingMode::menuBarOnly, snapshotHandler());
}

SystemSampler::Handler SamplingController::snapshotHandler() {
    // On the sampler's queue the handler only posts the snapshot to the controller's thread. The
    // controller outlives the sampler (it destroys it first), and a post still pending when the controller
    // goes is dropped with it; the QPointer, read on the main thread, covers the rest.
    QPointer<SamplingController> self(this);
    SamplingController* target = this;
    return [self, target](Snapshot snapshot) {
        QMetaObject::invokeMethod(
            target,
            [self, snapshot = std::move(snapshot)]() mutable {
                if (self) {
                    self->ingest(std::move(snapshot));
                }
            },
            Qt::QueuedConnection);
    };
}

void SamplingController::ingest(Snapshot snapshot) {
    if (mode == SamplingMode::full) {
        if (model_.ingest(snapshot.limited(model_.config().shown()))) {
            saveMachineShape();
            hooks_.relayout();
        } else {
            model_.render(false);
        }
    }
    if (statusTick.next()) {
        hooks_.figures(snapshot);
    }
}

void SamplingController::restoreMachineShape(std::function<void()> then) {
    if (const auto saved = defaults_.machineShape()) {
        model_.setMachine(*saved);
        then();
        return;
    }
    // The usage readings need a previous sample; the first one only prepares them. The pause between the
    // two is a timer's, so the main thread's events go on meanwhile.
    sampler_->sampleNow();
    shapeWork.setSingleShot(true);
    shapeWork.setInterval(shapeSamplePause);
    connect(
        &shapeWork, &QTimer::timeout, this,
        [this, then = std::move(then)] {
            if (model_.ingest(sampler_->sampleNow())) {
                saveMachineShape();
            }
            then();
        },
        Qt::SingleShotConnection);
    shapeWork.start();
}

void SamplingController::saveMachineShape() {
    defaults_.setMachineShape(model_.machine());
}

} // namespace rumo::app
