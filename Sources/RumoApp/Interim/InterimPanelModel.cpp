/*
 * Turns the config, the latest snapshot and the machine's shape into a layout and a scene for the
 * canvas. Sizes are measured on scenes built without the snapshot, so live readings do not change
 * them, and sizes_ keeps them until the config or machine changes in a way that matters. choice
 * only works out a layout; setChoice stores it and renders. A caller that gets true from apply or
 * ingest goes through both.
 */
#include "RumoApp/Interim/InterimPanelModel.h"

#include "RumoCore/LayoutLadder/LayoutLadder.h"
#include "RumoUI/Strings/Strings.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rumo::app {

const LayoutChoice InterimPanelModel::firstChoice{{Tier::full, 1, 3, std::nullopt, false}, 1.2, 24, 0};

InterimPanelModel::InterimPanelModel()
    : canvas_(std::make_unique<InterimCanvas>()) {}

InterimPanelModel::~InterimPanelModel() = default;

bool InterimPanelModel::apply(const Config& newConfig) {
    // Compared before config_ is overwritten. Only these settings count as a layout change and
    // drop the measured sizes.
    const bool changed = newConfig.shown() != config_.shown() ||
                         newConfig.maxProcesses != config_.maxProcesses ||
                         newConfig.language != config_.language;
    config_ = newConfig;
    ui::Strings::language = config_.language;
    canvas_->resizeEdges = config_.resizeEdges;
    if (changed) {
        sizes_.clear();
    }
    return changed;
}

bool InterimPanelModel::ingest(Snapshot newSnapshot) {
    if (const ProcessList* list = newSnapshot.processes.valuePtr()) {
        double elapsed = 0;
        if (snapshot_) {
            const double seconds = std::chrono::duration<double>(newSnapshot.time - snapshot_->time).count();
            // The ranking gets the seconds between snapshots, kept within 0 to 10: a first
            // snapshot or a clock set back gives 0, and a gap of 60 counts as 10.
            elapsed = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, 10.0);
        }
        newSnapshot.processes = Reading<ProcessList>::of(
            steadied(*list, cpuRanking_, memoryRanking_, elapsed, canvas_->pointerOnProcesses));
    }
    snapshot_ = std::move(newSnapshot);
    if (const CPUSample* cpu = snapshot_->cpu.valuePtr()) {
        // A snapshot without a CPU reading keeps the shape known so far. A new shape makes every
        // cached size stale.
        ui::MachineShape shape(*cpu);
        if (shape != machine_) {
            machine_ = std::move(shape);
            sizes_.clear();
            return true;
        }
    }
    return false;
}

void InterimPanelModel::setMachine(const ui::MachineShape& shape) {
    if (shape != machine_) {
        machine_ = shape;
        sizes_.clear();
    }
}

ui::PanelStyle InterimPanelModel::style(double scale) const {
    return {scale, config_.palette, config_.motion && motionAllowed, config_.interval};
}

ui::SceneBuilder InterimPanelModel::builder(double scale, bool live) const {
    ui::SceneBuilder result(live ? snapshot_ : std::nullopt, machine_, config_.shown(), style(scale));
    result.processSort = config_.processSort;
    return result;
}

Extent InterimPanelModel::measure(const LayoutCandidate& candidate) {
    if (auto found = sizes_.find(candidate); found != sizes_.end()) {
        return found->second;
    }
    // Natural size means scale 1 and no stretch, so the candidate alone can serve as the key.
    const ui::Size natural = builder(1, false).build(candidate, 0, 0).size;
    const Extent extent{natural.width, natural.height};
    sizes_.emplace(candidate, extent);
    return extent;
}

ui::Size InterimPanelModel::placeholder(const LayoutCandidate& candidate, double scale, double extraWidth,
                                        double extraHeight) const {
    return builder(scale, false).build(candidate, extraWidth, extraHeight).size;
}

ui::Size InterimPanelModel::size(const LayoutChoice& of) const {
    return placeholder(of.candidate, of.scale, of.extraWidth, of.extraHeight);
}

LayoutChoice InterimPanelModel::choice(ui::Size available, bool coarse) {
    const double w = available.width;
    const double h = available.height;
    const std::vector<ModuleID> shown = config_.shown();
    const LayoutChoice first = LayoutLadder::choose(
        {w, h}, config_, [this](const LayoutCandidate& c) { return measure(c); },
        [&](const LayoutCandidate& c) { return ui::SceneBuilder::stretchLimit(c, shown); });
    // Scales are rounded down to steps of 0.05 when coarse and 0.01 otherwise: 1.237 becomes 1.2
    // or 1.23.
    const double q = coarse ? 20 : 100;
    const double lowest = LayoutLadder::minimumMicroScale;
    double scale = std::max(std::floor(q * first.scale) / q, lowest);
    ui::Size natural = placeholder(first.candidate, scale, 0, 0);
    for (int rebuilds = 0; rebuilds < 4; ++rebuilds) {
        // The tighter side decides: f below 1 means the built scene is too large by that factor.
        // The floor of 1 on the sizes avoids dividing by zero.
        const double f = std::min(w / std::max(natural.width, 1.0), h / std::max(natural.height, 1.0));
        if (f >= 0.999 || scale <= lowest) {
            break;
        }
        // Each retry drops at least one step, so rounding cannot leave it stuck: at 1.2 with fine
        // steps, an f of 0.956 gives 1.14.
        scale = std::max(std::min(std::floor(q * scale * f) / q, scale - 1 / q), lowest);
        natural = placeholder(first.candidate, scale, 0, 0);
    }
    const Extent limit = ui::SceneBuilder::stretchLimit(first.candidate, shown);
    // Room left over becomes stretch in unscaled units, hence the division: 30 points left at
    // scale 1.5 are 20 units, capped by the candidate's limit.
    double extraWidth = std::min(std::max(std::floor(w - natural.width), 0.0) / scale, limit.width);
    double extraHeight = std::min(std::max(std::floor(h - natural.height), 0.0) / scale, limit.height);
    for (int pass = 0; pass < 2; ++pass) {
        if (extraWidth <= 0 && extraHeight <= 0) {
            break;
        }
        // The stretched scene is built to check the result, and any overflow is taken back with a
        // little to spare: 3 points over at scale 1.5 removes 3.01 / 1.5, about 2 units.
        const ui::Size stretched = placeholder(first.candidate, scale, extraWidth, extraHeight);
        if (stretched.width > w) {
            extraWidth = std::max(extraWidth - (stretched.width - w + 0.01) / scale, 0.0);
        }
        if (stretched.height > h) {
            extraHeight = std::max(extraHeight - (stretched.height - h + 0.01) / scale, 0.0);
        }
    }
    return {first.candidate, scale, extraWidth, extraHeight};
}

bool InterimPanelModel::offers(const LayoutCandidate& candidate) const {
    const auto all = LayoutLadder::candidates(config_);
    return std::find(all.begin(), all.end(), candidate) != all.end();
}

void InterimPanelModel::setChoice(const LayoutChoice& newChoice) {
    // Must be read before choice_ is replaced. A new scale or stretch of the same candidate does
    // not fade.
    const bool fade = newChoice.candidate != choice_.candidate;
    choice_ = newChoice;
    render(fade);
}

void InterimPanelModel::render(bool fade) {
    const ui::Scene scene = builder(choice_.scale, true).build(choice_);
    canvas_->show(scene, style(choice_.scale), config_.floating, fade);
}

} // namespace rumo::app
