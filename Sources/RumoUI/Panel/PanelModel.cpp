/*
 * Keeps the inputs of a layout, fits a layout to a space and sends the finished scene to the
 * canvas. apply, ingest and setMachine only store their input and empty the size cache when it no
 * longer holds; none of them renders. The caller then asks choice for a layout, which has no
 * effect on the current one until setChoice stores it and renders. Fitting works on placeholder
 * scenes built without readings, so sizes do not move with the measured values.
 */
#include "RumoUI/Panel/PanelModel.h"

#include "RumoCore/LayoutLadder/LayoutLadder.h"
#include "RumoUI/Panel/PanelCanvasView.h"
#include "RumoUI/Strings/Strings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rumo::ui {

namespace {

// A longer gap between two snapshots, say 60 seconds, counts as 10 for the ranking.
constexpr double longestElapsed = 10; // seconds
// Shrink rebuilds at most, and extra passes, after the first placeholder.
constexpr int shrinkRebuilds = 4;
constexpr int correctionPasses = 2;
// floor(q × 1.15) is 114 in binary floating point: an exact decimal must not lose a step.
constexpr double quantumSlack = 1e-9;

bool holds(const std::vector<ModuleID>& list, ModuleID module) {
    return std::find(list.begin(), list.end(), module) != list.end();
}

// 1.17 in steps of 1/20 gives 23.4, floored to 23, so 1.15.
double quantised(double scale, double q) {
    return std::floor(q * scale + quantumSlack) / q;
}

double quantum(bool coarse) {
    return coarse ? 20 : 100;
}

// The ladder's rule for the available size: not a number and below 0 count as 0.
double available(double length) {
    return length > 0 ? length : 0;
}

} // namespace

const LayoutChoice PanelModel::firstChoice{{Tier::full, 1, 3, std::nullopt, false}, 1.2, 24, 0};

PanelModel::PanelModel()
    : PanelModel(std::make_unique<PanelCanvasView>()) {}

// The canvas must not be null: apply, ingest and render call it without a check.
PanelModel::PanelModel(std::unique_ptr<Canvas> canvas)
    : canvas_(std::move(canvas)) {}

PanelModel::~PanelModel() = default;

PanelCanvasView* PanelModel::canvasView() const {
    return dynamic_cast<PanelCanvasView*>(canvas_.get());
}

bool PanelModel::apply(const Config& config) {
    // Compared before config_ is overwritten. A change of palette, motion or interval alone gives
    // false and shows only at the next render.
    const bool changed = config.shown() != config_.shown() || config.maxProcesses != config_.maxProcesses ||
                         config.language != config_.language;
    config_ = config;
    // The language is shared by the whole program, not held per model. It has to be set before the
    // next placeholder is measured.
    Strings::language = config_.language;
    canvas_->setResizeEdges(config_.resizeEdges);
    if (changed) {
        sizes_.clear();
    }
    return changed;
}

bool PanelModel::ingest(Snapshot snapshot) {
    if (const ProcessList* list = snapshot.processes.valuePtr()) {
        double elapsed = 0;
        if (snapshot_) {
            // The first snapshot has no predecessor and counts as 0 seconds, as does one whose
            // time lies before the last.
            elapsed = std::chrono::duration<double>(snapshot.time - snapshot_->time).count();
            elapsed = std::clamp(elapsed, 0.0, longestElapsed);
        }
        snapshot.processes = Reading<ProcessList>::of(
            steadied(*list, cpuRanking_, memoryRanking_, elapsed, canvas_->pointerOnProcesses()));
    }
    snapshot_ = std::move(snapshot);
    // Read from the stored snapshot, since the parameter has been moved from. Without a CPU
    // reading the known shape stays.
    if (const CPUSample* cpu = snapshot_->cpu.valuePtr()) {
        MachineShape shape(*cpu);
        if (shape != machine_) {
            machine_ = std::move(shape);
            sizes_.clear();
            return true;
        }
    }
    return false;
}

void PanelModel::setMachine(const MachineShape& shape) {
    if (shape != machine_) {
        machine_ = shape;
        sizes_.clear();
    }
}

PanelStyle PanelModel::style(double scale) const {
    return {scale, config_.palette, config_.motion && motionAllowed, config_.interval};
}

SceneBuilder PanelModel::builder(double scale, bool live) const {
    SceneBuilder builder(live ? snapshot_ : std::nullopt, machine_, config_.shown(), style(scale));
    builder.processSort = config_.processSort;
    return builder;
}

// The candidate alone is the key, so whatever else can change a size at scale 1 has to empty
// sizes_.
Extent PanelModel::measure(const LayoutCandidate& candidate) {
    if (auto found = sizes_.find(candidate); found != sizes_.end()) {
        return found->second;
    }
    const Size size = placeholderSize(candidate, 1, 0, 0);
    const Extent extent{size.width, size.height};
    sizes_.emplace(candidate, extent);
    return extent;
}

Size PanelModel::placeholderSize(const LayoutCandidate& candidate, double scale, double extraWidth,
                                 double extraHeight) const {
    return builder(scale, false).build(candidate, extraWidth, extraHeight).size;
}

Size PanelModel::size(const LayoutChoice& choice) const {
    return placeholderSize(choice.candidate, choice.scale, choice.extraWidth, choice.extraHeight);
}

LayoutChoice PanelModel::choice(Size space, bool coarse) {
    const double w = available(space.width);
    const double h = available(space.height);
    const bool showsProcesses = holds(config_.modules, ModuleID::processes);
    const std::vector<ModuleID> shown = config_.shown();
    const LayoutChoice first = LayoutLadder::choose(
        {w, h}, config_.maxProcesses, showsProcesses,
        [this](const LayoutCandidate& candidate) { return measure(candidate); },
        [&shown](const LayoutCandidate& candidate) { return SceneBuilder::stretchLimit(candidate, shown); });
    const LayoutCandidate& candidate = first.candidate;

    const double q = quantum(coarse);
    // The ladder judged sizes measured at scale 1, so the placeholder is built again at the real
    // scale and checked against the space.
    double scale = startingScale(first.scale, coarse);
    Size natural = placeholderSize(candidate, scale, 0, 0);
    for (int rebuild = 0; rebuild < shrinkRebuilds; ++rebuild) {
        // With 300 points for a width of 320, f is 0.9375 and a scale of 1.2 becomes 1.125,
        // floored to 1.12 in fine steps. An overshoot of about 0.1 percent is accepted. Each
        // rebuild goes down by at least one step but not below smallestScale, where the result may
        // still be larger than the space.
        const double f = std::min(w / std::max(natural.width, 1.0), h / std::max(natural.height, 1.0));
        if (f >= 0.999 || scale <= smallestScale) {
            break;
        }
        scale = std::max(std::min(quantised(scale * f, q), scale - 1 / q), smallestScale);
        natural = placeholderSize(candidate, scale, 0, 0);
    }

    const Extent limit = SceneBuilder::stretchLimit(candidate, shown);
    // Extras are in unscaled points, hence the division: 400 points for a width of 376.4 leave 23
    // whole points, which at scale 1.2 are about 19.17, if the limit allows it.
    double extraWidth = std::min(std::max(std::floor(w - natural.width), 0.0) / scale, limit.width);
    double extraHeight = std::min(std::max(std::floor(h - natural.height), 0.0) / scale, limit.height);
    for (int pass = 0; pass < correctionPasses; ++pass) {
        if (!(extraWidth > 0 || extraHeight > 0)) {
            break;
        }
        const Size stretched = placeholderSize(candidate, scale, extraWidth, extraHeight);
        if (stretched.width > w) {
            // One point too wide at scale 1.2 takes off 1.01 / 1.2, about 0.84. The added 0.01
            // keeps rounding from leaving it just over.
            extraWidth = std::max(extraWidth - (stretched.width - w + 0.01) / scale, 0.0);
        }
        if (stretched.height > h) {
            extraHeight = std::max(extraHeight - (stretched.height - h + 0.01) / scale, 0.0);
        }
    }
    return {candidate, scale, extraWidth, extraHeight};
}

double PanelModel::startingScale(double ladderScale, bool coarse) {
    // A coarse 0.43 floors to 0.4 and is then raised to 0.45.
    return std::max(quantised(ladderScale, quantum(coarse)), smallestScale);
}

bool PanelModel::offers(const LayoutCandidate& candidate) const {
    const std::vector<LayoutCandidate> ladder =
        LayoutLadder::candidates(config_.maxProcesses, holds(config_.modules, ModuleID::processes));
    // Tests membership only; whether the candidate fits a given size is not asked.
    return std::find(ladder.begin(), ladder.end(), candidate) != ladder.end();
}

void PanelModel::setChoice(const LayoutChoice& choice) {
    // Compared before choice_ is replaced. A new scale or new extras alone do not fade.
    const bool fade = choice.candidate != choice_.candidate;
    choice_ = choice;
    render(fade);
}

void PanelModel::render(bool fade) {
    // Until the first snapshot arrives this scene has no readings either.
    Scene scene = builder(choice_.scale, true).build(choice_);
    canvas_->show(std::move(scene), style(choice_.scale), config_.floating, fade);
}

} // namespace rumo::ui
