#include "RumoApp/App/AppDelegate.h"

#include <QMetaObject>
#include <QPointer>

#include <chrono>

namespace rumo::app {
namespace {

constexpr std::chrono::milliseconds shapeSamplePause{80};

const char* truth(bool value) {
    return value ? "true" : "false";
}

} // namespace

Visibility AppDelegate::visibility() const {
    return {observer && observer->shown(), observer && observer->inView(), statusItem != nullptr};
}

void AppDelegate::updateSampling(bool restart) {
    const Visibility now = visibility();
    const SamplingMode mode = chooseSamplingMode(now);
    if (mode == samplingMode && !restart) {
        return;
    }
    samplingMode = mode;
    const bool seen = observer && observer->seen();
    const bool onDesktop = observer && observer->onCurrentDesktop();
    lifecycleLog().info("sampling " + std::string(rawValue(mode)) + ": window shown " + truth(now.shown) +
                        ", seen " + truth(seen) + ", on active space " + truth(onDesktop));
    if (mode == SamplingMode::off) {
        sampler->stop();
        return;
    }
    sampler->start(model.config().interval, samplingModules(mode, model.config(), now.statusItem),
                   mode == SamplingMode::menuBarOnly, snapshotHandler());
}

SystemSampler::Handler AppDelegate::snapshotHandler() {
    // On the sampler's queue the handler only posts the snapshot to the delegate's thread. The delegate
    // outlives the sampler (it destroys it first), and a post still pending when the delegate goes is
    // dropped with it; the QPointer, read on the main thread, covers the rest.
    QPointer<AppDelegate> self(this);
    AppDelegate* target = this;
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

void AppDelegate::ingest(Snapshot snapshot) {
    if (samplingMode == SamplingMode::full) {
        if (model.ingest(snapshot.limited(model.config().shown()))) {
            saveMachineShape();
            relayout();
        } else {
            model.render(false);
        }
    }
    if (statusTick.next() && !statusReadings.empty()) {
        setStatusFigures(snapshot);
    }
}

void AppDelegate::restoreMachineShape(std::function<void()> then) {
    if (const auto saved = defaults.machineShape()) {
        model.setMachine(*saved);
        then();
        return;
    }
    // The usage readings need a previous sample; the first one only prepares them. The pause between the
    // two is a timer's, so the main thread's events go on meanwhile.
    sampler->sampleNow();
    shapeWork.setSingleShot(true);
    shapeWork.setInterval(shapeSamplePause);
    connect(
        &shapeWork, &QTimer::timeout, this,
        [this, then = std::move(then)] {
            if (model.ingest(sampler->sampleNow())) {
                saveMachineShape();
            }
            then();
        },
        Qt::SingleShotConnection);
    shapeWork.start();
}

void AppDelegate::saveMachineShape() {
    defaults.setMachineShape(model.machine());
}

void AppDelegate::windowDidChangeOcclusionState() {
    updateSampling(false);
}

} // namespace rumo::app
